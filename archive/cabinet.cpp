/*
 * Lists and extracts the files of a cabinet through Cabinet.dll, whose entry points are looked up
 * when the unit starts. One run is DoDeCompress: it resets the run's state, creates a
 * decompression context and calls FDICopy, which reports each stored file to KytCabCallback. The
 * callback adds an item to the list, or lets ProcessFile open a temporary file that is filled
 * through CabWriteCallback and renamed by FinishFile. Single or selected files are matched against
 * the listed items, so a listing must come first. Refused files are collected during the run and
 * reported together at its end.
 */
#include "archive/cabinet.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cab/fileio.h"
#include "platform/cab/safe_files.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "platform/vcl/published.h"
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

// The position of a text is its error code, so the order must not change and new texts belong at
// the end.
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

// Codes outside the table get a general text instead of an out-of-range read: 11 gives "Operation
// aborted by user", while 12 and -1 give "Unknown error code".
TKytString KytCabFDIErrorToString(Integer ErrorCode) {
  if (ErrorCode >= 0 && ErrorCode < static_cast<Integer>(KytFDIErrorStr.size())) return KytFDIErrorStr[ErrorCode];
  return u"Unknown error code";
}

// Same range rule with nine texts: 8 is the last code with a text of its own.
TKytString KytCabFCIErrorToString(Integer ErrorCode) {
  if (ErrorCode >= 0 && ErrorCode < static_cast<Integer>(KytFCIErrorStr.size())) return KytFCIErrorStr[ErrorCode];
  return u"Unknown error code";
}

// [SECTION] Library binding

HMODULE hCabinetDll = 0;

namespace cabinet {
// The four decompression pointers take their types from the declared functions, so the compiler
// checks calls through them. Null means not bound.
decltype(&kyt::FDICreate) FDICreate = nullptr;
decltype(&kyt::FDICopy) FDICopy = nullptr;
decltype(&kyt::FDIDestroy) FDIDestroy = nullptr;
decltype(&kyt::FDIIsCabinet) FDIIsCabinet = nullptr;
// These stay untyped and must be cast before a call. Bound() does not look at them, so a library
// lacking them can still decompress.
FARPROC FCICreate = nullptr;
FARPROC FCIAddFile = nullptr;
FARPROC FCIFlushCabinet = nullptr;
FARPROC FCIFlushFolder = nullptr;
FARPROC FCIDestroy = nullptr;
}  // namespace cabinet

namespace {

template <typename T>
T Bind(const char* name) {
  // A name the library lacks gives null rather than an exception, which is why Bound() tests the
  // pointers one by one.
  return reinterpret_cast<T>(GetProcAddress(hCabinetDll, name));
}

// Pointers into a freed library would lead to unmapped code; as nulls they make Bound() answer
// false.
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

}  // namespace

// Repeated calls do nothing once the library is loaded. After a failed load the handle is still 0,
// so a later call tries again.
void LoadCabDll() {
  if (hCabinetDll) return;
  // The flag keeps Windows from showing a message box of its own when the library cannot be found.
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
    // A half-finished binding is undone completely, so that the handle and the pointers never
    // disagree.
    FreeLibrary(hCabinetDll);
    hCabinetDll = 0;
    ClearEntryPoints();
  }
}

// May be called without a loaded library. It leaves the same state as before the first load, so
// LoadCabDll can bind again.
void UnLoadCabDll() {
  if (hCabinetDll) FreeLibrary(hCabinetDll);
  hCabinetDll = 0;
  ClearEntryPoints();
}

namespace {
// With the units, the interface is released in the shutdown order, after
// the theme renderer that reads theme cabinets.
// The unit also makes the decompression component known to stored forms.
void InitializeCabinetUnit() {
  // The class is registered before the library is loaded and whether or not that succeeds, so a
  // form holding the component does not depend on Cabinet.dll.
  RegisterClass(TKytCabDeCompress::StaticClassInfo());
  LoadCabDll();
}
const TUnitRegistration kCabinetUnit(u"KytCabinet", {}, &InitializeCabinetUnit, &UnLoadCabDll);
}  // namespace

