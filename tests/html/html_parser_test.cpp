/*
 * Feeds markup to the HTML renderer and checks the items it builds, without painting them.
 * Structure is compared through the text form that Dump gives, while styles, colors and sizes are
 * read from the items themselves. Two tables cover the dialect's rules, and separate tests cover
 * very large input and the handlers that supply variables and images. A handler must be set before
 * PrepareText, because it is asked while the markup is being read.
 */
#include <gtest/gtest.h>

#include "html/html_render.h"
#include "html_test_util.h"
#include "platform/gdi/bitmap.h"
#include "platform/rtl/exceptions.h"

namespace kyt {
namespace {

using htmltest::Dump;

// Both strings are UTF-8: KS converts the markup, and Items is written as Dump returns it.
struct TParseCase {
  const char* Markup;
  const char* Items;
};

class HTMLParser : public ::testing::TestWithParam<TParseCase> {};

TEST_P(HTMLParser, Items) {
  TKytHTMLRender render;
  // The width is large enough that no line wraps, which keeps soft breaks (SB) out of the expected
  // lists.
  render.PrepareText(KS(GetParam().Markup), 10000, false);
  EXPECT_EQ(Dump(*render.Data()), GetParam().Items) << GetParam().Markup;
}

// A reference runs from its ampersand to the next semicolon and vanishes if unknown: in "a&b
// c;d&amp;e" the part "&b c;" goes, leaving "ad&e". Without a semicolon the ampersand is plain
// text. A <br> directly before a list is absorbed, but one with text after it stays. CR LF
// disappears while a lone LF is kept, and a variable is followed by a space.
INSTANTIATE_TEST_SUITE_P(
    Dialect, HTMLParser,
    ::testing::Values(
        TParseCase{"", ""}, TParseCase{"a  b", "P|'a b'"}, TParseCase{"a&#32;&#32;b", "P|'a b'"},
        TParseCase{"a&nbsp;&nbsp;b", "P|'a  b'"}, TParseCase{"a&amp;b", "P|'a&b'"},
        TParseCase{"&Eacute;&eacute;", "P|'\xc3\x89\xc3\xa9'"}, TParseCase{"a&bogus;b", "P|'ab'"},
        TParseCase{"a & b", "P|'a & b'"}, TParseCase{"a&b", "P|'a&b'"}, TParseCase{"x<br/>y", "P|'xy'"},
        TParseCase{"x<br>y", "P|'x'|BR|'y'"}, TParseCase{"a<!-- c -->b", "P|'ab'"},
        TParseCase{"<ul><li>a<li>b</ul>", "P|UL|LI-1|'a'|LI-1|'b'|BR"},
        TParseCase{"<ol><li>a<li>b</ol>", "P|OL|LI1|'a'|LI2|'b'|BR"},
        TParseCase{"t<br><ul><li>a</ul>", "P|'t'|UL|LI-1|'a'|BR"},
        TParseCase{"t<br>u<ul><li>a</ul>", "P|'t'|BR|'u'|UL|LI-1|'a'|BR"},
        TParseCase{"<li>x", "P|LI-1|'x'"}, TParseCase{"a<ind width=5>b", "P|'a'|IND5|'b'"},
        TParseCase{"a<hr>b", "P|'a'|BR|HR|BR|'b'"}, TParseCase{"<~~ name=v>", "P|VAR'~~'|' '"},
        TParseCase{"<~~v>", "P|VAR'~~'|' '"}, TParseCase{"x<b", "P|'x'"}, TParseCase{"<unknown a=1>x", "P|'x'"},
        TParseCase{"a\r\nb\nc", "P|'ab\nc'"}, TParseCase{"<p>a</p><p>b", "P|'a'|P|P|'b'"},
        TParseCase{"a&b c;d&amp;e", "P|'ad&e'"}, TParseCase{"&#65;&lt;&#66", "P|'A<B'"},
        TParseCase{"&x&&amp;", ""}));

}  // namespace
}  // namespace kyt

