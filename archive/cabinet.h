// Cabinet archive access over the operating system's cabinet decompression
// interface: binding the cabinet library, the plain functions that test,
// list and extract cabinets, the decompression component with its item
// collection, and the error texts.
//
// File names of the component's interface are 8-bit strings in the ANSI
// code page (AnsiString). A path inside a cabinet is read as UTF-8 when the
// cabinet marks it so, otherwise as ANSI; each item also keeps that exact
// text (UnicodeFileName), and files are written under it in UTF-8, the file
// system's own names. Paths inside a cabinet use '\' (or '/') between
// folders; on this platform '/' separates folders on disk, so a cabinet's
// folder structure is reproduced under the destination with '/'.
//
// Extraction writes every file to a temporary name in its folder and
// renames it over the target only when it is complete, opens every folder
// and file below the destination without following symbolic links, and
// refuses a name it cannot write safely (leaving the destination, control
// characters, a folder or a link in the way, a second file of the same
// name): that file is skipped, the others are extracted, and the run fails
// with FDITargetFile and a message naming each refused file and why.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/kyt_component.h"
#include "platform/cab/fdi.h"
#include "platform/cab/modules.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sets.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/typinfo.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variants.h"
#include "platform/vcl/classes.h"

namespace kyt {

// [SECTION] Codes, texts and records of the interface

enum TKytFDIError : Integer {
  FDINone = 0,
  FDICabinetNotFound = 1,
  FDINotACabinet = 2,
  FDIUnknownCABVersion = 3,
  FDICorruptCAB = 4,
  FDIAllocFail = 5,
  FDIBadCompressType = 6,
  FDIMDIFail = 7,
  FDITargetFile = 8,
  FDIReserveMismatch = 9,
  FDIWrongCabinet = 10,
  FDIUserAbort = 11,
};

enum TKytFCIError : Integer {
  FCINone = 0,
  FCIOpenSrc = 1,
  FCIReadSrc = 2,
  FCIAllocFail = 3,
  FCITempFile = 4,
  FCIBadCompressType = 5,
  FCICabFile = 6,
  FCIUserAbort = 7,
  FCIMCIMail = 8,
};

enum TKytCabDeCompressOption { dcoForceDirectories = 0, dcoOverwriteFiles = 1 };
using TKytCabDeCompressOptions = TSet<TKytCabDeCompressOption>;
}  // namespace kyt
KYT_ENUM_TYPEINFO(kyt::TKytCabDeCompressOption, "dcoForceDirectories", "dcoOverwriteFiles")
namespace kyt {

// The records exchanged with the interface.
using TKytFDICabinetInfo = TFDICabinetInfo;
using TKytERF = TFDIErrorRecord;
using TKytFDINotification = TFDINotification;

extern const std::array<TKytString, 12> KytFDIErrorStr;
extern const std::array<TKytString, 9> KytFCIErrorStr;

// The table text, or "Unknown error code" beyond the table.
TKytString KytCabFDIErrorToString(Integer ErrorCode);
TKytString KytCabFCIErrorToString(Integer ErrorCode);

KYT_DECLARE_EXCEPTION(EKytCabError, Exception);

// [SECTION] Library binding

// The cabinet library, 0 when it is not loaded.
extern HMODULE hCabinetDll;

// The library's entry points, bound by LoadCabDll (nullptr when unbound).
// The compression entry points are bound but called by nothing.
namespace cabinet {
extern decltype(&kyt::FDICreate) FDICreate;
extern decltype(&kyt::FDICopy) FDICopy;
extern decltype(&kyt::FDIDestroy) FDIDestroy;
extern decltype(&kyt::FDIIsCabinet) FDIIsCabinet;
extern FARPROC FCICreate;
extern FARPROC FCIAddFile;
extern FARPROC FCIFlushCabinet;
extern FARPROC FCIFlushFolder;
extern FARPROC FCIDestroy;
}  // namespace cabinet

// Loads "Cabinet.dll" and binds its entry points (done when the program
// starts); UnLoadCabDll releases it (done when the program ends). Without the
// library or a decompression entry point every cabinet operation answers as
// for a file that is not a cabinet.
void LoadCabDll();
void UnLoadCabDll();

// [SECTION] Plain functions

// True when the file exists and the interface recognises it as a cabinet.
bool KytCABIsValidFile(const AnsiString& FileName);
bool KytCABIsValidFile(const AnsiString& FileName, TKytFDICabinetInfo& info);
// True for a valid cabinet that belongs to a set.
bool KytCABIsMultiPart(const AnsiString& FileName);
// Fills filelist (cleared first) with the paths inside the cabinet, in
// cabinet order; true when the file exists and filelist is given (a file
// that is no cabinet gives an empty list). Raises EKytCabError for a cabinet
// of a set.
bool KytCabGetFileList(const AnsiString& CABFileName, TStringList* filelist);
// Extracts the file whose path inside the cabinet is SourceFileName
// (compared with case) into DestPath, creating its folders. False when the
// cabinet does not exist, holds no such file, or the run failed, also when
// the file's path would lead outside DestPath. Raises EKytCabError for a
// cabinet of a set.
bool KytCABExtractFile(const AnsiString& CABFileName, const AnsiString& DestPath,
                       const AnsiString& SourceFileName);
// The same, refusing (false) a file larger than aMaxFileSize bytes: from the
// size the cabinet declares, before anything is written, and again while
// the file is written. 0 sets no limit.
bool KytCABExtractFile(const AnsiString& CABFileName, const AnsiString& DestPath,
                       const AnsiString& SourceFileName, Int64 aMaxFileSize);

// True for a path inside a cabinet that stays below the folder it is
// extracted to: not empty, not starting with a separator or a drive ("C:"),
// and without a ".." step.
bool KytCabIsSafePath(const AnsiString& Path);

// A fresh folder inside the temporary folder that only the current user can
// enter, made to extract a cabinet into (so that no one else can place
// links or files there first); its path with a trailing '/', or an empty
// text when it cannot be made.
TKytString KytCabCreateExtractFolder();
// Removes such a folder and everything in it; links inside are removed,
// never followed. True when nothing is left.
bool KytCabRemoveExtractFolder(const TKytString& Folder);

// [SECTION] Items

class TKytCabinetItem : public TCollectionItem {
 public:
  explicit TKytCabinetItem(TCollection* Collection);

