// The placeholder main form: a button, a check box and a status line, read
// from its stored description (placeholder.kfm, compiled into the test programs).
#pragma once

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {

class TPlaceholderForm : public TForm {
  KYT_PUBLISHED(TPlaceholderForm, TForm)

 public:
  explicit TPlaceholderForm(TComponent* AOwner);

  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);
  void CheckBox1Click(TObject* Sender);

  TLabel* StatusLabel = nullptr;
  TButton* Button1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  Integer Presses() const { return FPresses; }

 private:
  Integer FPresses = 0;
};

// Makes the stored description of TPlaceholderForm known (once).
void RegisterPlaceholderForm();

}  // namespace kyt
