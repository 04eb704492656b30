/*
 * Supplies the standard edit, dialog and exit commands as actions. An edit action accepts a target
 * in HandlesTarget, sets its Enabled from that target in UpdateTarget and passes the command on to
 * the edit in ExecuteTarget. The dialog actions and the exit action can do without a target: their
 * Execute calls ExecuteTarget(nullptr) when the inherited Execute did not handle the command. The
 * dialog actions share one ExecuteTarget, which runs the virtual RunDialog and then fires OnAccept
 * or OnCancel.
 */
#include "platform/vcl/stdactns.h"

#include "platform/vcl/application.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/dialogs_file.h"
#include "platform/vcl/dialogs_find.h"
#include "platform/vcl/dialogs_print.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {

// [SECTION] Edit actions

TEditAction::TEditAction(TComponent* AOwner) : TAction(AOwner) { SetDisableIfNoHandler(true); }

// The control is not owned, so the action asks to be told when it is freed, and Notification then
// clears the pointer. The old control's registration is removed before the pointer is replaced;
// setting the same control again leaves the registration alone.
void TEditAction::SetControl(TCustomEdit* Value) {
  if (Value == FControl) return;
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = Value;
  if (FControl) FControl->FreeNotification(this);
}

// Notices can concern other components and other operations, so both are compared before the
// pointer is dropped.
void TEditAction::Notification(TComponent* AComponent, TOperation Operation) {
  TAction::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FControl) FControl = nullptr;
}

// With a Control set only that edit is accepted, even while another one has the focus. A null
// target or one that is not an edit is refused, since the cast gives null for both.
bool TEditAction::HandlesTarget(TObject* Target) {
  auto* edit = dynamic_cast<TCustomEdit*>(Target);
  if (!edit) return false;
  return FControl ? edit == FControl : edit->Focused();
}

// Null when Target is null or not an edit; the callers test the result before they use it.
TCustomEdit* TEditAction::EditOf(TObject* Target) const { return dynamic_cast<TCustomEdit*>(Target); }

TEditCut::TEditCut(TComponent* AOwner) : TEditAction(AOwner) {
  SetCaption(u"Cu&t");
  SetHint(u"Cut|Cuts the selection and puts it on the Clipboard");
  SetShortCut(scCtrl | 'X');
}
void TEditCut::UpdateTarget(TObject* Target) {
  TCustomEdit* e = EditOf(Target);
  // SelLength is negative when the selection was extended to the left of its start, so the test is
  // for nonzero and not for greater than zero.
  SetEnabled(e && e->SelLength() != 0 && !e->ReadOnly());
}
void TEditCut::ExecuteTarget(TObject* Target) {
  if (TCustomEdit* e = EditOf(Target)) e->CutToClipboard();
}

TEditCopy::TEditCopy(TComponent* AOwner) : TEditAction(AOwner) {
  SetCaption(u"&Copy");
  SetHint(u"Copy|Copies the selection and puts it on the Clipboard");
  SetShortCut(scCtrl | 'C');
}
void TEditCopy::UpdateTarget(TObject* Target) {
  TCustomEdit* e = EditOf(Target);
  SetEnabled(e && e->SelLength() != 0);
}
void TEditCopy::ExecuteTarget(TObject* Target) {
  if (TCustomEdit* e = EditOf(Target)) e->CopyToClipboard();
}

TEditPaste::TEditPaste(TComponent* AOwner) : TEditAction(AOwner) {
  SetCaption(u"&Paste");
  SetHint(u"Paste|Inserts Clipboard contents");
  SetShortCut(scCtrl | 'V');
}
void TEditPaste::UpdateTarget(TObject* Target) {
  TCustomEdit* e = EditOf(Target);
  // Asks the clipboard at each update, because its contents can change without any event in the
  // edit.
  SetEnabled(e && !e->ReadOnly() && Clipboard()->HasFormat(CF_TEXT));
}
void TEditPaste::ExecuteTarget(TObject* Target) {
  if (TCustomEdit* e = EditOf(Target)) e->PasteFromClipboard();
}

TEditSelectAll::TEditSelectAll(TComponent* AOwner) : TEditAction(AOwner) {
  SetCaption(u"Select &All");
  SetHint(u"Select All|Selects the entire document");
  SetShortCut(scCtrl | 'A');
}
void TEditSelectAll::UpdateTarget(TObject* Target) {
  TCustomEdit* e = EditOf(Target);
  Integer n = e ? static_cast<Integer>(e->Text().size()) : 0;
  // Compares the size of the selection without its sign: five characters selected from the end
  // backwards give -5, which also counts as all selected. An empty text disables the action, as
  // there is nothing to select.
  SetEnabled(e && n > 0 && (e->SelLength() < 0 ? -e->SelLength() : e->SelLength()) != n);
}
void TEditSelectAll::ExecuteTarget(TObject* Target) {
  if (TCustomEdit* e = EditOf(Target)) e->SelectAll();
}

