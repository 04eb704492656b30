// Standard actions: the edit commands (cut, copy, paste, select all, undo,
// delete) that act on the focused edit control, the font dialog action and
// the exit action. They update their Enabled state from their target when
// the application is idle, and are disabled when there is none.
//
// Every class is registered by name (RegisterStandardActions) so that stored
// forms create them inside an action list or action manager. Each starts
// with the usual caption, hint and shortcut; a stored form may set its own.
#pragma once

#include <memory>

#include "platform/vcl/actions.h"

namespace kyt {

class TCustomEdit;
class TFontDialog;
class TFindDialog;
class TReplaceDialog;
class TOpenDialog;
class TSaveDialog;
class TPrintDialog;

// [SECTION] Edit actions
// The target is Control when set (not owned), else the focused edit control.
class TEditAction : public TAction {
  KYT_PUBLISHED(TEditAction, TAction)

 public:
  explicit TEditAction(TComponent* AOwner);
  TCustomEdit* Control() const { return FControl; }
  void SetControl(TCustomEdit* Value);
  bool HandlesTarget(TObject* Target) override;

 protected:
  TCustomEdit* EditOf(TObject* Target) const;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCustomEdit* FControl = nullptr;
};

// Enabled with a selection in an edit that may change.
class TEditCut : public TEditAction {
  KYT_PUBLISHED(TEditCut, TEditAction)

 public:
  explicit TEditCut(TComponent* AOwner);
  void UpdateTarget(TObject* Target) override;
  void ExecuteTarget(TObject* Target) override;
};

// Enabled with a selection.
class TEditCopy : public TEditAction {
  KYT_PUBLISHED(TEditCopy, TEditAction)

 public:
  explicit TEditCopy(TComponent* AOwner);
  void UpdateTarget(TObject* Target) override;
  void ExecuteTarget(TObject* Target) override;
};

// Enabled when the clipboard holds text and the edit may change.
class TEditPaste : public TEditAction {
  KYT_PUBLISHED(TEditPaste, TEditAction)

 public:
  explicit TEditPaste(TComponent* AOwner);
  void UpdateTarget(TObject* Target) override;
  void ExecuteTarget(TObject* Target) override;
};

// Enabled when the edit has text that is not all selected.
class TEditSelectAll : public TEditAction {
  KYT_PUBLISHED(TEditSelectAll, TEditAction)

 public:
  explicit TEditSelectAll(TComponent* AOwner);
  void UpdateTarget(TObject* Target) override;
  void ExecuteTarget(TObject* Target) override;
};

// Enabled when the edit can undo.
class TEditUndo : public TEditAction {
  KYT_PUBLISHED(TEditUndo, TEditAction)

 public:
  explicit TEditUndo(TComponent* AOwner);
  void UpdateTarget(TObject* Target) override;
  void ExecuteTarget(TObject* Target) override;
};

// Erases the selection; enabled with a selection in an edit that may change.
class TEditDelete : public TEditAction {
  KYT_PUBLISHED(TEditDelete, TEditAction)

 public:
  explicit TEditDelete(TComponent* AOwner);
  void UpdateTarget(TObject* Target) override;
  void ExecuteTarget(TObject* Target) override;
};

// [SECTION] Dialog and file actions
// An action that runs a dialog (owned, the Dialog property) also without a
// target: OnAccept after the user confirmed, OnCancel otherwise.
class TCommonDialogAction : public TAction {
  KYT_PUBLISHED(TCommonDialogAction, TAction)

 public:
  explicit TCommonDialogAction(TComponent* AOwner);
  bool HandlesTarget(TObject* Target) override { return Target != nullptr; }
  void ExecuteTarget(TObject* Target) override;
  // Runs the dialog once, also without a target.
  bool Execute() override;
  const TNotifyEvent& OnAccept() const { return FOnAccept; }
  void SetOnAccept(TNotifyEvent v) { FOnAccept = std::move(v); }
  const TNotifyEvent& OnCancel() const { return FOnCancel; }
  void SetOnCancel(TNotifyEvent v) { FOnCancel = std::move(v); }

 protected:
  // Shows the dialog; true when the user confirmed.
  virtual bool RunDialog() { return false; }

 private:
  bool FExecuting = false;
  TNotifyEvent FOnAccept, FOnCancel;
};

// Shows its font dialog.
class TFontEdit : public TCommonDialogAction {
  KYT_PUBLISHED(TFontEdit, TCommonDialogAction)

 public:
  explicit TFontEdit(TComponent* AOwner);
  ~TFontEdit() override;
  TFontDialog* Dialog() const { return FDialog.get(); }

 protected:
  bool RunDialog() override;