  Int64 FileSize() const { return FSize; }
  void SetFileSize(Int64 Value) { FSize = Value; }
  TDateTime FileDate() const { return FDate; }
  void SetFileDate(TDateTime Value) { FDate = Value; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value) { FSelected = Value; }
  // The path inside the cabinet.
  const AnsiString& FileName() const { return FFileName; }
  void SetFileName(const AnsiString& Value) { FFileName = Value; }
  // The path inside the cabinet exactly as stored (UTF-8 or ANSI decoded);
  // FileName's text when none was set.
  TKytString UnicodeFileName() const { return FUnicodeName.empty() ? AnsiToKyt(FFileName) : FUnicodeName; }
  void SetUnicodeFileName(const TKytString& Value) { FUnicodeName = Value; }
  // The folder part of FileName, with its trailing '\'.
  const AnsiString& DestinationPath() const { return FDestPath; }
  void SetDestinationPath(const AnsiString& Value) { FDestPath = Value; }

 private:
  TDateTime FDate = 0;
  AnsiString FFileName;
  Int64 FSize = 0;
  bool FSelected = false;
  AnsiString FDestPath;
  TKytString FUnicodeName;
};

// The items of a cabinet component (their owner).
class TKytCabinetItems : public TCollection {
 public:
  explicit TKytCabinetItems(TPersistent* Owner);

  TKytCabinetItem* GetItem(Integer Index) const;
  Integer GetSelCount() const;
  TKytCabinetItem* Add();

