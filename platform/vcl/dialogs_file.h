// The open and save dialogs: a folder's files in a list (name, size,
// date), folder navigation (Up, Home, a path field; double click or Open on
// a folder enters it), a file-type filter, a file name field, and on save
// an overwrite prompt. Hidden files (names starting with ".") are left out
// unless ofForceShowHidden. Names that are not valid UTF-8 are shown with
// their bad bytes as "\xNN" and still open: RawFileName gives the bytes.
// With ofAllowMultiSelect the open dialog chooses several files at once.
// Large folders are read in parts while the dialog runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/sets.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/dialogs_modal.h"
#include "platform/vcl/forms.h"

namespace kyt {

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden,
};
using TOpenOptions = TSet<TOpenOption>;

class TOpenDialog : public TModalDialog {
  KYT_PUBLISHED(TOpenDialog, TModalDialog)

 public:
  explicit TOpenDialog(TComponent* AOwner);

  // The chosen file, a full path (on entry: the name proposed, and its
  // folder when InitialDir is empty).
  const TKytString& FileName() const { return FFileName; }
  void SetFileName(const TKytString& v) { FFileName = v; }
  // The chosen file's path as the bytes the file system holds.
  const std::string& RawFileName() const { return FRawFileName; }
  // Every chosen file, full paths: with ofAllowMultiSelect the files picked
  // in the list with Ctrl and Shift (or typed in quotes, "a.txt" "b.txt"),
  // else the one file. FileName is the first of them.
  TStringList* Files() const { return FFiles.get(); }
  const std::vector<std::string>& RawFiles() const { return FRawFiles; }
  const TKytString& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const TKytString& v) { FInitialDir = v; }
  // "Text files (*.txt)|*.txt|All files|*" : pairs of a description and
  // masks separated by ";".
  const TKytString& Filter() const { return FFilter; }
  void SetFilter(const TKytString& v) { FFilter = v; }
  // 1-based index of the filter in use.
  Integer FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(Integer v) { FFilterIndex = v; }
  // Added (without its dot) to a name typed without an extension.
  const TKytString& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const TKytString& v) { FDefaultExt = v; }
  const TKytString& Title() const { return FTitle; }
  void SetTitle(const TKytString& v) { FTitle = v; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions v) { FOptions = v; }
  // Shows the dialog; true when the user chose a file.
  virtual bool Execute();
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent v) { FOnShow = std::move(v); }
  const TNotifyEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent v) { FOnClose = std::move(v); }

 protected:
  virtual bool Saving() const { return false; }

 private:
  TKytString FFileName, FInitialDir, FFilter, FDefaultExt, FTitle;
  std::string FRawFileName;
  std::unique_ptr<TStringList> FFiles = std::make_unique<TStringList>();
  std::vector<std::string> FRawFiles;
  Integer FFilterIndex = 1;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
  TNotifyEvent FOnShow, FOnClose;
};

class TSaveDialog : public TOpenDialog {
  KYT_PUBLISHED(TSaveDialog, TOpenDialog)

 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

 protected:
  bool Saving() const override { return true; }
};

// A name as the dialogs show it: valid UTF-8 as it is, each byte that is
// not part of a valid sequence as "\xNN".
TKytString DisplayFileName(const std::string& Raw);
// Whether Name matches one of the masks ("*.txt;*.log", "*" and "?"
// wildcards, without case).
bool MatchesFileMask(const TKytString& Name, const TKytString& Masks);

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
                  "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist",
                  "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton",
                  "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify",
                  "ofEnableSizing", "ofDontAddToRecent", "ofForceShowHidden")