// [SECTION] Callbacks given to the interface

namespace {

// At least one byte is requested, because calloc may answer null for size 0 and the library would
// take that as out of memory. Blocks must be released by CabFree.
void* CabAlloc(Cardinal cb) { return std::calloc(1, cb ? cb : 1); }
void CabFree(void* pv) { std::free(pv); }
NativeInt CabOpen(char* pszFile, int oflag, int pmode) { return LegacyOpen(pszFile, oflag, pmode); }
Cardinal CabRead(NativeInt hf, void* pv, Cardinal cb) { return LegacyRead(hf, pv, cb); }
int CabClose(NativeInt hf) { return LegacyClose(hf); }
Longint CabSeek(NativeInt hf, Longint dist, int seektype) { return LegacySeek(hf, dist, seektype); }

// The extraction under way (the copy call is synchronous), so that the
// write callback can hold the file being written to its limit.
TKytCabDeCompress* gExtracting = nullptr;

}  // namespace

// Any answer other than the requested count counts as a failed write and ends the copy. The limit
// is asked before writing, so the block that would pass it never reaches the disk.
Cardinal CabWriteCallback(NativeInt hf, void* pv, Cardinal cb) {
  if (gExtracting && !gExtracting->AllowWrite(hf, cb)) return static_cast<Cardinal>(-1);
  return LegacyWrite(hf, pv, cb);
}

namespace {

// The context keeps the address of erf and writes error codes there, so erf must live until
// FDIDestroy has run.
HFDI CreateContext(TKytERF& erf) {
  return cabinet::FDICreate(CabAlloc, CabFree, CabOpen, CabRead, CabWriteCallback, CabClose, CabSeek, 0, &erf);
}

// Everything up to and including the last separator ('\' or '/') of a path
// inside a cabinet.
AnsiString FolderPart(const AnsiString& path) {
  // "a\b\c.txt" gives "a\b\", and "c.txt" gives an empty text.
  const size_t p = path.find_last_of("\\/");
  return p == AnsiString::npos ? AnsiString() : path.substr(0, p + 1);
}

// The path inside the cabinet as text: UTF-8 when the cabinet marks it so,
// otherwise the ANSI code page (Windows-1252).
TKytString StoredName(const TKytFDINotification* Info, bool* aValid = nullptr) {
  // A missing name is read as an empty one, which SplitCabinetPath later refuses.
  const std::string_view raw = Info->FileName ? Info->FileName : "";
  if (!(Info->Attribs & fdiAttribNameIsUtf8)) {
    if (aValid) *aValid = true;
    return AnsiToKyt(raw);
  }
  TKytString wide = Utf8ToKyt(raw);
  // Validity is judged by a round trip: the decoded text, encoded again, must give exactly the
  // stored bytes.
  if (aValid) *aValid = KytToUtf8(wide) == raw;
  return wide;
}

// The steps of a path inside a cabinet that can be written below a folder:
// '\' and '/' separate folders; empty and "." steps on the way are dropped.
// Answers false with the reason for a name that cannot be written safely.
bool SplitCabinetPath(const TKytString& aName, std::vector<TKytString>& aSteps, TKytString& aWhy) {
  // The steps are meaningful only when the answer is true; a refusal halfway leaves those
  // collected so far.
  aSteps.clear();
  if (aName.empty()) {
    aWhy = u"empty name";
    return false;
  }
  for (char16_t c : aName)
    if (c < 0x20 || c == 0x7F) {
      aWhy = u"control character in the name";
      return false;
    }
  if (aName[0] == u'\\' || aName[0] == u'/') {
    aWhy = u"absolute path";
    return false;
  }
  if (aName.size() >= 2 && aName[1] == u':') {
    aWhy = u"drive in the path";
    return false;
  }
  // "a/./b\c.txt" gives the steps a, b and c.txt. "a/" ends in an empty last step and is refused
  // as a folder.
  size_t start = 0;
  for (;;) {
    size_t end = aName.find_first_of(u"\\/", start);
    const bool last = end == TKytString::npos;
    if (last) end = aName.size();
    const TKytString step = aName.substr(start, end - start);
    // Tested before the last step is treated apart, so ".." is refused at the end of a name as
    // well as in the middle. A name such as "a..b" is not affected.
    if (step == u"..") {
      aWhy = u"leaves the destination folder";
      return false;
    }
    if (last) {
      if (step.empty() || step == u".") {
        aWhy = u"names a folder, not a file";
        return false;
      }
      aSteps.push_back(step);
      return true;
    }
    if (!step.empty() && step != u".") aSteps.push_back(step);
    start = end + 1;
  }
}

// Why a folder or file could not be made, from errno.
TKytString CreationFailure(int err) {
  // The cases are those where something already on disk is in the way; other codes use the
  // system's own text.
  switch (err) {
    case ELOOP: return u"a symbolic link stands in the way";
    case ENOTDIR: return u"a file stands where a folder is needed";
    case EISDIR: return u"a folder of that name exists";
    default: return Utf8ToKyt(std::strerror(err));
  }
}

// Unpacks the bit fields of a DOS date and time: years count from 1980 and seconds are stored
// halved. A time of 0x6DAF holds 13, 45 and 15, hence 13:45:30. Fields that form no real date,
// such as month 0, give 0.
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
  // Without a bound library the answer is false for any file, the same as for one that is no
  // cabinet.
  if (!FileExists(AnsiToKyt(FileName)) || !Bound()) return false;
  TKytERF erf{};
  HFDI hfdi = CreateContext(erf);
  if (!hfdi) return false;
  bool result = false;
  // The open callback takes a writable char pointer, so it gets a copy of the constant name.
  AnsiString name = FileName;
  NativeInt hf = CabOpen(name.data(), ofBinary | ofReadOnly | ofSequential, pmRead | pmWrite);
  if (hf != -1) {
    result = cabinet::FDIIsCabinet(hfdi, hf, &info) != 0;
    // The check leaves the handle open, so it is closed here whatever the result.
    CabClose(hf);
  }
  cabinet::FDIDestroy(hfdi);
  return result;
}