TEditUndo::TEditUndo(TComponent* AOwner) : TEditAction(AOwner) {
  SetCaption(u"&Undo");
  SetHint(u"Undo|Reverts the last action");
  SetShortCut(scCtrl | 'Z');
}
void TEditUndo::UpdateTarget(TObject* Target) {
  TCustomEdit* e = EditOf(Target);
  SetEnabled(e && e->CanUndo() && !e->ReadOnly());
}
void TEditUndo::ExecuteTarget(TObject* Target) {
  if (TCustomEdit* e = EditOf(Target)) e->Undo();
}

TEditDelete::TEditDelete(TComponent* AOwner) : TEditAction(AOwner) {
  SetCaption(u"&Delete");
  SetHint(u"Delete|Erases the selection");
  SetShortCut(VK_DELETE);
}
void TEditDelete::UpdateTarget(TObject* Target) {
  TCustomEdit* e = EditOf(Target);
  SetEnabled(e && e->SelLength() != 0 && !e->ReadOnly());
}
void TEditDelete::ExecuteTarget(TObject* Target) {
  // ClearSelection leaves the text alone when nothing is selected, so running this without a
  // selection erases nothing.
  if (TCustomEdit* e = EditOf(Target)) e->ClearSelection();
}

// [SECTION] Dialog and file actions

TCommonDialogAction::TCommonDialogAction(TComponent* AOwner) : TAction(AOwner) {}

// The target is ignored; what differs between the dialog actions is only their RunDialog. One of
// the two events at most is fired for each run, and neither when the dialog throws.
void TCommonDialogAction::ExecuteTarget(TObject*) {
  // A dialog already showing is not shown again (its keys reach the form).
  if (FExecuting) return;
  FExecuting = true;
  bool ok = false;
  try {
    ok = RunDialog();
  } catch (...) {
    // Without this reset an exception from the dialog would leave the flag set, and each later run
    // would return at the test above.
    FExecuting = false;
    throw;
  }
  // Cleared before the events, so that a handler may run this same action again.
  FExecuting = false;
  if (ok) {
    if (FOnAccept) FOnAccept(this);
  } else if (FOnCancel) {
    FOnCancel(this);
  }
}

// The result tells whether the command was carried out, not whether the user confirmed; a
// cancelled dialog still answers true. Update comes first so that Enabled reflects the present
// state.
bool TCommonDialogAction::Execute() {
  Update();
  if (!Enabled()) return false;
  // When the inherited call reports the command as handled, the dialog must not be run a second
  // time here.
  if (TContainedAction::Execute()) return true;
  ExecuteTarget(nullptr);
  return true;
}

// The dialog is created without an owner component; FDialog holds it for the life of the action.
// The other dialog actions do the same.
TFontEdit::TFontEdit(TComponent* AOwner)
    : TCommonDialogAction(AOwner), FDialog(TComponent::Create<TFontDialog>(nullptr)) {
  SetCaption(u"Select &Font...");
  SetHint(u"Font Select");
}
// Defined here, where the dialog's class is complete; the header only declares its name. The same
// holds for the other dialog actions.
TFontEdit::~TFontEdit() = default;
bool TFontEdit::RunDialog() { return FDialog->Execute(); }

TFileOpen::TFileOpen(TComponent* AOwner)
    : TCommonDialogAction(AOwner), FDialog(TComponent::Create<TOpenDialog>(nullptr)) {
  SetCaption(u"&Open...");
  SetHint(u"Open|Opens an existing file");
  SetShortCut(scCtrl | 'O');
}
TFileOpen::~TFileOpen() = default;
bool TFileOpen::RunDialog() { return FDialog->Execute(); }

TFileSaveAs::TFileSaveAs(TComponent* AOwner)
    : TCommonDialogAction(AOwner), FDialog(TComponent::Create<TSaveDialog>(nullptr)) {
  SetCaption(u"Save &As...");
  SetHint(u"Save As|Saves the active file with a new name");
  // Adds one option to those the dialog already has; assigning the set alone would drop the
  // others.
  FDialog->SetOptions(FDialog->Options() + TOpenOptions{ofOverwritePrompt});
}
TFileSaveAs::~TFileSaveAs() = default;
bool TFileSaveAs::RunDialog() { return FDialog->Execute(); }

