// The demo's dialogs on the headless backend: the search items and their
// shortcuts open the find and replace dialogs, and scripts reach an open
// dialog, show it in screenshots and cancel it when they end.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/demo_script.h"
#include "app/ribbon_demo_form.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/png.h"
#include "platform/rtl/files.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/dialogs_file.h"
#include "platform/vcl/dialogs_find.h"
#include "platform/vcl/formframe.h"
#include "platform/vcl/stdactns.h"

namespace kyt {
namespace {

// Gives each test its own application with the demo form shown on the headless backend. The form
// is created through the application and the tests never delete it; FreeApplication ends its life
// together with the application.
class DemoDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallBackend(u"headless"));
    Application->Initialize();
    RegisterRibbonDemoForm();
    Application->CreateForm(F);
    F->Show();
    Application->ProcessMessages();
    // Swallows the regular output of the scripts; only their error text is examined.
    FNull = std::fopen("/dev/null", "w");
  }
  void TearDown() override {
    std::fclose(FNull);
    FreeApplication();
  }
  // Gives null when the component is not a TSearchAction, so tests check the result before using
  // it.
  TSearchAction* Action(const char16_t* Name) { return dynamic_cast<TSearchAction*>(F->FindComponent(Name)); }
  // Runs the steps against F and returns the script's success. Error text is written to a memory
  // buffer that starts zeroed, so a run without errors yields an empty string; Err is replaced on
  // every call, also on success.
  bool Run(const std::vector<TDemoStep>& Steps, std::string* Err = nullptr) {
    char buf[512] = {};
    std::FILE* err = fmemopen(buf, sizeof buf, "w");
    bool ok = RunDemoScript(F, Steps, FNull, err);
    // Closing flushes the stream into buf, so it has to happen before buf is read.
    std::fclose(err);
    if (Err) *Err = buf;
    return ok;
  }

  TfrmRibbonDemo* F = nullptr;
  std::FILE* FNull = nullptr;
};

// These dialogs are not modal: the key and click calls return while the dialog is open, so the
// test can look at it directly.
TEST_F(DemoDialogs, SearchItemsAndCtrlFOpenTheirDialogsAndEscClosesThem) {
  TSearchAction* find = Action(u"SearchFind1");
  TSearchAction* replace = Action(u"SearchReplace1");
  ASSERT_NE(find, nullptr);
  ASSERT_NE(replace, nullptr);
  HeadlessKey(F, 'F', {ssCtrl});
  ASSERT_TRUE(find->Dialog()->Showing());
  EXPECT_EQ(Screen->ActiveForm(), find->Dialog()->Form());
  // Escape goes to the dialog's form, not to F, since the dialog is the active form now.
  HeadlessKey(find->Dialog()->Form(), VK_ESCAPE);
  EXPECT_FALSE(find->Dialog()->Showing());
  EXPECT_EQ(Screen->ActiveForm(), F);
  // The ribbon's items run the same actions.
  TPoint p;
  HeadlessClick(F, 0, 0);
  ASSERT_TRUE(RibbonClickPoint(F, u"Home", p));
  HeadlessClick(F, p.X, p.Y);
  ASSERT_TRUE(RibbonClickPoint(F, u"Replace", p));
  HeadlessClick(F, p.X, p.Y);
  EXPECT_TRUE(replace->Dialog()->Showing());
  EXPECT_EQ(replace->Dialog()->Form()->Caption(), u"Replace");
}

TEST_F(DemoDialogs, CtrlOCtrlPAndTheFontLauncherOpenTheirModalDialogs) {
  std::vector<TKytString> captions;
  // A modal dialog keeps the call that opened it from returning, so the checks and the closing
  // Escape have to happen in this callback. It captures captions by reference and records one
  // caption per dialog, in the order they open.
  SetModalDriver([&](TCustomForm* d) {
    captions.push_back(d->Caption());
    EXPECT_FALSE(IsWindowEnabled(F->Handle()));
    HeadlessKey(d, VK_ESCAPE);
    return true;
  });
  HeadlessKey(F, 'O', {ssCtrl});
  HeadlessKey(F, 'P', {ssCtrl});
  TPoint p;
  ASSERT_TRUE(LauncherClickPoint(F, u"Font", p));
  HeadlessClick(F, p.X, p.Y);
  // Removed before captions, which the callback refers to, goes out of scope.
  SetModalDriver(nullptr);
  EXPECT_EQ(captions, (std::vector<TKytString>{u"Open", u"Print", u"Font"}));
  EXPECT_TRUE(IsWindowEnabled(F->Handle()));
  auto* open = dynamic_cast<TFileOpen*>(F->FindComponent(u"FileOpen1"));
  ASSERT_NE(open, nullptr);
  // Once the dialog has closed, its form is gone, unlike the find dialog, whose form is still used
  // after closing.
  EXPECT_EQ(open->Dialog()->Form(), nullptr);
}