 private:
  TComponentPtr<TFontDialog> FDialog;
};

// Shows its open dialog (Ctrl+O).
class TFileOpen : public TCommonDialogAction {
  KYT_PUBLISHED(TFileOpen, TCommonDialogAction)

 public:
  explicit TFileOpen(TComponent* AOwner);
  ~TFileOpen() override;
  TOpenDialog* Dialog() const { return FDialog.get(); }

 protected:
  bool RunDialog() override;

 private:
  TComponentPtr<TOpenDialog> FDialog;
};

// Shows its save dialog, which asks before a file is replaced.
class TFileSaveAs : public TCommonDialogAction {
  KYT_PUBLISHED(TFileSaveAs, TCommonDialogAction)

 public:
  explicit TFileSaveAs(TComponent* AOwner);
  ~TFileSaveAs() override;
  TSaveDialog* Dialog() const { return FDialog.get(); }

 protected:
  bool RunDialog() override;

 private:
  TComponentPtr<TSaveDialog> FDialog;
};

// Shows its print dialog (Ctrl+P).
class TPrintDlg : public TCommonDialogAction {
  KYT_PUBLISHED(TPrintDlg, TCommonDialogAction)

 public:
  explicit TPrintDlg(TComponent* AOwner);
  ~TPrintDlg() override;
  TPrintDialog* Dialog() const { return FDialog.get(); }

 protected:
  bool RunDialog() override;

 private:
  TComponentPtr<TPrintDialog> FDialog;
};

// Closes the main form, which ends the application.
class TFileExit : public TAction {
  KYT_PUBLISHED(TFileExit, TAction)

 public:
  explicit TFileExit(TComponent* AOwner);
  bool HandlesTarget(TObject* Target) override { return Target != nullptr; }
  void ExecuteTarget(TObject* Target) override;
  // Closes the main form also when no form offers itself as a target.
  bool Execute() override;
};

// [SECTION] Search actions
// Search an edit control: the action's Control when set, else the edit
// that had the focus when the action ran. Without one they still open
// their dialog, and a search answers that nothing was found. A search that
// finds nothing says so: "Cannot find "text"".
class TSearchAction : public TEditAction {
  KYT_PUBLISHED(TSearchAction, TEditAction)

 public:
  explicit TSearchAction(TComponent* AOwner);
  ~TSearchAction() override;
  TFindDialog* Dialog() const { return FDialog.get(); }
  bool HandlesTarget(TObject* Target) override;
  void UpdateTarget(TObject*) override {}
  void ExecuteTarget(TObject* Target) override;
  // Opens the dialog also without a target.
  bool Execute() override;
  // The edit control the dialog works on (nullptr when none).
  TCustomEdit* SearchControl() const { return FSearchControl; }
  // Searches the edit from its selection with the dialog's text and
  // options, selecting the match; false (after the message) when none.
  bool Search();

 protected:
  explicit TSearchAction(TComponent* AOwner, TFindDialog* Dialog);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetSearchControl(TCustomEdit* Edit);
  void NotFound();

 private:
  TComponentPtr<TFindDialog> FDialog;
  TCustomEdit* FSearchControl = nullptr;  // not owned
};

// Opens the find dialog (Ctrl+F).
class TSearchFind : public TSearchAction {
  KYT_PUBLISHED(TSearchFind, TSearchAction)

 public:
  explicit TSearchFind(TComponent* AOwner);
};

// Opens the replace dialog; Replace replaces the selected match and finds
// the next, Replace All every match in the edit.
class TSearchReplace : public TSearchAction {
  KYT_PUBLISHED(TSearchReplace, TSearchAction)

 public:
  explicit TSearchReplace(TComponent* AOwner);
  TReplaceDialog* ReplaceDialog() const;
  // What the dialog's Replace / Replace All buttons do: answers the number
  // of replacements (Replace: 1 or 0).
  Integer Replace(bool All);
};

// Finds the next match of SearchFind's text (F3); opens that action's
// dialog when nothing was searched for yet.
class TSearchFindNext : public TEditAction {
  KYT_PUBLISHED(TSearchFindNext, TEditAction)

 public:
  explicit TSearchFindNext(TComponent* AOwner);
  TSearchFind* SearchFind() const { return FSearchFind; }
  void SetSearchFind(TSearchFind* Value);
  bool HandlesTarget(TObject* Target) override;
  void UpdateTarget(TObject*) override {}
  void ExecuteTarget(TObject* Target) override;
  bool Execute() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TSearchFind* FSearchFind = nullptr;  // not owned
};

// Registers the classes above (and TFontDialog) by name.
void RegisterStandardActions();

}  // namespace kyt
