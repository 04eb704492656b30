// The scripted mode's input steps on the demo form: key names and chords,
// keys that reach the ribbon, resizing, pointer steps by caption, and the
// failures a script reports.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/demo_script.h"
#include "app/ribbon_demo_form.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/windows.h"

namespace kyt {
namespace {

class DemoScriptSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallBackend(u"headless"));
    Application->Initialize();
    RegisterRibbonDemoForm();
    Application->CreateForm(F);
    F->Show();
    Application->ProcessMessages();
    R = F->Ribbon1;
    Err = std::tmpfile();
  }
  void TearDown() override {
    std::fclose(Err);
    FreeApplication();
  }
  bool Run(std::vector<TDemoStep> Steps) { return RunDemoScript(F, Steps, stdout, Err); }
  std::string Errors() {
    std::rewind(Err);
    char buf[512] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, Err);
    return std::string(buf, n);
  }

  TfrmRibbonDemo* F = nullptr;
  TRibbon* R = nullptr;
  std::FILE* Err = nullptr;
};

TEST(DemoKeyChord, NamesAndChords) {
  const struct {
    const char16_t* Text;
    Word Key;
    bool Ctrl, Shift, Alt;
  } cases[] = {
      {u"Alt", VK_MENU, false, false, false}, {u"F10", VK_F10, false, false, false},
      {u"H", 'H', false, false, false},       {u"h", 'H', false, false, false},
      {u"Ctrl+F1", VK_F1, true, false, false}, {u"Left", VK_LEFT, false, false, false},
      {u"Down", VK_DOWN, false, false, false}, {u"Enter", VK_RETURN, false, false, false},
      {u"Escape", VK_ESCAPE, false, false, false}, {u"Esc", VK_ESCAPE, false, false, false},
      {u"Space", VK_SPACE, false, false, false}, {u"Shift+Tab", VK_TAB, false, true, false},
      {u"Alt+H", 'H', false, false, true},     {u" Right ", VK_RIGHT, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KytToUtf8(c.Text));
    Word key = 0;
    TShiftState shift;
    ASSERT_TRUE(ParseKeyChord(c.Text, key, shift));
    EXPECT_EQ(key, c.Key);
    EXPECT_EQ(shift.Contains(ssCtrl), c.Ctrl);
    EXPECT_EQ(shift.Contains(ssShift), c.Shift);
    EXPECT_EQ(shift.Contains(ssAlt), c.Alt);
  }
  for (const char16_t* bad : {u"", u"Ctrl+", u"Hyper", u"F99", u"Ctrl+Nothing"}) {
    Word key = 0;
    TShiftState shift;
    EXPECT_FALSE(ParseKeyChord(bad, key, shift)) << KytToUtf8(bad);
  }
}

TEST_F(DemoScriptSteps, KeysReachTheRibbonsKeyTips) {
  ASSERT_TRUE(Run({{dsKeys, u"Alt"}}));
  EXPECT_EQ(R->KeyTipLevel(), klTabs);
  ASSERT_TRUE(Run({{dsKeys, u"H"}}));
  EXPECT_EQ(R->KeyTipLevel(), klItems);
  EXPECT_EQ(R->TabIndex(), 0);
  ASSERT_TRUE(Run({{dsKeys, u"Escape,Escape"}}));
  EXPECT_EQ(R->KeyTipLevel(), klNone);
  // Alt and a letter together go straight to the tab.
  ASSERT_TRUE(Run({{dsKeys, u"Alt+C"}}));
  EXPECT_EQ(R->TabIndex(), 1);
  EXPECT_EQ(R->KeyTipLevel(), klItems);
}

TEST_F(DemoScriptSteps, SizeResizesTheFormAndTheRibbon) {
  ASSERT_TRUE(Run({{dsSize, u"500x400"}}));
  EXPECT_EQ(F->ClientWidth(), 500);
  EXPECT_EQ(F->ClientHeight(), 400);
  EXPECT_EQ(R->Width(), 500);
}

TEST_F(DemoScriptSteps, PointerStepsActOnCaptions) {
  // The mouse resting on a tab lights it.
  ASSERT_TRUE(Run({{dsHover, u"Home"}}));
  EXPECT_EQ(R->HotHit().Kind, rhTab);
  EXPECT_EQ(R->HotHit().Index, 0);
  // A menu opened by a step stays open for the next.
  ASSERT_TRUE(Run({{dsClick, u"Home"}, {dsClick, u"Change Case"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  ASSERT_TRUE(Run({{dsHover, u"lowercase"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->HotItem(), R->FindItem(u"lowercase"));
}

TEST_F(DemoScriptSteps, BadStepsFailClearly) {
  const struct {
    TDemoStep Step;
    const char* Message;
  } cases[] = {
      {{dsKeys, u"Alt,Hyper"}, "\"Hyper\" is no key"},
      {{dsSize, u"500"}, "--size needs WIDTHxHEIGHT"},
      {{dsSize, u"-5x10"}, "--size needs WIDTHxHEIGHT"},
      {{dsWheel, u"up"}, "--wheel needs a number"},
      {{dsRClick, u"Nowhere"}, "no item or tab \"Nowhere\""},
      {{dsDblClick, u"Nowhere"}, "no item or tab \"Nowhere\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    EXPECT_FALSE(Run({c.Step}));
    EXPECT_NE(Errors().find(c.Message), std::string::npos) << Errors();
  }
}

}  // namespace
}  // namespace kyt