namespace kyt {
namespace {

// Large hostile captions, built here: the results stay those of the rules.
TEST(HTMLParserScale, ManyAmpersandsStayLiteral) {
  TKytHTMLRender render;
  // Searching for the semicolon anew from each ampersand would read about 5 billion characters
  // here (100000 squared, halved).
  const TKytString amps(100000, u'&');
  for (const TKytString& tail : {TKytString(u"x"), TKytString(u"x;y")}) {
    render.PrepareText(amps + tail, 300, true);
    TKytHTMLData& d = *render.Data();
    TKytString all;
    // The text may be wrapped at 300 pixels into several runs, so they are joined before
    // comparing.
    for (Integer i = 0; i < d.Count(); ++i) all += d.Item(i)->FText;
    // Without a semicolon every ampersand is literal; with one, the first
    // ampersand reads everything up to it as an unknown reference.
    const TKytString expected = tail == u"x" ? amps + u"x" : TKytString(u"y");
    // Compared as a plain truth value so that a failure prints the length and not 100000
    // characters.
    EXPECT_TRUE(all == expected) << all.size() << " characters";
  }
}

TEST(HTMLParserScale, ClosingNestedLinksRestoresTheStyleBeforeThem) {
  struct TCase {
    Integer Depth;
    TFontStyles Before;  // the style in force before the links
  };
  // From depth 3 on, links open inside links. Remembering just the style before the latest one
  // would bring back a link's look, not the style from before the first.
  for (const TCase& c : {TCase{1, {}}, TCase{3, {fsBold}}, TCase{100000, {fsBold}}, TCase{100000, {}}}) {
    TKytHTMLRender render;
    TKytHTMLData& d = *render.Data();
    TKytString markup = c.Before.Contains(fsBold) ? u"<b>x" : u"x";
    for (Integer i = 0; i < c.Depth; ++i) markup += u"<a href=1>";
    markup += u"link";
    for (Integer i = 0; i < c.Depth; ++i) markup += u"</a>";
    markup += u"z";
    render.PrepareText(markup, 0, false);
    TKytHTMLItem* link = nullptr;
    for (Integer i = 0; i < d.Count(); ++i)
      if (d.Item(i)->FText == u"link") link = d.Item(i);
    ASSERT_NE(link, nullptr) << c.Depth;
    EXPECT_TRUE(link->IsLink());
    EXPECT_EQ(link->FontColor, d.LinkColor());
    TKytHTMLItem* last = d.Item(d.Count() - 1);
    EXPECT_EQ(last->FText, u"z");
    EXPECT_FALSE(last->IsLink());
    EXPECT_EQ(last->FontStyle, c.Before) << c.Depth;
    EXPECT_EQ(last->FontColor, d.DefaultColor());
    EXPECT_EQ(d.ControlsArray().Count(), c.Depth);  // every link tag lists its run
  }
}

TEST(HTMLParserEvents, VariablesAskTheHandlerAndShowTheAnswer) {
  TKytHTMLRender render;
  TKytString asked;
  render.SetOnVariableNeeded([&](TObject*, const TKytString& name, TKytString& value) {
    asked = name;
    value = u"42";
  });
  // The attribute's value is what the handler receives; the short form below passes the word after
  // the tildes instead.
  render.PrepareText(u"a<~~ name=name>b", 0, false);
  EXPECT_EQ(asked, u"name");
  EXPECT_EQ(htmltest::Dump(*render.Data()), "P|'a'|VAR'42'|' b'");
  render.PrepareText(u"<~~count>", 0, false);
  EXPECT_EQ(asked, u"count");
}

TEST(HTMLParserEvents, ImagesTakeTheirSizeFromThePictureAndSwallowHandlerFailures) {
  TKytHTMLRender render;
  TBitmap bitmap(7, 5, pf24bit);
  TKytString asked;
  render.SetOnImageNeeded([&](TObject*, const TKytString& src, TBitmap*& image) {
    asked = src;
    if (src == u"ok") image = &bitmap;
  });
  // For "bad" the first handler supplies no bitmap and this one throws. The failure must not leave
  // PrepareText: the image stays in the list with the width from its tag and height 0.
  render.SetOnImageNeededEx([](TObject*, const TKytString&, TPicture*) { throw Exception(u"no image"); });
  render.PrepareText(u"<img src=ok><img src=bad width=3><img src=\"ok\" width=9 height=x transparent=solid>", 0, false);
  TKytHTMLData& d = *render.Data();
  ASSERT_EQ(htmltest::Dump(d), "P|IMG|IMG|IMG");
  EXPECT_EQ(d.Item(1)->FWidth, 7);
  EXPECT_EQ(d.Item(1)->FHeight, 5);
  EXPECT_TRUE(d.Item(1)->FTransparent);
  EXPECT_EQ(d.Item(2)->FWidth, 3);
  EXPECT_EQ(d.Item(2)->FHeight, 0);
  EXPECT_EQ(d.Item(3)->FWidth, 9);
  EXPECT_EQ(d.Item(3)->FHeight, 5);  // unreadable: the picture's height
  EXPECT_FALSE(d.Item(3)->FTransparent);
  EXPECT_EQ(asked, u"ok");
}

TEST(HTMLParserEvents, FailingHandlersEmptyTheDocumentAndRestoreTheData) {
  TKytHTMLRender render;
  render.SetOnVariableNeeded([](TObject*, const TKytString&, TKytString&) { throw EConvertError(u"bad"); });
  TKytHTMLData other;
  other.SetRender(&render);
  // Unlike a failing image handler, a failing variable handler discards the whole document,
  // including the text read before it. The renderer must also point back at its own data, not at
  // the caller's.
  render.PrepareToData(u"text <~~v> more", 100, &other, true);
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(render.Data(), render.FIntData.get());
}

struct TStyleCase {
  const char* Markup;
  TFontStyles Default;
  TFontStyles Last;
  Integer Align;  // of the last break item
};

class HTMLParserStyles : public ::testing::TestWithParam<TStyleCase> {};

TEST_P(HTMLParserStyles, LastRun) {
  TKytHTMLRender render;
  render.Data()->SetDefaultStyle(GetParam().Default);
  render.PrepareText(KS(GetParam().Markup), 0, false);
  TKytHTMLData& d = *render.Data();
  // Needs at least one item, so each markup in the table must produce some.
  TKytHTMLItem* last = d.Item(d.Count() - 1);
  EXPECT_EQ(last->FontStyle, GetParam().Last) << GetParam().Markup;
  // Walks backward to the nearest break item, which carries the alignment of the last line. The
  // opening paragraph is a break item too, so markup without <p> still finds one, with alignment
  // 0.
  for (Integer i = d.Count() - 1; i >= 0; --i)
    if (d.Item(i)->IsBreak()) {
      EXPECT_EQ(static_cast<TKytHTMLBreakItem*>(d.Item(i))->Alignment(), GetParam().Align) << GetParam().Markup;
      break;
    }
}

// With a bold default, </b> leaves the text bold while </var> ends with no style at all. Alignment
// is 0 by default, 1 centered and 2 right; its value ignores case and carries over a <br>, but
// spaces around the equals sign keep it from being read.
INSTANTIATE_TEST_SUITE_P(
    Dialect, HTMLParserStyles,
    ::testing::Values(TStyleCase{"<b>x</b>y", {}, {}, 0}, TStyleCase{"<b>x</b>y", {fsBold}, {fsBold}, 0},
                      TStyleCase{"<var>x</var>y", {fsBold}, {}, 0},
                      TStyleCase{"<cite><u><s>x", {}, {fsBold, fsItalic, fsUnderline, fsStrikeOut}, 0},
                      TStyleCase{"<p align=center>x", {}, {}, 1}, TStyleCase{"<p align = center>x", {}, {}, 0},
                      TStyleCase{"<p align=RIGHT>x<br>y", {}, {}, 2},
                      TStyleCase{"<a href=1>x</a>y", {}, {}, 0}, TStyleCase{"<b><a href=1>x</a>y", {}, {fsBold}, 0}));

}  // namespace
}  // namespace kyt