TPrintDlg::TPrintDlg(TComponent* AOwner)
    : TCommonDialogAction(AOwner), FDialog(TComponent::Create<TPrintDialog>(nullptr)) {
  SetCaption(u"&Print...");
  SetHint(u"Print|Prints the active document");
  SetShortCut(scCtrl | 'P');
}
TPrintDlg::~TPrintDlg() = default;
bool TPrintDlg::RunDialog() { return FDialog->Execute(); }

TFileExit::TFileExit(TComponent* AOwner) : TAction(AOwner) {
  SetCaption(u"E&xit");
  SetHint(u"Exit|Quits the application");
}

// Does nothing when there is no application object or it has no main form.
void TFileExit::ExecuteTarget(TObject*) {
  if (TApplication* app = ExistingApplication())
    if (TCustomForm* f = app->MainForm()) f->Close();
}

// Follows the same order as TCommonDialogAction::Execute: refresh Enabled, offer the command to
// the inherited call, and close the form directly only if that did not handle it.
bool TFileExit::Execute() {
  Update();
  if (!Enabled()) return false;
  if (TContainedAction::Execute()) return true;
  ExecuteTarget(nullptr);
  return true;
}

// [SECTION] Published properties

KYT_DEFINE_CLASS(TEditAction)
void TEditAction::DefinePublished(TClassBuilder<TEditAction>& B) {
  B.Prop(u"Control", &TEditAction::Control, &TEditAction::SetControl);
}
KYT_DEFINE_CLASS(TEditCut)
void TEditCut::DefinePublished(TClassBuilder<TEditCut>&) {}
KYT_DEFINE_CLASS(TEditCopy)
void TEditCopy::DefinePublished(TClassBuilder<TEditCopy>&) {}
KYT_DEFINE_CLASS(TEditPaste)
void TEditPaste::DefinePublished(TClassBuilder<TEditPaste>&) {}
KYT_DEFINE_CLASS(TEditSelectAll)
void TEditSelectAll::DefinePublished(TClassBuilder<TEditSelectAll>&) {}
KYT_DEFINE_CLASS(TEditUndo)
void TEditUndo::DefinePublished(TClassBuilder<TEditUndo>&) {}
KYT_DEFINE_CLASS(TEditDelete)
void TEditDelete::DefinePublished(TClassBuilder<TEditDelete>&) {}

KYT_DEFINE_CLASS(TCommonDialogAction)
void TCommonDialogAction::DefinePublished(TClassBuilder<TCommonDialogAction>& B) {
  B.Prop(u"OnAccept", &TCommonDialogAction::OnAccept, &TCommonDialogAction::SetOnAccept)
      .Prop(u"OnCancel", &TCommonDialogAction::OnCancel, &TCommonDialogAction::SetOnCancel);
}
// Dialog has no setter here or in the other dialog actions, so the property gives access to the
// dialog but cannot replace it.
KYT_DEFINE_CLASS(TFontEdit)
void TFontEdit::DefinePublished(TClassBuilder<TFontEdit>& B) { B.Prop(u"Dialog", &TFontEdit::Dialog, nullptr); }
KYT_DEFINE_CLASS(TFileOpen)
void TFileOpen::DefinePublished(TClassBuilder<TFileOpen>& B) { B.Prop(u"Dialog", &TFileOpen::Dialog, nullptr); }
KYT_DEFINE_CLASS(TFileSaveAs)
void TFileSaveAs::DefinePublished(TClassBuilder<TFileSaveAs>& B) { B.Prop(u"Dialog", &TFileSaveAs::Dialog, nullptr); }

KYT_DEFINE_CLASS(TPrintDlg)
void TPrintDlg::DefinePublished(TClassBuilder<TPrintDlg>& B) { B.Prop(u"Dialog", &TPrintDlg::Dialog, nullptr); }

KYT_DEFINE_CLASS(TFileExit)
void TFileExit::DefinePublished(TClassBuilder<TFileExit>&) {}

void RegisterStandardActions() {
  // The list also takes in the dialogs and the search actions. The shared bases TEditAction,
  // TCommonDialogAction and TSearchAction are not in it; a new concrete action has to be added
  // here to be found by name.
  RegisterClasses<TEditCut, TEditCopy, TEditPaste, TEditSelectAll, TEditUndo, TEditDelete, TFontEdit, TFileExit,
                  TFontDialog, TSearchFind, TSearchFindNext, TSearchReplace, TFindDialog, TReplaceDialog, TFileOpen,
                  TFileSaveAs, TOpenDialog, TSaveDialog, TPrintDlg, TPrintDialog, TPrinterSetupDialog>();
}

}  // namespace kyt
