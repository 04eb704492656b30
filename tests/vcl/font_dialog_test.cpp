// The font dialog: the choice typed or picked reaches Font only with OK,
// typing selects in the family list (also among thousands of families,
// drawing only the visible rows), OK refuses a bad size, and a dialog freed
// while it is open leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/dialog_list.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"
#include "tests/vcl/dialog_input.h"

namespace kyt {
namespace {

using namespace testing_dialogs;

// Plays keystrokes into an open font dialog and checks what is left in Font once Execute has
// returned. Execute blocks while the dialog is up, so the input comes from a modal driver, a
// callback that receives the form on top. Each test sets families, options or limits first,
// installs the driver, then calls Execute. A driver can be called more than once in a run, so
// drivers keep their progress in captured locals.
class FontDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->CreateForm(FMain);
    FMain->SetBounds(0, 0, 600, 400);
    FMain->Show();
    FDialog = TComponent::Create<TFontDialog>(FMain);
    // A fixed list makes the matches the same on each machine: "ti" fits only Times New Roman and
    // "ve" only Verdana.
    FDialog->SetFamilies({{u"Arial", false}, {u"Courier New", true}, {u"Tahoma", false}, {u"Times New Roman", false},
                          {u"Verdana", false}});
    FDialog->Font()->SetName(u"Arial");
    FDialog->Font()->SetSize(10);
  }
  void TearDown() override {
    // The driver's lambda refers to locals of a call that has ended, so it is removed before the
    // application is taken down.
    SetModalDriver(nullptr);
    FreeApplication();
  }
  // Runs the dialog with Steps done on its form, then Enter (OK).
  bool RunWith(std::function<void(TCustomForm*)> Steps, bool Confirm = true) {
    // Makes the steps play once: a later call of the driver finds done set and returns false.
    bool done = false;
    SetModalDriver([&](TCustomForm* d) {
      if (done) return false;
      done = true;
      Steps(d);
      // Without Confirm the steps have to close the dialog themselves, as the Esc case does.
      if (Confirm) Key(d, VK_RETURN);
      return true;
    });
    return FDialog->Execute();
  }

  TForm* FMain = nullptr;
  TFontDialog* FDialog = nullptr;
};

