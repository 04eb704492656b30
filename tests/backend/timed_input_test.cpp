// Input that takes time, in virtual time on the headless backend. Hints: the
// delay before a hint shows, its place below the mouse, hiding on a move to
// another control, a click, a key and after the hide pause, the short part of
// "short|long", parents' hints, no hint over an open menu, and nothing left
// running when the form goes away with a hint showing. A spin edit's held
// button repeats.
#include <gtest/gtest.h>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/vcl/application.h"
#include "platform/vcl/hints.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/timers.h"

namespace kyt {
namespace {

class Hints : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallBackend(u"headless"));
    Application->CreateForm(FForm);
    FForm->SetBounds(0, 0, 400, 300);
    FForm->SetShowHint(true);
    FA = Add(u"A", 10, u"Opens the file|Opens a file from the disk");
    FB = Add(u"B", 50, u"Saves");
    FQuiet = Add(u"Quiet", 90, u"");
    FForm->Show();
  }
  void TearDown() override {
    FreeApplication();
    EXPECT_EQ(TimerCount(), 0);
  }
  TButton* Add(const TKytString& Caption, Integer Top, const TKytString& Hint) {
    TButton* b = TComponent::Create<TButton>(FForm);
    b->SetParent(FForm);
    b->SetBounds(10, Top, 100, 25);
    b->SetCaption(Caption);
    b->SetHint(Hint);
    return b;
  }
  TKytString ShownText() {
    THintWindow* w = ShownHintWindow();
    return w ? w->Caption() : u"(none)";
  }

  TForm* FForm = nullptr;
  TButton *FA = nullptr, *FB = nullptr, *FQuiet = nullptr;
};

TEST_F(Hints, ShowAfterThePauseBelowTheMouseAndHideOnTheWayOut) {
  struct Step {
    const char* What;
    TPoint Mouse;   // (-1, -1): leave the form
    UInt64 Wait;
    const char16_t* Shown;
  };
  const Step steps[] = {
      {"just arrived on A", {20, 20}, 0, u"(none)"},
      {"not yet after 499 ms", {21, 20}, 499, u"(none)"},
      {"the short part after 500 ms", {21, 20}, 1, u"Opens the file"},
      {"moving inside A keeps it", {30, 22}, 100, u"Opens the file"},
      {"on B the hint goes", {20, 60}, 0, u"(none)"},
      {"and comes quickly for B", {20, 60}, 50, u"Saves"},
      {"hidden after the hide pause", {20, 60}, 2500, u"(none)"},
      {"and not again on the same control", {25, 62}, 1000, u"(none)"},
      {"a control without hint shows its parent's, which has none", {20, 100}, 1000, u"(none)"},
      {"back on A", {20, 20}, 500, u"Opens the file"},
      {"leaving the form hides it", {-1, -1}, 0, u"(none)"},
      {"and no timer shows it later", {-1, -1}, 1000, u"(none)"},
  };
  for (const Step& s : steps) {
    if (s.Mouse.X < 0) HeadlessMouseMove(nullptr, 0, 0);
    else HeadlessMouseMove(FForm, s.Mouse.X, s.Mouse.Y);
    HeadlessAdvanceTime(s.Wait);
    EXPECT_EQ(ShownText(), s.Shown) << s.What;
  }
  HeadlessMouseMove(FForm, 40, 30);
  HeadlessAdvanceTime(500);
  THintWindow* w = ShownHintWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Left(), 40);
  EXPECT_EQ(w->Top(), 50);
  EXPECT_EQ(w->Parent(), FForm);
}

