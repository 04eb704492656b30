// TModalDialog, the common part of the modal dialog components (font, open
// and save, print): the dialog's form while Execute runs, and the modal loop
// run so that the dialog survives being freed from inside its own loop.
#pragma once

#include <functional>
#include <memory>

#include "platform/vcl/classes.h"
#include "platform/vcl/forms.h"

namespace kyt {

class TModalDialog : public TComponent {
  KYT_PUBLISHED(TModalDialog, TComponent)

 public:
  explicit TModalDialog(TComponent* AOwner) : TComponent(AOwner) {}
  // Freed while its form runs: the form goes too and its loop ends as Cancel.
  ~TModalDialog() override;
  // The dialog's form while Execute runs, else nullptr.
  TForm* Form() const { return FForm; }

 protected:
  enum class TModalEnd { Chosen, Cancelled, DialogFreed };

  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Shows aForm modally as the dialog's form. aStart runs just before the
  // loop; aChosen after it when the form closed with OK, while its controls
  // can still be read, and answers whether the choice stands. The form is
  // freed afterwards, also when either of them throws. After DialogFreed
  // (the dialog was freed while its loop ran) the caller must return at
  // once without touching the dialog.
  TModalEnd RunModalForm(TForm* aForm, const std::function<void()>& aStart, const std::function<bool()>& aChosen);

 private:
  void FreeForm();

  TForm* FForm = nullptr;  // while Execute runs
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace kyt
