/*
 * Writes an object's defined properties as form text, reads that text back and compares the
 * values, then checks the form parser by itself. Reader and parser work on one token position:
 * each read consumes its value and leaves the parser on the next token.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/strings.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/filer.h"

namespace kyt {
namespace {

// An object with a defined list property, streamed only when not empty.
class TListHolder : public TPersistent {
 public:
  std::vector<Integer> Values;
  TKytString Label;
  // Serves both directions. The last argument decides only whether a property is written: the
  // empty holder in the round trip still accepts both.
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineProperty(
        u"Values",
        [this](TReader& r) {
          Values.clear();
          r.ReadListBegin();
          while (!r.EndOfList()) Values.push_back(r.ReadInteger());
          r.ReadListEnd();
        },
        [this](TWriter& w) {
          w.WriteListBegin();
          for (Integer v : Values) w.WriteInteger(v);
          w.WriteListEnd();
        },
        !Values.empty());
    Filer->DefineProperty(
        u"Label", [this](TReader& r) { Label = r.ReadString(); }, [this](TWriter& w) { w.WriteString(Label); },
        !Label.empty());
  }
};

std::string Written(TListHolder& h) {
  TMemoryStream m;
  TWriter w(m, 2);
  w.WriteDefinedProperties(&h);
  return std::string(m.Bytes().begin(), m.Bytes().end());
}

TEST(Filer, WritesDefinedPropertiesInTextFormAndReadsThemBack) {
  TListHolder h;
  EXPECT_EQ(Written(h), "");  // nothing to write
  h.Values = {16711680, -1, 0};
  // Covers both escapes: the quote is doubled inside the literal, while the line break leaves it
  // as #13#10 and the text resumes in new quotes.
  h.Label = u"It's\r\nok";
  std::string text = Written(h);
  EXPECT_EQ(text,
            "  Values = (\r\n    16711680\r\n    -1\r\n    0)\r\n"
            "  Label = 'It''s'#13#10'ok'\r\n");

  TFormParser p(Utf8ToKyt(text));
  TReader r(p);
  TListHolder back;
  while (p.Token() != TFormToken::toEOF) {
    TKytString name = r.ReadIdent();
    p.CheckChar(u'=');
    p.NextToken();
    // The assertion also ends the loop: an unknown name leaves the test here instead of going
    // round again on an unread value.
    ASSERT_TRUE(r.ReadDefinedProperty(&back, name)) << KytToUtf8(name);
  }
  EXPECT_EQ(back.Values, h.Values);
  EXPECT_EQ(back.Label, h.Label);
}

TEST(FormParser, TokensAndErrors) {
  // String pieces are joined across + and the line break, $FF is hexadecimal for 255, and #65 is
  // the character A directly followed by 'x'.
  TFormParser p(u"Font.Name = 'Ta' +\n 'homa' $FF -3 1.5 [a, b] #65'x'");
  EXPECT_TRUE(p.TokenSymbolIs(u"font.name"));
  p.NextToken();
  EXPECT_TRUE(p.IsChar(u'='));
  p.NextToken();
  TReader r(p);
  EXPECT_EQ(r.ReadString(), u"Tahoma");
  EXPECT_EQ(r.ReadInteger(), 255);
  EXPECT_EQ(r.ReadInteger(), -3);
  EXPECT_EQ(r.ReadFloat(), 1.5);
  r.SkipValue();  // the set
  EXPECT_EQ(r.ReadString(), u"Ax");
  EXPECT_EQ(p.Token(), TFormToken::toEOF);

  try {
    TFormParser bad(u"a\nb = 'open");
    // The parser already stands on "a"; these calls move to "b", to "=" and then into the open
    // string, where the third one throws.
    bad.NextToken();
    bad.NextToken();
    bad.NextToken();
    FAIL();
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Message(), u"Unterminated string on line 2");
  }
}

}  // namespace
}  // namespace kyt
