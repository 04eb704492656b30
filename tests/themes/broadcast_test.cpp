/*
 * Checks which controls receive a theme change and in what order. The fixture's helpers build
 * forms and children and attach a recorder to each, which appends the control's name and the kind
 * of message to one shared log. A test builds its tree, clears the log, applies the change and
 * compares the whole sequence, so an extra or missing message fails as well as a misplaced one.
 */
#include <gtest/gtest.h>

#include "theme_test_support.h"

namespace kyt::test {
namespace {

class TTestWinControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  // Makes DestroyHandle callable from a test, to get a control that exists without a window.
  void DropHandle() { DestroyHandle(); }
};

class TTestGraphicControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
};

class BroadcastTest : public ThemeTest {
 protected:
  template <typename T>
  T* Child(TWinControl* Parent, const std::string& Name) {
    // The parent passed to Create is the owner; SetParent separately places the control in the
    // parent's tree, which the broadcast walks.
    T* c = TComponent::Create<T>(Parent);
    c->SetParent(Parent);
    RecordMessages(c, Name, Log);
    return c;
  }
  TForm* Form(const std::string& Name, bool Visible) {
    TForm* f = TComponent::Create<TForm>(nullptr);
    RecordMessages(f, Name, Log);
    if (Visible) f->Show();
    return f;
  }
  std::vector<std::string> Log;
};

TEST_F(BroadcastTest, FormsByIndexThenControlsThenWindowedDescendantsDepthFirst) {
  TForm* f0 = Form("F0", true);
  Child<TTestGraphicControl>(f0, "G1");
  auto* w1 = Child<TTestWinControl>(f0, "W1");
  Child<TTestWinControl>(w1, "W1a");
  Child<TTestWinControl>(w1, "W1b");
  auto* w2 = Child<TTestWinControl>(f0, "W2");
  auto* w3 = Child<TTestWinControl>(f0, "W3");
  Child<TTestWinControl>(w3, "W3a");
  w2->DropHandle();
  ASSERT_FALSE(w2->HandleAllocated());
  TForm* f1 = Form("F1", false);
  Child<TTestWinControl>(f1, "F1c");
  Form("F2", true);
  // Drops whatever building and showing the forms recorded.
  Log.clear();

  KytThemeServices()->ApplyThemeChange();

  const std::vector<std::string> expected = {
      "F0:kyt",  "G1:kyt", "W1:kyt", "W2:kyt", "W3:kyt",   // the form, then its controls
      "W1:wm",   "W1a:wm", "W1b:wm", "W3:wm",  "W3a:wm",   // windows with a handle, depth-first
      "F0:wm",                                             // the form itself last
      "F1:kyt",                                            // hidden: the first message only
      "F2:kyt",  "F2:wm",
  };
  EXPECT_EQ(Log, expected);
}

TEST_F(BroadcastTest, KytOnlyLeavesTheFormsOwnWindowMessageOut) {
  TForm* f0 = Form("F0", true);
  Child<TTestWinControl>(f0, "W1");
  Log.clear();
  KytApplication->SetUseXPThemesKytOnly(true);
  KytThemeServices()->ApplyThemeChange();
  EXPECT_EQ(Log, (std::vector<std::string>{"F0:kyt", "W1:kyt", "W1:wm"}));
}

TEST_F(BroadcastTest, ControlBroadcastStopsAtTheFirstAnswer) {
  TForm* f0 = Form("F0", true);
  auto* w1 = Child<TTestWinControl>(f0, "W1");
  Child<TTestWinControl>(f0, "W2");
  // The recorder must be fetched before it is replaced: the new procedure calls it first, so the
  // message is still logged, and then sets a nonzero result, which ends the control broadcast at
  // W1.
  TWndMethod recorder = w1->WindowProc();
  w1->SetWindowProc([recorder](TMessage& m) {
    recorder(m);
    if (m.Msg == CM_KYTTHEMECHANGED) m.Result = 1;
  });
  Log.clear();
  KytThemeServices()->ApplyThemeChange();
  // W2 is spared the control message, not the window message.
  EXPECT_EQ(Log, (std::vector<std::string>{"F0:kyt", "W1:kyt", "W1:wm", "W2:wm", "F0:wm"}));
}

}  // namespace
}  // namespace kyt::test