TEST_F(Hints, ClicksKeysMenusAndSettingsKeepThemAway) {
  HeadlessMouseMove(FForm, 20, 20);
  HeadlessAdvanceTime(500);
  ASSERT_EQ(ShownText(), u"Opens the file");
  HeadlessMouseDown(FForm, 20, 20);
  EXPECT_EQ(ShownText(), u"(none)");
  HeadlessMouseUp(FForm, 20, 20);
  HeadlessAdvanceTime(1000);
  EXPECT_EQ(ShownText(), u"(none)");

  HeadlessMouseMove(FForm, 20, 60);
  HeadlessAdvanceTime(500);
  ASSERT_EQ(ShownText(), u"Saves");
  HeadlessKey(FForm, VK_SHIFT);
  EXPECT_EQ(ShownText(), u"(none)");

  // A parent's hint, for a control whose own is empty.
  FForm->SetHint(u"The form");
  HeadlessMouseMove(FForm, 20, 100);
  HeadlessAdvanceTime(500);
  EXPECT_EQ(ShownText(), u"The form");
  // ShowHint off on the control: none.
  FA->SetShowHint(false);
  HeadlessMouseMove(FForm, 20, 20);
  HeadlessAdvanceTime(1000);
  EXPECT_EQ(ShownText(), u"(none)");
  FA->SetShowHint(true);

  // No hint while a menu is open.
  TPopupMenu* menu = TComponent::Create<TPopupMenu>(FForm);
  TMenuItem* item = TComponent::Create<TMenuItem>(FForm);
  item->SetCaption(u"Item");
  menu->Items()->Add(item);
  menu->Popup(300, 200);
  HeadlessMouseMove(FForm, 20, 60);
  HeadlessAdvanceTime(1000);
  EXPECT_EQ(ShownText(), u"(none)");
  menu->CloseMenu();

  // The application's switch.
  Application->SetShowHint(false);
  HeadlessMouseMove(FForm, 20, 20);
  HeadlessAdvanceTime(1000);
  EXPECT_EQ(ShownText(), u"(none)");
  Application->SetShowHint(true);
}

TEST_F(Hints, FreeingTheFormWithAHintShowing) {
  HeadlessMouseMove(FForm, 20, 20);
  HeadlessAdvanceTime(500);
  ASSERT_NE(ShownHintWindow(), nullptr);
  FForm->Free();
  FForm = nullptr;
  EXPECT_EQ(ShownHintWindow(), nullptr);
  HeadlessAdvanceTime(5000);
  EXPECT_EQ(ShownHintWindow(), nullptr);
}

TEST_F(Hints, FreeingTheFormWithAMenuOpenAndTimersRunning) {
  TTimer* timer = TComponent::Create<TTimer>(FForm);
  Integer ticks = 0;
  timer->SetInterval(100);
  timer->SetOnTimer([&](TObject*) { ++ticks; });
  TPopupMenu* menu = TComponent::Create<TPopupMenu>(FForm);
  TMenuItem* item = TComponent::Create<TMenuItem>(FForm);
  item->SetCaption(u"&Item");
  menu->Items()->Add(item);
  menu->Popup(300, 200);
  HeadlessAdvanceTime(250);
  EXPECT_EQ(ticks, 2);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_EQ(TimerCount(), 1);
  FForm->Free();
  FForm = nullptr;
  EXPECT_EQ(OpenPopupCount(), 0);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_EQ(TimerCount(), 0);
  HeadlessAdvanceTime(1000);
}

TEST_F(Hints, AHeldSpinButtonRepeatsWhileTheMouseStaysOnIt) {
  TSpinEdit* spin = TComponent::Create<TSpinEdit>(FForm);
  spin->SetParent(FForm);
  spin->SetBounds(200, 10, 80, 22);
  TRect up = spin->UpButtonRect();
  Integer x = 200 + (up.Left + up.Right) / 2, y = 10 + (up.Top + up.Bottom) / 2;
  HeadlessMouseMove(FForm, x, y);
  HeadlessMouseDown(FForm, x, y);
  struct Step {
    UInt64 Wait;
    Integer Value;
  };
  // One step at once, the next after 400 ms, then one every 100 ms.
  for (Step s : {Step{399, 1}, {1, 2}, {99, 2}, {1, 3}, {300, 6}}) {
    HeadlessAdvanceTime(s.Wait);
    EXPECT_EQ(spin->Value(), s.Value);
  }
  // Off the button it waits; released, it stops.
  HeadlessMouseMove(FForm, 150, 150);
  HeadlessAdvanceTime(300);
  EXPECT_EQ(spin->Value(), 6);
  HeadlessMouseMove(FForm, x, y);
  HeadlessAdvanceTime(100);
  EXPECT_EQ(spin->Value(), 7);
  HeadlessMouseUp(FForm, x, y);
  HeadlessAdvanceTime(1000);
  EXPECT_EQ(spin->Value(), 7);
  EXPECT_EQ(TimerCount(), 0);
  // A menu that takes the mouse ends the press.
  HeadlessMouseDown(FForm, x, y);
  EXPECT_EQ(spin->Value(), 8);
  TPopupMenu* menu = TComponent::Create<TPopupMenu>(FForm);
  TMenuItem* item = TComponent::Create<TMenuItem>(FForm);
  item->SetCaption(u"&Item");
  menu->Items()->Add(item);
  menu->Popup(300, 200);
  HeadlessAdvanceTime(1000);
  EXPECT_EQ(spin->Value(), 8);
  EXPECT_EQ(TimerCount(), 0);
}

}  // namespace
}  // namespace kyt