  // The item a single-file extraction works on (not owned here).
  TKytCabinetItem* FSelected = nullptr;
};

// [SECTION] Components

using TKytCabProgessEvent = std::function<void(TObject* Sender, const AnsiString& FileName, Integer FileIndex,
                                               Int64 CurrentFileSize, Int64 CurrentCabSize)>;
using TKytCabErrorEvent = std::function<void(TObject* Sender, Word ErrorCode)>;
using TKytCabItemRequestEvent = std::function<void(TObject* Sender, const AnsiString& ItemName, bool& Cancel)>;

class TKytCustomCabComponent : public TKytCustomComponent {
  KYT_PUBLISHED(TKytCustomCabComponent, TKytCustomComponent)

 public:
  explicit TKytCustomCabComponent(TComponent* AOwner);
  ~TKytCustomCabComponent() override;

  TKytCabinetItems* Items() const { return FItems.get(); }
  TKytCabinetItem* Item(Integer Index) const { return FItems->GetItem(Index); }
  TKytCabinetItem* ItemByName(const AnsiString& Name) const { return GetItemByName(Name); }
  Integer FileCount() const { return GetFileCount(); }
  Word LastError() const { return FLastError; }
  // The text of the last error: the code's text, or for refused files a
  // line per file naming it and why.
  const TKytString& LastErrorMessage() const { return FLastErrorMessage; }
  // Bytes to be extracted by the current operation.
  Int64 SourceFileSize() const { return FSourceSize; }
  bool RaiseExceptions() const { return FRaiseExceptions; }
  void SetRaiseExceptions(bool Value) { FRaiseExceptions = Value; }
  const TKytCabErrorEvent& OnError() const { return FOnError; }
  void SetOnError(TKytCabErrorEvent Value) { FOnError = std::move(Value); }
  const TNotifyEvent& OnFinish() const { return FOnFinish; }
  void SetOnFinish(TNotifyEvent Value) { FOnFinish = std::move(Value); }
  const TNotifyEvent& OnStart() const { return FOnStart; }
  void SetOnStart(TNotifyEvent Value) { FOnStart = std::move(Value); }
  const TKytCabProgessEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TKytCabProgessEvent Value) { FOnProgress = std::move(Value); }

  Integer GetFileCount() const { return FItems->Count(); }
  // The first item whose path equals Name exactly, or nullptr.
  TKytCabinetItem* GetItemByName(const AnsiString& Name) const;
  // Empties FileName and the items.
  void Reset();
  // Stores the code in LastError, raises OnError and, with RaiseExceptions,
  // EKytCabError with the code's text (or aMessage when given).
  void DoHandleError(Word ErrorCode);
  void DoHandleError(Word ErrorCode, const TKytString& aMessage);

  virtual Int64 GetTotalFileSize() const;

 protected:
  std::unique_ptr<TKytCabinetItems> FItems;
  Byte FInternal = 0;
  Word FLastError = 0;
  TKytString FLastErrorMessage;
  Integer FCurrent = 0;
  Int64 FSourceSize = 0;
  bool FRaiseExceptions = false;
  TKytCabProgessEvent FOnProgress;
  TNotifyEvent FOnStart;
  TNotifyEvent FOnFinish;
  TKytCabErrorEvent FOnError;
  TKytString FFileName;
};

class TKytCabDeCompress : public TKytCustomCabComponent {
  KYT_PUBLISHED(TKytCabDeCompress, TKytCustomCabComponent)

 public:
  explicit TKytCabDeCompress(TComponent* AOwner);
  ~TKytCabDeCompress() override;

