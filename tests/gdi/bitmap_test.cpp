/*
 * Checks TBitmap by writing pixels through one view, raw ScanLine rows or Surface coordinates, and
 * reading them through the other, so both must agree on row, channel and alpha order. Resizing,
 * format changes, assignment and BMP streaming are then judged by the pixels that survive. Each
 * test builds its own bitmaps and streams.
 */
#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/rtl/streams.h"
#include "tests/gdi/gdi_test_util.h"

namespace kyt {
namespace {

using BitmapTest = test::THandleLeakCheck;

TEST_F(BitmapTest, ScanLinesAreTopDownRowsOfThePixelFormat) {
  TBitmap b(5, 3, pf24bit);
  ASSERT_EQ(b.PixelFormat(), pf24bit);
  auto* row1 = static_cast<TRGBTriple*>(b.ScanLine(1));
  row1[4] = {0x10, 0x20, 0x30};  // blue, green, red
  EXPECT_EQ(b.Surface().GetColor(4, 1), RGB(0x30, 0x20, 0x10));
  // Rows of 24-bit bitmaps are padded to 4 bytes: 5 * 3 = 15 -> 16.
  EXPECT_EQ(static_cast<Byte*>(b.ScanLine(2)) - static_cast<Byte*>(b.ScanLine(1)), 16);
  // Valid rows are 0 to Height - 1, so 3 is the first index past the end.
  EXPECT_THROW(b.ScanLine(3), ERangeError);

  TBitmap q(2, 2, pf32bit);
  auto* p = static_cast<TRGBQuad*>(q.ScanLine(0));
  EXPECT_EQ(p[0].rgbReserved, 0) << "new 32-bit pixels are transparent";
  p[1] = {1, 2, 3, 200};
  EXPECT_EQ(q.Surface().GetAlpha(1, 0), 200);
}

TEST_F(BitmapTest, SetSizeKeepsPixelsAndPixelFormatConverts) {
  TBitmap b(2, 2, pf32bit);
  static_cast<TRGBQuad*>(b.ScanLine(1))[1] = {10, 20, 30, 40};
  b.SetSize(3, 4);
  EXPECT_EQ(b.Surface().GetColor(1, 1), RGB(30, 20, 10));
  EXPECT_EQ(b.Surface().GetAlpha(1, 1), 40);
  b.SetPixelFormat(pf24bit);
  EXPECT_EQ(static_cast<TRGBTriple*>(b.ScanLine(1))[1].rgbtRed, 30);
  // Pixel (2, 3) lies outside the original 2 x 2 area. The resize has to come before the
  // conversion, since it is the 32-bit format that fills new pixels with zero.
  EXPECT_EQ(b.Surface().GetColor(2, 3), 0u) << "the grown area of a 32-bit bitmap was zero";
}

TEST_F(BitmapTest, AlphaFormatSwitchPremultipliesAndBack) {
  TBitmap b(1, 1, pf32bit);
  b.SetAlphaFormat(afDefined);
  *static_cast<TRGBQuad*>(b.ScanLine(0)) = {0, 0, 255, 128};
  b.SetAlphaFormat(afPremultiplied);
  // Premultiplying gives 255 * 128 / 255 = 128, and dividing by alpha again gives 128 * 255 / 128
  // = 255.
  EXPECT_EQ(static_cast<TRGBQuad*>(b.ScanLine(0))->rgbRed, 128);
  b.SetAlphaFormat(afDefined);
  EXPECT_EQ(static_cast<TRGBQuad*>(b.ScanLine(0))->rgbRed, 255);
}

TEST_F(BitmapTest, AssignCopiesPixelsNotStorage) {
  TBitmap a(3, 2, pf32bit);
  a.SetAlphaFormat(afDefined);
  static_cast<TRGBQuad*>(a.ScanLine(0))[2] = {1, 2, 3, 4};
  TBitmap b;
  b.Assign(a);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_EQ(b.AlphaFormat(), afDefined);
  // Changing the source after Assign shows whether the copy shares its pixels: red must stay 3 in
  // b.
  static_cast<TRGBQuad*>(a.ScanLine(0))[2].rgbRed = 99;
  EXPECT_EQ(static_cast<TRGBQuad*>(b.ScanLine(0))[2].rgbRed, 3);
}

TEST_F(BitmapTest, BmpRoundTripKeepsPixelsAndAlpha) {
  for (TPixelFormat pf : {pf24bit, pf32bit}) {
    // Seven 24-bit pixels take 21 bytes, padded to 24, so the round trip also covers row padding.
    TBitmap a(7, 3, pf);
    for (Integer y = 0; y < 3; ++y)
      for (Integer x = 0; x < 7; ++x)
        a.Surface().SetColor(x, y, RGB(static_cast<Byte>(x * 30), static_cast<Byte>(y * 80), 7), static_cast<Byte>(x + y));
    TMemoryStream m;
    a.SaveToStream(m);
    m.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(m);
    ASSERT_EQ(b.Width(), 7);
    ASSERT_EQ(b.Height(), 3);
    EXPECT_EQ(b.PixelFormat(), pf);
    for (Integer y = 0; y < 3; ++y)
      for (Integer x = 0; x < 7; ++x) {
        EXPECT_EQ(b.Surface().GetColor(x, y), a.Surface().GetColor(x, y));
        if (pf == pf32bit) {
          EXPECT_EQ(b.Surface().GetAlpha(x, y), x + y);
        }
      }
  }
}

TEST_F(BitmapTest, MalformedBmpRaises) {
  TBitmap a(4, 4, pf24bit);
  TMemoryStream m;
  a.SaveToStream(m);
  // Cut the pixel data short.
  m.SetSize(m.Size() - 5);
  m.SetPosition(0);
  TBitmap b;
  EXPECT_THROW(b.LoadFromStream(m), EInvalidGraphic);
  TMemoryStream junk;
  // The 14 bytes would fill a whole BMP file header, but they start with XX instead of BM.
  junk.WriteBuffer("XXnot a bitmap", 14);
  junk.SetPosition(0);
  EXPECT_THROW(b.LoadFromStream(junk), EInvalidGraphic);
}

}  // namespace
}  // namespace kyt