TEST_F(FontDialogTest, ChoiceReachesFontOnlyWithOk) {
  struct Case {
    const char* What;
    std::function<void(TCustomForm*)> Steps;
    bool Confirm;
    bool Expected;
    const char16_t* Family;
    Integer Size;
    TFontStyles Style;
  };
  const Case cases[] = {
      {"family typed: the first match", [](TCustomForm* d) { Type(d, u"ti"); }, true, true, u"Times New Roman", 10, {}},
      {"style list, down twice: Bold",
       [](TCustomForm* d) {
         // The form's lists come in the order family, style, size, so index 1 is the style list
         // and 2 the size list.
         All<TDialogList>(d)[1]->SetFocus();
         Key(d, VK_DOWN);
         Key(d, VK_DOWN);
       },
       true, true, u"Arial", 10, {fsBold}},
      {"size list: End is 72, then Up is 48",
       [](TCustomForm* d) {
         All<TDialogList>(d)[2]->SetFocus();
         Key(d, VK_END);
         Key(d, VK_UP);
       },
       true, true, u"Arial", 48, {}},
      {"size typed into its field, effects ticked with their mnemonics",
       [](TCustomForm* d) {
         // The result is 13 and not 1013, so the old 10 is replaced by the typing without a
         // Ctrl+A.
         Key(d, 'S', {ssAlt});
         Type(d, u"13");
         Key(d, 'K', {ssAlt});
         Key(d, 'U', {ssAlt});
       },
       true, true, u"Arial", 13, {fsStrikeOut, fsUnderline}},
      {"Esc cancels: nothing changes", [](TCustomForm* d) { Type(d, u"ve"); Key(d, VK_ESCAPE); }, false, false,
       u"Arial", 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // All cases share one dialog, and a confirmed case leaves its choice in Font, so each starts
    // again from plain Arial 10.
    FDialog->Font()->SetName(u"Arial");
    FDialog->Font()->SetSize(10);
    FDialog->Font()->SetStyle({});
    EXPECT_EQ(RunWith(c.Steps, c.Confirm), c.Expected);
    EXPECT_EQ(FDialog->Font()->Name(), c.Family);
    EXPECT_EQ(FDialog->Font()->Size(), c.Size);
    EXPECT_EQ(FDialog->Font()->Style(), c.Style);
    EXPECT_EQ(FDialog->Form(), nullptr);
  }
}

TEST_F(FontDialogTest, EffectsAndColorFollowTheOptions) {
  TColor chosen = clNone;
  bool effectsShown = true;
  FDialog->SetOptions({});
  // The check box is asked from inside the driver because the form exists only while Execute runs.
  RunWith([&](TCustomForm* d) { effectsShown = All<TCheckBox>(d)[0]->Showing(); });
  EXPECT_FALSE(effectsShown);
  FDialog->SetOptions({fdEffects});
  RunWith([&](TCustomForm* d) {
    TComboBox* colors = All<TComboBox>(d)[0];
    EXPECT_TRUE(colors->Showing());
    colors->SetFocus();
    Key(d, VK_END);  // the last color: White
  });
  chosen = FDialog->Font()->Color();
  EXPECT_EQ(chosen, static_cast<TColor>(0xFFFFFF));
}

TEST_F(FontDialogTest, ThousandsOfFamiliesListFastAndTypingFindsOne) {
  std::vector<TFontFamilyInfo> many;
  // Starting at 10000 gives each name five digits, so list order and number order agree.
  for (int i = 0; i < 5000; ++i) many.push_back({u"Family " + IntToStr(10000 + i), false});
  FDialog->SetFamilies(many);
  // Starts at values that fail the checks below if the driver never runs.
  Integer painted = -1, visible = 0, index = -1;
  RunWith([&](TCustomForm* d) {
    TDialogList* families = All<TDialogList>(d)[0];
    // Selects the whole text first, so that the typing replaces the family already in the field.
    Key(d, 'A', {ssCtrl});
    Type(d, u"family 1432");
    d->Repaint();
    painted = families->LastPaintedRows();
    visible = families->VisibleRows();
    index = families->ItemIndex();
  });
  // Ten families, 14320 to 14329, begin with the typed text. The first wins, and its index is
  // 14320 - 10000 = 4320.
  EXPECT_EQ(index, 4320);
  EXPECT_EQ(FDialog->Font()->Name(), u"Family 14320");  // the family the typing selected
  EXPECT_GT(painted, 0);
  // One row more than fits is allowed, for a row cut off at the bottom edge.
  EXPECT_LE(painted, visible + 1);
}

TEST_F(FontDialogTest, OkRefusesABadSizeAndForcedFamilies) {
  FDialog->SetOptions({fdEffects, fdForceFontExist, fdLimitSize});
  FDialog->SetMinFontSize(8);
  FDialog->SetMaxFontSize(24);
  std::vector<TKytString> messages;
  Integer round = 0;
  SetModalDriver([&](TCustomForm* d) {
    // A message box is modal too and comes to the same driver. It returns before round is counted,
    // so the rounds number only the calls for the font dialog.
    if (d != FDialog->Form()) {  // a message box: note it, close it
      for (const TKytString& t : MessageTexts(d)) messages.push_back(t);
      Key(d, VK_RETURN);
      return true;
    }
    // Each round makes one attempt at OK: no number, then 30 above the limit of 24, then a good
    // size with an unknown family, then a listed family. The first three are refused with a
    // message each, and the fourth closes the dialog. The 12 from round 2 stays in its field
    // through round 3.
    switch (round++) {
      case 0: Key(d, 'S', {ssAlt}); Type(d, u"abc"); Key(d, VK_RETURN); return true;
      case 1: Key(d, 'S', {ssAlt}); Key(d, 'A', {ssCtrl}); Type(d, u"30"); Key(d, VK_RETURN); return true;
      case 2:
        Key(d, 'S', {ssAlt});
        Key(d, 'A', {ssCtrl});
        Type(d, u"12");
        Key(d, 'F', {ssAlt});
        Type(d, u"Nope");
        Key(d, VK_RETURN);
        return true;
      case 3: Key(d, 'F', {ssAlt}); Key(d, 'A', {ssCtrl}); Type(d, u"Verdana"); Key(d, VK_RETURN); return true;
      default: return false;
    }
  });
  EXPECT_TRUE(FDialog->Execute());
  // Stops the test here on a wrong count, as the lines below index the list.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], u"Size must be a number.");
  EXPECT_EQ(messages[1], u"Size must be between 8 and 24 points.");
  EXPECT_NE(messages[2].find(u"Choose a font from the list of fonts."), TKytString::npos);
  EXPECT_EQ(FDialog->Font()->Name(), u"Verdana");
  EXPECT_EQ(FDialog->Font()->Size(), 12);
}

TEST_F(FontDialogTest, DialogOrItsOwnerFreedWhileOpen) {
  // Frees the dialog from inside its own Execute, which must then return false without using the
  // object again.
  SetModalDriver([&](TCustomForm*) {
    FDialog->Free();
    FDialog = nullptr;
    return true;
  });
  TFontDialog* d = FDialog;
  EXPECT_FALSE(d->Execute());
  // The modal state has to be undone even though the dialog is gone, or the main form would stay
  // disabled.
  EXPECT_EQ(ActiveModalForm(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));
  // The installed families are listed when none are given.
  EXPECT_FALSE(InstalledFontFamilies().empty());
}

}  // namespace
}  // namespace kyt