  // The cabinet; setting it lists the cabinet (unless the component is being
  // loaded, read or destroyed).
  const TKytString& FileName() const { return FFileName; }
  void SetFileName(const TKytString& Value);
  // The folder files are extracted to; empty or blank: the current folder.
  const AnsiString& DestinationPath() const { return FDestination; }
  void SetDestinationPath(const AnsiString& Value) { FDestination = Value; }
  Integer ExtractFileCount() const { return FExtractFileCount; }
  TKytCabDeCompressOptions Options() const { return FOptions; }
  void SetOptions(TKytCabDeCompressOptions Value) { FOptions = Value; }
  Integer SelCount() const { return GetSelCount(); }
  const TKytCabItemRequestEvent& OnFolderRequired() const { return FOnFolderRequired; }
  void SetOnFolderRequired(TKytCabItemRequestEvent Value) { FOnFolderRequired = std::move(Value); }
  const TKytCabItemRequestEvent& OnFileExists() const { return FOnFileExists; }
  void SetOnFileExists(TKytCabItemRequestEvent Value) { FOnFileExists = std::move(Value); }
  // The largest file an extraction writes, in bytes (0, the default: no
  // limit). A larger file is refused from the size the cabinet declares,
  // and a file that grows past it while it is written stops the run; the
  // run then fails with FDITargetFile and nothing of that file is left.
  Int64 MaxFileSize() const { return FMaxFileSize; }
  void SetMaxFileSize(Int64 Value) { FMaxFileSize = Value; }

  // Lists the cabinet named by FileName when it is a valid cabinet.
  void Refresh();
  // Extracts the item with this path (compared with case); false when there
  // is none or the run failed.
  bool Extract(const AnsiString& Value);
  bool Extract(TKytCabinetItem* Item);
  // Clears aList and adds the items' paths (nothing for no list).
  void GetFileList(TStringList* aList) const;
  bool IsCabFile(const TKytString& Value) const;
  bool IsMultiPart(const TKytString& Value) const;
  Integer GetSelCount() const { return FItems->GetSelCount(); }
  Int64 GetTotalFileSize() const override;

  // The runs of DoDeCompress: list the cabinet, extract Items()->FSelected,
  // extract every selected item; any other value extracts every file.
  static constexpr Byte kCabList = 0;
  static constexpr Byte kCabExtractCurrent = 1;
  static constexpr Byte kCabExtractSelected = 2;
  static constexpr Byte kCabExtractAll = 3;
  // Runs op (stored in FInternal); true when the run went through.
  virtual bool DoDeCompress(Byte op);

  void Loaded() override;

 private:
  friend NativeInt KytCabCallback(TFDINotificationType NotifyType, TKytFDINotification* Info);
  NativeInt ProcessFile(TKytFDINotification* Info, const TKytString& aName);
  // The file written last is complete: it replaces its target.
  void FinishFile(TKytFDINotification* Info);
  // Removes the temporary file of an extraction that did not complete.
  void DropPendingFile();
  void Refuse(const TKytString& aMessage);
  void SetLastWriteTime(TKytFDINotification* Info);
  // Counts aCount more bytes written to aHandle; false when that takes the
  // file being extracted past MaxFileSize.
  bool AllowWrite(NativeInt aHandle, Cardinal aCount);
  friend Cardinal CabWriteCallback(NativeInt hf, void* pv, Cardinal cb);
  // DestinationPath as a stored form holds it (a wide string).
  TKytString StoredDestinationPath() const { return AnsiToKyt(FDestination); }
  void SetStoredDestinationPath(const TKytString& aValue) { FDestination = KytToAnsi(aValue); }

  AnsiString FDestination;
  Integer FExtractFileCount = 0;
  TKytCabDeCompressOptions FOptions{dcoForceDirectories, dcoOverwriteFiles};
  Int64 FCurrentDeCompressed = 0;
  Int64 FMaxFileSize = 0;
  TKytCabItemRequestEvent FOnFolderRequired;
  TKytCabItemRequestEvent FOnFileExists;
  // One line per file refused in this run.
  std::vector<TKytString> FRefusals;
  // The files written in this run, by their path below the destination.
  std::set<std::string> FWritten;
  // The file being written: its folder, temporary and final names.
  struct TPendingFile;
  std::unique_ptr<TPendingFile> FPending;
};

// The notification callback of the copy call; its user value is the
// component.
NativeInt KytCabCallback(TFDINotificationType NotifyType, TKytFDINotification* Info);

}  // namespace kyt
