// Layout, word wrap, painting and hit testing.
#include <gtest/gtest.h>

#include "html/html_render.h"
#include "html_test_util.h"
#include "platform/gdi/bitmap.h"
#include "platform/vcl/messages.h"

namespace kyt {
namespace {

using htmltest::Dump;

// Lines of a document: (width, height) of every break item.
std::vector<std::pair<Integer, Integer>> Lines(TKytHTMLData& d) {
  // A break item stands before the runs of its line, so entry n describes line n, with the opening
  // paragraph item as the first.
  std::vector<std::pair<Integer, Integer>> l;
  for (Integer i = 0; i < d.Count(); ++i)
    if (d.Item(i)->IsBreak()) l.emplace_back(d.Item(i)->FWidth, d.Item(i)->FHeight);
  return l;
}

// Wrapping cuts the text into separate runs, so joining the runs again must give the input back:
// no character lost, doubled or replaced by a break, and the spaces at line ends kept.
TEST(HTMLWrap, LinesKeepToTheWidthAndLongWordsSplit) {
  for (Integer width : {1, 20, 45, 120, 300}) {
    TKytHTMLRender render;
    render.PrepareText(u"Several short words and averyveryverylongwordthatneverfits, then <b>bold</b> more.", width,
                       true);
    TKytHTMLData& d = *render.Data();
    TKytString all;
    Integer runsOnLine = 0;
    for (Integer i = 0; i < d.Count(); ++i) {
      TKytHTMLItem* it = d.Item(i);
      if (it->IsBreak()) {
        runsOnLine = 0;
        continue;
      }
      // Break items were skipped above, so just the text of the runs is joined; the b tags change
      // the style of a run and leave nothing in its text.
      all += it->FText;
      ++runsOnLine;
    }
    EXPECT_EQ(all, u"Several short words and averyveryverylongwordthatneverfits, then bold more.") << width;
    for (Integer i = 0; i < d.Count(); ++i) {
      TKytHTMLItem* it = d.Item(i);
      if (!it->IsBreak()) continue;
      // A line overflows only by the space the wrap left at its end, or by a
      // last run of a single character (which the wrap never moves).
      if (it->FWidth <= width) continue;
      // The inner loop overwrites this for each run up to the next break, so it ends as the last
      // run of the line that the break item at i opens.
      TKytString last;
      for (Integer k = i + 1; k < d.Count() && !d.Item(k)->IsBreak(); ++k) last = d.Item(k)->FText;
      EXPECT_TRUE(last.size() == 1 || last.back() == u' ') << width << " " << KytToUtf8(last);
    }
  }
}

// Here a word may hold references and a tag in its middle. The widths go from 1 to 199 in steps of
// 3, so the wrap has to split at many places, also inside the accented word and between the two
// halves of "bold".
TEST(HTMLWrap, ReferencesAndTagsInsideWordsSurviveTheWrap) {
  // Six accented letters are expected: four come from the named reference, one from the decimal
  // 233 and one from the hexadecimal E9, which is the same number.
  const TKytString expected = KS("Several short w\xc3\xb6rds and \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9x then bold.");
  for (Integer width = 1; width < 200; width += 3) {
    TKytHTMLRender render;
    render.PrepareText(u"Several short w&ouml;rds and &eacute;&eacute;&eacute;&#233;&#xE9;&eacute;x then <b>b</b>old.",
                       width, true);
    TKytString all;
    TKytHTMLData& d = *render.Data();
    for (Integer i = 0; i < d.Count(); ++i) all += d.Item(i)->FText;
    ASSERT_EQ(KytToUtf8(all), KytToUtf8(expected)) << width;
  }
}

TEST(HTMLWrap, ARunOfOneCharacterMovesToTheNextLine) {
  TKytHTMLRender render;
  // The first parse is so wide that nothing wraps; it serves to get the natural widths of the two
  // runs.
  render.PrepareText(u"aaa <b>bold</b>", 10000, true);
  TKytHTMLData& d = *render.Data();
  // One pixel more than the wider run: each run fits on a line by itself, and the assertion below
  // makes sure that both together do not. With runs of 24 and 28 the width would be 29, against a
  // sum of 52.
  const Integer width = std::max<Integer>(d.Item(1)->FWidth, d.Item(2)->FWidth) + 1;
  ASSERT_GT(d.Item(1)->FWidth + d.Item(2)->FWidth, width);
  // The reference d was taken before this second parse and is read after it, so the render has to
  // refill the same data object and not replace it.
  render.PrepareText(u"aaa <b>bold</b>", width, true);
  EXPECT_EQ(Dump(d), "P|'aaa '|SB|'bold'");
}

TEST(HTMLWrap, EveryLineHoldsSomethingWhenNotEvenOneCharacterFits) {
  struct TCase {
    const char16_t* Markup;
    Integer Width;
    const char* Items;
  };
  // With no room at all, or less than none, the wrap must still put one character on each line, or
  // it would never get to the end of the text. An indent of 50 in a width of 40 leaves -10, which
  // has to behave like the plain -5. The image counts as the content of its line, so the text
  // starts on the next one.
  for (const TCase& c : {TCase{u"abc", 0, "P|'a'|SB|'b'|SB|'c'"}, TCase{u"abc", -5, "P|'a'|SB|'b'|SB|'c'"},
                         TCase{u"<p indent=50><img src=x width=0>abc", 40, "P|IMG|SB|'a'|SB|'b'|SB|'c'"},
                         TCase{u"<p indent=50>ab", 40, "P|'a'|SB|'b'"}}) {
    TKytHTMLRender render;
    render.PrepareText(c.Markup, c.Width, true);
    EXPECT_EQ(Dump(*render.Data()), c.Items) << KytToUtf8(c.Markup) << " at " << c.Width;
  }
}

TEST(HTMLWrap, WrapBreaksAtTheLastSpace) {
  TKytHTMLRender render;
  render.PrepareText(u"aaa bbb", 10000, true);
  const Integer full = render.Data()->Item(0)->FWidth;
  // Two pixels short of the whole run, so the line must break. It does so after the space, which
  // stays at the end of the first line and does not open the second.
  render.PrepareText(u"aaa bbb", full - 2, true);
  EXPECT_EQ(Dump(*render.Data()), "P|'aaa '|SB|'bbb'");
}

// A slant made from an upright face leans past its advances, but the next
// run starts where the text would have continued: an italic run is as wide
// as the same run upright, and wrapping measures it so too.
TEST(HTMLLayout, ASlantedRunAdvancesAsItsUprightText) {
  TKytHTMLRender render;
  TKytHTMLData& d = *render.Data();
  d.SetDefaultFont(u"Tahoma");
  d.SetDefaultHeight(-13);
  // GDI reports an overhang for a slant it makes itself from an upright face. Zero means that a
  // real italic face was found, whose advances may differ from the upright ones, so the comparison
  // would prove nothing.
  if (render.SelectMeasureFont(u"Tahoma", -13, {fsItalic}, 0).tmOverhang == 0)
    GTEST_SKIP() << "this machine has an italic Tahoma";
  // Both modes are tried because a wrapping parse adds up advances while it reads, and its widths
  // have to agree with those of a parse without wrapping.
  for (bool wrap : {false, true}) {
    render.PrepareText(u"Set <i>Style</i> property", 10000, wrap);
    ASSERT_EQ(Dump(d), "P|'Set '|'Style'|' property'");
    const Integer italic = d.Item(2)->FWidth;
    // The empty b pairs cut the upright text at the same places as the i tags did, so item 2 is
    // "Style" in both parses and the two widths can be compared.
    render.PrepareText(u"Set <b></b>Style<b></b> property", 10000, wrap);
    ASSERT_EQ(Dump(d), "P|'Set '|'Style'|' property'");
    EXPECT_EQ(italic, d.Item(2)->FWidth) << wrap;
  }
}

// Bold and italic runs are measured (and drawn) with a face of the plain
// run's family, never another family's.
TEST(HTMLLayout, StyledRunsKeepTheFamilyOfThePlainRun) {
  TKytHTMLRender render;
  HDC dc = render.Canvas()->Handle();
  // Selects the font the way measuring does and then asks the device context for the face it
  // really got, which can differ from the name requested. The buffer starts zeroed, so a failed
  // call gives an empty name, which the check on the plain face catches.
  auto face = [&](const TKytString& Family, TFontStyles Style) {
    render.SelectMeasureFont(Family, -13, Style, 0);
    WideChar name[64] = {};
    GetTextFaceW(dc, 64, name);
    return TKytString(name);
  };
  // The last name stands for a font that is not installed: whatever face replaces it for plain
  // text must also serve for the bold and italic runs.
  for (const TKytString& family : {TKytString(u"Tahoma"), TKytString(u"DejaVu Sans"), TKytString(u"No Such Face")}) {
    const TKytString plain = face(family, {});
    ASSERT_FALSE(plain.empty());
    for (TFontStyles style : {TFontStyles{fsBold}, TFontStyles{fsItalic}, TFontStyles{fsBold, fsItalic}})
      EXPECT_EQ(KytToUtf8(face(family, style)), KytToUtf8(plain)) << KytToUtf8(family);
  }
}

TEST(HTMLLayout, SubAndSuperscriptEnlargeTheLine) {
  TKytHTMLRender render;
  TKytHTMLData& d = *render.Data();
  render.PrepareText(u"x", 0, false);
  const Integer plain = d.Item(0)->FHeight;
  render.PrepareText(u"<sup>x</sup>", 0, false);
  Integer bl = 0;
  // GetHeight gives the height of the run alone and stores its baseline in bl, while FHeight also
  // holds the room for the shift. For a run 12 high, the superscript takes 12 + 24 / 3 = 20.
  Integer supH = d.Item(1)->GetHeight(bl);
  EXPECT_EQ(d.Item(1)->FHeight, supH + 2 * supH / 3);
  EXPECT_EQ(d.Item(0)->FHeight, d.Item(1)->FHeight);
  render.PrepareText(u"<sub>x</sub>", 0, false);
  Integer subH = d.Item(1)->GetHeight(bl);
  // A subscript adds a quarter, rounded down: a run 13 high gives 13 + 3 = 16. The baseline of the
  // line moves by the same 3, starting from the bl that the GetHeight call just above has stored.
  EXPECT_EQ(d.Item(1)->FHeight, subH + (subH >> 2));
  EXPECT_EQ(static_cast<TKytHTMLBreakItem*>(d.Item(0))->BaseLine(), bl + (subH >> 2));
  EXPECT_LT(subH, plain);
}

TEST(HTMLLayout, TextSizeSumsLinesWithTheGap) {
  TKytHTMLRender render;
  TKytHTMLData& d = *render.Data();
  // The gap must be set before the parse. It is added once for each line, the last one included,
  // so three lines add 9 to the total height, while the width is that of the widest line.
  d.FLineGap = 3;
  render.PrepareText(u"one<br>two<br>three", 0, false);
  auto lines = Lines(d);
  ASSERT_EQ(lines.size(), 3u);
  Integer h = 0, w = 0;
  for (auto& l : lines) {
    h += l.second + 3;
    w = std::max(w, l.first);
  }
  EXPECT_EQ(render.GetTextSize().cy, h);
  EXPECT_EQ(render.GetTextSize().cx, w);
}

struct THitCase {
  const char* Markup;
  Integer Width;
  TPoint Point;  // relative to the first link's rectangle: x 0 left edge, 1 right edge, 2 past
  const char* HRef;  // expected target, "" for none
};

class HTMLHitTest : public ::testing::TestWithParam<THitCase> {};

// The test point is derived from the rectangle LinkRects reports, so the cases need no
// font-dependent coordinates. LinkRects and the hit test get the same area r, which keeps both in
// one coordinate system.
TEST_P(HTMLHitTest, FindsLinks) {
  TKytHTMLRender render;
  const THitCase& c = GetParam();
  render.PrepareText(KS(c.Markup), c.Width, true);
  TRect r{0, 0, c.Width, 400};
  auto links = render.LinkRects(r);
  ASSERT_FALSE(links.empty());
  const TRect lr = links.front().Rect;
  // Point.X is an index into this array. Right is exclusive, so Right - 1 is the last column
  // inside the link; index 3 is the column just left of it. Point.Y is an offset from the middle
  // of the link's height.
  Integer xs[] = {lr.Left, lr.Right - 1, lr.Right + 1, lr.Left - 1};
  TPoint p{xs[c.Point.X], (lr.Top + lr.Bottom) / 2 + c.Point.Y};
  TKytString href;
  EXPECT_EQ(render.IsCursorOverLink(p, TPoint{0, 0}, r, href), *c.HRef != 0) << c.Markup;
  EXPECT_EQ(KytToUtf8(href), c.HRef) << c.Markup;
}

// Alignment moves the link, and the hit test has to follow. The number or bullet of a list item is
// outside the link, so one pixel to the left finds nothing, and neither does a point 100 pixels
// lower.
INSTANTIATE_TEST_SUITE_P(
    Links, HTMLHitTest,
    ::testing::Values(THitCase{"text <a href=1>link</a> text", 400, {0, 0}, "1"},
                      THitCase{"text <a href=1>link</a> text", 400, {1, 0}, "1"},
                      THitCase{"<a href=1>link</a>", 400, {2, 0}, ""},
                      THitCase{"<p align=center><a href='x y'>link</a>", 400, {0, 0}, "x y"},
                      THitCase{"<p align=right><a href=2>link</a>", 400, {1, 0}, "2"},
                      THitCase{"<ol><li><a href=3>numbered</a></ol>", 400, {0, 0}, "3"},
                      THitCase{"<ol><li><a href=3>numbered</a></ol>", 400, {3, 0}, ""},
                      THitCase{"<ul><li><a href=4>bullet</a></ul>", 400, {3, 0}, ""},
                      THitCase{"<a href=1>link</a>", 400, {0, 100}, ""}));

TEST(HTMLLinks, RectanglesByTargetAndTextMatchThePaintedPixels) {
  TKytHTMLRender render;
  TKytHTMLData& d = *render.Data();
  d.SetDefaultFont(u"Tahoma");
  d.SetDefaultHeight(-13);
  // The red byte is the lowest in a COLORREF, so this default is a dark red. The plain text and
  // the semicolons thus cannot be mistaken for the blue links in the pixel scan.
  d.SetDefaultColor(0x000080);
  render.PrepareText(u"<ul><li><a href=\"1\">Modify button color</a>;<li><a href=\"2\">Modify group colors</a>;</ul>",
                     762, true);
  TKytHTMLLinkRect byRef, byText;
  ASSERT_TRUE(render.FindLinkRect(u"2", byRef, TRect{0, 0, 762, 200}));
  ASSERT_TRUE(render.FindLinkRectByText(u"Modify group colors", byText, TRect{0, 0, 762, 200}));
  EXPECT_EQ(byRef.Rect, byText.Rect);
  EXPECT_FALSE(render.FindLinkRect(u"9", byRef, TRect{0, 0, 762, 200}));
  TBitmap bitmap(762, 200, pf24bit);
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(TRect{0, 0, 762, 200});
  render.DrawText(bitmap.Canvas(), TPoint{0, 0}, TRect{0, 0, 762, 200}, clNone);
  // Every link-colored pixel lies in a link rectangle, and the hit test
  // finds the link of its rectangle there.
  Integer blue = 0;
  for (Integer y = 0; y < 200; ++y)
    for (Integer x = 0; x < 762; ++x) {
      COLORREF c = bitmap.Canvas()->Pixel(x, y);
      // The low 16 bits hold red and green and must be zero; blue must be at least 0xC0. 0xFF0000
      // passes, while white and the dark red 0x000080 do not. Smoothed edge pixels that contain
      // some red or green are left out too.
      if ((c & 0xFFFF) != 0 || ((c >> 16) & 0xFF) < 0xC0) continue;  // strongly blue only
      ++blue;
      TKytString href;
      ASSERT_TRUE(render.IsCursorOverLink(TPoint{x, y}, TPoint{0, 0}, TRect(), href)) << x << "," << y;
      TKytHTMLLinkRect l;
      ASSERT_TRUE(render.FindLinkRect(href, l, TRect{0, 0, 762, 200}));
      EXPECT_TRUE(x >= l.Rect.Left && x < l.Rect.Right && y >= l.Rect.Top && y < l.Rect.Bottom);
    }
  // Without this the scan would pass on a bitmap where no link was painted, as its assertions run
  // on blue pixels alone.
  EXPECT_GT(blue, 50);
  // Outside every link rectangle there is no link.
  TKytString href;
  EXPECT_FALSE(render.IsCursorOverLink(TPoint{byRef.Rect.Right + 3, (byRef.Rect.Top + byRef.Rect.Bottom) / 2},
                                       TPoint{0, 0}, TRect(), href));
}

TEST(HTMLPaint, EmptyDocumentCopiesTheBackgroundBack) {
  TKytHTMLRender render;
  render.PrepareText(u"", 100, true);
  TBitmap bitmap(20, 10, pf24bit);
  // The three bytes differ, so swapped color channels would show up. The area drawn is smaller
  // than the bitmap, so the loop checks the pixels inside it as well as those around it.
  bitmap.Canvas()->Brush()->SetColor(0x123456);
  bitmap.Canvas()->FillRect(TRect{0, 0, 20, 10});
  render.DrawText(bitmap.Canvas(), TPoint{0, 0}, TRect{2, 2, 12, 8}, clNone);
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 20; ++x) ASSERT_EQ(bitmap.Canvas()->Pixel(x, y), 0x123456u);
}

TEST(HTMLSelection, TabWrapsAndClickOnEmptySpaceClearsSilently) {
  TKytHTMLRender render;
  Integer changes = 0;
  render.SetOnChange([&](TObject*) { ++changes; });
  render.PrepareText(u"<a href=1>one</a> <a href=2>two</a>", 400, true);
  TKytHTMLData& d = *render.Data();
  Word tab = VK_TAB;
  // Nothing is selected yet, so stepping backwards starts from the end and reaches link 2. Tab
  // then wraps forward to link 1, and Shift+Tab wraps back to link 2: three changes.
  render.KeyDownTransfer(tab, TShiftState{ssShift});
  EXPECT_EQ(d.SelectedItem()->FLinkRef, u"2");
  render.KeyDownTransfer(tab, TShiftState());
  EXPECT_EQ(d.SelectedItem()->FLinkRef, u"1");
  render.KeyDownTransfer(tab, TShiftState{ssShift});
  EXPECT_EQ(d.SelectedItem()->FLinkRef, u"2");
  EXPECT_EQ(changes, 3);
  render.ClickTransfer(390, 5, TRect{0, 0, 400, 100});
  EXPECT_EQ(d.SelectedItem(), nullptr);
  EXPECT_EQ(changes, 3);
  TKytHTMLLinkRect l;
  ASSERT_TRUE(render.FindLinkRect(u"1", l, TRect{0, 0, 400, 100}));
  render.ClickTransfer(l.Rect.Left + 1, l.Rect.Top + 2, TRect{0, 0, 400, 100});
  EXPECT_EQ(d.SelectedItem(), nullptr);  // links are not selected by a click
  render.SetLinkSelect(true);
  render.ClickTransfer(l.Rect.Left + 1, l.Rect.Top + 2, TRect{0, 0, 400, 100});
  EXPECT_EQ(d.SelectedItem()->FLinkRef, u"1");
  // Both clicks on the link add a change, from 3 to 5, so the click that selected nothing was
  // reported as well, unlike the one on empty space.
  EXPECT_EQ(changes, 5);
}

}  // namespace
}  // namespace kyt

