/*
 * Runs a TKytHTMLLabel on a form under the headless backend and checks layout, painting and mouse
 * handling together. The fixture builds the form and a white label with a six-pixel inset; a test
 * then sets a caption, takes a picture with Shot() or sends mouse events, and compares the outcome
 * with the rectangles that the label reports for its links. Those rectangles are in label
 * coordinates, while pictures and simulated mouse events use the form's client coordinates, so
 * OnForm() converts between them. Two tests build their label from stored form text instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "examples/html_demo_caption.h"
#include "graphics/color_utils.h"
#include "html/html_label.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdctrls.h"
#include "platform/rtl/strings.h"
#include "themes/theme_services.h"

namespace kyt::test {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// The tests look for exactly this value, so blended glyph edges are not counted as link pixels.
constexpr COLORREF kLinkBlue = 0xFF0000;  // the document's link color, 0x00BBGGRR

class HtmlLabel : public ::testing::Test {
 protected:
  // Frees the application and the theme services first, so that nothing an earlier test set up
  // carries over, and installs the backend before the first window is created.
  void SetUp() override {
    FreeApplication();
    FreeKytThemeServices();
    ASSERT_TRUE(InstallBackend(u"headless"));
    Form = TComponent::Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 800, 420);
    Form->Show();
    Label = TComponent::Create<TKytHTMLLabel>(Form);
    Label->SetParent(Form);
    Label->SetBounds(0, 0, kKytDemoLabelWidth, kKytDemoLabelHeight);
    Label->Font()->SetName(u"Tahoma");
    Label->Font()->SetHeight(kKytDemoFontHeight);
    Label->Font()->SetColor(clNavy);
    // Together with the custom mode below, this yields an inset of six pixels on each side. It is
    // the source of the 6 and 12 that the tests subtract.
    Label->Bevel()->SetWidthInner(5);
    Label->Bevel()->SetMode(bmCustom);
    Label->SetParentColor(false);
    // With its own white background, the label shows kWhite wherever nothing is painted.
    Label->SetColor(clWhite);
    Label->SetTransparent(false);
  }
  void TearDown() override {
    FreeApplication();
    FreeKytThemeServices();
  }
  // Paints the form's client area into a new bitmap that the caller owns. While the label is at
  // the origin, a pixel position in the picture is also a label position.
  std::unique_ptr<TBitmap> Shot() {
    auto b = std::make_unique<TBitmap>(Form->ClientWidth(), Form->ClientHeight(), pf24bit);
    Form->PaintTo(b->Canvas()->Handle(), 0, 0);
    return b;
  }
  // The client point of a label point (the label lies at the form's origin
  // unless moved).
  TPoint OnForm(const TPoint& P) const { return {P.X + Label->Left(), P.Y + Label->Top()}; }
  static TPoint Center(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

  TForm* Form = nullptr;
  TKytHTMLLabel* Label = nullptr;
};

TEST_F(HtmlLabel, DemoSetUpInsetsTheTextBySixPixelsThoughTheBevelDrawsNothing) {
  Label->SetCaption(KytDemoCaption());
  // Two different measures: BevelExtend() is zero here because nothing is drawn, while
  // BevelWidth() is the space kept free around the text.
  EXPECT_EQ(Label->Bevel()->BevelExtend(), 0);
  EXPECT_EQ(Label->BevelWidth(), 6);
  EXPECT_EQ(Label->Render()->Data()->MaxWidth(), kKytDemoLabelWidth - 12);
  const TRect r = Label->CalcTextRect();
  EXPECT_EQ(r.Left, 6);
  EXPECT_EQ(r.Top, 6);
  EXPECT_EQ(r.Right, kKytDemoLabelWidth - 6);
  auto shot = Shot();
  // Nothing is drawn in the six-pixel band; the text starts right after it.
  Integer firstX = kKytDemoLabelWidth, firstY = kKytDemoLabelHeight;
  for (Integer y = 0; y < kKytDemoLabelHeight; ++y)
    for (Integer x = 0; x < kKytDemoLabelWidth; ++x)
      if (shot->Canvas()->Pixel(x, y) != kWhite) {
        firstX = std::min(firstX, x);
        firstY = std::min(firstY, y);
      }
  // The first ink may lie a little past the inset, since a glyph need not touch the edge of its
  // cell. If nothing were painted, both values would keep their starting size and fail the upper
  // limits.
  EXPECT_GE(firstX, 6);
  EXPECT_LE(firstX, 8);
  EXPECT_GE(firstY, 6);
  EXPECT_LE(firstY, 10);
}

TEST_F(HtmlLabel, HandCursorOverLinksOnlyAndTheSavedCursorBackOnExit) {
  Screen->SetCursor(crDefault);
  Label->SetCaption(u"plain text <a href=\"x\">the link</a> more plain text");
  TRect link;
  ASSERT_TRUE(Label->FindLinkRectByText(u"the link", link));
  // Starting outside makes the next move enter the label, and on entering it saves the current
  // cursor, crDefault.
  HeadlessMouseMove(Form, 780, 400);  // outside the label
  HeadlessMouseMove(Form, OnForm({8, Center(link).Y}).X, OnForm(Center(link)).Y);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  HeadlessMouseMove(Form, OnForm(Center(link)).X, OnForm(Center(link)).Y);
  EXPECT_EQ(Screen->Cursor(), crHandPoint);
  // Ten pixels past the right edge, on the same line, is plain text again.
  HeadlessMouseMove(Form, OnForm({link.Right + 10, Center(link).Y}).X, OnForm(Center(link)).Y);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // The label's own cursor stands off the links.
  Label->SetCursor(crIBeam);
  HeadlessMouseMove(Form, OnForm({link.Right + 12, Center(link).Y}).X, OnForm(Center(link)).Y);
  EXPECT_EQ(Screen->Cursor(), crIBeam);
  HeadlessMouseMove(Form, OnForm(Center(link)).X, OnForm(Center(link)).Y);
  EXPECT_EQ(Screen->Cursor(), crHandPoint);
  // Leaving from a link puts back the cursor saved on entering.
  HeadlessMouseMove(Form, 780, 400);
  // The saved cursor is the one the screen had on entering, so crDefault is expected although the
  // label's own cursor is crIBeam by now.
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(HtmlLabel, ClickOnALinkReportsItsTargetInsteadOfOnClick) {
  Label->SetCaption(KytDemoCaption());
  std::vector<std::string> events;
  // Without a link handler a link click does nothing at all.
  Label->SetOnClick([&](TObject*) { events.push_back("click"); });
  TRect two;
  // FindLinkRect() looks a link up by its target, FindLinkRectByText() by the words shown. Both
  // fail if the caption has no such link, hence the assertions.
  ASSERT_TRUE(Label->FindLinkRect(u"2", two));
  HeadlessClick(Form, OnForm(Center(two)).X, OnForm(Center(two)).Y);
  EXPECT_TRUE(events.empty());

  Label->SetOnLinkClick([&](TObject* Sender, const TKytString& HRef) {
    EXPECT_EQ(Sender, Label);
    events.push_back("link " + KytToUtf8(HRef));
  });
  HeadlessClick(Form, OnForm(Center(two)).X, OnForm(Center(two)).Y);
  TRect one;
  ASSERT_TRUE(Label->FindLinkRectByText(u"Modify button color", one));
  HeadlessClick(Form, OnForm(Center(one)).X, OnForm(Center(one)).Y);
  HeadlessClick(Form, OnForm({20, 12}).X, OnForm({20, 12}).Y);  // plain text of the first line
  // Each of the three clicks leaves exactly one entry. A link click that also reached OnClick
  // would add a second one.
  EXPECT_EQ(events, (std::vector<std::string>{"link 2", "link 1", "click"}));

  // Without OnClick, a click on "2" still reaches the link handler only.
  Label->SetOnClick(nullptr);
  events.clear();
  HeadlessClick(Form, OnForm(Center(two)).X, OnForm(Center(two)).Y);
  EXPECT_EQ(events, (std::vector<std::string>{"link 2"}));
}

// The colors that fill whole pixels of a rectangle of the shot.
std::map<COLORREF, int> Colors(TBitmap& Shot, const TRect& R) {
  std::map<COLORREF, int> seen;
  for (Integer y = R.Top; y < R.Bottom; ++y)
    for (Integer x = R.Left; x < R.Right; ++x) ++seen[Shot.Canvas()->Pixel(x, y)];
  return seen;
}

TEST_F(HtmlLabel, DisabledLabelDrawsLightenedGrayTextAndLightenedLinks) {
  Label->SetCaption(u"<b>plain words here</b> <a href=\"1\">link words</a>");
  TRect link;
  ASSERT_TRUE(Label->FindLinkRect(u"1", link));
  // Covers the line from the text's left edge to four pixels before the link, so no link pixel can
  // fall into it.
  const TRect plain{6, link.Top, link.Left - 4, link.Bottom};
  const COLORREF gray = ColorToRGB(KytColorLighter(clGrayText, 50));
  const COLORREF lightLink = ColorToRGB(KytColorLighter(TColor(kLinkBlue), 50));
  const COLORREF navy = ColorToRGB(clNavy);

  auto enabled = Shot();
  EXPECT_GT(Colors(*enabled, plain)[navy], 0);
  EXPECT_GT(Colors(*enabled, link)[kLinkBlue], 0);

  // Disabling changes the colors but not the layout, so the rectangles taken before are used for
  // both pictures.
  Label->SetEnabled(false);
  auto disabled = Shot();
  auto p = Colors(*disabled, plain);
  auto l = Colors(*disabled, link);
  EXPECT_GT(p[gray], 0);
  // The old color must be gone completely. If the lighter text had been painted over the dark
  // text, traces of navy could remain.
  EXPECT_EQ(p.count(navy), 0u);
  EXPECT_GT(l[lightLink], 0);  // the underline at least
  EXPECT_EQ(l.count(kLinkBlue), 0u);
}

struct TPlacement {
  TAlignment Alignment;
  TTextLayout Layout;
};

TEST_F(HtmlLabel, HandCursorSitsExactlyOverThePaintedLinkInEveryPlacement) {
  const TPlacement placements[] = {
      {taLeftJustify, tlTop},  {taCenter, tlTop},    {taRightJustify, tlTop},
      {taCenter, tlCenter},    {taRightJustify, tlCenter}, {taLeftJustify, tlBottom},
      {taCenter, tlBottom},    {taRightJustify, tlBottom},
  };
  // Without wrapping the link stays on one line, so one box can describe it.
  Label->SetWordWrap(false);
  Label->SetCaption(u"one line with <a href=\"L\">a link</a> inside");
  for (const auto& pl : placements) {
    Label->SetAlignment(pl.Alignment);
    Label->SetLayout(pl.Layout);
    const std::string name = KytToUtf8(GetEnumName(pl.Alignment)) + "/" + KytToUtf8(GetEnumName(pl.Layout));
    // The text moves with every placement, so each one needs its own picture.
    auto shot = Shot();
    // The painted link: its pure link-colored pixels (the underline and the
    // fully covered glyph pixels).
    TRect painted{10000, 10000, -1, -1};
    for (Integer y = 0; y < Label->Height(); ++y)
      for (Integer x = 0; x < Label->Width(); ++x)
        if (shot->Canvas()->Pixel(x, y) == kLinkBlue) {
          painted.Left = std::min(painted.Left, x);
          painted.Top = std::min(painted.Top, y);
          painted.Right = std::max(painted.Right, x + 1);
          painted.Bottom = std::max(painted.Bottom, y + 1);
        }
    // The box starts inside out; if no link pixel was found, Left is still greater than Right and
    // the test stops here.
    ASSERT_LT(painted.Left, painted.Right) << name;
    TRect link;
    ASSERT_TRUE(Label->FindLinkRect(u"L", link)) << name;
    // The reported rectangle may be larger than the ink, since it need not follow the glyph
    // shapes, but it must not cut any of it off.
    EXPECT_LE(link.Left, painted.Left) << name;
    EXPECT_GE(link.Right, painted.Right) << name;
    EXPECT_LE(link.Top, painted.Top) << name;
    EXPECT_GE(link.Bottom, painted.Bottom) << name;
    // Every painted link pixel shows the hand (the moves go to the label
    // straight, without repainting the form each time); beside the link it
    // is gone.
    for (Integer y = painted.Top; y < painted.Bottom; ++y)
      for (Integer x = painted.Left; x < painted.Right; ++x)
        if (shot->Canvas()->Pixel(x, y) == kLinkBlue) {
          // Resets the cursor for each pixel. Otherwise the hand left over from the previous pixel
          // would hide a point that does not react.
          Screen->SetCursor(crDefault);
          // The message goes to the label itself, so the point is in label coordinates and needs
          // no OnForm().
          Label->Perform(WM_MOUSEMOVE, 0, PointToLParam({x, y}));
          ASSERT_EQ(Screen->Cursor(), crHandPoint) << name << " at " << x << "," << y;
        }
    for (Integer dx : {-12, 12}) {
      // Twelve pixels outside the ink on either side; the right edge is exclusive, which makes no
      // difference at this distance.
      const Integer x = dx < 0 ? painted.Left + dx : painted.Right + dx;
      HeadlessMouseMove(Form, OnForm({x, Center(painted).Y}).X, OnForm(Center(painted)).Y);
      EXPECT_EQ(Screen->Cursor(), crDefault) << name << " beside, dx " << dx;
    }
  }
}

TEST_F(HtmlLabel, DemoLinkIsFoundUnderItsPaintedPixelsAndNowhereElse) {
  Label->SetCaption(KytDemoCaption());
  // The expected lines hold for this wrap width only, so it is checked before anything is read
  // from the picture.
  ASSERT_EQ(Label->Render()->Data()->MaxWidth(), 762);
  auto shot = Shot();
  // The link-colored pixels form four bands of rows, one per link line.
  std::vector<std::pair<Integer, Integer>> bands;  // [top, bottom)
  // Collects the rows that contain link pixels and joins neighbors into bands.
  for (Integer y = 0; y < Label->Height(); ++y) {
    bool any = false;
    for (Integer x = 0; x < Label->Width() && !any; ++x) any = shot->Canvas()->Pixel(x, y) == kLinkBlue;
    if (!any) continue;
    // One empty row inside a link, such as that between letters and underline, does not split its
    // band. With a band of [10, 14), row 15 still joins it, while row 16 starts a new one.
    if (!bands.empty() && bands.back().second >= y - 1)
      bands.back().second = y + 1;
    else
      bands.push_back({y, y + 1});
  }
  ASSERT_EQ(bands.size(), 4u);
  // The second band is the line whose link has the target "2". Its rows are known already, so only
  // the left and right edges are searched for below.
  const auto [top, bottom] = bands[1];
  TRect painted{10000, top, -1, bottom};
  for (Integer y = top; y < bottom; ++y)
    for (Integer x = 0; x < Label->Width(); ++x)
      if (shot->Canvas()->Pixel(x, y) == kLinkBlue) {
        painted.Left = std::min(painted.Left, x);
        painted.Right = std::max(painted.Right, x + 1);
        TKytString href;
        // The renderer takes points relative to the text rectangle, so the inset comes off first:
        // label pixel (6, 6) is its (0, 0).
        ASSERT_TRUE(Label->Render()->IsCursorOverLink({x - 6, y - 6}, {0, 0}, Label->CalcTextRect(), href))
            << x << "," << y;
        ASSERT_EQ(href, u"2") << x << "," << y;
      }
  TRect link;
  ASSERT_TRUE(Label->FindLinkRectByText(u"Modify group colors", link));
  EXPECT_LE(link.Left, painted.Left);
  EXPECT_GE(link.Right, painted.Right);
  // Nowhere else: every point that finds "2" lies on the painted link's line,
  // within a few pixels of its ends.
  const Integer lineHeight = link.Bottom - link.Top;
  // The reverse check: instead of starting from painted pixels, it asks for every point of the
  // label.
  for (Integer y = 0; y < Label->Height(); ++y)
    for (Integer x = 0; x < Label->Width(); ++x) {
      TKytString href;
      if (!Label->Render()->IsCursorOverLink({x - 6, y - 6}, {0, 0}, Label->CalcTextRect(), href) || href != u"2")
        continue;
      ASSERT_GE(x, painted.Left - 3) << x << "," << y;
      ASSERT_LE(x, painted.Right + 3) << x << "," << y;
      // The painted bottom is the underline, so the line is measured upwards from there, with one
      // row to spare above and two below.
      ASSERT_GE(y, painted.Bottom - lineHeight - 1) << x << "," << y;
      ASSERT_LE(y, painted.Bottom + 2) << x << "," << y;
    }
}

TEST_F(HtmlLabel, AutoSizeTakesTheTextSizePlusTheBevelOnEachAxis) {
  Label->SetCaption(u"<b>bold</b> and <i>italic</i> words that wrap at the label's width");
  Label->SetBounds(0, 0, 120, 300);
  // Read before automatic sizing is switched on, because the label's width changes after that and
  // the wrap width could change with it.
  const Integer wrap = Label->Render()->Data()->MaxWidth();
  ASSERT_EQ(wrap, 120 - 12);
  Label->SetAutoSize(true);
  const TSize text = Label->Render()->GetTextSize();
  // The width becomes that of the longest wrapped line plus six pixels on each side, not the 120
  // set before.
  EXPECT_EQ(Label->Width(), text.cx + 12);
  EXPECT_EQ(Label->Height(), text.cy + 12);
  EXPECT_LE(text.cx, wrap);
  EXPECT_GT(text.cy, 3 * 13);  // wrapped over several lines
}

TEST_F(HtmlLabel, EmptyCaptionWithoutBevelPaintsOnlyTheBackground) {
  Label->Bevel()->SetWidthInner(1);
  EXPECT_TRUE(Label->GetEmpty());
  auto shot = Shot();
  auto c = Colors(*shot, {0, 0, Label->Width(), Label->Height()});
  // A single entry in the map means that every pixel of the label has the same color, and the next
  // check makes that color white.
  EXPECT_EQ(c.size(), 1u);
  EXPECT_EQ(c.begin()->first, kWhite);
}

TEST_F(HtmlLabel, WrapModeLineGapAndSizeParseAgain) {
  Label->SetCaption(u"words words words words words words words words words words words words words words");
  Label->SetBounds(0, 0, 200, 200);
  const TSize wrapped = Label->Render()->GetTextSize();
  EXPECT_LE(wrapped.cx, 200 - 12);
  Label->SetWordWrap(false);
  const TSize single = Label->Render()->GetTextSize();
  // On one line the text is wider than the whole label, which shows that the width no longer
  // limits it.
  EXPECT_GT(single.cx, 200);
  EXPECT_LT(single.cy, wrapped.cy);
  Label->SetLineGap(4);
  EXPECT_EQ(Label->Render()->Data()->LineGap(), 4);
  // The caption is a single line at this point, so the gap adds to the height even when no second
  // line follows.
  EXPECT_GT(Label->Render()->GetTextSize().cy, single.cy);
  Label->SetLineGap(0);
  Label->SetWordWrap(true);
  Label->SetBounds(0, 0, 400, 200);  // a resize wraps at the new width
  EXPECT_EQ(Label->Render()->Data()->MaxWidth(), 400 - 12);
  // Twice the width needs fewer lines, so the text has to be lower than in the first measurement.
  EXPECT_LT(Label->Render()->GetTextSize().cy, wrapped.cy);
  // A font change parses again with the new defaults.
  Label->Font()->SetHeight(-20);
  EXPECT_EQ(Label->Render()->Data()->DefaultHeight(), -20);
}

TEST_F(HtmlLabel, RightClickReachesTheContextPopup) {
  Label->SetCaption(KytDemoCaption());
  int popups = 0;
  Label->SetOnContextPopup([&](TObject*, TPoint, bool& Handled) {
    ++popups;
    Handled = true;
  });
  TRect two;
  // A link is the harder place for this test, because its own click handling must not swallow the
  // right button.
  ASSERT_TRUE(Label->FindLinkRect(u"2", two));
  HeadlessClick(Form, OnForm(Center(two)).X, OnForm(Center(two)).Y, mbRight);
  EXPECT_EQ(popups, 1);
}

// A form whose methods the docking and activation events of a stored label
// name.
class TEventForm : public TForm {
  KYT_PUBLISHED(TEventForm, TForm)

 public:
  using TForm::TForm;
  // The sum of the coordinates is recorded, so a handler called with wrong arguments leaves a
  // different entry.
  void LabelEndDock(TObject*, TObject*, Integer X, Integer Y) { Seen.push_back("end dock " + std::to_string(X + Y)); }
  void LabelStartDock(TObject*, TObject*&) { Seen.push_back("start dock"); }
  void LabelMouseActivate(TObject*, TMouseButton, TShiftState, Integer, Integer, Integer HitTest,
                          TMouseActivate& MouseActivate) {
    Seen.push_back("activate " + std::to_string(HitTest));
    // Passes on the answer that the test has chosen, which decides whether the press continues to
    // the label.
    MouseActivate = Answer;
  }
  std::vector<std::string> Seen;
  TMouseActivate Answer = maDefault;
};
KYT_DEFINE_CLASS(TEventForm)
void TEventForm::DefinePublished(TClassBuilder<TEventForm>& B) {
  // Stored text refers to handlers by these names, so a method has to be listed here before a line
  // such as "OnEndDock = LabelEndDock" can be connected to it.
  B.Method(u"LabelEndDock", &TEventForm::LabelEndDock)
      .Method(u"LabelStartDock", &TEventForm::LabelStartDock)
      .Method(u"LabelMouseActivate", &TEventForm::LabelMouseActivate);
}

// The docking and activation events are stored with the label; a press asks
// OnMouseActivate first, and an answer that eats the press keeps it from the
// label.
TEST_F(HtmlLabel, DockAndActivationEventsAreStoredAndActivationComesFirst) {
  // The stored text gives the class only as a name, so the class must be registered before
  // reading.
  RegisterClasses<TKytHTMLLabel>();
  auto* root = TComponent::Create<TEventForm>(nullptr);
  // The outer object in the text describes root itself, which exists already; only the label
  // inside it is created by the reader.
  ReadComponentFromText(root,
                        u"object EventForm1: TEventForm\n"
                        u"  object KytHTMLLabel1: TKytHTMLLabel\n"
                        u"    Width = 100\n    Height = 40\n"
                        u"    OnEndDock = LabelEndDock\n"
                        u"    OnStartDock = LabelStartDock\n"
                        u"    OnMouseActivate = LabelMouseActivate\n"
                        u"  end\nend\n",
                        u"events.kfm");
  auto* label = dynamic_cast<TKytHTMLLabel*>(root->FindComponent(u"KytHTMLLabel1"));
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->OnEndDock() && label->OnStartDock() && label->OnMouseActivate());
  // The stored docking handlers are called directly, as no docking takes place here. The
  // coordinates 3 and 4 give "end dock 7".
  label->OnEndDock()(label, nullptr, 3, 4);
  TObject* dockObject = nullptr;
  label->OnStartDock()(label, dockObject);
  label->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { root->Seen.push_back("down"); });
  for (TMouseActivate answer : {maDefault, maNoActivate, maActivateAndEat, maNoActivateAndEat}) {
    root->Answer = answer;
    // The position is packed with x in the low word and y in the high word, here (5, 6).
    label->Perform(WM_LBUTTONDOWN, 0, 5 | (6 << 16));
    label->Perform(WM_LBUTTONUP, 0, 5 | (6 << 16));
  }
  // Every press asks first and reports hit test 1, the client area. Only the first two answers are
  // followed by "down"; the two that eat the press end there.
  const std::vector<std::string> expected = {"end dock 7", "start dock", "activate 1", "down", "activate 1", "down",
                                             "activate 1", "activate 1"};
  EXPECT_EQ(root->Seen, expected);
  // The form has no owner, so the test frees it, and the label it owns goes with it.
  root->Free();
}

TEST_F(HtmlLabel, StoredLabelParsesOnceLoadedWithTheDemoBevel) {
  RegisterClasses<TKytHTMLLabel>();
  TForm* root = TComponent::Create<TForm>(nullptr);
  // Gives the bevel and font settings through stored text instead of calls. In the caption, #13#10
  // stands for a line break between the two quoted parts.
  ReadComponentFromText(root,
                        u"object Form1: TForm\n"
                        u"  ClientWidth = 774\n"
                        u"  ClientHeight = 531\n"
                        u"  object KytHTMLLabel1: TKytHTMLLabel\n"
                        u"    Left = 0\n"
                        u"    Top = 145\n"
                        u"    Width = 774\n"
                        u"    Height = 386\n"
                        u"    Bevel.WidthInner = 5\n"
                        u"    Bevel.Mode = bmCustom\n"
                        u"    Font.Color = clNavy\n"
                        u"    Font.Height = -13\n"
                        u"    Font.Name = 'Tahoma'\n"
                        u"    ParentFont = False\n"
                        u"    Caption = '<p>Click <a href=\"2\">here</a>'#13#10'<b>bold</b>'\n"
                        u"  end\n"
                        u"end\n",
                        u"label.kfm");
  auto* label = dynamic_cast<TKytHTMLLabel*>(root->FindComponent(u"KytHTMLLabel1"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->BevelWidth(), 6);
  EXPECT_EQ(label->Bevel()->BevelExtend(), 0);
  // Correct only if both the stored width and the stored bevel were in effect when the text was
  // parsed: 774 - 12 = 762.
  EXPECT_EQ(label->Render()->Data()->MaxWidth(), 762);
  EXPECT_EQ(label->Render()->Data()->DefaultHeight(), -13);
  EXPECT_EQ(label->Render()->Data()->DefaultColor(), clNavy);
  TRect link;
  EXPECT_TRUE(label->FindLinkRect(u"2", link));
  root->Free();
}

// The label draws its text straight onto its canvas, clipped to the text
// rectangle. The pixels must be those of the text drawn into a bitmap of the
// rectangle (over the label's background; the demo bevel draws nothing) and
// copied in: enabled and disabled, opaque and transparent, in every
// alignment, with ink reaching past the rectangle cut off.
TEST_F(HtmlLabel, TextDrawnOnTheCanvasMatchesTheTextDrawnIntoABuffer) {
  Label->SetCaption(u"<i>italic fff at the edge</i><br><ul><li>bullet</li></ul><hr>"
                    u"<a href=\"1\">link words</a> <font size=\"18\">big</font>");
  Label->SetAutoSize(false);
  // Differs from the label's white, so a transparent label shows a background that an opaque one
  // cannot.
  Form->SetColor(TColor(0x3080C0));
  for (bool transparent : {false, true})
    for (bool enabled : {true, false})
      for (TAlignment al : {taLeftJustify, taRightJustify, taCenter}) {
        Label->SetTransparent(transparent);
        Label->SetEnabled(enabled);
        Label->SetAlignment(al);
        auto shot = Shot();
        const TRect r = Label->CalcTextRect();
        // A transparent label shows the form behind it, so the reference bitmap is filled with the
        // form's color in that case.
        const COLORREF background = ColorToRGB(transparent ? Form->Color() : Label->Color());
        TBitmap bmp;
        // The bitmap is exactly as large as the text rectangle, so its own edges cut the ink where
        // the label's clipping should.
        bmp.SetSize(r.Width(), r.Height());
        bmp.Canvas()->Brush()->SetColor(TColor(background));
        bmp.Canvas()->FillRect(TRect{0, 0, r.Width(), r.Height()});
        bmp.Canvas()->Brush()->SetColor(Label->Color());
        // The reference has to follow the label's state: plain drawing when enabled, the variant
        // with clGrayText when disabled.
        if (enabled)
          Label->Render()->DrawText(bmp.Canvas(), {0, 0}, TRect{0, 0, r.Width(), r.Height()}, clNone);
        else
          Label->Render()->DrawTextEx(bmp.Canvas(), {0, 0}, TRect{0, 0, r.Width(), r.Height()}, true, clGrayText, clNone,
                                      clNone, clNone, 0);
        Integer ink = 0;
        for (Integer y = 0; y < Label->Height(); ++y)
          for (Integer x = 0; x < Label->Width(); ++x) {
            const bool inText = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
            // Inside the text rectangle the picture is shifted by its corner: with r.Left at 6,
            // label column 6 is bitmap column 0. Everything outside must be plain background,
            // which catches ink that escapes the clip.
            const COLORREF want = inText ? bmp.Canvas()->Pixel(x - r.Left, y - r.Top) : background;
            ASSERT_EQ(ColorToRGB(shot->Canvas()->Pixel(x + Label->Left(), y + Label->Top())), want)
                << x << "," << y << " transparent " << transparent << " enabled " << enabled << " alignment " << al;
            ink += want != background;
          }
        // Guards against a pass in which both pictures are empty and therefore equal.
        EXPECT_GT(ink, 200);
      }
}

// An embedded control sits where its item is painted: inside the text
// rectangle (inset by the bevel), on its own line, clear of the line above.
TEST_F(HtmlLabel, EmbeddedControlSitsOnItsLineInsideTheTextRectangle) {
  // Away from the origin, label and form coordinates differ, so a position computed in the wrong
  // system is noticed.
  Label->SetLeft(10);
  Label->SetTop(30);
  Label->SetCaption(u"first line of text<br>A <control vclclass=TButton caption=Ok width=40 height=22>");
  auto shot = Shot();
  TKytHTMLData& d = *Label->Render()->Data();
  ASSERT_EQ(d.Count(), 5);  // P, run, BR, run, control
  // The static cast relies on the item order that the count above has confirmed; index 4 is the
  // control.
  auto* button = dynamic_cast<TButton*>(static_cast<TKytHTMLControlItem*>(d.Item(4))->Control());
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->Visible());
  // The button is a child of the form, not of the label, so its position is in form coordinates
  // and the label's own offset has to be added below.
  ASSERT_EQ(button->Parent(), Form);
  const TRect r = Label->CalcTextRect();
  // The height of a line is read from its first item: the paragraph for the first line and the
  // line break for the second.
  const Integer firstHeight = d.Item(0)->FHeight, secondHeight = d.Item(2)->FHeight;
  EXPECT_EQ(secondHeight, 22);  // the line holds the control
  // The control follows the run "A " on its line, so the width of that run is added to the left
  // edge of the text.
  EXPECT_EQ(button->Left(), Label->Left() + r.Left + d.Item(3)->FWidth);
  // The control stands on the bottom of its line. As the line is 22 pixels high, just like the
  // button, the last two terms cancel out here.
  EXPECT_EQ(button->Top(), Label->Top() + r.Top + firstHeight + secondHeight - 22);
  // The first line's text in the control's columns lies above it.
  Integer lowestInk = -1;
  // Looks only at the columns that the button covers, since those are where text from the first
  // line could run into it.
  for (Integer y = 0; y < Form->ClientHeight(); ++y)
    for (Integer x = button->Left(); x < button->Left() + button->Width(); ++x)
      if (ColorToRGB(shot->Canvas()->Pixel(x, y)) == ColorToRGB(clNavy)) lowestInk = std::max(lowestInk, y);
  // The search value starts at -1, so this also fails if no first-line text was found above the
  // button, which would make the next check meaningless.
  ASSERT_GE(lowestInk, Label->Top() + r.Top);
  EXPECT_LT(lowestInk, button->Top());
}

}  // namespace
}  // namespace kyt::test
