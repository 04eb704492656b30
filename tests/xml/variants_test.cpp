/*
 * Checks the Variant value type in its copies, conversions and comparisons, then the arena that
 * can supply the memory for its longer texts, and last the date and time encoding. A variant has a
 * kind beside its value; some comparisons look at both and others convert first, and the tests
 * keep the two apart. The equality test changes the global FormatSettings and has to set it back
 * before it ends. In the arena test the order counts too: blocks and values go before the arena is
 * released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/variants.h"

namespace kyt {
namespace {

TEST(Variant, KindsCopiesAndTexts) {
  Variant s(u"abc");
  EXPECT_EQ(s.VType(), varUString);
  Variant copy = s;
  EXPECT_EQ(copy.WideText(), u"abc");
  s = Variant(Integer(5));
  EXPECT_EQ(copy.WideText(), u"abc");  // the copy keeps its text
  EXPECT_EQ(VarToStr(s), u"5");
  Variant moved = std::move(copy);
  // Moving takes the text out of the source and leaves an empty variant behind.
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(moved.WideText(), u"abc");

  const Byte bytes[] = {1, 2, 255};
  Variant arr = Variant::FromBytes(bytes, 3);
  EXPECT_EQ(arr.VType(), varArray | varByte);
  ASSERT_EQ(arr.ByteArray().size(), 3u);
  EXPECT_EQ(arr.ByteArray()[2], 255);
  EXPECT_EQ(Variant::FromAnsiString("x\xE9").VType(), varString);
  // The byte E9 is decoded through the ANSI code page when the text is asked for.
  EXPECT_EQ(VarToStr(Variant::FromAnsiString("x\xE9")), u"x\u00E9");
  EXPECT_TRUE(Variant::FromOleStr(u"q").Identical(Variant::FromOleStr(u"q")));
  // The same text in two string kinds is not identical.
  EXPECT_FALSE(Variant::FromOleStr(u"q").Identical(Variant(u"q")));
}

// Text from little-endian bytes at any alignment: short texts held inline,
// longer ones in a block, both reading as the same text.
TEST(Variant, UStringFromLittleEndianBytes) {
  for (const std::u16string& text : {std::u16string(), std::u16string(u"\u0410b"), std::u16string(u"0123456789"),
                                    std::u16string(u"0123456789\u20AC"), std::u16string(300, u'\u0151')}) {
    // Odd alignment, and bytes after the text that the short form reads and must ignore.
    std::vector<Byte> bytes(1 + 2 * text.size() + Variant::kShortTextBytes, 0xAB);
    for (size_t i = 0; i < text.size(); ++i) {
      // Split by hand, low byte first, so the input is the same whatever the byte order of the
      // machine.
      bytes[1 + 2 * i] = static_cast<Byte>(text[i] & 0xFF);
      bytes[2 + 2 * i] = static_cast<Byte>(text[i] >> 8);
    }
    std::vector<Variant> made{Variant::FromUStringLE(bytes.data() + 1, text.size())};
    // The short form is only for texts up to kShortTextUnits; longer ones are made by the general
    // function alone.
    if (text.size() <= Variant::kShortTextUnits) made.push_back(Variant::FromShortUStringLE(bytes.data() + 1, text.size()));
    for (const Variant& v : made) {
      EXPECT_EQ(v.VType(), varUString);
      EXPECT_EQ(std::u16string(v.WideText()), text);
      EXPECT_TRUE(v.Identical(Variant::FromUString(text)));
      // The copy is checked as well, since an inline text and one in a block are copied in
      // different ways.
      const Variant copy = v;
      EXPECT_EQ(std::u16string(copy.WideText()), text);
      EXPECT_TRUE(VarEquals(copy, Variant(text)));
    }
  }
}

TEST(Variant, ConversionsOfTheKinds) {
  EXPECT_EQ(VarToStr(Variant()), u"");
  EXPECT_EQ(VarToStr(Variant::Null()), u"");
  EXPECT_EQ(VarToStr(Variant(true)), u"True");
  EXPECT_EQ(VarToStr(Variant(1.5)), u"1.5");
  // Currency is held as a whole number of ten-thousandths, so 12345 is 1.2345.
  EXPECT_EQ(VarToStr(Variant::FromCurrencyRaw(12345)), u"1.2345");
  EXPECT_EQ(VarToStr(Variant::FromSmallint(-7)), u"-7");
  EXPECT_EQ(VarToStr(Variant::FromDate(EncodeDateTime(2011, 3, 1, 10, 20, 30, 0))), u"2011-03-01 10:20:30");
  EXPECT_EQ(VarAsInteger(Variant(u"12")), 12);
  EXPECT_EQ(VarAsInteger(Variant(2.5)), 2);  // halves to even
  EXPECT_THROW(VarAsInteger(Variant(u"x")), EVariantTypeCastError);
  // 2 to the power of 40 does not fit an Integer and is refused, not cut.
  EXPECT_THROW(VarAsInteger(Variant(Int64(1) << 40)), EVariantTypeCastError);
  EXPECT_TRUE(VarAsBoolean(Variant(u"true")));
  EXPECT_FALSE(VarAsBoolean(Variant(u"0")));
  // A text that is a number counts as true unless it is zero; a word other than a truth value,
  // such as "yes", throws.
  EXPECT_TRUE(VarAsBoolean(Variant(u"2")));
  EXPECT_THROW(VarAsBoolean(Variant(u"yes")), EVariantTypeCastError);
  EXPECT_DOUBLE_EQ(VarAsDouble(Variant(u"2.25")), 2.25);
  EXPECT_DOUBLE_EQ(VarAsDate(Variant(u"2011-03-01 10:20:30")), EncodeDateTime(2011, 3, 1, 10, 20, 30, 0));
  // A byte array has no text form, not even when it is empty.
  EXPECT_THROW(VarToStr(Variant::FromBytes(nullptr, 0)), EVariantTypeCastError);
}

TEST(Variant, EqualityAndLocaleSeparator) {
  EXPECT_TRUE(VarEquals(Variant(u"Blue"), Variant(u"Blue")));
  EXPECT_FALSE(VarEquals(Variant(u"blue"), Variant(u"Blue")));
  EXPECT_TRUE(VarEquals(Variant(Integer(3)), Variant(3.0)));
  EXPECT_TRUE(VarEquals(Variant(u"3"), Variant(Integer(3))));
  // Text is converted to the number's side for the comparison, so a text that is no number throws
  // where one might expect false.
  EXPECT_THROW(VarEquals(Variant(u"x"), Variant(Integer(3))), EVariantTypeCastError);
  // This setting is global: it has to be put back below, or the "0.3" at the end and later tests
  // would see a comma.
  FormatSettings.DecimalSeparator = u',';
  double d = 0;
  EXPECT_TRUE(TryStrToFloatLocale(u"2,5", d));
  EXPECT_DOUBLE_EQ(d, 2.5);
  EXPECT_FALSE(TryStrToFloatLocale(u"2.5", d));
  EXPECT_EQ(FloatToStrLocale(2.5), u"2,5");
  FormatSettings.DecimalSeparator = u'.';
  EXPECT_EQ(FloatToStrLocale(1e20), u"1E20");
  // The sum is really 0.30000000000000004; the text has fewer digits than would be needed to show
  // that.
  EXPECT_EQ(FloatToStrLocale(0.1 + 0.2), u"0.3");
}

TEST(SmallArena, CountsItsBlocksAndLearnsOfSharedValues) {
  TKytSmallArena* arena = KytNewSmallArena();
  // 2048 is the largest size the arena serves, so 2049 goes to the heap. A request for 0 bytes
  // takes a block as well, which makes six in the arena.
  const size_t sizes[] = {0, 1, 8, 9, 100, 2048, 2049};
  std::vector<void*> blocks;
  {
    // While the scope lives, small allocations come from this arena; the end of the block switches
    // that off.
    TKytSmallArenaScope scope(arena);
    for (size_t size : sizes) blocks.push_back(KytSmallAlloc(size));
  }
  for (size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(KytInSmallArena(blocks[i], sizes[i], arena), sizes[i] <= 2048) << sizes[i];
  EXPECT_EQ(KytSmallArenaLiveBlocks(arena), 6u) << "the large block is the heap's";
  // A freed block is taken again for the next one of its size.
  void* const freed = blocks[4];
  // Freeing works outside the scope, but needs the size the block was allocated with.
  KytSmallFree(freed, sizes[4]);
  EXPECT_EQ(KytSmallArenaLiveBlocks(arena), 5u);
  {
    TKytSmallArenaScope scope(arena);
    blocks[4] = KytSmallAlloc(sizes[4]);
  }
  EXPECT_EQ(blocks[4], freed);
  EXPECT_EQ(KytSmallArenaLiveBlocks(arena), 6u);
  for (size_t i = 0; i < blocks.size(); ++i) KytSmallFree(blocks[i], sizes[i]);
  EXPECT_EQ(KytSmallArenaLiveBlocks(arena), 0u);

  // Copies of values kept elsewhere leave the arena unmarked; the first
  // copy of one of its own marks it for good.
  const Variant outside(u"a text longer than a variant holds");
  Variant copy = outside;
  Variant inside;
  {
    TKytSmallArenaScope scope(arena);
    // The text is too long to be held inline, so its block comes from the arena. Assigning the
    // temporary moves the block and does not count as sharing, as the check below shows.
    inside = Variant(u"another text longer than it holds");
  }
  EXPECT_TRUE(KytInSmallArena(inside.PayloadBlock(), inside.PayloadBlockSize(), arena));
  EXPECT_FALSE(KytSmallArenaBlocksShared(arena));
  copy = inside;
  // Dropping the copy at once does not take the mark back.
  copy = Variant();
  EXPECT_TRUE(KytSmallArenaBlocksShared(arena));
  // The last block of the arena has to be free before the arena is released.
  inside = Variant();
  KytReleaseSmallArena(arena);
}

TEST(DateTime, EncodesAndDecodes) {
  // Day 0 is 30 December 1899, so 1 January 1900 is day 2.
  EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
  EXPECT_DOUBLE_EQ(EncodeDate(2000, 1, 1), 36526.0);
  EXPECT_THROW(EncodeDate(2011, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  int y, m, d, h, n, s, ms;
  DecodeDateTime(EncodeDateTime(2024, 2, 29, 23, 59, 58, 999), y, m, d, h, n, s, ms);
  // Packs the parts into one number so that a single check covers them: 2024 * 10000 + 2 * 100 +
  // 29 is 20240229.
  EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
  EXPECT_EQ(h * 10000 + n * 100 + s, 235958);
  // The largest millisecond value must come back without rounding up into the next second.
  EXPECT_EQ(ms, 999);
}

}  // namespace
}  // namespace kyt
