/*
 * Writes integers, string lists and bitmaps into memory streams, checks the raw bytes where the
 * layout matters, then reads them back and compares. Written data is rewound with SetPosition(0)
 * before a read, because reading goes on from the current position. U32 and U16 look at fixed
 * offsets instead and leave the position alone. The bitmap tests share one small sample picture
 * and a pixel-by-pixel comparison.
 */
#include "archive/stream_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "archive/compressed_stream.h"
#include "archive/dib_stream.h"
#include "platform/gdi/graphic.h"

namespace kyt {
namespace {

using Bytes = std::vector<Byte>;

// Copies with memcpy because header fields sit at unaligned offsets such as 2 and 10. There is no
// bounds check, so at + 4 must not exceed the stream's size. The value comes out in the host's
// byte order, which matches the file layout on a little-endian machine.
Cardinal U32(const TMemoryStream& s, size_t at) {
  Cardinal v;
  std::memcpy(&v, s.Bytes().data() + at, 4);
  return v;
}

Word U16(const TMemoryStream& s, size_t at) {
  Word v;
  std::memcpy(&v, s.Bytes().data() + at, 2);
  return v;
}

TEST(StreamHelpers, NumbersAreLittleEndian) {
  TMemoryStream s;
  stWriteInteger(s, -2);
  stWriteInteger(s, 0x12345678);
  stWriteByte(s, 0xAB);
  EXPECT_EQ(s.Bytes(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xAB}));
  s.SetPosition(0);
  EXPECT_EQ(stReadInteger(s), -2);
  EXPECT_EQ(stReadInteger(s), 0x12345678);
  EXPECT_EQ(stReadByte(s), 0xAB);
  // The nine bytes written are used up here, so one more read has to raise.
  EXPECT_THROW(stReadByte(s), EReadError);
}

TEST(StreamHelpers, StringListsPlainAndCompressed) {
  TStringList list;
  list.Add(u"first");
  list.Add(u"second line");
  for (int i = 0; i < 200; ++i) list.Add(u"repeated entry");

  TMemoryStream plain;
  stWriteStringList(plain, list, false);
  TMemoryStream text;
  list.SaveToStream(text);
  // The plain form is a four-byte length followed by the same bytes SaveToStream gives.
  ASSERT_EQ(static_cast<Int64>(U32(plain, 0)), text.Size());
  EXPECT_TRUE(std::equal(text.Bytes().begin(), text.Bytes().end(), plain.Bytes().begin() + 4));

  TMemoryStream packed;
  stWriteStringList(packed, list, true);
  EXPECT_LT(packed.Size(), text.Size() / 4);
  // The leading size counts what follows it, not its own four bytes.
  EXPECT_EQ(static_cast<Int64>(U32(packed, 0)) + 4, packed.Size());  // a container

  for (TMemoryStream* s : {&plain, &packed}) {
    s->SetPosition(0);
    TStringList back;
    // A leftover entry shows that reading replaces the list: if it appended, "old" would still
    // head the text.
    back.Add(u"old");
    stReadStringList(*s, back, s == &packed);
    EXPECT_EQ(back.Text(), list.Text());
    // The reader must stop exactly at the end of its own data, or whatever is stored next would be
    // misread.
    EXPECT_EQ(s->Position(), s->Size());
  }

  // A length beyond the stream is a read error, whatever its size.
  for (Integer length : {1000, 0x7FFFFFFF, -5}) {
    TMemoryStream bad;
    stWriteInteger(bad, length);
    bad.WriteBuffer("abc", 3);
    bad.SetPosition(0);
    TStringList back;
    EXPECT_THROW(stReadStringList(bad, back, false), EReadError) << length;
  }
}

// Each row is the one above shifted by one color, so flipped rows or swapped red and blue show up.
// Five 24-bit pixels take 15 bytes, which also brings row padding into play.
std::unique_ptr<TBitmap> Sample() {
  auto b = std::make_unique<TBitmap>(5, 3, pf24bit);
  const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 0, 0)};
  for (Integer y = 0; y < 3; ++y)
    for (Integer x = 0; x < 5; ++x) b->Surface().SetColor(x, y, colors[(x + y) % 5]);
  return b;
}

void ExpectSamePixels(const TBitmap& a, const TBitmap& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (Integer y = 0; y < a.Height(); ++y)
    for (Integer x = 0; x < a.Width(); ++x)
      EXPECT_EQ(a.Surface().GetColor(x, y), b.Surface().GetColor(x, y)) << x << "," << y;
}

