/*
 * Runs a form modally for a component and frees it afterwards, even if the component is destroyed
 * inside the loop. A shared flag tells RunModalForm whether its object still exists, and the free
 * notification clears FForm when the form goes first.
 */
#include "platform/vcl/dialogs_modal.h"

#include "platform/vcl/published.h"

namespace kyt {

KYT_DEFINE_CLASS(TModalDialog)
void TModalDialog::DefinePublished(TClassBuilder<TModalDialog>&) {}

TModalDialog::~TModalDialog() {
  *FAlive = false;
  FreeForm();
}

void TModalDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FForm) FForm = nullptr;
}

void TModalDialog::FreeForm() {
  if (!FForm) return;
  // FForm is cleared before the call so that nothing reached from Free can free the form twice.
  TForm* f = FForm;
  FForm = nullptr;
  f->Free();
}

TModalDialog::TModalEnd TModalDialog::RunModalForm(TForm* aForm, const std::function<void()>& aStart,
                                                   const std::function<bool()>& aChosen) {
  FForm = aForm;
  FForm->FreeNotification(this);
  // A handler inside the loop may free the dialog; the token outlives it.
  std::shared_ptr<bool> alive = FAlive;
  bool chosen = false;
  try {
    if (aStart) aStart();
    chosen = FForm->ShowModal() == mrOk;
    if (!*alive) return TModalEnd::DialogFreed;
    // If the form was freed during the loop, even mrOk ends as Cancelled.
    chosen = chosen && FForm && (!aChosen || aChosen());
  } catch (...) {
    if (*alive) FreeForm();
    throw;
  }
  FreeForm();
  return chosen ? TModalEnd::Chosen : TModalEnd::Cancelled;
}

}  // namespace kyt