bool KytCABIsValidFile(const AnsiString& FileName) {
  TKytFDICabinetInfo info{};
  return KytCABIsValidFile(FileName, info);
}

// One cabinet of a set is recognized by its number or its links: the first one has number 0 but a
// successor. A file that is no valid cabinet answers false, not an error.
bool KytCABIsMultiPart(const AnsiString& FileName) {
  TKytFDICabinetInfo info{};
  if (!KytCABIsValidFile(FileName, info)) return false;
  return info.iCabinet != 0 || info.hasprev || info.hasnext;
}

// True means that the file exists, not that it is a cabinet: another kind of file gives an empty
// list. Setting the file name already reads the cabinet, and a part of a set raises EKytCabError
// there.
bool KytCabGetFileList(const AnsiString& CABFileName, TStringList* filelist) {
  if (!filelist || !FileExists(AnsiToKyt(CABFileName))) return false;
  TComponentPtr<TKytCabDeCompress> cab = MakeComponent<TKytCabDeCompress>();
  cab->SetFileName(AnsiToKyt(CABFileName));
  cab->GetFileList(filelist);
  return true;
}

// SetFileName lists the contents first, which is what lets Extract find the item by its name. An
// unknown name answers false.
bool KytCABExtractFile(const AnsiString& CABFileName, const AnsiString& DestPath,
                       const AnsiString& SourceFileName) {
  if (!FileExists(AnsiToKyt(CABFileName))) return false;
  TComponentPtr<TKytCabDeCompress> cab = MakeComponent<TKytCabDeCompress>();
  cab->SetFileName(AnsiToKyt(CABFileName));
  cab->SetDestinationPath(DestPath);
  return cab->Extract(SourceFileName);
}

