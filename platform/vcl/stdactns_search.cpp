// The standard search actions: find, find next and replace on an edit
// control, through the find and replace dialogs.
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/dialogs_find.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdactns.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {

// [SECTION] TSearchAction

TSearchAction::TSearchAction(TComponent* AOwner) : TSearchAction(AOwner, TComponent::Create<TFindDialog>(nullptr)) {}

// Takes over the given dialog, which lets TSearchReplace hand in a replace dialog while the find
// logic stays here.
TSearchAction::TSearchAction(TComponent* AOwner, TFindDialog* Dialog) : TEditAction(AOwner), FDialog(Dialog) {
  // Reverses what the TEditAction constructor set, because this action can open its dialog without
  // a target.
  SetDisableIfNoHandler(false);
  // The handler captures the action itself; this relies on the action owning the dialog.
  FDialog->SetOnFind([this](TObject*) { Search(); });
}

// Withdraws the free notification, so that the edit does not keep a destroyed action on its list.
TSearchAction::~TSearchAction() { SetSearchControl(nullptr); }

void TSearchAction::SetSearchControl(TCustomEdit* Edit) {
  if (Edit == FSearchControl) return;
  if (FSearchControl) FSearchControl->RemoveFreeNotification(this);
  FSearchControl = Edit;
  if (FSearchControl) FSearchControl->FreeNotification(this);
}

void TSearchAction::Notification(TComponent* AComponent, TOperation Operation) {
  // The inherited call clears Control. The same edit may be both Control and the search control,
  // so both pointers are checked.
  TEditAction::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FSearchControl) FSearchControl = nullptr;
}

bool TSearchAction::HandlesTarget(TObject* Target) {
  // The dialog's own edits are not searched.
  auto* edit = dynamic_cast<TCustomEdit*>(Target);
  // While the dialog is open its own text field can have the focus; accepting it would make the
  // search run on the search text. Form() is tested for null before the comparison.
  if (edit && FDialog->Form() && GetParentForm(edit) == FDialog->Form()) return false;
  return TEditAction::HandlesTarget(Target);
}

void TSearchAction::ExecuteTarget(TObject* Target) {
  // Control wins over the target. With neither, the search control becomes null and the dialog
  // opens all the same.
  SetSearchControl(Control() ? Control() : EditOf(Target));
  FDialog->Execute();
}

bool TSearchAction::Execute() {
  Update();
  if (!Enabled()) return false;
  // If a handler or target already took the command, opening the dialog again here would run it
  // twice.
  if (TContainedAction::Execute()) return true;
  ExecuteTarget(nullptr);
  return true;
}

void TSearchAction::NotFound() { ShowMessage(Format(u"Cannot find \"%s\"", {FDialog->FindText()})); }

bool TSearchAction::Search() {
  if (SearchEdit(FSearchControl, FDialog->FindText(), FDialog->Options())) return true;
  NotFound();
  return false;
}

TSearchFind::TSearchFind(TComponent* AOwner) : TSearchAction(AOwner) {
  SetCaption(u"&Find...");
  SetHint(u"Find|Finds the specified text");
  SetShortCut(scCtrl | 'F');
}

// [SECTION] TSearchReplace

TSearchReplace::TSearchReplace(TComponent* AOwner)
    : TSearchAction(AOwner, TComponent::Create<TReplaceDialog>(nullptr)) {
  SetCaption(u"&Replace");
  SetHint(u"Replace|Replaces specific text with different text");
  // Both replace buttons arrive through this one event; frReplaceAll in the options tells them
  // apart.
  ReplaceDialog()->SetOnReplace([this](TObject*) { Replace(ReplaceDialog()->Options().Contains(frReplaceAll)); });
}

// The cast holds because the constructor passes a TReplaceDialog to the base, and Dialog has no
// setter.
TReplaceDialog* TSearchReplace::ReplaceDialog() const { return static_cast<TReplaceDialog*>(Dialog()); }

// Replacing all counts every replacement, so three matches give 3, while a single replace gives 1
// or 0. Zero in either case shows the not-found message.
Integer TSearchReplace::Replace(bool All) {
  TReplaceDialog* d = ReplaceDialog();
  Integer n = 0;
  if (All) n = ReplaceAllInEdit(SearchControl(), d->FindText(), d->ReplaceText(), d->Options());
  else if (ReplaceNextInEdit(SearchControl(), d->FindText(), d->ReplaceText(), d->Options())) n = 1;
  if (n == 0) NotFound();
  return n;
}

// [SECTION] TSearchFindNext

TSearchFindNext::TSearchFindNext(TComponent* AOwner) : TEditAction(AOwner) {
  SetDisableIfNoHandler(false);
  SetCaption(u"Find &Next");
  SetHint(u"Find Next|Repeats the last find");
  SetShortCut(VK_F3);
}

void TSearchFindNext::SetSearchFind(TSearchFind* Value) {
  if (Value == FSearchFind) return;
  if (FSearchFind) FSearchFind->RemoveFreeNotification(this);
  FSearchFind = Value;
  if (FSearchFind) FSearchFind->FreeNotification(this);
}

void TSearchFindNext::Notification(TComponent* AComponent, TOperation Operation) {
  TEditAction::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FSearchFind) FSearchFind = nullptr;
}

// Asks the linked find action, so its Control and its refusal of the dialog's own edits apply here
// too. Without a linked action no target is accepted.
bool TSearchFindNext::HandlesTarget(TObject* Target) { return FSearchFind && FSearchFind->HandlesTarget(Target); }

void TSearchFindNext::ExecuteTarget(TObject* Target) {
  if (!FSearchFind) return;
  // With no text to look for, the find dialog is opened and no search is made yet.
  if (FSearchFind->Dialog()->FindText().empty()) {
    FSearchFind->ExecuteTarget(Target);
    return;
  }
  // An edit other than the one last searched is first handed to the find action, which makes it
  // the search control (unless that action has a Control) and executes its dialog; the search then
  // runs there. For the same edit this step is skipped and the search goes on from its selection.
  if (TCustomEdit* e = EditOf(Target); e && e != FSearchFind->SearchControl()) FSearchFind->ExecuteTarget(e);
  FSearchFind->Search();
}

bool TSearchFindNext::Execute() {
  Update();
  // Without a linked find action there is nothing to repeat, and false reports the command as not
  // handled.
  if (!Enabled() || !FSearchFind) return false;
  if (TContainedAction::Execute()) return true;
  ExecuteTarget(nullptr);
  return true;
}

// [SECTION] Published properties

KYT_DEFINE_CLASS(TSearchAction)
void TSearchAction::DefinePublished(TClassBuilder<TSearchAction>& B) {
  B.Prop(u"Dialog", &TSearchAction::Dialog, nullptr);
}
KYT_DEFINE_CLASS(TSearchFind)
void TSearchFind::DefinePublished(TClassBuilder<TSearchFind>&) {}
KYT_DEFINE_CLASS(TSearchReplace)
void TSearchReplace::DefinePublished(TClassBuilder<TSearchReplace>&) {}
KYT_DEFINE_CLASS(TSearchFindNext)
void TSearchFindNext::DefinePublished(TClassBuilder<TSearchFindNext>& B) {
  B.Prop(u"SearchFind", &TSearchFindNext::SearchFind, &TSearchFindNext::SetSearchFind);
}

}  // namespace kyt
