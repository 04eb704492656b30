// The placeholder program's form on the headless backend: scripted clicks
// reach the controls, and what they change is repainted into the form's
// back buffer.
#include <gtest/gtest.h>

#include "tests/backend/placeholder_form.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/png.h"
#include "platform/rtl/files.h"
#include "platform/vcl/application.h"

namespace kyt {
namespace {

class Placeholder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallBackend(u"headless"));
    RegisterPlaceholderForm();
    Application->CreateForm(FForm);
    FForm->Show();
    Application->ProcessMessages();
  }
  void TearDown() override { FreeApplication(); }

  // Counts pixels of the back buffer inside R that have exactly color C.
  Integer CountColor(const TRect& R, TColor C) {
    const TSurfaceData& s = FForm->BackBuffer()->Surface();
    COLORREF want = static_cast<COLORREF>(ColorToRGB(C));
    Integer n = 0;
    for (Integer y = R.Top; y < R.Bottom; ++y)
      for (Integer x = R.Left; x < R.Right; ++x)
        if (s.Contains(x, y) && (s.GetColor(x, y) & 0xFFFFFF) == want) ++n;
    return n;
  }
  // The check box square of CheckBox1, in form coordinates.
  TRect BoxRect() {
    TCheckBox* c = FForm->CheckBox1;
    Integer top = c->Top() + (c->Height() - 13) / 2;
    return Rect(c->Left() + 2, top + 2, c->Left() + 11, top + 11);
  }

  TPlaceholderForm* FForm = nullptr;
};

TEST_F(Placeholder, ReadsItsDescription) {
  ASSERT_NE(FForm->Button1, nullptr);
  ASSERT_NE(FForm->CheckBox1, nullptr);
  EXPECT_EQ(FForm->Caption(), u"Kyt Themes placeholder");
  EXPECT_EQ(FForm->ClientWidth(), 320);
  EXPECT_EQ(FForm->CheckBox1->Caption(), u"&Check me");
  EXPECT_EQ(Application->MainForm(), FForm);
  // The form's background is painted in its color.
  EXPECT_GT(CountColor(Rect(200, 120, 310, 150), clBtnFace), 3000);
}

TEST_F(Placeholder, ClickingTheCheckBoxChecksItAndRepaintsTheMark) {
  EXPECT_FALSE(FForm->CheckBox1->Checked());
  EXPECT_EQ(CountColor(BoxRect(), clWindowText), 0);
  TCheckBox* c = FForm->CheckBox1;
  HeadlessClick(FForm, c->Left() + 30, c->Top() + 8);
  EXPECT_TRUE(c->Checked());
  EXPECT_EQ(FForm->StatusLabel->Caption(), u"The check box is checked.");
  // The tick: 7 columns of 3 pixels.
  EXPECT_EQ(CountColor(BoxRect(), clWindowText), 21);
  HeadlessClick(FForm, c->Left() + 30, c->Top() + 8);
  EXPECT_FALSE(c->Checked());
  EXPECT_EQ(CountColor(BoxRect(), clWindowText), 0);
}

TEST_F(Placeholder, ButtonPressIsDrawnAndOnlyAReleaseInsideClicks) {
  TButton* b = FForm->Button1;
  Integer cx = b->Left() + b->Width() / 2, cy = b->Top() + b->Height() / 2;
  TRect topEdge = Rect(b->Left() + 3, b->Top() + 1, b->Left() + b->Width() - 3, b->Top() + 2);
  HeadlessMouseDown(FForm, cx, cy);
  // Pressed: the raised white top edge gives way to the shadow.
  EXPECT_EQ(CountColor(topEdge, clBtnHighlight), 0);
  HeadlessMouseMove(FForm, 300, 150);
  HeadlessMouseUp(FForm, 300, 150);
  EXPECT_EQ(FForm->Presses(), 0);
  HeadlessClick(FForm, cx, cy);
  EXPECT_EQ(FForm->Presses(), 1);
  EXPECT_EQ(FForm->StatusLabel->Caption(), u"The button was pressed 1 time(s).");
  EXPECT_GT(CountColor(topEdge, clBtnHighlight), 50);
}

TEST_F(Placeholder, KeyboardSpaceTogglesTheFocusedCheckBoxAndTabMovesTheFocus) {
  EXPECT_TRUE(FForm->Button1->Focused());
  HeadlessKey(FForm, VK_TAB);
  EXPECT_TRUE(FForm->CheckBox1->Focused());
  HeadlessKey(FForm, VK_SPACE);
  EXPECT_TRUE(FForm->CheckBox1->Checked());
}

TEST_F(Placeholder, ScreenshotIsTheBackBuffer) {
  TKytString path = GetTempPath() + u"kyt_placeholder_test.png";
  ASSERT_TRUE(SaveScreenshot(FForm, path));
  TBitmap shot;
  LoadPngFromFile(path, shot);
  EXPECT_EQ(shot.Width(), 320);
  EXPECT_EQ(shot.Height(), 160);
  EXPECT_EQ(shot.Surface().GetColor(310, 150) & 0xFFFFFF, static_cast<COLORREF>(ColorToRGB(clBtnFace)));
  DeleteFile(path);
}

}  // namespace
}  // namespace kyt
