/*
 * Checks drawing through TCanvas by reading single pixels back, and then the colour and image file
 * helpers around it. The drawing tests set pen, brush, font or alpha format first and draw
 * afterwards, because each call uses the settings in force at that moment. The PNG test sends a
 * bitmap through a stream, feeds the loader damaged data, and finally loads files through
 * TPicture, which picks the graphic class.
 */
#include <gtest/gtest.h>

#include "platform/gdi/canvas.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/png.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "tests/gdi/gdi_test_util.h"

namespace kyt {
namespace {

using CanvasTest = test::THandleLeakCheck;

TEST_F(CanvasTest, DrawComposesThirtyTwoBitAlphaOverTheTarget) {
  TBitmap target(3, 1, pf24bit);
  target.Canvas()->Brush()->SetColor(clBlue);
  target.Canvas()->FillRect(Rect(0, 0, 3, 1));
  TBitmap src(3, 1, pf32bit);
  src.SetAlphaFormat(afDefined);
  auto* p = static_cast<TRGBQuad*>(src.ScanLine(0));
  p[0] = {0, 0, 255, 255};  // opaque red
  p[1] = {0, 0, 255, 0};    // transparent
  p[2] = {0, 0, 255, 128};  // half red
  target.Canvas()->Draw(0, 0, &src);
  EXPECT_EQ(target.Canvas()->Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(target.Canvas()->Pixel(1, 0), RGB(0, 0, 255));
  // Source over target at alpha 128: red is 255 * 128 / 255 = 128, and blue keeps 255 * 127 / 255
  // = 127.
  EXPECT_EQ(target.Canvas()->Pixel(2, 0), RGB(128, 0, 127));
  // The same pixels premultiplied give the same result.
  src.SetAlphaFormat(afPremultiplied);
  // The first Draw changed the target, so it is made blue again; otherwise the half red pixel
  // would blend over its own earlier result.
  target.Canvas()->FillRect(Rect(0, 0, 3, 1));
  target.Canvas()->Draw(0, 0, &src);
  EXPECT_EQ(target.Canvas()->Pixel(2, 0), RGB(128, 0, 127));
  // Without an alpha format the bitmap is copied as it is: the transparent
  // pixel, premultiplied to black, now covers the target.
  src.SetAlphaFormat(afIgnored);
  target.Canvas()->Draw(0, 0, &src);
  EXPECT_EQ(target.Canvas()->Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(target.Canvas()->Pixel(1, 0), RGB(0, 0, 0));
}

TEST_F(CanvasTest, StretchDrawAndTransparentBitmaps) {
  TBitmap src(2, 1, pf24bit);
  src.Canvas()->SetPixel(0, 0, clRed);
  src.Canvas()->SetPixel(1, 0, clLime);
  TBitmap dst(4, 2, pf24bit);
  // Each source pixel becomes a 2 x 2 block: columns 0 and 1 are red, columns 2 and 3 lime.
  dst.Canvas()->StretchDraw(Rect(0, 0, 4, 2), &src);
  EXPECT_EQ(dst.Canvas()->Pixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(dst.Canvas()->Pixel(2, 0), RGB(0, 255, 0));
  src.SetTransparent(true);
  src.SetTransparentColor(clLime);
  TBitmap dst2(2, 1, pf24bit);
  dst2.Canvas()->Draw(0, 0, &src);
  // The lime pixel is skipped, which leaves the white that a new 24-bit bitmap starts with.
  EXPECT_EQ(dst2.Canvas()->Pixel(1, 0), RGB(255, 255, 255));
  EXPECT_EQ(dst2.Canvas()->Pixel(0, 0), RGB(255, 0, 0));
}

TEST_F(CanvasTest, ObjectsTakeEffectAtTheNextCall) {
  TBitmap b(10, 10, pf24bit);
  TCanvas* c = b.Canvas();
  c->Pen()->SetColor(clRed);
  c->Brush()->SetColor(clBlue);
  c->Rectangle(0, 0, 5, 5);
  EXPECT_EQ(c->Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(c->Pixel(2, 2), RGB(0, 0, 255));
  c->Pen()->SetStyle(psClear);
  c->Brush()->SetColor(clLime);
  c->Rectangle(5, 5, 10, 10);
  EXPECT_EQ(c->Pixel(5, 5), RGB(0, 255, 0));
  // GDI leaves out the right and bottom edges, and with a null pen the filled area shrinks by one
  // more pixel, so the brush covers 5 to 8 and (9, 9) stays white.
  EXPECT_EQ(c->Pixel(9, 9), RGB(255, 255, 255));
  c->Font()->SetHeight(-13);
  c->Font()->SetStyle({fsBold});
  EXPECT_EQ(c->TextHeight(u"X"), 16);
  // A negative height is the character height in pixels. At 96 dpi, 13 * 72 / 96 = 9.75 rounds to
  // size 10, and below, size 8 gives 8 * 96 / 72 = 10.67, rounded to -11.
  EXPECT_EQ(c->Font()->Size(), 10);
  c->Font()->SetSize(8);
  EXPECT_EQ(c->Font()->Height(), -11);
  EXPECT_GT(c->TextWidth(u"Wide text"), c->TextWidth(u"Wide"));
}

TEST_F(CanvasTest, ColorNames) {
  struct TCase {
    TColor Color;
    const char16_t* Name;
  } cases[] = {{clRed, u"clRed"},          {clMoneyGreen, u"clMoneyGreen"}, {clSkyBlue, u"clSkyBlue"},
               {clCream, u"clCream"},      {clMedGray, u"clMedGray"},       {clBtnFace, u"clBtnFace"},
               {clNone, u"clNone"},        {clDefault, u"clDefault"},       {clWindowText, u"clWindowText"},
               {0x00FF8000, u"$00FF8000"}, {0x12345678, u"$12345678"}};
  // Every entry must convert both ways; a value without a name is written as $ and eight hex
  // digits.
  for (const TCase& c : cases) {
    EXPECT_EQ(ColorToString(c.Color), c.Name);
    EXPECT_EQ(StringToColor(c.Name), c.Color);
  }
  EXPECT_EQ(StringToColor(u"CLRED"), clRed);
  EXPECT_EQ(StringToColor(u"255"), 255);
  EXPECT_THROW(StringToColor(u"clNoSuchColor"), EConvertError);
  EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
  // clNone stands for no colour, so it passes through unchanged instead of being looked up as a
  // system colour.
  EXPECT_EQ(ColorToRGB(clNone), clNone);
}

TEST_F(CanvasTest, PngRoundTripKeepsAlphaAndPictureLoadsByExtension) {
  TBitmap a(5, 4, pf32bit);
  a.SetAlphaFormat(afDefined);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 5; ++x) a.Surface().SetColor(x, y, RGB(static_cast<Byte>(x * 50), 7, static_cast<Byte>(y * 60)), static_cast<Byte>(x * 60));
  TMemoryStream m;
  SavePngToStream(a, m);
  m.SetPosition(0);
  TBitmap b;
  LoadPngFromStream(m, b);
  ASSERT_EQ(b.Width(), 5);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_EQ(b.AlphaFormat(), afDefined);
  // Alpha is x * 60, so column 0 is fully transparent and is left out of the comparison; the
  // others run from 60 to 240.
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 1; x < 5; ++x) {
      EXPECT_EQ(b.Surface().GetColor(x, y), a.Surface().GetColor(x, y));
      EXPECT_EQ(b.Surface().GetAlpha(x, y), a.Surface().GetAlpha(x, y));
    }
  TMemoryStream junk;
  // The eight signature bytes are valid, so the refusal has to come from what follows them. The
  // count of 17 includes the literal's terminating zero.
  junk.WriteBuffer("\x89PNG\r\n\x1a\n garbage", 17);
  junk.SetPosition(0);
  EXPECT_THROW(LoadPngFromStream(junk, b), EInvalidGraphic);
  // A chunk that declares more bytes than the file holds is refused before
  // anything of that size is asked for.
  m.SetPosition(0);
  std::string bytes(static_cast<size_t>(m.Size()), '\0');
  m.ReadBuffer(bytes.data(), m.Size());
  TMemoryStream forged;
  // 33 is the 8-byte signature plus the 25-byte header chunk: length 4, type 4, data 13 and
  // checksum 4.
  forged.WriteBuffer(bytes.data(), 33);  // signature and header chunk
  // PNG lengths are big-endian, so this chunk claims 0x30000000 bytes, about 805 million, while
  // only the seven of "Comment" follow its type.
  forged.WriteBuffer("\x30\x00\x00\x00tEXtComment", 15);
  forged.SetPosition(0);
  EXPECT_THROW(LoadPngFromStream(forged, b), EInvalidGraphic);

  TKytString dir = IncludeTrailingPathDelimiter(GetTempPath());
  TKytString png = dir + u"kyt_gdi_picture_test.png", bmp = dir + u"kyt_gdi_picture_test.bmp";
  SavePngToFile(a, png);
  a.SaveToFile(bmp);
  TPicture pic;
  pic.LoadFromFile(png);
  EXPECT_NE(dynamic_cast<TPngImage*>(pic.Graphic()), nullptr);
  EXPECT_EQ(pic.Width(), 5);
  EXPECT_EQ(pic.Bitmap()->Surface().GetAlpha(4, 0), 240) << "the bitmap view keeps the pixels";
  // Loading again into the same picture must replace the PNG object with a bitmap.
  pic.LoadFromFile(bmp);
  EXPECT_NE(dynamic_cast<TBitmap*>(pic.Graphic()), nullptr);
  // The test never creates this file; the expected error is the one for an unusable graphic.
  EXPECT_THROW(pic.LoadFromFile(dir + u"picture.gif"), EInvalidGraphic);
  DeleteFile(png);
  DeleteFile(bmp);
}

}  // namespace
}  // namespace kyt
