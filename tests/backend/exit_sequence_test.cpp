// At process exit the forms are freed first, then the units are finalised
// in reverse order of their start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/rtl/units.h"
#include "platform/vcl/application.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/timers.h"

namespace kyt {
namespace {

void InitLower() { std::fprintf(stderr, "init lower;"); }
void InitUpper() { std::fprintf(stderr, "init upper;"); }
void DoneLower() { std::fprintf(stderr, "done lower;"); }
void DoneUpper() {
  // The forms (and their timers) are gone by now.
  std::fprintf(stderr, "done upper (forms %d, timers %d);", ExistingScreen() ? ExistingScreen()->FormCount() : 0,
               TimerCount());
}

class TExitForm : public TForm {
 public:
  using TForm::TForm;
  ~TExitForm() override { std::fprintf(stderr, "form freed;"); }
};

TEST(ExitSequence, FormsGoBeforeTheUnitsWhichStopInReverse) {
  EXPECT_EXIT(
      {
        RegisterUnit({u"Upper", {u"Lower"}, &InitUpper, &DoneUpper});
        RegisterUnit({u"Lower", {}, &InitLower, &DoneLower});
        InstallBackend(u"headless");
        Application->Initialize();
        TExitForm* form = nullptr;
        Application->CreateForm(form);
        SetTimer(form->Handle(), 1, 100);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "^init lower;init upper;form freed;done upper \\(forms 0, timers 0\\);done lower;$");
}

}  // namespace
}  // namespace kyt
