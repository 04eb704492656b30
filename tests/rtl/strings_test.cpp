/*
 * Checks text conversion to and from numbers, booleans, UTF-8 and Windows-1252, and the
 * formatting, comparison and search helpers beside it. The tests keep no shared state: literals go
 * into free functions and the results are compared directly. In the acceptance tables the failing
 * input is printed as UTF-8, since the strings themselves are UTF-16.
 */
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace kyt {
namespace {

// Hexadecimal digits may fill all 32 bits and are then read as signed, so $FFFFFFFF gives -1,
// while a decimal number must itself fit the signed range.
TEST(StrToInt, AcceptsDecimalAndHexadecimal) {
  const struct {
    const char16_t* text;
    Integer expected;
  } cases[] = {{u"0", 0},       {u"42", 42},           {u"-42", -42},        {u" 7 ", 7},
               {u"+9", 9},      {u"$FF", 255},         {u"$ff", 255},        {u"0x10", 16},
               {u"x1F", 31},    {u"X1f", 31},          {u"-x10", -16},       {u" xFFFFFFFF ", -1},
               {u"$FFFFFFFF", -1}, {u"2147483647", 2147483647}, {u"-2147483648", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.expected) << KytToUtf8(c.text);
}

TEST(StrToInt, RejectsWithThePlatformMessage) {
  // A prefix counts once and needs a digit behind it, which rules out x, 0xx1 and $x1. 2147483648
  // is one above the largest Integer, and $100000000 needs a 33rd bit.
  for (const char16_t* bad : {u"", u"abc", u"12a", u"2147483648", u"$", u"-", u"1 2", u"$100000000", u"x", u"0xx1",
                              u"x$1", u"$x1", u"x100000000"}) {
    try {
      StrToInt(bad);
      ADD_FAILURE() << "accepted " << KytToUtf8(bad);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"'" + TKytString(bad) + u"' is not a valid integer value");
    }
  }
  EXPECT_EQ(StrToIntDef(u"x", -7), -7);
  EXPECT_EQ(StrToIntDef(u"$10", -7), 16);
}

TEST(StrToBool, AcceptsNamesAndNumbers) {
  const struct {
    const char16_t* text;
    bool expected;
  } cases[] = {{u"True", true}, {u"true", true},  {u"TRUE", true}, {u" False ", false}, {u"fAlSe", false},
               {u"0", false},   {u"1", true},     {u"-1", true},   {u"42", true},       {u"$0", false},
               {u"x10", true},  {u"0.0", false},  {u"0.5", true},  {u"-0", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(StrToBool(c.text), c.expected) << KytToUtf8(c.text);
    // The default is the opposite of the expected value, so falling back to it instead of parsing
    // would show.
    EXPECT_EQ(StrToBoolDef(c.text, !c.expected), c.expected) << KytToUtf8(c.text);
  }
}

TEST(StrToBool, RejectsWithThePlatformMessage) {
  for (const char16_t* bad : {u"", u"yes", u"Tru", u"True1", u"1 0", u"on"}) {
    try {
      StrToBool(bad);
      ADD_FAILURE() << "accepted " << KytToUtf8(bad);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"'" + TKytString(bad) + u"' is not a valid boolean value");
    }
    EXPECT_TRUE(StrToBoolDef(bad, true));
    EXPECT_FALSE(StrToBoolDef(bad, false));
  }
  EXPECT_EQ(BoolToStr(true), u"-1");
  EXPECT_EQ(BoolToStr(false), u"0");
  EXPECT_EQ(BoolToStr(true, true), u"True");
  EXPECT_EQ(BoolToStr(false, true), u"False");
  // The text -1 is read back as a nonzero number, not as a name.
  EXPECT_TRUE(StrToBool(BoolToStr(true)));
}

TEST(Utf, RoundTripsAndReplacesInvalidSequences) {
  const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // A é € 😀
  TKytString w = Utf8ToKyt(text);
  EXPECT_EQ(w, TKytString(u"A\u00E9\u20AC\U0001F600"));
  EXPECT_EQ(KytToUtf8(w), text);
  EXPECT_EQ(Utf8ToKyt("\xC3"), TKytString(u"\uFFFD"));         // truncated
  // Both bytes are replaced on their own, giving two characters rather than one.
  EXPECT_EQ(Utf8ToKyt("\xC0\xAF"), TKytString(u"\uFFFD\uFFFD"));  // overlong
  EXPECT_EQ(KytToUtf8(TKytString(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(Ansi, UsesWindows1252) {
  EXPECT_EQ(AnsiToKyt("\x80\xE9\x9F"), TKytString(u"\u20AC\u00E9\u0178"));
  EXPECT_EQ(KytToAnsi(u"\u20AC\u00E9\u0178"), "\x80\xE9\x9F");
  EXPECT_EQ(KytToAnsi(u"\u4E2D"), "?");
}

TEST(Format, FormatsEachConversion) {
  EXPECT_EQ(Format(u"%s=%d", {TKytString(u"a"), Int64(-3)}), u"a=-3");
  EXPECT_EQ(Format(u"[%5d|%-3s|%03d]", {Int64(42), TKytString(u"x"), Int64(7)}), u"[   42|x  |007]");
  // The double nearest to 1.005 lies slightly below it, so two decimals give 1.00 and not 1.01.
  EXPECT_EQ(Format(u"%x %.2f %%", {Int64(255), 1.005}), u"FF 1.00 %");
  EXPECT_THROW(Format(u"%d", {}), EConvertError);
}

TEST(Text, CaseAndComparison) {
  EXPECT_EQ(UpperCase(u"abc\u00E9"), u"ABC\u00E9");  // ASCII only
  EXPECT_TRUE(SameText(u"Tahoma", u"TAHOMA"));
  // By code unit B (0x42) would come before a (0x61); the negative result shows that case is
  // ignored.
  EXPECT_LT(CompareText(u"a", u"B"), 0);
  EXPECT_EQ(Trim(u" \t x \r\n"), u"x");
  // Positions count from 1, which leaves 0 to mean not found.
  EXPECT_EQ(Pos(u"lo", u"hello"), 4);
  EXPECT_EQ(Pos(u"z", u"hello"), 0);
  EXPECT_EQ(StringReplaceAll(u"a-b-c", u"-", u"+"), u"a+b+c");
}

TEST(Float, RoundTripsThroughText) {
  for (double v : {0.0, 1.5, -2.25, 1e-7, 123456.789, 0.1}) {
    double back = 0;
    ASSERT_TRUE(TryStrToFloat(FloatToStr(v), back));
    EXPECT_EQ(back, v);
  }
  double x;
  EXPECT_FALSE(TryStrToFloat(u"nan", x));
  EXPECT_FALSE(TryStrToFloat(u"1.5x", x));
}

}  // namespace
}  // namespace kyt
