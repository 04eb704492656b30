#include "archive/cabinet.h"

#include <cstdlib>

#include "platform/cab/fileio.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "xml/unicode.h"

namespace kyt {

// [SECTION] Error texts

const std::array<TKytString, 12> KytFDIErrorStr = {
    u"No error",
    u"Cabinet file not found",
    u"File not in CAB format",
    u"Unknown CAB file version",
    u"Cabinet file is corrupt",
    u"Out of memory",
    u"Unknown compression type",
    u"Decompression error",
    u"Error writing to destination file",
    u"Reserve size mismatch",
    u"Incorrect CAB returned",
    u"Operation aborted by user",
};

const std::array<TKytString, 9> KytFCIErrorStr = {
    u"No error",
    u"Error opening source file",
    u"Error reading from source file",
    u"Out of memory",
    u"TempFile could not be created",
    u"Unknown compression type",
    u"Cabinet file could bot be created",
    u"Operation aborted by user",
    u"Compression error",
};

TKytString KytCabFDIErrorToString(Integer ErrorCode) {
  if (ErrorCode >= 0 && ErrorCode < static_cast<Integer>(KytFDIErrorStr.size())) return KytFDIErrorStr[ErrorCode];
  return u"Unknown error code";
}

TKytString KytCabFCIErrorToString(Integer ErrorCode) {
  if (ErrorCode >= 0 && ErrorCode < static_cast<Integer>(KytFCIErrorStr.size())) return KytFCIErrorStr[ErrorCode];
  return u"Unknown error code";
}

// [SECTION] Library binding

HMODULE hCabinetDll = 0;

namespace cabinet {
decltype(&kyt::FDICreate) FDICreate = nullptr;
decltype(&kyt::FDICopy) FDICopy = nullptr;
decltype(&kyt::FDIDestroy) FDIDestroy = nullptr;
decltype(&kyt::FDIIsCabinet) FDIIsCabinet = nullptr;
FARPROC FCICreate = nullptr;
FARPROC FCIAddFile = nullptr;
FARPROC FCIFlushCabinet = nullptr;
FARPROC FCIFlushFolder = nullptr;
FARPROC FCIDestroy = nullptr;
}  // namespace cabinet

namespace {

template <typename T>
T Bind(const char* name) {
  return reinterpret_cast<T>(GetProcAddress(hCabinetDll, name));
}

void ClearEntryPoints() {
  cabinet::FDICreate = nullptr;
  cabinet::FDICopy = nullptr;
  cabinet::FDIDestroy = nullptr;
  cabinet::FDIIsCabinet = nullptr;
  cabinet::FCICreate = nullptr;
  cabinet::FCIAddFile = nullptr;
  cabinet::FCIFlushCabinet = nullptr;
  cabinet::FCIFlushFolder = nullptr;
  cabinet::FCIDestroy = nullptr;
}

// All decompression entry points are bound.
bool Bound() {
  return cabinet::FDICreate && cabinet::FDICopy && cabinet::FDIDestroy && cabinet::FDIIsCabinet;
}

// The library is loaded when the program starts and freed when it ends.
struct CabinetUnit {
  CabinetUnit() { LoadCabDll(); }
  ~CabinetUnit() { UnLoadCabDll(); }
} gCabinetUnit;

}  // namespace

void LoadCabDll() {
  if (hCabinetDll) return;
  hCabinetDll = SafeLoadLibrary(u"Cabinet.dll", SEM_NOOPENFILEERRORBOX);
  if (!hCabinetDll) return;
  try {
    cabinet::FDICreate = Bind<decltype(&kyt::FDICreate)>("FDICreate");
    cabinet::FDICopy = Bind<decltype(&kyt::FDICopy)>("FDICopy");
    cabinet::FDIDestroy = Bind<decltype(&kyt::FDIDestroy)>("FDIDestroy");
    cabinet::FDIIsCabinet = Bind<decltype(&kyt::FDIIsCabinet)>("FDIIsCabinet");
    cabinet::FCICreate = GetProcAddress(hCabinetDll, "FCICreate");
    cabinet::FCIAddFile = GetProcAddress(hCabinetDll, "FCIAddFile");
    cabinet::FCIFlushCabinet = GetProcAddress(hCabinetDll, "FCIFlushCabinet");
    cabinet::FCIFlushFolder = GetProcAddress(hCabinetDll, "FCIFlushFolder");
    cabinet::FCIDestroy = GetProcAddress(hCabinetDll, "FCIDestroy");
  } catch (...) {
    FreeLibrary(hCabinetDll);
    hCabinetDll = 0;
    ClearEntryPoints();
  }
}

void UnLoadCabDll() {
  if (hCabinetDll) FreeLibrary(hCabinetDll);
  hCabinetDll = 0;
  ClearEntryPoints();
}

// [SECTION] Callbacks given to the interface

namespace {

void* CabAlloc(Cardinal cb) { return std::calloc(1, cb ? cb : 1); }
void CabFree(void* pv) { std::free(pv); }
NativeInt CabOpen(char* pszFile, int oflag, int pmode) { return LegacyOpen(pszFile, oflag, pmode); }
Cardinal CabRead(NativeInt hf, void* pv, Cardinal cb) { return LegacyRead(hf, pv, cb); }
Cardinal CabWrite(NativeInt hf, void* pv, Cardinal cb) { return LegacyWrite(hf, pv, cb); }
int CabClose(NativeInt hf) { return LegacyClose(hf); }
Longint CabSeek(NativeInt hf, Longint dist, int seektype) { return LegacySeek(hf, dist, seektype); }

HFDI CreateContext(TKytERF& erf) {
  return cabinet::FDICreate(CabAlloc, CabFree, CabOpen, CabRead, CabWrite, CabClose, CabSeek, 0, &erf);
}

// Everything up to and including the last '\' of a path inside a cabinet.
AnsiString FolderPart(const AnsiString& path) {
  const size_t p = path.find_last_of('\\');
  return p == AnsiString::npos ? AnsiString() : path.substr(0, p + 1);
}

// A path inside a cabinet with this platform's folder separator.
AnsiString LocalPath(AnsiString path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

TDateTime DosToDateTime(Word date, Word time) {
  TDateTime value = 0;
  if (!TryEncodeDateTime(1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F, time >> 11, (time >> 5) & 0x3F,
                         (time & 0x1F) * 2, 0, value))
    value = 0;
  return value;
}

}  // namespace

// [SECTION] Plain functions

bool KytCABIsValidFile(const AnsiString& FileName, TKytFDICabinetInfo& info) {
  if (!FileExists(AnsiToKyt(FileName)) || !Bound()) return false;
  TKytERF erf{};
  HFDI hfdi = CreateContext(erf);
  if (!hfdi) return false;
  bool result = false;
  AnsiString name = FileName;
  NativeInt hf = CabOpen(name.data(), ofBinary | ofReadOnly | ofSequential, pmRead | pmWrite);
  if (hf != -1) {
    result = cabinet::FDIIsCabinet(hfdi, hf, &info) != 0;
    CabClose(hf);
  }
  cabinet::FDIDestroy(hfdi);
  return result;
}

bool KytCABIsValidFile(const AnsiString& FileName) {
  TKytFDICabinetInfo info{};
  return KytCABIsValidFile(FileName, info);
}

bool KytCABIsMultiPart(const AnsiString& FileName) {
  TKytFDICabinetInfo info{};
  if (!KytCABIsValidFile(FileName, info)) return false;
  return info.iCabinet != 0 || info.hasprev || info.hasnext;
}

bool KytCabGetFileList(const AnsiString& CABFileName, TStringList* filelist) {
  if (!filelist || !FileExists(AnsiToKyt(CABFileName))) return false;
  TComponentPtr<TKytCabDeCompress> cab = MakeComponent<TKytCabDeCompress>();
  cab->SetFileName(AnsiToKyt(CABFileName));
  cab->GetFileList(filelist);
  return true;
}

bool KytCABExtractFile(const AnsiString& CABFileName, const AnsiString& DestPath,
                       const AnsiString& SourceFileName) {
  if (!FileExists(AnsiToKyt(CABFileName))) return false;
  TComponentPtr<TKytCabDeCompress> cab = MakeComponent<TKytCabDeCompress>();
  cab->SetFileName(AnsiToKyt(CABFileName));
  cab->SetDestinationPath(DestPath);
  return cab->Extract(SourceFileName);
}

bool KytCabIsSafePath(const AnsiString& Path) {
  if (Path.empty() || Path[0] == '\\' || Path[0] == '/') return false;
  if (Path.size() >= 2 && Path[1] == ':') return false;
  size_t start = 0;
  while (start <= Path.size()) {
    size_t end = Path.find_first_of("\\/", start);
    if (end == AnsiString::npos) end = Path.size();
    if (Path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// [SECTION] Items

TKytCabinetItem::TKytCabinetItem(TCollection* Collection) : TCollectionItem(Collection) {}

TKytCabinetItems::TKytCabinetItems(TPersistent* Owner)
    : TCollection(Owner, TCollection::FactoryOf<TKytCabinetItem>()) {}

TKytCabinetItem* TKytCabinetItems::GetItem(Integer Index) const {
  return static_cast<TKytCabinetItem*>(Items(Index));
}

Integer TKytCabinetItems::GetSelCount() const {
  Integer n = 0;
  for (Integer i = 0; i < Count(); ++i)
    if (GetItem(i)->Selected()) ++n;
  return n;
}

TKytCabinetItem* TKytCabinetItems::Add() { return static_cast<TKytCabinetItem*>(TCollection::Add()); }

// [SECTION] TKytCustomCabComponent

TKytCustomCabComponent::TKytCustomCabComponent(TComponent* AOwner)
    : TKytCustomComponent(AOwner), FItems(std::make_unique<TKytCabinetItems>(this)) {}

TKytCustomCabComponent::~TKytCustomCabComponent() = default;

TKytCabinetItem* TKytCustomCabComponent::GetItemByName(const AnsiString& Name) const {
  for (Integer i = 0; i < FItems->Count(); ++i)
    if (FItems->GetItem(i)->FileName() == Name) return FItems->GetItem(i);
  return nullptr;
}

void TKytCustomCabComponent::Reset() {
  FFileName.clear();
  FItems->FSelected = nullptr;
  FItems->Clear();
}

void TKytCustomCabComponent::DoHandleError(Word ErrorCode) {
  FLastError = ErrorCode;
  if (FOnError) FOnError(this, ErrorCode);
  if (FRaiseExceptions) throw EKytCabError(KytCabFDIErrorToString(ErrorCode));
}

Int64 TKytCustomCabComponent::GetTotalFileSize() const {
  throw EAbstractError(u"TKytCustomCabComponent.GetTotalFileSize");
}

// [SECTION] TKytCabDeCompress

TKytCabDeCompress::TKytCabDeCompress(TComponent* AOwner) : TKytCustomCabComponent(AOwner) {}

TKytCabDeCompress::~TKytCabDeCompress() { Reset(); }

void TKytCabDeCompress::SetFileName(const TKytString& Value) {
  FFileName = Value;
  if (!HasState(csLoading) && !HasState(csReading) && !HasState(csDestroying)) Refresh();
}

void TKytCabDeCompress::Loaded() {
  TKytCustomCabComponent::Loaded();
  Refresh();
}

void TKytCabDeCompress::Refresh() {
  if (IsCabFile(FFileName)) DoDeCompress(0);
}

bool TKytCabDeCompress::Extract(const AnsiString& Value) { return Extract(GetItemByName(Value)); }

bool TKytCabDeCompress::Extract(TKytCabinetItem* Item) {
  if (!Item) return false;
  TKytCabinetItem* previous = FItems->FSelected;
  FItems->FSelected = Item;
  struct Restore {
    TKytCabinetItems* items;
    TKytCabinetItem* previous;
    ~Restore() { items->FSelected = previous; }
  } restore{FItems.get(), previous};
  return DoDeCompress(1);
}

void TKytCabDeCompress::GetFileList(TStringList* aList) const {
  if (!aList) return;
  aList->Clear();
  for (Integer i = 0; i < FItems->Count(); ++i) aList->Add(AnsiToKyt(FItems->GetItem(i)->FileName()));
}

bool TKytCabDeCompress::IsCabFile(const TKytString& Value) const { return KytCABIsValidFile(KytToAnsi(Value)); }

bool TKytCabDeCompress::IsMultiPart(const TKytString& Value) const { return KytCABIsMultiPart(KytToAnsi(Value)); }

Int64 TKytCabDeCompress::GetTotalFileSize() const {
  Int64 total = 0;
  for (Integer i = 0; i < FItems->Count(); ++i) total += FItems->GetItem(i)->FileSize();
  return total;
}

bool TKytCabDeCompress::DoDeCompress(Byte op) {
  FInternal = op;
  FExtractFileCount = 0;
  FSourceSize = 0;
  FCurrent = 0;
  FCurrentDeCompressed = 0;
  FLastError = 0;
  FRefusedPath = false;
  if (op == 0) {
    FItems->FSelected = nullptr;
    FItems->Clear();
  }
  if (IsMultiPart(FFileName)) throw EKytCabError(u"MultiPart Cab Files not supported");
  if (!Bound()) {
    // Without the library every file answers as one that is no cabinet.
    DoHandleError(FDINotACabinet);
    return false;
  }

  TKytERF erf{};
  HFDI hfdi = CreateContext(erf);
  if (!hfdi) {
    DoHandleError(static_cast<Word>(erf.ErrCode));
    return false;
  }
  if (op != 0) {
    if (op == 1) {
      if (FItems->FSelected) {
        FSourceSize = FItems->FSelected->FileSize();
        FExtractFileCount = 1;
      }
    } else if (op == 2) {
      for (Integer i = 0; i < FItems->Count(); ++i) {
        TKytCabinetItem* item = FItems->GetItem(i);
        if (!item->Selected()) continue;
        FSourceSize += item->FileSize();
        ++FExtractFileCount;
      }
    } else {
      FSourceSize = GetTotalFileSize();
      FExtractFileCount = FItems->Count();
    }
    if (FOnStart) FOnStart(this);
  }

  bool result = false;
  {
    // Whatever happens: the context is destroyed and, for an extraction,
    // OnFinish is raised.
    struct Finish {
      TKytCabDeCompress* self;
      HFDI hfdi;
      Byte op;
      ~Finish() noexcept(false) {
        cabinet::FDIDestroy(hfdi);
        if (op != 0 && self->FOnFinish) self->FOnFinish(self);
      }
    } finish{this, hfdi, op};
    AnsiString name = KytToAnsi(ExtractFileName(FFileName));
    AnsiString folder = KytToAnsi(ExtractFilePath(FFileName));
    result = cabinet::FDICopy(hfdi, name.data(), folder.data(), 0, KytCabCallback, nullptr, this) != 0;
  }
  if (!result) {
    DoHandleError(static_cast<Word>(erf.ErrCode));
  } else if (FRefusedPath) {
    // A file whose path would leave the destination was not written.
    result = false;
    DoHandleError(FDITargetFile);
  }
  return result;
}

NativeInt TKytCabDeCompress::ProcessFile(TKytFDINotification* Info) {
  const AnsiString path = Info->FileName;
  FCurrentDeCompressed += Info->FileSize;
  if (FOnProgress) FOnProgress(this, path, FCurrent, Info->FileSize, FCurrentDeCompressed);
  ++FCurrent;

  // Paths from the cabinet decide where a file is written: one that would
  // leave the destination is refused.
  if (!KytCabIsSafePath(path)) {
    FRefusedPath = true;
    return 0;
  }

  const bool current = KytEmpty(AnsiToKyt(FDestination));
  AnsiString base;
  if (!current) {
    base = FDestination;
    if (base.back() != '/') base.push_back('/');
  }
  const AnsiString folder = base + LocalPath(FolderPart(path));
  if (!folder.empty() && !DirectoryExists(AnsiToKyt(folder))) {
    bool cancel = !FOptions.Contains(dcoForceDirectories);
    if (FOnFolderRequired) FOnFolderRequired(this, folder, cancel);
    if (cancel) return 0;
    ForceDirectories(AnsiToKyt(folder));
  }

  const AnsiString target = base + LocalPath(path);
  if (FileExists(AnsiToKyt(target))) {
    bool cancel = !FOptions.Contains(dcoOverwriteFiles);
    if (FOnFileExists) FOnFileExists(this, target, cancel);
    if (cancel) return 0;
  }

  AnsiString name = target;
  NativeInt hf = CabOpen(name.data(), ofBinary | ofWriteOnly | ofCreate | ofTruncate, pmRead | pmWrite);
  if (hf == -1) {
    DoHandleError(FDITargetFile);
    return -1;
  }
  return hf;
}

void TKytCabDeCompress::SetLastWriteTime(TKytFDINotification* Info) {
  TFileTime local = 0, utc = 0;
  if (DosDateTimeToFileTime(Info->Date, Info->Time, local) && LocalFileTimeToFileTime(local, utc))
    SetFileLastWriteTime(Info->fd, utc);
}

NativeInt KytCabCallback(TFDINotificationType NotifyType, TKytFDINotification* Info) {
  auto* self = static_cast<TKytCabDeCompress*>(Info->AppValue);
  switch (NotifyType) {
    case fdintCopyFile: {
      const AnsiString path = Info->FileName;
      switch (self->FInternal) {
        case 0: {
          TKytCabinetItem* item = self->FItems->Add();
          item->SetFileName(path);
          item->SetFileSize(Info->FileSize);
          item->SetDestinationPath(FolderPart(path));
          item->SetFileDate(DosToDateTime(Info->Date, Info->Time));
          return 0;
        }
        case 1: {
          const TKytCabinetItem* selected = self->FItems->FSelected;
          if (selected && selected->FileName() == path) return self->ProcessFile(Info);
          return 0;
        }
        case 2: {
          const TKytCabinetItem* item = self->GetItemByName(path);
          if (item && item->Selected()) return self->ProcessFile(Info);
          return 0;
        }
        default:
          return self->ProcessFile(Info);
      }
    }
    case fdintCloseFileInfo:
      if (self->FInternal != 0) {
        self->SetLastWriteTime(Info);
        CabClose(Info->fd);
      }
      return 1;
    default:
      return 0;
  }
}

}  // namespace kyt
