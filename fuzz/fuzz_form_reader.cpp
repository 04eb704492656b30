// Reads arbitrary text as a form description into a form with a published
// field and event handler; every failure must be a reported read error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtl/strings.h"
#include "platform/vcl/actnman.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdactns.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/timers.h"

namespace kyt {
// Gives the reader real targets: input text can name the Button1 field and the Clicked handler,
// which resolve through the published table below.
class TFuzzForm : public TForm {
  KYT_PUBLISHED(TFuzzForm, TForm)

 public:
  explicit TFuzzForm(TComponent* AOwner) : TForm(AOwner) {}
  void Clicked(TObject*) {}
  TButton* Button1 = nullptr;
};
KYT_DEFINE_CLASS(TFuzzForm)
void TFuzzForm::DefinePublished(TClassBuilder<TFuzzForm>& B) {
  B.Method(u"Clicked", &TFuzzForm::Clicked).Field(u"Button1", &TFuzzForm::Button1);
}
}  // namespace kyt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kyt;
  // The static initializer runs the registrations once per process, on the first input, before any
  // text is read.
  static bool registered = [] {
    RegisterStandardClasses();
    RegisterClasses<TTimer, TImageList, TActionList, TAction>();
    RegisterStandardActions();
    RegisterActionManagerClasses();
    return true;
  }();
  (void)registered;
  TKytString text = Utf8ToKyt(std::string_view(reinterpret_cast<const char*>(data), size));
  // The form has no owner, so this function must free it; a new one for each input keeps state
  // from carrying over.
  TFuzzForm* form = TComponent::Create<TFuzzForm>(nullptr);
  try {
    ReadComponentFromText(form, text, u"fuzz.kfm");
  } catch (const Exception&) {
  }
  // Placed after the handler so that the form is freed whether reading finished or raised partway.
  form->Free();
  return 0;
}