bool KytCABExtractFile(const AnsiString& CABFileName, const AnsiString& DestPath, const AnsiString& SourceFileName,
                       Int64 aMaxFileSize) {
  if (!FileExists(AnsiToKyt(CABFileName))) return false;
  TComponentPtr<TKytCabDeCompress> cab = MakeComponent<TKytCabDeCompress>();
  cab->SetFileName(AnsiToKyt(CABFileName));
  cab->SetDestinationPath(DestPath);
  // Must be set before Extract. The limit is compared with the declared size and again with the
  // bytes written; 0 or less turns it off.
  cab->SetMaxFileSize(aMaxFileSize);
  return cab->Extract(SourceFileName);
}

// Looks at the text only and touches no file. "a/../b" is refused and "a..b" passes. Empty steps
// and a trailing separator are accepted here, unlike in SplitCabinetPath.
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

// The result ends in "/", so a file name can be appended directly. An empty text means that no
// folder could be made.
TKytString KytCabCreateExtractFolder() {
  const std::string folder = MakePrivateFolder(KytToUtf8(GetTempPath()), "kyt-cab-");
  return folder.empty() ? TKytString() : Utf8ToKyt(folder + "/");
}

// Drops the trailing slash that KytCabCreateExtractFolder adds. An empty name answers false and
// removes nothing.
bool KytCabRemoveExtractFolder(const TKytString& Folder) {
  std::string path = KytToUtf8(Folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return !path.empty() && RemoveFolderTree(path);
}

// [SECTION] Items

TKytCabinetItem::TKytCabinetItem(TCollection* Collection) : TCollectionItem(Collection) {}

// The factory makes TKytCabinetItem objects, and the casts in GetItem and Add rely on that.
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

// Compares the ANSI name exactly, including case, and returns the first match or null. The
// collection owns the item, so the pointer is invalid after the next listing.
TKytCabinetItem* TKytCustomCabComponent::GetItemByName(const AnsiString& Name) const {
  for (Integer i = 0; i < FItems->Count(); ++i)
    if (FItems->GetItem(i)->FileName() == Name) return FItems->GetItem(i);
  return nullptr;
}

// The selection points into the collection, so it is cleared before the items are freed. The name
// is emptied directly, without the refresh that SetFileName would start.
void TKytCustomCabComponent::Reset() {
  FFileName.clear();
  FItems->FSelected = nullptr;
  FItems->Clear();
}

void TKytCustomCabComponent::DoHandleError(Word ErrorCode) { DoHandleError(ErrorCode, {}); }

// The code and text are stored before the event, so a handler can read them, and the exception
// comes last. With exceptions off the call returns, and the caller must answer false itself.
void TKytCustomCabComponent::DoHandleError(Word ErrorCode, const TKytString& aMessage) {
  FLastError = ErrorCode;
  FLastErrorMessage = aMessage.empty() ? KytCabFDIErrorToString(ErrorCode) : aMessage;
  if (FOnError) FOnError(this, ErrorCode);
  if (FRaiseExceptions) throw EKytCabError(FLastErrorMessage);
}

// The base class has no sum to offer; TKytCabDeCompress overrides this.
Int64 TKytCustomCabComponent::GetTotalFileSize() const {
  throw EAbstractError(u"TKytCustomCabComponent.GetTotalFileSize");
}

// [SECTION] TKytCabDeCompress

// The file being written and where it goes.
struct TKytCabDeCompress::TPendingFile {
  // The open folder, not its path, is used for the later rename or removal of the temporary file.
  TSafeDir Folder;
  std::string TempName;
  std::string FinalName;
  TKytString Name;  // the path inside the cabinet, for messages
  // Compared with the handle the library passes, to tell whether a write or close concerns this
  // file.
  NativeInt Handle = -1;
  // Counted only while a size limit is set.
  Int64 Written = 0;
};

TKytCabDeCompress::TKytCabDeCompress(TComponent* AOwner) : TKytCustomCabComponent(AOwner) {}

// [SECTION] Published properties

KYT_DEFINE_CLASS(TKytCustomCabComponent)
void TKytCustomCabComponent::DefinePublished(TClassBuilder<TKytCustomCabComponent>& B) {
  using C = TKytCustomCabComponent;
  B.Prop(u"RaiseExceptions", &C::RaiseExceptions, &C::SetRaiseExceptions)
      .Prop(u"OnError", &C::OnError, &C::SetOnError)
      .Prop(u"OnFinish", &C::OnFinish, &C::SetOnFinish)
      .Prop(u"OnStart", &C::OnStart, &C::SetOnStart)
      .Prop(u"OnProgress", &C::OnProgress, &C::SetOnProgress);
}

KYT_DEFINE_CLASS(TKytCabDeCompress)
void TKytCabDeCompress::DefinePublished(TClassBuilder<TKytCabDeCompress>& B) {
  using C = TKytCabDeCompress;
  B.Prop(u"DestinationPath", &C::StoredDestinationPath, &C::SetStoredDestinationPath)
      .Prop(u"Options", &C::Options, &C::SetOptions)
      .Prop(u"FileName", &C::FileName, &C::SetFileName)
      .Prop(u"OnFolderRequired", &C::OnFolderRequired, &C::SetOnFolderRequired)
      .Prop(u"OnFileExists", &C::OnFileExists, &C::SetOnFileExists);
}

// An unfinished temporary file is removed first, while the component is still whole.
TKytCabDeCompress::~TKytCabDeCompress() {
  DropPendingFile();
  Reset();
}

// Outside form loading, setting the name reads the cabinet at once and can raise its errors. While
// a form is being read, this waits for Loaded.
void TKytCabDeCompress::SetFileName(const TKytString& Value) {
  FFileName = Value;
  if (!HasState(csLoading) && !HasState(csReading) && !HasState(csDestroying)) Refresh();
}

void TKytCabDeCompress::Loaded() {
  TKytCustomCabComponent::Loaded();
  Refresh();
}

// An empty name or a file that is no cabinet is passed over quietly, without OnError.
void TKytCabDeCompress::Refresh() {
  if (IsCabFile(FFileName)) DoDeCompress(kCabList);
}

bool TKytCabDeCompress::Extract(const AnsiString& Value) { return Extract(GetItemByName(Value)); }

// The run finds its file through FSelected, so the item is selected for its duration. The guard
// restores the former selection even when an event or error throws. A null item answers false
// without an error event.
bool TKytCabDeCompress::Extract(TKytCabinetItem* Item) {
  if (!Item) return false;
  TKytCabinetItem* previous = FItems->FSelected;
  FItems->FSelected = Item;
  struct Restore {
    TKytCabinetItems* items;
    TKytCabinetItem* previous;
    ~Restore() { items->FSelected = previous; }
  } restore{FItems.get(), previous};
  return DoDeCompress(kCabExtractCurrent);
}

void TKytCabDeCompress::GetFileList(TStringList* aList) const {
  if (!aList) return;
  aList->Clear();
  for (Integer i = 0; i < FItems->Count(); ++i) aList->Add(FItems->GetItem(i)->UnicodeFileName());
}

bool TKytCabDeCompress::IsCabFile(const TKytString& Value) const { return KytCABIsValidFile(KytToAnsi(Value)); }

bool TKytCabDeCompress::IsMultiPart(const TKytString& Value) const { return KytCABIsMultiPart(KytToAnsi(Value)); }

// Summed in 64 bits, since two files of 3 GB already exceed what 32 bits can hold.
Int64 TKytCabDeCompress::GetTotalFileSize() const {
  Int64 total = 0;
  for (Integer i = 0; i < FItems->Count(); ++i) total += FItems->GetItem(i)->FileSize();
  return total;
}

// The operation decides what the callback does with each file. True means that the library
// finished and no file was refused; files skipped on a handler's wish do not make it false.
bool TKytCabDeCompress::DoDeCompress(Byte op) {
  FInternal = op;
  FExtractFileCount = 0;
  FSourceSize = 0;
  FCurrent = 0;
  FCurrentDeCompressed = 0;
  FLastError = 0;
  FLastErrorMessage.clear();
  FRefusals.clear();
  FWritten.clear();
  // Only a listing empties the items; the extractions need them for matching and for the totals.
  if (op == kCabList) {
    FItems->FSelected = nullptr;
    FItems->Clear();
  }
  // Checked before a context exists, so the exception leaves nothing to release and OnStart has
  // not been raised.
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
  // The totals are ready before OnStart, so its handler can already use them.
  if (op != kCabList) {
    if (op == kCabExtractCurrent) {
      if (FItems->FSelected) {
        FSourceSize = FItems->FSelected->FileSize();
        FExtractFileCount = 1;
      }
    } else if (op == kCabExtractSelected) {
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
      // A destructor is noexcept by default, and an exception from an OnFinish handler would then
      // end the program. The event comes last, when the temporary file and the context are gone.
      ~Finish() noexcept(false) {
        // A file whose extraction did not complete leaves nothing behind.
        self->DropPendingFile();
        cabinet::FDIDestroy(hfdi);
        if (op != kCabList && self->FOnFinish) self->FOnFinish(self);
      }
    } finish{this, hfdi, op};
    // Declared after the finish guard and so undone before it: OnFinish runs with the previous
    // value restored. Keeping that value lets an event handler run another extraction inside this
    // one.
    struct Extracting {
      TKytCabDeCompress* previous = gExtracting;
      explicit Extracting(TKytCabDeCompress* aSelf) { gExtracting = aSelf; }
      ~Extracting() { gExtracting = previous; }
    } extracting{this};
    // The library wants name and folder separately and joins them itself, so the folder keeps its
    // trailing separator. The last argument, this, comes back to the callback as AppValue.
    AnsiString name = KytToAnsi(ExtractFileName(FFileName));
    AnsiString folder = KytToAnsi(ExtractFilePath(FFileName));
    result = cabinet::FDICopy(hfdi, name.data(), folder.data(), 0, KytCabCallback, nullptr, this) != 0;
  }
  // A failure without refusals is the library's own, with its code in erf. FDICopy can also
  // succeed although files were refused, because a refusal merely skips them; the result is then
  // turned to false and the reasons are joined, one per line.
  if (!result && FRefusals.empty()) {
    DoHandleError(static_cast<Word>(erf.ErrCode));
  } else if (!FRefusals.empty()) {
    // Files that could not be written safely were skipped (or, grown past
    // the size limit, stopped the run).
    result = false;
    TKytString message;
    for (const TKytString& line : FRefusals) message += (message.empty() ? u"" : u"\r\n") + line;
    DoHandleError(FDITargetFile, message);
  }
  return result;
}

void TKytCabDeCompress::Refuse(const TKytString& aMessage) { FRefusals.push_back(aMessage); }

// Answers the handle to write to, or 0 to skip the file and go on with the next one.
NativeInt TKytCabDeCompress::ProcessFile(TKytFDINotification* Info, const TKytString& aName) {
  // The cast keeps large sizes positive: a stored 0xFFFFFFFF becomes 4294967295, not -1.
  const Int64 size = static_cast<Cardinal>(Info->FileSize);  // sizes are 32-bit unsigned
  FCurrentDeCompressed += size;
  // Raised before the checks, so refused files count as progress too. The index starts at 0, while
  // the running total already includes this file.
  if (FOnProgress) FOnProgress(this, KytToAnsi(aName), FCurrent, size, FCurrentDeCompressed);
  ++FCurrent;

  // Paths from the cabinet decide where a file is written: one that cannot
  // be written safely below the destination is refused.
  std::vector<TKytString> steps;
  TKytString why;
  bool validUtf8 = true;
  StoredName(Info, &validUtf8);
  if (!validUtf8) why = u"the name is not valid UTF-8";
  if (!validUtf8 || !SplitCabinetPath(aName, steps, why)) {
    Refuse(u"Unsafe file name in cabinet: " + aName + u" (" + why + u")");
    return 0;
  }
  // Turns a file away by its declared size before anything is created; AllowWrite later counts the
  // real bytes.
  if (FMaxFileSize > 0 && size > FMaxFileSize) {
    Refuse(u"File in cabinet is larger than " + IntToStr(FMaxFileSize) + u" bytes: " + aName + u" (" +
           IntToStr(size) + u" bytes)");
    return 0;
  }
  std::string relative;
  // Joining the steps gives different spellings one form: "a\.\b.txt" and "a/b.txt" both become
  // "a/b.txt", so the collision test below sees them as equal.
  for (const TKytString& step : steps) relative += (relative.empty() ? "" : "/") + KytToUtf8(step);
  if (FWritten.count(relative)) {
    Refuse(u"File name in cabinet collides with an earlier file: " + aName);
    return 0;
  }

  const bool current = KytEmpty(AnsiToKyt(FDestination));
  TKytString base;
  if (!current) {
    base = AnsiToKyt(FDestination);
    if (base.back() != u'/') base.push_back(u'/');
  }
  TKytString folderRel;
  // Takes the steps except the last: "a/b/c.txt" gives "a/b/".
  for (size_t i = 0; i + 1 < steps.size(); ++i) folderRel += steps[i] + u"/";
  const TKytString folder = base + folderRel;
  if (!folder.empty() && !DirectoryExists(folder)) {
    // The option supplies the default answer and the handler may change it. Cancelling skips the
    // file without a refusal, so the run can still succeed.
    bool cancel = !FOptions.Contains(dcoForceDirectories);
    if (FOnFolderRequired) FOnFolderRequired(this, KytToAnsi(folder), cancel);
    if (cancel) return 0;
  }

  // The destination is the caller's folder; below it nothing is followed.
  auto fail = [&](int err) {
    Refuse(u"Cannot create file from cabinet: " + aName + u" (" + CreationFailure(err) + u")");
    return NativeInt{0};
  };
  TSafeDir dir = TSafeDir::Open(KytToUtf8(base));
  if (!dir.IsOpen() && !base.empty()) {
    ForceDirectories(base);
    dir = TSafeDir::Open(KytToUtf8(base));
  }
  if (!dir.IsOpen()) return fail(errno);
  // Each folder is reached from its already open parent, not by a full path.
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    dir = dir.Step(KytToUtf8(steps[i]), true);
    if (!dir.IsOpen()) return fail(errno);
  }

  const std::string leaf = KytToUtf8(steps.back());
  const TKytString target = base + Utf8ToKyt(relative);
  switch (dir.KindOf(leaf)) {
    case TSafeDir::TKind::None: break;
    case TSafeDir::TKind::Folder: return fail(EISDIR);
    default: {
      // A file (or a link, which the rename replaces without following it).
      bool cancel = !FOptions.Contains(dcoOverwriteFiles);
      // As with folders, the option is the default and the handler decides; keeping the existing
      // file is no error.
      if (FOnFileExists) FOnFileExists(this, KytToAnsi(target), cancel);
      if (cancel) return 0;
      break;
    }
  }

  std::string temp;
  // The data goes to a temporary file in the target folder, so an existing file stays intact until
  // the new one is complete.
  const NativeInt hf = dir.CreateTemp(leaf, temp);
  if (hf == -1) return fail(errno);
  // Noted only now, so a file skipped earlier does not block a later one of the same name.
  FWritten.insert(relative);
  FPending = std::make_unique<TPendingFile>(TPendingFile{std::move(dir), temp, leaf, aName, hf});
  return hf;
}

