// Item metrics, Assign, input items and the faults of the parser's
// bookkeeping (controls list, font-tag count, list counter, overflow).
#include <gtest/gtest.h>

#include <climits>
#include <unordered_set>

#include "graphics/text_draw.h"
#include "html/html_render.h"
#include "html_test_util.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/fonts.h"
#include "platform/vcl/messages.h"

namespace kyt {
namespace {

using htmltest::Dump;

// Searches from the end for the last text run, passing over breaks, images and inputs. The result
// is null if the document has no text.
TKytHTMLItem* LastRun(TKytHTMLData& d) {
  for (Integer i = d.Count() - 1; i >= 0; --i)
    if (d.Item(i)->FItemType == hitChar) return d.Item(i);
  return nullptr;
}

// Every entry of the controls list is an item of the document.
bool ControlsConsistent(TKytHTMLData& d) {
  // Compares addresses and never looks into a listed item, so an entry whose item was already
  // freed is reported without being touched.
  std::unordered_set<void*> items;
  for (Integer i = 0; i < d.Count(); ++i) items.insert(d.Item(i));
  TKytBufferNode n;
  // The caller owns the node n, which is the position in the list: FirstNode sets it, EOFBuffer
  // tests it and NextNode moves it on.
  for (d.FControlsArray->FirstNode(n); !d.FControlsArray->EOFBuffer(n); d.FControlsArray->NextNode(n))
    if (!items.count(d.FControlsArray->GetItem(n))) return false;
  return true;
}

struct TControlsCase {
  const char* Markup;
  Integer Width;  // 0: no wrap
  Integer Listed;
};

class HTMLControlsList : public ::testing::TestWithParam<TControlsCase> {};

TEST_P(HTMLControlsList, HoldsOnlyItemsOfTheDocument) {
  TKytHTMLRender render;
  const TControlsCase& c = GetParam();
  // A width of 0 turns wrapping off, so it is never used as a real line width here.
  render.PrepareText(KS(c.Markup), c.Width, c.Width > 0);
  TKytHTMLData& d = *render.Data();
  EXPECT_TRUE(ControlsConsistent(d)) << c.Markup;
  EXPECT_EQ(d.FControlsArray->Count(), c.Listed) << c.Markup;
  // Tab walks the list without touching freed items.
  for (int i = 0; i < 4; ++i) {
    // The key is set anew for each step, so a handler that changes the variable cannot spoil the
    // next one. No case lists more than three items, so four steps always go past the end and
    // wrap.
    Word key = VK_TAB;
    render.KeyDownTransfer(key, TShiftState());
  }
  if (c.Listed > 0) {
    ASSERT_NE(d.SelectedItem(), nullptr);
    // Tab may stop at a link or an input and at nothing else, as plain text does not belong in the
    // list.
    EXPECT_TRUE(d.SelectedItem()->IsLink() || d.SelectedItem()->FItemType == hitInput);
  }
}

// A link counts once, however its text is styled or split by the wrap. A link without text is not
// listed, nor is one that holds a single space directly after a line break, and an unclosed link
// at the end leaves no entry behind.
INSTANTIATE_TEST_SUITE_P(
    Faults, HTMLControlsList,
    ::testing::Values(TControlsCase{"<a href=1><b>x</b></a>", 0, 1}, TControlsCase{"<a href=1></a>", 0, 0},
                      TControlsCase{"x<a href=1>", 0, 0}, TControlsCase{"<a href=1>x</a><a href=2>y</a>", 0, 2},
                      TControlsCase{"t<br><a href=1> </a><ul><li>x</ul>", 0, 0},
                      TControlsCase{"word <a href=1>linkword</a>", 40, 1},
                      TControlsCase{"aaaaaaaaaaaaaaa<a href=1>bbbbbbbb</a>", 30, 1},
                      TControlsCase{"<input type=checkbox><a href=1>x</a><input type=radio name=r>", 0, 3}));

struct TFontCountCase {
  const char* Markup;
  Integer Inside;  // FFntCnt of the run "in"
};

class HTMLFontCount : public ::testing::TestWithParam<TFontCountCase> {};

TEST_P(HTMLFontCount, OpensAndClosesSymmetrically) {
  TKytHTMLRender render;
  // The word added at the end comes after the closing tags, so its count must be back at 0. A
  // closing tag that took off more or less than its opening tag added would show there.
  render.PrepareText(KS(GetParam().Markup) + u"after", 0, false);
  TKytHTMLData& d = *render.Data();
  for (Integer i = 0; i < d.Count(); ++i) {
    if (d.Item(i)->FText != u"in") continue;
    EXPECT_EQ(d.Item(i)->FFntCnt, GetParam().Inside) << GetParam().Markup;
  }
  EXPECT_EQ(LastRun(d)->FText, u"after");
  EXPECT_EQ(LastRun(d)->FFntCnt, 0) << GetParam().Markup;
}

// An empty color or one equal to the default still counts, so that its closing tag has something
// to take off. A face alone adds nothing: inside the red font the count stays 1, while bgcolor and
// color in two nested tags give 2. In the last case a stray closing tag comes first, and the
// surplus one at the end must not drive the count below 0.
INSTANTIATE_TEST_SUITE_P(Faults, HTMLFontCount,
                         ::testing::Values(TFontCountCase{"<font color=\"\">in</font>", 1},
                                           TFontCountCase{"<font color=clWindowText>in</font>", 1},
                                           TFontCountCase{"<font color=red>in</font>", 1},
                                           TFontCountCase{"<a href=1><font color=blue>in</font></a>", 1},
                                           TFontCountCase{"<font color=red><font face=Arial>in</font></font>", 1},
                                           TFontCountCase{"<font bgcolor=red><font color=red>in</font></font>", 2},
                                           TFontCountCase{"</font><font size=3>in</font></font>", 0}));

TEST(HTMLListCounter, ListItemBeforeAnyListIsABulletInEveryParse) {
  TKytHTMLRender render;
  // The markup ends inside an open numbered list whose counter stands at 2. The second parse of
  // the same text shows that this counter is not carried over: the first item is again a bullet,
  // with the number -1, and not the next number.
  render.PrepareText(u"<li>a<ol><li>b<li>c", 0, false);
  EXPECT_EQ(Dump(*render.Data()), "P|LI-1|'a'|OL|LI1|'b'|LI2|'c'");
  render.PrepareText(u"<li>a<ol><li>b<li>c", 0, false);
  EXPECT_EQ(Dump(*render.Data()), "P|LI-1|'a'|OL|LI1|'b'|LI2|'c'");
}

TEST(HTMLOverflow, HugeSizesIndentsAndWidthsStayIn32Bits) {
  TKytHTMLRender render;
  render.PrepareText(u"<font size=+2147483647>a</font><font size=-2147483647>b</font><font size=2147483647px>c",
                     0, false);
  TKytHTMLData& d = *render.Data();
  ASSERT_EQ(Dump(d), "P|'a'|'b'|'c'");
  // The default height is negative, so a huge relative size ends at the lowest value and does not
  // wrap around to a positive one. The px size is taken as it is and just fits.
  EXPECT_EQ(d.Item(1)->FontHeight, INT_MIN);  // sign of the current height times a huge value
  EXPECT_EQ(d.Item(3)->FontHeight, INT_MAX);
  // The indent is already at the largest value when the two nested lists add theirs, so a plain
  // addition would overflow.
  render.PrepareText(u"<p indent=2147483647><ul><ul><li>x y z</ul></ul>", 2147483647, true);
  EXPECT_TRUE(ControlsConsistent(*render.Data()));
  render.PrepareText(u"<p indent=-2147483648><ol><li>x y z", INT_MIN, true);
  // The paragraph, the list and the item marker make three items; more than that means the text
  // was kept, even with the smallest possible width.
  EXPECT_GT(render.Data()->Count(), 3);
  for (Integer gap : {INT_MAX, INT_MIN}) {
    render.Data()->SetLineGap(gap);
    // The gap takes part in every line height. Subscript, superscript, image and input each
    // compute their height in their own way, so the line holds one of each, and the document is
    // then painted and hit tested with both extremes.
    render.PrepareText(u"a<br>b<sub>c</sub><sup>d</sup><img src=x width=4 height=4><input type=checkbox>", 10, true);
    TBitmap bitmap(16, 16, pf24bit);
    render.DrawText(bitmap.Canvas(), TPoint{0, 0}, TRect{0, 0, 16, 16}, clNone);
    TKytString href;
    EXPECT_FALSE(render.IsCursorOverLink(TPoint{1, 1}, TPoint{0, 0}, TRect(), href));
  }
}

TEST(HTMLOverflow, CaptionsNamingManyFontsKeepTheFontCacheBounded) {
  TKytHTMLRender render;
  TKytString text;
  // Each run has its own face name and its own size from 10 to 159 pixels, so no two of them can
  // share a cached font.
  for (int i = 0; i < 150; ++i) text += u"<font face=Face" + IntToStr(i) + u" size=" + IntToStr(i + 10) + u"px>x</font>";
  render.PrepareText(text, 300, true);
  TBitmap bitmap(300, 300, pf24bit);
  render.DrawText(bitmap.Canvas(), TPoint{0, 0}, TRect{0, 0, 300, 300}, clNone);
  Integer runs = 0;
  for (Integer i = 0; i < render.Data()->Count(); ++i) runs += render.Data()->Item(i)->FText == u"x";
  EXPECT_EQ(runs, 150);
  // Parsing and painting asked for 150 different fonts, so the cache must have dropped some on the
  // way, while all the runs are still there.
  EXPECT_LE(RealizedFontCount(), 64);
}

struct TFontAttrCase {
  const char* Markup;
  // As in Windows fonts, a negative height is that of the characters and a positive one that of
  // the whole cell, so the sign matters.
  Integer Height;
  TColor Color;
};

class HTMLFontAttributes : public ::testing::TestWithParam<TFontAttrCase> {};

TEST_P(HTMLFontAttributes, SetHeightAndColor) {
  TKytHTMLRender render;
  render.PrepareText(KS(GetParam().Markup), 0, false);
  TKytHTMLItem* run = LastRun(*render.Data());
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->FontHeight, GetParam().Height) << GetParam().Markup;
  EXPECT_EQ(run->FontColor, GetParam().Color) << GetParam().Markup;
}

// Markup writes red first and TColor keeps it in the lowest byte, so #FF0000 becomes 0x0000FF. An
// unknown name or bad hex digits leave the default color. A bare 3 becomes -26 and +2 turns the
// default -11 into -14, while 12px and a bare 20 are used directly as positive heights.
INSTANTIATE_TEST_SUITE_P(
    Dialect, HTMLFontAttributes,
    ::testing::Values(TFontAttrCase{"<font color=#FF0000>x", -11, 0x0000FF},
                      TFontAttrCase{"<font color=red>x", -11, clRed}, TFontAttrCase{"<font color=clRed>x", -11, clRed},
                      TFontAttrCase{"<font color=nosuch>x", -11, clWindowText},
                      TFontAttrCase{"<font color=#zz>x", -11, clWindowText},
                      TFontAttrCase{"<font size=3>x", -26, clWindowText},
                      TFontAttrCase{"<font size=+2>x", -14, clWindowText},
                      TFontAttrCase{"<font size=12px>x", 12, clWindowText},
                      TFontAttrCase{"<font size=20>x", 20, clWindowText}));

TEST(HTMLItemMetrics, WidthIsCachedUntilTheTextChanges) {
  TKytHTMLRender render;
  TKytHTMLData& d = *render.Data();
  // An item made by hand, outside the document's list, but tied to the data of a render, which
  // gives it a canvas to measure on.
  TKytHTMLItem item(&d);
  item.FFontRef = u"Tahoma";
  item.FontHeight = -13;
  item.SetText(u"Hello");
  Integer w = item.GetWidth();
  // One pixel is added to every measure, so a text that measured nothing would give 1; a real
  // width has to be larger.
  EXPECT_GT(w, 1);
  EXPECT_EQ(item.FTWidth, w);
  item.FText = u"Hello, world";  // the cache still answers
  EXPECT_EQ(item.GetWidth(), w);
  // SetText drops the cached width, which a direct write to FText does not do. Code that writes
  // FText itself has to reset FTWidth, or the old width stays in use.
  item.SetText(u"Hello, world");
  EXPECT_GT(item.GetWidth(), w);
  // The width is the single-line measure plus one.
  render.SelectMeasureFont(u"Tahoma", -13, TFontStyles(), 0);
  TRect r;
  KytDrawText(render.Canvas()->Handle(), u"Hello, world", -1, DT_NOPREFIX | DT_CALCRECT | DT_SINGLELINE | DT_BOTTOM,
              r);
  EXPECT_EQ(item.GetWidth(), r.Right - r.Left + 1);
}

TEST(HTMLItemMetrics, WrapMeasuresRunsAsTheTextDrawingRoutineDoes) {
  // The parser adds advances while it reads; the result must be the measure
  // of the whole run.
  TKytHTMLRender render;
  // The text mixes a slanted run, references and a character made of two UTF-16 units, where
  // adding up advances unit by unit could easily differ from the measure of the whole run.
  render.PrepareText(u"<i>Italic text &eacute; &#x263A; \xD83D\xDE00 z</i> <b>bold</b> <sub>sub</sub>", 100000, true);
  TKytHTMLData& d = *render.Data();
  for (Integer i = 0; i < d.Count(); ++i) {
    TKytHTMLItem* it = d.Item(i);
    if (it->FItemType != hitChar) continue;
    Integer cached = it->GetWidth();
    // Marks the cache as empty, so the next GetWidth measures the whole run again instead of
    // returning the sum made by the parser.
    it->FTWidth = kHTMLWidthUnmeasured;
    EXPECT_EQ(cached, it->GetWidth()) << KytToUtf8(it->FText);
  }
}

TEST(HTMLItemMetrics, SubAndSuperscriptAreMeasuredTwoPixelsSmaller) {
  TKytHTMLRender render;
  TKytHTMLData& d = *render.Data();
  for (Integer h : {-11, 13}) {
    TKytHTMLItem sub(&d), plain(&d);
    sub.FFontRef = plain.FFontRef = u"Tahoma";
    sub.SetIsSub(true);
    sub.FontHeight = h;
    // Two pixels come off the size whatever its sign: -11 becomes -9, and 13 becomes 11.
    // Subtracting 2 from both would enlarge the negative one to -13.
    plain.FontHeight = h > 0 ? h - 2 : h + 2;
    sub.SetText(u"x2");
    plain.SetText(u"x2");
    Integer b1 = 0, b2 = 0;
    EXPECT_EQ(sub.GetHeight(b1), plain.GetHeight(b2));
    EXPECT_EQ(b1, b2);
    EXPECT_EQ(sub.GetWidth(), plain.GetWidth());
    EXPECT_EQ(sub.EffectiveFontHeight(), h > 0 ? 11 : -9);
  }
}

TEST(HTMLItemMetrics, BreakHeightsWithLineSpacingAndGap) {
  TKytHTMLRender render;
  TKytHTMLData& d = *render.Data();
  render.PrepareText(u"a<br><br>b", 0, false);
  ASSERT_EQ(Dump(d), "P|'a'|BR|BR|'b'");
  Integer bl = 0;
  const Integer font = std::abs(render.SelectMeasureFont(d.FDefaultFont, -11, TFontStyles(), 0).tmHeight);
  auto* first = d.Item(2);  // followed by a break: its own font's height
  auto* second = d.Item(3);  // followed by text: nothing
  d.FArray->First();  // the cursor stands elsewhere: the heights find their successor anyway
  EXPECT_EQ(first->GetHeight(bl), font);
  EXPECT_EQ(second->GetHeight(bl), 0);
  d.FLineSpacing = 30;
  d.FLineGap = 2;
  // The line spacing is a minimum: a break whose own font is lower takes 30, a higher one keeps
  // its height, and the gap of 2 comes on top.
  EXPECT_EQ(first->GetHeight(bl), std::max(30, font) + 2);
  // A break followed by text takes no height from its font, so just the spacing and the gap
  // remain: 30 + 2.
  EXPECT_EQ(second->GetHeight(bl), 32);
  // With no successor, the break is treated like one followed by another break and has the height
  // of its font, not 0.
  render.PrepareText(u"a<br>", 0, false);  // last in the list
  EXPECT_EQ(d.Item(2)->GetHeight(bl), std::max(30, font) + 2);
}

TEST(HTMLItemMetrics, WithoutRenderFontMeasuresAreZero) {
  TKytHTMLData d;
  TKytHTMLItem run(&d);
  run.SetText(u"abc");
  // Starts at a value other than 0 to show that GetHeight writes the baseline even if there is
  // nothing to measure with.
  Integer bl = 7;
  EXPECT_EQ(run.GetWidth(), 0);
  EXPECT_EQ(run.GetHeight(bl), 0);
  EXPECT_EQ(bl, 0);
  d.FLineGap = 3;
  TKytHTMLItem image(&d);
  image.FItemType = hitBitmap;
  image.FWidth = 10;
  image.FHeight = 12;
  EXPECT_EQ(image.GetWidth(), 10);
  // An image carries its own size and needs no font; the gap is added to its height: 12 + 3.
  EXPECT_EQ(image.GetHeight(bl), 15);
}

TEST(HTMLItems, AssignCopiesFontStateOnly) {
  TKytHTMLData d;
  TKytHTMLItem src(&d), dst(&d);
  // Every field of the source gets a value different from a fresh item's, so a field copied by
  // mistake shows up as clearly as one forgotten.
  src.FItemType = hitVar;
  src.SetText(u"src");
  src.FontStyle = {fsBold};
  src.FontHeight = -20;
  src.FontBgColor = 5;
  src.FontColor = 6;
  src.FLinkRef = u"l";
  src.FFontRef = u"f";
  src.FIndent = 7;
  src.FFntCnt = 2;
  src.FBoolState = flIsLink | flSuper;
  src.FTransparent = true;
  src.FTag = 9;
  src.FWidth = 11;
  dst.SetText(u"dst");
  // Assigning null changes nothing: the text and the font height stay as they were.
  dst.Assign(nullptr);
  EXPECT_EQ(dst.FText, u"dst");
  EXPECT_EQ(dst.FontHeight, 0);
  dst.Assign(&src);
  // The type, text, tag, transparency and width belong to the single item and are not copied. The
  // font, the link, the indent, the font count and the flags describe the state around it and are.
  EXPECT_EQ(dst.FItemType, hitChar);
  EXPECT_EQ(dst.FText, u"dst");
  EXPECT_EQ(dst.FTag, 0);
  EXPECT_FALSE(dst.FTransparent);
  EXPECT_EQ(dst.FWidth, 0);
  EXPECT_EQ(dst.FontStyle, TFontStyles{fsBold});
  EXPECT_EQ(dst.FontHeight, -20);
  EXPECT_EQ(dst.FontBgColor, 5u);
  EXPECT_EQ(dst.FontColor, 6u);
  EXPECT_EQ(dst.FLinkRef, u"l");
  EXPECT_EQ(dst.FFontRef, u"f");
  EXPECT_EQ(dst.FIndent, 7);
  EXPECT_EQ(dst.FFntCnt, 2);
  EXPECT_EQ(dst.FBoolState, flIsLink | flSuper);
}

TEST(HTMLInputs, RadioGroupsShareNumbersAndUncheckEachOther) {
  TKytHTMLRender render;
  Integer events = 0;
  render.SetOnInputItemChecked([&](TObject*, TKytHTMLInputItem*) { ++events; });
  // Group names ignore case, so g and G share number 1 and h gets 2. A radio button without a name
  // has number 0 and belongs to no group.
  render.PrepareText(u"<input type=radio name=g checked=true><input type=radio name=G><input type=radio>"
                     u"<input type=checkbox checked=1><input type=radio name=h>",
                     0, false);
  TKytHTMLData& d = *render.Data();
  // Must hold before the casts below, which are unchecked and valid for input items alone.
  ASSERT_EQ(Dump(d), "P|IN|IN|IN|IN|IN");
  auto* a = static_cast<TKytHTMLInputItem*>(d.Item(1));
  auto* b = static_cast<TKytHTMLInputItem*>(d.Item(2));
  auto* lone = static_cast<TKytHTMLInputItem*>(d.Item(3));
  auto* box = static_cast<TKytHTMLInputItem*>(d.Item(4));
  auto* h = static_cast<TKytHTMLInputItem*>(d.Item(5));
  EXPECT_EQ(a->FTag, 1);
  EXPECT_EQ(b->FTag, 1);
  EXPECT_EQ(lone->FTag, 0);
  EXPECT_EQ(h->FTag, 2);
  EXPECT_EQ(a->FWidth, 17);
  EXPECT_TRUE(a->Checked());
  EXPECT_TRUE(box->Checked());
  // Cleared so that events raised while the checked attributes were read do not count below.
  events = 0;
  b->Click();
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  Word space = VK_SPACE;
  a->KeyDownTransfer(space, TShiftState());
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  lone->Click();
  EXPECT_TRUE(lone->Checked());
  EXPECT_TRUE(a->Checked());  // no group: nothing unchecked
  a->Click();                 // clicking a checked radio button unchecks it
  EXPECT_FALSE(a->Checked());
  // Four clicks or key presses, four events: the button that its group unchecks raises none of its
  // own.
  EXPECT_EQ(events, 4);
  a->SetChecked(false);  // unchanged: no event
  EXPECT_EQ(events, 4);
  box->KeyDownTransfer(space, TShiftState());
  EXPECT_FALSE(box->Checked());
}

TEST(HTMLInputs, UnreadableCheckedValueEmptiesTheDocument) {
  TKytHTMLRender render;
  render.PrepareText(u"text <input type=checkbox checked=maybe> more", 0, false);
  // The text read before the bad value goes as well: the result is an empty document, not the part
  // in front of the input.
  EXPECT_EQ(render.Data()->Count(), 0);
  EXPECT_EQ(render.GetTextSize().cx, 0);
}

}  // namespace
}  // namespace kyt