namespace kyt {
namespace {

TEST(HTMLMessages, TheHookRoutesClicksMovesAndKeysOfTheHostControl) {
  // Declared before the render, so it is destroyed after it: the render never outlives the control
  // it is attached to.
  auto host = MakeComponent<TWinControl>();
  host->SetBounds(0, 0, 200, 50);
  TKytHTMLRender render;
  render.SetControl(host.get());
  render.PrepareText(u"<input type=checkbox><input type=checkbox>", 200, true);
  TKytHTMLData& d = *render.Data();
  TBitmap bitmap(200, 50, pf24bit);
  // The document is painted before any message is sent. The mouse messages carry just a point,
  // without the area that ClickTransfer takes as an argument.
  render.DrawText(bitmap.Canvas(), TPoint{0, 0}, TRect{0, 0, 200, 50}, clNone);
  auto* first = static_cast<TKytHTMLInputItem*>(d.Item(1));
  auto* second = static_cast<TKytHTMLInputItem*>(d.Item(2));
  // A check box item is 17 pixels wide, so x = 5 falls into the first box, and x = 22 is 5 pixels
  // into the second.
  const LPARAM at = MAKELPARAM(5, 8), second_at = MAKELPARAM(22, 8);
  host->Perform(WM_MOUSEMOVE, 0, at);
  EXPECT_EQ(d.ActiveItem(), first);
  // Moving the mouse sets the active item; releasing the button checks the box and selects it. The
  // selection is where the Tab key below starts from.
  host->Perform(WM_LBUTTONUP, 0, at);
  EXPECT_TRUE(first->Checked());
  EXPECT_EQ(d.SelectedItem(), first);
  host->Perform(WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(d.SelectedItem(), second);
  host->Perform(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(second->Checked());
  host->Perform(WM_MOUSEMOVE, 0, second_at);
  EXPECT_EQ(d.ActiveItem(), second);
  host->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(150, 40));
  EXPECT_EQ(d.ActiveItem(), nullptr);
  render.SetControl(nullptr);
  // Had this click still arrived, it would have toggled the first box back to unchecked.
  host->Perform(WM_LBUTTONUP, 0, at);
  EXPECT_TRUE(first->Checked());  // no longer routed
}

}  // namespace
}  // namespace kyt
