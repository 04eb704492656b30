#include <gtest/gtest.h>

#include "html/html_render.h"
#include "html_test_util.h"

namespace kyt {
namespace {

using htmltest::Dump;

struct TParseCase {
  const char* Markup;
  const char* Items;
};

class HTMLParser : public ::testing::TestWithParam<TParseCase> {};

TEST_P(HTMLParser, Items) {
  TKytHTMLRender render;
  render.PrepareText(KS(GetParam().Markup), 10000, false);
  EXPECT_EQ(Dump(*render.Data()), GetParam().Items) << GetParam().Markup;
}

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
        TParseCase{"a\r\nb\nc", "P|'ab\nc'"}, TParseCase{"<p>a</p><p>b", "P|'a'|P|P|'b'"}));

}  // namespace
}  // namespace kyt
