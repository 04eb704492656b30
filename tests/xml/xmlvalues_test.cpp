/*
 * Checks the conversions between typed values and the text stored in XML: variants, floats, dates,
 * Base64 and escaped characters. The expected strings are spelled out, so they pin the stored
 * format itself and not just a round trip. Apart from the decimal separator, which one test
 * changes and puts back, the tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "xml/xmlvalues.h"

namespace kyt {
namespace {

TEST(KytVarToXSTR, TextFormOfEachKind) {
  const Byte bytes[] = {0, 1, 2, 250};
  // Three rows show less obvious rules. Raw currency counts ten-thousandths, so -12345 gives
  // -1.2345. The date drops its 999 milliseconds without rounding up to second 31. The four bytes
  // become Base64: 0, 1, 2 give AAEC and the lone 250 gives +g==.
  struct Case {
    Variant value;
    TKytString text;
  } cases[] = {
      {Variant(), u""},
      {Variant::Null(), u"{{null}}"},
      {Variant(Integer(-42)), u"-42"},
      {Variant::FromByte(200), u"200"},
      {Variant::FromLongWord(4000000000u), u"4000000000"},
      {Variant(Int64(-9000000000)), u"-9000000000"},
      {Variant(1.5), u"1.5"},
      {Variant(0.1), u"0.1"},
      {Variant::FromSingle(0.5f), u"0.5"},
      {Variant::FromCurrencyRaw(-12345), u"-1.2345"},
      {Variant::FromDate(EncodeDateTime(2011, 3, 1, 10, 20, 30, 999)), u"2011-03-01T10-20-30"},
      {Variant(true), u"1"},
      {Variant(false), u"0"},
      {Variant(u"a<b"), u"a<b"},
      {Variant::FromAnsiString("\x80"), u"\u20AC"},
      {Variant::FromBytes(bytes, 4), u"AAEC+g=="},
  };
  for (const auto& c : cases) EXPECT_EQ(KytVarToXSTR(c.value), c.text) << KytToUtf8(c.text);
}

TEST(KytXSTRToFloat, ReadsEitherSeparatorUnderEitherLocale) {
  for (char16_t sep : {u'.', u','}) {
    // The separator is a global setting, so it is set back to a point after the loop for the tests
    // that run later.
    FormatSettings.DecimalSeparator = sep;
    EXPECT_DOUBLE_EQ(KytXSTRToFloat(u"2,5"), 2.5);
    EXPECT_DOUBLE_EQ(KytXSTRToFloat(u"2.5"), 2.5);
    EXPECT_DOUBLE_EQ(KytXSTRToFloat(u"-7"), -7.0);
    EXPECT_EQ(KytFloatToXSTR(2.25), u"2.25");  // always a point
    EXPECT_THROW(KytXSTRToFloat(u"abc"), EConvertError);
  }
  FormatSettings.DecimalSeparator = u'.';
}

TEST(KytXSTRToDateTime, SixFieldsWithTheirStopCharacters) {
  EXPECT_DOUBLE_EQ(KytXSTRToDateTime(u"2011-03-01T10-20-30"), EncodeDateTime(2011, 3, 1, 10, 20, 30, 0));
  // A colon is not the expected stop character: the time reads as midnight.
  EXPECT_DOUBLE_EQ(KytXSTRToDateTime(u"2011-03-01T10:20:30"), EncodeDate(2011, 3, 1));
  // A missing time part reads as midnight, but a month out of range, an empty text or a year too
  // large for 32 bits raises.
  EXPECT_DOUBLE_EQ(KytXSTRToDateTime(u"2011-03-01"), EncodeDate(2011, 3, 1));
  EXPECT_THROW(KytXSTRToDateTime(u"2011-13-01"), EConvertError);
  EXPECT_THROW(KytXSTRToDateTime(u""), EConvertError);
  EXPECT_THROW(KytXSTRToDateTime(u"99999999999999-01-01"), EConvertError);
}

TEST(KytBase64, StandardAlphabetLineBreaksAndBlanks) {
  const std::string data = "Many hands make light work.";
  const TKytString enc = KytBinToBase64(data.data(), static_cast<Integer>(data.size()), 0);
  EXPECT_EQ(enc, u"TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu");
  EXPECT_EQ(KytBase64ToBin(enc), data);
  EXPECT_EQ(KytBinToBase64("f", 1, 0), u"Zg==");
  EXPECT_EQ(KytBinToBase64("fo", 2, 0), u"Zm8=");
  EXPECT_EQ(KytBinToBase64("", 0, 0), u"");
  EXPECT_EQ(KytBase64ToBin(u"Zg=="), "f");
  EXPECT_EQ(KytBase64ToBin(u"Zm8="), "fo");
  EXPECT_EQ(KytBase64ToBin(u" Zm 9v\r\n"), "foo");
  EXPECT_EQ(KytBase64ToBin(u"Zm9"), "");  // three characters or fewer give nothing
  // Line breaks at positions L, 2L+2, 3L+4 ... of the growing text.
  EXPECT_EQ(KytBinToBase64("foobar", 6, 4), u"Zm9\r\nvYmF\r\ny");
  // Positions count from 1, so the first line holds L-1 characters and later full lines hold L.
  // With L = 3 the breaks go in at 3 and 8; the next, 13, lies past the 12 characters reached, so
  // no break ends the text.
  EXPECT_EQ(KytBinToBase64("foobar", 6, 3), u"Zm\r\n9vY\r\nmFy");
  const TKytString wrapped = KytBinToBase64(data.data(), static_cast<Integer>(data.size()), 10);
  EXPECT_EQ(wrapped.substr(0, 11), u"TWFueSBoY\r\n");
  EXPECT_EQ(KytBase64ToBin(wrapped), data);
}

// Apostrophes, tabs and line breaks pass unchanged; the writer puts attribute values in double
// quotes, so an apostrophe cannot end one.
TEST(KytTextToXML, EscapesQuoteAmpersandAndAngles) {
  EXPECT_EQ(KytTextToXML(u"a\"b&c<d>e'f\t\r\n"), u"a&quot;b&amp;c&lt;d&gt;e'f\t\r\n");
  EXPECT_EQ(KytTextToXML(u"plain"), u"plain");
}

}  // namespace
}  // namespace kyt
