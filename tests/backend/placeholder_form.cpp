/*
 * Ties the form's handlers and controls to the names its stored description uses. The click
 * handlers write through StatusLabel unchecked, so the description must be read before a click
 * arrives.
 */
#include "tests/backend/placeholder_form.h"

#include "platform/rtl/strings.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/published.h"

namespace kyt {

extern const char* const kPlaceholderFormText;

TPlaceholderForm::TPlaceholderForm(TComponent* AOwner) : TForm(AOwner) {}

void TPlaceholderForm::FormCreate(TObject*) { FPresses = 0; }

void TPlaceholderForm::Button1Click(TObject*) {
  ++FPresses;
  StatusLabel->SetCaption(Format(u"The button was pressed %d time(s).", {Int64(FPresses)}));
}

void TPlaceholderForm::CheckBox1Click(TObject*) {
  StatusLabel->SetCaption(CheckBox1->Checked() ? u"The check box is checked." : u"The check box is clear.");
}

KYT_DEFINE_CLASS(TPlaceholderForm)
void TPlaceholderForm::DefinePublished(TClassBuilder<TPlaceholderForm>& B) {
  using C = TPlaceholderForm;
  // A control or handler added to the form needs its name here too, spelled as the description
  // spells it.
  B.Method(u"FormCreate", &C::FormCreate)
      .Method(u"Button1Click", &C::Button1Click)
      .Method(u"CheckBox1Click", &C::CheckBox1Click)
      .Field(u"StatusLabel", &C::StatusLabel)
      .Field(u"Button1", &C::Button1)
      .Field(u"CheckBox1", &C::CheckBox1);
}

// The fixture's SetUp calls this before each test, so the check keeps later calls from registering
// the description again.
void RegisterPlaceholderForm() {
  RegisterStandardClasses();
  if (!HasFormDescription(u"TPlaceholderForm"))
    RegisterFormDescription(u"TPlaceholderForm", Utf8ToKyt(kPlaceholderFormText), u"placeholder.kfm");
}

}  // namespace kyt