// The order matters: the time is set while the handle is open, and the file is closed before it
// takes its final name.
void TKytCabDeCompress::FinishFile(TKytFDINotification* Info) {
  SetLastWriteTime(Info);
  const bool closed = CabClose(Info->fd) == 0;
  if (!FPending || FPending->Handle != Info->fd) return;
  std::unique_ptr<TPendingFile> p = std::move(FPending);
  if (!closed || !p->Folder.Replace(p->TempName, p->FinalName)) {
    // Saved first, because removing the temporary file may change errno.
    const int err = errno;
    p->Folder.Remove(p->TempName);
    Refuse(u"Cannot create file from cabinet: " + p->Name + u" (" + CreationFailure(err) + u")");
  }
}

// With a limit of 100000 and blocks of 32768 bytes, three blocks reach 98304 and pass; the fourth
// would make 131072 and is refused, which ends the run.
bool TKytCabDeCompress::AllowWrite(NativeInt aHandle, Cardinal aCount) {
  if (!FPending || FPending->Handle != aHandle || FMaxFileSize <= 0) return true;
  FPending->Written += aCount;
  if (FPending->Written <= FMaxFileSize) return true;
  Refuse(u"File in cabinet grows past " + IntToStr(FMaxFileSize) + u" bytes: " + FPending->Name);
  return false;
}