TEST_F(DemoDialogs, ScriptStepsReachTheOpenDialogsAndTheScreenshotShowsThem) {
  const TKytString dir = GetTempPath();
  const TKytString plain = dir + u"kyt_dialogs_plain.png", withFind = dir + u"kyt_dialogs_find.png",
                   withBox = dir + u"kyt_dialogs_box.png";
  TSearchAction* find = Action(u"SearchFind1");
  std::string err;
  // Steps go to whichever dialog is in front: "Find Next" opens the box, "OK" closes it, and
  // "Match case" then reaches the find dialog again. The script therefore goes on running while
  // the box is modal.
  ASSERT_TRUE(Run({{dsClick, u"Home"},
                   {dsScreenshot, plain},
                   {dsClick, u"Find..."},
                   {dsType, u"zebra"},
                   {dsScreenshot, withFind},
                   {dsClick, u"Find Next"},  // opens the modal "Cannot find" box
                   {dsScreenshot, withBox},
                   {dsClick, u"OK"},
                   {dsClick, u"Match case"}},
                  &err))
      << err;
  // The text and options entered must survive the cancelling at the script's end.
  EXPECT_EQ(find->Dialog()->FindText(), u"zebra");
  EXPECT_TRUE(find->Dialog()->Options().Contains(frMatchCase));
  // The script ended with the find dialog open: it was cancelled.
  EXPECT_FALSE(find->Dialog()->Showing());
  EXPECT_EQ(ActiveModalForm(), nullptr);

  TBitmap a, b, c;
  LoadPngFromFile(plain, a);
  LoadPngFromFile(withFind, b);
  LoadPngFromFile(withBox, c);
  ASSERT_EQ(a.Width(), F->ClientWidth());
  ASSERT_EQ(b.Width(), F->ClientWidth());
  // The dialog's caption bar is drawn over the form where the dialog sits.
  TForm* dlg = find->Dialog()->Form();
  // Turns the dialog's screen position into picture coordinates by subtracting the form's. Top
  // lies below the caption bar, so going up by half its height lands inside it: with an offset of
  // 100 and a bar of 20, y is 90.
  const Integer x = dlg->Left() - F->Left() + 40, y = dlg->Top() - F->Top() - kFormCaptionHeight / 2;
  EXPECT_NE(a.Surface().GetColor(x, y), b.Surface().GetColor(x, y));
  // The box covers the middle of the dialog in the third picture only.
  const Integer mx = dlg->Left() - F->Left() + dlg->Width() / 2, my = dlg->Top() - F->Top() + dlg->Height() / 2;
  // One pixel could have the same color in both pictures by chance, so up to 21 rows around the
  // middle are compared, stopping at the first difference.
  bool differs = false;
  for (Integer dy = -10; dy <= 10 && !differs; ++dy)
    differs = b.Surface().GetColor(mx, my + dy) != c.Surface().GetColor(mx, my + dy);
  EXPECT_TRUE(differs);
  for (const TKytString& f : {plain, withFind, withBox}) DeleteFile(f);
}

TEST_F(DemoDialogs, LauncherStepOpensTheFontDialogAndTheEndCancelsIt) {
  auto* fontEdit = dynamic_cast<TFontEdit*>(F->FindComponent(u"FontEdit1"));
  ASSERT_NE(fontEdit, nullptr);
  // Taken before the script runs, as the reference for the cancelled choice.
  const TKytString before = fontEdit->Dialog()->Font()->Name();
  std::string err;
  ASSERT_TRUE(Run({{dsLauncher, u"Font"}, {dsType, u"Dej"}, {dsClick, u"Underline"}}, &err)) << err;
  EXPECT_EQ(fontEdit->Dialog()->Font()->Name(), before);  // cancelled: nothing taken
  EXPECT_FALSE(fontEdit->Dialog()->Font()->Style().Contains(fsUnderline));
  EXPECT_EQ(ActiveModalForm(), nullptr);
  // With OK the choice is taken.
  ASSERT_TRUE(Run({{dsLauncher, u"Font"}, {dsClick, u"Underline"}, {dsClick, u"OK"}}, &err)) << err;
  // The same click as in the cancelled run, now followed by "OK", so the difference comes from
  // that step alone.
  EXPECT_TRUE(fontEdit->Dialog()->Font()->Style().Contains(fsUnderline));
  // A launcher that does not exist fails clearly.
  EXPECT_FALSE(Run({{dsLauncher, u"Nowhere"}}, &err));
  EXPECT_NE(err.find("no group \"Nowhere\" with a dialog launcher"), std::string::npos) << err;
}

TEST_F(DemoDialogs, ScriptEndingInAModalBoxCancelsItAndUnknownButtonsFail) {
  // Ends with two windows open, the find dialog and the modal box above it. The form must be
  // enabled again afterwards, or it would take no more input.
  ASSERT_TRUE(Run({{dsClick, u"Home"}, {dsClick, u"Find..."}, {dsType, u"zebra"}, {dsClick, u"Find Next"}}));
  EXPECT_EQ(ActiveModalForm(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(F->Handle()));
  std::string err;
  // Starts from "Find..." again, which also shows that the cancelled run left the form usable. The
  // unknown button is looked for while the box is open.
  EXPECT_FALSE(Run({{dsClick, u"Find..."}, {dsType, u"zebra"}, {dsClick, u"Find Next"}, {dsClick, u"Nowhere"}},
                   &err));
  EXPECT_NE(err.find("the open dialog shows no button \"Nowhere\""), std::string::npos) << err;
  // A failing script has to clean up its modal box just as a successful one does.
  EXPECT_EQ(ActiveModalForm(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(F->Handle()));
}

}  // namespace
}  // namespace kyt