TEST(StreamHelpers, BitmapsRoundTripInEveryShape) {
  const auto sample = Sample();
  const TBitmap& src = *sample;
  // The sample's colors are all in every palette but the 1-bit one.
  for (Integer colors : {-1, 0, 16, 256}) {
    for (bool compressed : {false, true}) {
      SCOPED_TRACE(testing::Message() << colors << (compressed ? " compressed" : " plain"));
      TMemoryStream s;
      stWriteBitmap(s, src, compressed, colors);
      s.SetPosition(0);
      TBitmap back;
      stReadBitmap(s, back, compressed);
      ExpectSamePixels(src, back);
      EXPECT_EQ(s.Position(), s.Size());
    }
  }
}

TEST(StreamHelpers, DeviceIndependentFilesHaveTheStandardLayout) {
  const auto sample = Sample();
  const TBitmap& src = *sample;
  struct Case {
    Integer Colors;
    Word Depth;
    Cardinal Palette;
  } cases[] = {{0, 24, 0}, {2, 1, 2}, {16, 4, 16}, {256, 8, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Colors);
    TMemoryStream s;
    KytBitmapToDIBStream(src, s, c.Colors);
    // Rows are padded to whole 32-bit words: at 24 bits, (120 + 31) / 32 * 4 = 16 bytes; at 4
    // bits, (20 + 31) / 32 * 4 = 4.
    const Cardinal row = (5 * c.Depth + 31) / 32 * 4;
    // File header, info header, then four bytes per palette entry: 54 without a palette, 54 + 64 =
    // 118 for 16 colors.
    const Cardinal offset = 14 + 40 + c.Palette * 4;
    EXPECT_EQ(s.Bytes()[0], 'B');
    EXPECT_EQ(s.Bytes()[1], 'M');
    EXPECT_EQ(U32(s, 2), offset + 3 * row);
    EXPECT_EQ(U32(s, 6), 0u);
    EXPECT_EQ(U32(s, 10), offset);
    EXPECT_EQ(U32(s, 14), 40u);
    EXPECT_EQ(U32(s, 18), 5u);
    EXPECT_EQ(U32(s, 22), 3u);
    EXPECT_EQ(U16(s, 26), 1);
    EXPECT_EQ(U16(s, 28), c.Depth);
    EXPECT_EQ(U32(s, 30), 0u);
    EXPECT_EQ(U32(s, 34), 3 * row);
    // Zero colors used means a full palette for the depth.
    EXPECT_EQ(U32(s, 46), 0u);
    EXPECT_EQ(static_cast<Cardinal>(s.Size()), offset + 3 * row);
  }
  // Bottom-up rows: the first pixel of the file is the bottom-left one.
  TMemoryStream s;
  KytBitmapToDIBStream(src, s, 0);
  // Pixels are stored blue, green, red, hence the descending indexes. Pixel (0, 2) has color index
  // 2, blue.
  EXPECT_EQ(RGB(s.Bytes()[56], s.Bytes()[55], s.Bytes()[54]), src.Surface().GetColor(0, 2));

  // 2 colors: black and white only.
  TMemoryStream mono;
  KytBitmapToDIBStream(src, mono, 2);
  mono.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(mono);
  // Pixels 3 and 4 of the top row are the sample's white and black, the two colors this palette
  // holds exactly.
  EXPECT_EQ(back.Surface().GetColor(3, 0), RGB(255, 255, 255));
  EXPECT_EQ(back.Surface().GetColor(4, 0), RGB(0, 0, 0));
}

TEST(StreamHelpers, MonochromeBitmapsAreSavedWithOneBit) {
  // Nine pixels need a second byte per row, and pixel (8, 1) lies in it.
  TBitmap mono(9, 2, pf1bit);
  mono.Surface().SetColor(0, 0, RGB(0, 0, 0));
  mono.Surface().SetColor(8, 1, RGB(0, 0, 0));
  TMemoryStream s;
  KytBmpSaveDIBStream(mono, s, 256);
  // The source's single bit per pixel wins over the 256 colors asked for.
  EXPECT_EQ(U16(s, 28), 1);
  TMemoryStream packed;
  stWriteBitmap(packed, mono, true, 256);
  packed.SetPosition(0);
  TBitmap back;
  stReadBitmap(packed, back, true);
  ExpectSamePixels(mono, back);
}

TEST(StreamHelpers, InvalidBitmapsAndDepthsRaise) {
  TBitmap empty;
  TMemoryStream s;
  try {
    KytBitmapToDIBStream(empty, s, 0);
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), u"Bitmap image is not valid");
  }
  // The bitmap is valid here, so the error can only come from the color count 3.
  EXPECT_THROW(KytBitmapToDIBStream(*Sample(), s, 3), ERangeError);
}

}  // namespace
}  // namespace kyt