// Does nothing when FinishFile has already taken the file over.
void TKytCabDeCompress::DropPendingFile() {
  if (!FPending) return;
  std::unique_ptr<TPendingFile> p = std::move(FPending);
  p->Folder.Remove(p->TempName);
}

// The cabinet holds local time and the file system wants UTC. If either conversion fails, the file
// keeps the time it got when written.
void TKytCabDeCompress::SetLastWriteTime(TKytFDINotification* Info) {
  TFileTime local = 0, utc = 0;
  if (DosDateTimeToFileTime(Info->Date, Info->Time, local) && LocalFileTimeToFileTime(local, utc))
    SetFileLastWriteTime(Info->fd, utc);
}

NativeInt KytCabCallback(TFDINotificationType NotifyType, TKytFDINotification* Info) {
  auto* self = static_cast<TKytCabDeCompress*>(Info->AppValue);
  switch (NotifyType) {
    case fdintCopyFile: {
      const TKytString name = StoredName(Info);
      switch (self->FInternal) {
        // Answering 0 after adding the item keeps the library from unpacking anything during a
        // listing.
        case TKytCabDeCompress::kCabList: {
          const AnsiString path = KytToAnsi(name);
          TKytCabinetItem* item = self->FItems->Add();
          item->SetFileName(path);
          item->SetUnicodeFileName(name);
          item->SetFileSize(static_cast<Cardinal>(Info->FileSize));
          item->SetDestinationPath(FolderPart(path));
          item->SetFileDate(DosToDateTime(Info->Date, Info->Time));
          return 0;
        }
        case TKytCabDeCompress::kCabExtractCurrent: {
          // Matched by the full Unicode name, not by position in the cabinet.
          const TKytCabinetItem* selected = self->FItems->FSelected;
          if (selected && selected->UnicodeFileName() == name) return self->ProcessFile(Info, name);
          return 0;
        }
        case TKytCabDeCompress::kCabExtractSelected: {
          for (Integer i = 0; i < self->FItems->Count(); ++i) {
            const TKytCabinetItem* item = self->FItems->GetItem(i);
            if (item->UnicodeFileName() != name) continue;
            if (item->Selected()) return self->ProcessFile(Info, name);
            // The first item with the name decides, so the search stops even when it is not
            // selected.
            break;
          }
          return 0;
        }
        default:
          return self->ProcessFile(Info, name);
      }
    }
    case fdintCloseFileInfo:
      if (self->FInternal != TKytCabDeCompress::kCabList) self->FinishFile(Info);
      // Stays 1 even when FinishFile refused the file, so the remaining files are still extracted.
      return 1;
    default:
      return 0;
  }
}

}  // namespace kyt
