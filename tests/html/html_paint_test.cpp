// Painting: list marks, override and adjusted colors, rules, alignment
// beyond the rectangle, and embedded controls.
#include <gtest/gtest.h>

#include "graphics/color_utils.h"
#include "html/html_render.h"
#include "html_test_util.h"
#include "platform/gdi/bitmap.h"
#include "platform/vcl/messages.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {
namespace {

// Size of the rectangle that Paint draws into. The bitmap is 10 pixels larger to the right and
// below, so that ink just past the rectangle can be seen.
constexpr Integer kW = 120, kH = 40;

// Lays out markup at construction and draws it only when Paint is called, so a test can change the
// renderer between the two steps. The pixel helpers then read the bitmap.
struct TPainted {
  TKytHTMLRender Render;
  TBitmap Bitmap{kW + 10, kH + 10, pf24bit};

  // The defaults are set before PrepareText so that the items are built and measured with them.
  // Width is the wrapping width alone: Paint draws into a rectangle kW wide even when the text was
  // wrapped at 60.
  explicit TPainted(const char16_t* Markup, Integer Width = kW) {
    Render.Data()->SetDefaultFont(u"Tahoma");
    Render.Data()->SetDefaultHeight(-13);
    Render.Data()->SetDefaultColor(clBlack);
    Render.PrepareText(Markup, Width, true);
    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    // The margin is filled as well, because the helpers take each pixel that is not exactly white
    // for ink.
    Bitmap.Canvas()->FillRect(TRect{0, 0, kW + 10, kH + 10});
  }
  // Color replaces the text color only when Over is true. Adjust names the background the colors
  // are adjusted against, and clNone leaves them alone.
  void Paint(bool Over = false, TColor Color = 0, TColor Adjust = clNone) {
    Render.DrawTextEx(Bitmap.Canvas(), TPoint{0, 0}, TRect{0, 0, kW, kH}, Over, Color, clNone, 0, 0, Adjust);
  }
  COLORREF Pixel(Integer x, Integer y) { return Bitmap.Canvas()->Pixel(x, y); }
  // Columns (min, max) holding pixels other than white, or (-1, -1).
  std::pair<Integer, Integer> InkColumns(Integer x0, Integer x1) {
    Integer lo = -1, hi = -1;
    for (Integer x = x0; x < x1; ++x)
      for (Integer y = 0; y < kH; ++y)
        if (Pixel(x, y) != 0xFFFFFF) {
          // Columns are scanned from left to right, so the first hit is the minimum and a later
          // hit can only move the maximum to the right.
          if (lo < 0) lo = x;
          hi = x;
        }
    return {lo, hi};
  }
  // Counts exact matches over the whole bitmap, margin included. Smoothed glyph edges blend with
  // the background and do not match, so tests ask for "some" or "none" rather than for a number.
  Integer Count(COLORREF c) {
    Integer n = 0;
    for (Integer y = 0; y < kH + 10; ++y)
      for (Integer x = 0; x < kW + 10; ++x) n += Pixel(x, y) == c;
    return n;
  }
  // Returns the first item of the type, or nullptr. The cast is unchecked, so pass only types
  // whose items are break items, such as hitLI.
  TKytHTMLBreakItem* Break(TKytHTMLItemType Type) {
    TKytHTMLData& d = *Render.Data();
    for (Integer i = 0; i < d.Count(); ++i)
      if (d.Item(i)->FItemType == Type) return static_cast<TKytHTMLBreakItem*>(d.Item(i));
    return nullptr;
  }
};

TEST(HTMLPaint, BulletSitsInTheIndentSixPixelsLeftOfTheText) {
  TPainted p(u"<ul><li>x</ul>");
  p.Paint();
  TKytHTMLBreakItem* li = p.Break(hitLI);
  ASSERT_NE(li, nullptr);
  // The circle is s wide and ends 6 pixels before the text. With an indent of 24 and s of 6 it
  // would span 12 to 18, and its last inked column would be 17.
  const Integer indent = li->FIndent, s = li->GetWidth();
  auto ink = p.InkColumns(0, indent);
  EXPECT_GE(ink.first, indent - s - 1 - 5);
  EXPECT_EQ(ink.second, indent - 1 - 5 - 1);  // the circle's right edge is excluded
}

TEST(HTMLPaint, NumberStartsAtTheIndentAndPushesTheText) {
  TPainted numbered(u"<ol><li>x</ol>"), bulleted(u"<ul><li>x</ul>");
  numbered.Paint();
  bulleted.Paint();
  // The indent of the numbered list is used to measure both pictures, which relies on the two
  // kinds of list indenting alike.
  const Integer indent = numbered.Break(hitLI)->FIndent;
  EXPECT_EQ(numbered.InkColumns(0, indent).first, -1);  // nothing in the indent
  auto textN = numbered.InkColumns(indent, kW), textB = bulleted.InkColumns(indent, kW);
  EXPECT_LE(textN.first, indent + 2);
  // Both lines end with the same "x", so ink reaching further right shows that the number moved
  // the text.
  EXPECT_GT(textN.second, textB.second + 3);
}

TEST(HTMLPaint, NumberedLinesWrapWithRoomForTheirNumber) {
  for (Integer width : {60, 80, 100}) {
    TPainted p(u"<ol><li>Customize ribbon elements by changing descriptors in the event<li>x</ol>", width);
    p.Paint();
    // The widths all lie below kW, so a line that ignored the room taken by its number would leave
    // ink inside the drawn rectangle. At width 60, columns 61 to 119 must stay white.
    EXPECT_EQ(p.InkColumns(width + 1, kW).first, -1) << width;
  }
}

TEST(HTMLPaint, OverrideColorsSpareFontTagsAndLinks) {
  TPainted p(u"aaaa <font color=#FF0000>bbbb</font> <a href=1>cccc</a>");
  p.Paint(true, clGrayText);
  EXPECT_GT(p.Count(ColorToRGB(clGrayText)), 0);
  // A COLORREF holds blue in the high byte and red in the low one, so the markup's #FF0000 is
  // 0x0000FF here and 0xFF0000 is blue.
  EXPECT_GT(p.Count(0x0000FF), 0);  // the font tag's red
  EXPECT_GT(p.Count(0xFF0000), 0);  // the document's link color
  EXPECT_EQ(p.Count(0x000000), 0);  // no default-colored text left
}

TEST(HTMLPaint, AdjustedColorsFollowTheBackground) {
  EXPECT_EQ(AdjustColor(0x804020, clWhite), KytColorDarker(0x804020, 50));
  EXPECT_EQ(AdjustColor(0x804020, 0x000000), KytColorLighter(0x804020, 50));
  EXPECT_EQ(AdjustColor(0x804020, clBtnFace), KytColorDarker(0x804020, 50));
  // Lightness is rounded: 0xA1 gray is 159.6 (160, not above the
  // threshold), 0xA2 gray 160.6 (161); a mixed color counts by its extremes
  // (0xFF and 0x44: 160.1, 0xFF and 0x45: 160.6).
  struct TBoundary {
    TColor Background;
    // Lightness above 160 expects the darker color, anything else the lighter one.
    bool Darker;
  };
  for (const TBoundary& c : {TBoundary{0xA1A1A1, false}, TBoundary{0xA2A2A2, true}, TBoundary{0x44FF80, false},
                             TBoundary{0x45FF80, true}})
    EXPECT_EQ(AdjustColor(0x804020, c.Background),
              c.Darker ? KytColorDarker(0x804020, 50) : KytColorLighter(0x804020, 50))
        << std::hex << c.Background;
  TPainted p(u"aaaa");
  // Over is false, so the 0 passed as Color overrides nothing. Adjust says the background is black
  // although the bitmap is white, and the black text must come out lighter.
  p.Paint(false, 0, 0x000000);
  EXPECT_GT(p.Count(KytColorLighter(clBlack, 50)), 0);
  EXPECT_EQ(p.Count(0x000000), 0);
}

TEST(HTMLPaint, RuleWithoutWidthRunsToOnePixelPastTheRectangle) {
  TPainted p(u"<hr>");
  p.Paint();
  const COLORREF shadow = ColorToRGB(clBtnShadow);
  Integer row = -1;
  for (Integer y = 0; y < kH && row < 0; ++y)
    if (p.Pixel(0, y) == shadow) row = y;
  ASSERT_GE(row, 0);
  // The assertion ends the test at the first gap instead of reporting up to 120 columns.
  for (Integer x = 0; x < kW; ++x) ASSERT_EQ(p.Pixel(x, row), shadow) << x;
  EXPECT_NE(p.Pixel(kW, row), 0xFFFFFFu);  // one pixel past the width
  EXPECT_EQ(p.Pixel(kW + 1, row), 0xFFFFFFu);
  EXPECT_EQ(p.Pixel(kW / 2, row + 1), ColorToRGB(clBtnFace));
}

TEST(HTMLPaint, WideLinesStartAtZeroCenteredAndMinusOneRightAligned) {
  for (int align = 1; align <= 2; ++align) {
    TKytHTMLRender render;
    render.PrepareText(align == 1 ? u"<p align=center>averyveryverylongword" : u"<p align=right>averyveryverylongword",
                       20, false);
    TRect r{0, 0, 20, 40};
    // The word is wider than the 20 pixels, so plain centering or right alignment would start it
    // far left of the rectangle. Centered it is held at 0 and the point at -1 misses; right
    // aligned it starts at -1 and the point hits.
    TKytHTMLItem* at = render.FindItemAt(TPoint{-1, 5}, TPoint{0, 0}, r);
    EXPECT_EQ(at != nullptr, align == 2) << align;
    EXPECT_NE(render.FindItemAt(TPoint{0, 5}, TPoint{0, 0}, r), nullptr);
  }
}

TEST(HTMLPaint, CheckBoxesShowTheirStateAndTheSelection) {
  TPainted unchecked(u"<input type=checkbox>"), checked(u"<input type=checkbox checked=1>"),
      radio(u"<input type=radio checked=1>");
  unchecked.Paint();
  checked.Paint();
  radio.Paint();
  // Item 0 is the paragraph that opens the document, so the input is item 1.
  TKytHTMLItem* box = unchecked.Render.Data()->Item(1);
  ASSERT_EQ(box->FItemType, hitInput);
  // The box is painted inside its 17 x 17 pixels at the line's start.
  auto ink = unchecked.InkColumns(0, kW);
  EXPECT_EQ(ink.first, 0);
  EXPECT_GE(ink.second, 10);
  EXPECT_LE(ink.second, 16);
  Integer differ = 0, radioDiffers = 0;
  for (Integer y = 0; y < kH; ++y)
    for (Integer x = 0; x < 17; ++x) {
      differ += unchecked.Pixel(x, y) != checked.Pixel(x, y);
      radioDiffers += radio.Pixel(x, y) != checked.Pixel(x, y);
    }
  EXPECT_GT(differ, 5);
  EXPECT_GT(radioDiffers, 5);
  TPainted selected(u"<input type=checkbox>");
  // KeyDownTransfer takes the key by reference and therefore needs a variable. Tab selects the
  // check box before it is painted, so the extra pixels counted below come from the selection.
  Word tab = VK_TAB;
  selected.Render.KeyDownTransfer(tab, TShiftState());
  selected.Paint();
  Integer focus = 0;
  for (Integer y = 0; y < kH; ++y)
    for (Integer x = 0; x < 17; ++x) focus += selected.Pixel(x, y) != unchecked.Pixel(x, y);
  EXPECT_GT(focus, 8);
}

TEST(HTMLPaint, ImagesAreAskedForOnEveryPaintOfAVisibleLine) {
  TBitmap red(4, 3, pf24bit);
  red.Canvas()->Brush()->SetColor(0x0000FF);
  red.Canvas()->FillRect(TRect{0, 0, 4, 3});
  red.Canvas()->SetPixel(0, 2, 0x00FF00);  // bottom-left: the transparent color
  TPainted p(u"<img src=solid transparent=solid width=8 height=6><img src=keyed>");
  Integer asked = 0;
  p.Render.SetOnImageNeeded([&](TObject*, const TKytString&, TBitmap*& image) {
    ++asked;
    image = &red;
  });
  // The constructor laid out the markup before a handler was set, so it is prepared again now that
  // the pictures can be had.
  p.Render.PrepareText(u"<img src=solid transparent=solid width=8 height=6><img src=keyed>", kW, true);
  // Preparing may ask for images too; only the requests made by painting are to be counted.
  asked = 0;
  p.Paint();
  EXPECT_EQ(asked, 2);
  TKytHTMLData& d = *p.Render.Data();
  const Integer lineHeight = d.Item(0)->FHeight;
  // Stretched to 8 x 6 on the line's bottom; the second image starts one
  // pixel after it, its green pixel left out.
  EXPECT_EQ(p.Pixel(0, lineHeight - 6), 0x0000FFu);
  EXPECT_EQ(p.Pixel(7, lineHeight - 1), 0x0000FFu);
  EXPECT_EQ(lineHeight, 6);
  EXPECT_EQ(p.Pixel(0, lineHeight), 0xFFFFFFu);
  // The first image fills columns 0 to 7 and column 8 is the gap. The second keeps its own 4 x 3
  // size from (9, 0), so its green source pixel (0, 2) falls on (9, 2).
  EXPECT_EQ(p.Pixel(9, 0), 0x0000FFu);
  EXPECT_EQ(p.Pixel(9, 2), 0xFFFFFFu);
  EXPECT_EQ(p.Pixel(10, 2), 0x0000FFu);
  // Lines below the rectangle are not painted: their images are not asked for.
  p.Render.PrepareText(u"a<br>b<br>c<br>d<br>e<br>f<br><img src=late>", kW, true);
  // Six lines of 13 pixel text take at least 78 pixels, so the image's line starts well below the
  // 40 pixel rectangle.
  asked = 0;
  p.Paint();
  EXPECT_EQ(asked, 0);
}

TEST(HTMLControls, ControlTagsEmbedRegisteredControlsWithTheirProperties) {
  auto host = MakeComponent<TWinControl>();
  host->SetBounds(10, 20, 300, 100);
  {
    // The renderer lives in an inner block so that it is destroyed while the host still exists and
    // the host's components can be counted afterwards.
    TKytHTMLRender render;
    render.SetControl(host.get());
    // The unknown attribute, the unreadable tag number and the unregistered class must all be
    // passed over without disturbing the items around them.
    render.PrepareText(u"a <control vclclass=TButton caption='Ok now' width=50 height=21 nosuch=1 tag=abc> b"
                       u"<control vclclass=TNotAClass>",
                       300, true);
    TKytHTMLData& d = *render.Data();
    ASSERT_EQ(htmltest::Dump(d), "P|'a '|CTL|' b'");
    auto* item = static_cast<TKytHTMLControlItem*>(d.Item(2));
    auto* button = dynamic_cast<TButton*>(item->Control());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Owner(), host.get());
    EXPECT_FALSE(button->Visible());
    EXPECT_FALSE(button->TabStop());
    EXPECT_EQ(button->Caption(), u"Ok now");
    EXPECT_EQ(button->Width(), 50);
    EXPECT_EQ(item->FWidth, 50);
    EXPECT_EQ(d.ControlsArray().Count(), 1);
    EXPECT_NE(item->GenerateHTML().find(u"vclclass=\"TButton\""), TKytString::npos);
    EXPECT_NE(item->GenerateHTML().find(u"caption=\"Ok now\""), TKytString::npos);
    TBitmap bitmap(300, 100, pf24bit);
    render.DrawText(bitmap.Canvas(), TPoint{0, 0}, TRect{0, 0, 300, 100}, clNone);
    // Its owner, the windowed host, becomes its parent; it takes its place
    // in the text.
    EXPECT_TRUE(button->Visible());
    EXPECT_EQ(button->Parent(), host.get());
    // Left is relative to the host, so the host's own position of (10, 20) does not enter: the
    // button starts where the run "a " ends.
    EXPECT_EQ(button->Left(), d.Item(1)->FWidth);
    const Integer left = button->Left();
    render.DrawText(bitmap.Canvas(), TPoint{5, 0}, TRect{0, 0, 300, 100}, clNone);
    EXPECT_EQ(button->Left(), left);  // a visible control stays where it is
    EXPECT_EQ(host->ComponentCount(), 1);
  }
  EXPECT_EQ(host->ComponentCount(), 0);  // freed with its item
}

TEST(HTMLInputs, MarkupOfInputs) {
  TKytHTMLRender render;
  render.PrepareText(u"<input type=radio name=Grp value='v 1' checked=1><input type=checkbox>", 0, false);
  TKytHTMLData& d = *render.Data();
  // The name comes back in lower case while the value keeps its text, and checked=1 is written as
  // "True". Attributes that were not given are left out, as the check box shows.
  EXPECT_EQ(d.Item(1)->GenerateHTML(), u"<input type=radio name=\"grp\" checked=\"True\" value=\"v 1\">");
  EXPECT_EQ(d.Item(2)->GenerateHTML(), u"<input type=checkbox>");
  EXPECT_EQ(TKytHTMLItem(&d).GenerateHTML(), u"");
}

}  // namespace
}  // namespace kyt
