#include <stdexcept>
#include <gtest/gtest.h>

#include "platform/gdi/dc.h"
#include "tests/gdi/gdi_test_util.h"

namespace kyt {
namespace {

using test::TTestSurface;
using DCTest = test::THandleLeakCheck;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = 0xFFFFFF;

TEST_F(DCTest, BitBltAtViewportOriginThroughClipRegion) {
  // A figure-style transfer: a 4 x 4 red block copied to logical (5, 5)
  // with the viewport origin at (-3, -1) lands at device (2, 4), and the
  // clip rectangle (logical 6..8, device 3..5) cuts it.
  TTestSurface dst(12, 12);
  TTestSurface src(4, 4, pf24bit, kRed);
  TPoint old{};
  SetViewportOrgEx(dst.DC, -3, -1, &old);
  EXPECT_EQ(old, (TPoint{0, 0}));
  EXPECT_EQ(IntersectClipRect(dst.DC, 6, 0, 8, 100), SIMPLEREGION);
  ASSERT_TRUE(BitBlt(dst.DC, 5, 5, 4, 4, src.DC, 0, 0, SRCCOPY));
  for (Integer y = 0; y < 12; ++y) {
    bool inRows = y >= 4 && y < 8;
    EXPECT_EQ(dst.Row(y, kRed), inRows ? "...##......." : "............") << "row " << y;
  }
  TPoint now{};
  GetViewportOrgEx(dst.DC, &now);
  EXPECT_EQ(now, (TPoint{-3, -1}));
}

TEST_F(DCTest, BitBltThroughClipOfManyRectangles) {
  // Three holes cut out of one clip rectangle leave more pieces than a
  // raster keeps in place; with the window origin moved, every piece must
  // still land where the clip says, and nowhere else.
  TTestSurface dst(12, 6);
  TTestSurface src(12, 6, pf24bit, kRed);
  SetWindowOrgEx(dst.DC, 1, 0, nullptr);
  IntersectClipRect(dst.DC, 1, 0, 12, 5);  // device 0..11, rows 0..4
  for (Integer x : {2, 5, 8}) ExcludeClipRect(dst.DC, x + 1, 1, x + 2, 4);
  ASSERT_TRUE(BitBlt(dst.DC, 0, 0, 13, 6, src.DC, 0, 0, SRCCOPY));
  const char* expected[] = {"###########.", "##.##.##.##.", "##.##.##.##.", "##.##.##.##.",
                            "###########.", "............"};
  for (Integer y = 0; y < 6; ++y) EXPECT_EQ(dst.Row(y, kRed), expected[y]) << "row " << y;
}

TEST_F(DCTest, BitBltLeavesPixelsWithoutSourceAlone) {
  // "One pixel wider and higher than the bitmap": the extra column and row
  // have no source pixel and must not be touched.
  TTestSurface dst(6, 6);
  TTestSurface src(3, 3, pf24bit, kRed);
  BitBlt(dst.DC, 1, 1, 4, 4, src.DC, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.Count(kRed), 9);
  EXPECT_EQ(dst.At(4, 4), kWhite);
  // A source origin to the left of the source bitmap.
  TTestSurface dst2(6, 6);
  BitBlt(dst2.DC, 0, 0, 4, 4, src.DC, -2, 0, SRCCOPY);
  EXPECT_EQ(dst2.Row(0, kRed), "..##..");
}

TEST_F(DCTest, BitBltConvertsBetweenFormats) {
  TTestSurface color(3, 1);
  SetPixel(color.DC, 1, 0, kRed);
  // Color to monochrome: pixels equal to the source's background color
  // become 1 (white), all others 0.
  TTestSurface mono(3, 1, pf1bit);
  SetBkColor(color.DC, kRed);
  BitBlt(mono.DC, 0, 0, 3, 1, color.DC, 0, 0, SRCCOPY);
  EXPECT_EQ(mono.Row(0, kWhite), ".#.");
  // Monochrome to color: 0 bits take the text color, 1 bits the background.
  TTestSurface out(3, 1, pf32bit);
  SetTextColor(out.DC, RGB(0, 0, 255));
  SetBkColor(out.DC, RGB(0, 255, 0));
  BitBlt(out.DC, 0, 0, 3, 1, mono.DC, 0, 0, SRCCOPY);
  EXPECT_EQ(out.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(out.At(1, 0), RGB(0, 255, 0));
  // Raster operations: AND with the mask keeps the destination where 1.
  TTestSurface dest(3, 1, pf24bit, RGB(10, 20, 30));
  SetTextColor(dest.DC, 0);
  SetBkColor(dest.DC, kWhite);
  BitBlt(dest.DC, 0, 0, 3, 1, mono.DC, 0, 0, SRCAND);
  EXPECT_EQ(dest.At(0, 0), 0u);
  EXPECT_EQ(dest.At(1, 0), RGB(10, 20, 30));
}

TEST_F(DCTest, BitBltWithinOneBitmapHandlesOverlap) {
  TTestSurface s(5, 1);
  for (Integer x = 0; x < 5; ++x) SetPixel(s.DC, x, 0, RGB(static_cast<Byte>(x), 0, 0));
  BitBlt(s.DC, 1, 0, 4, 1, s.DC, 0, 0, SRCCOPY);
  for (Integer x = 1; x < 5; ++x) EXPECT_EQ(GetRValue(s.At(x, 0)), x - 1);
}

TEST_F(DCTest, ClipRegionQueryAndRestore) {
  TTestSurface s(10, 10);
  HRGN saved = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetClipRgn(s.DC, saved), 0) << "no clip region yet";
  IntersectClipRect(s.DC, 2, 2, 5, 5);
  EXPECT_EQ(GetClipRgn(s.DC, saved), 1);
  TRect box{};
  GetRgnBox(saved, &box);
  EXPECT_EQ(box, Rect(2, 2, 5, 5));
  EXPECT_EQ(GetPixel(s.DC, 1, 1), CLR_INVALID) << "outside the clip region";
  EXPECT_EQ(GetPixel(s.DC, 2, 2), kWhite);
  SelectClipRgn(s.DC, nullptr);
  EXPECT_EQ(GetPixel(s.DC, 1, 1), kWhite);
  SelectClipRgn(s.DC, saved);
  EXPECT_EQ(GetPixel(s.DC, 1, 1), CLR_INVALID);
  ExcludeClipRect(s.DC, 3, 3, 4, 4);
  EXPECT_EQ(GetPixel(s.DC, 3, 3), CLR_INVALID);
  EXPECT_EQ(GetPixel(s.DC, 4, 4), kWhite);
  DeleteObject(saved);
}

TEST_F(DCTest, RegionsCombine) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(r, a, b, RGN_AND), SIMPLEREGION);
  TRect box{};
  GetRgnBox(r, &box);
  EXPECT_EQ(box, Rect(5, 5, 10, 10));
  EXPECT_EQ(CombineRgn(r, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(r, 14, 14));
  EXPECT_FALSE(PtInRegion(r, 14, 2));
  EXPECT_EQ(CombineRgn(r, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(r, 7, 7));
  EXPECT_TRUE(PtInRegion(r, 2, 7));
  CombineRgn(r, a, a, RGN_XOR);
  GetRgnBox(r, &box);
  EXPECT_EQ(box, Rect(0, 0, 0, 0));
  for (HRGN h : {a, b, r}) DeleteObject(h);
}

TEST_F(DCTest, SaveAndRestoreState) {
  TTestSurface s(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ oldPen = SelectObject(s.DC, pen);
  EXPECT_EQ(SaveDC(s.DC), 1);
  SetViewportOrgEx(s.DC, 7, 8, nullptr);
  SetTextColor(s.DC, kRed);
  IntersectClipRect(s.DC, 0, 0, 1, 1);
  SelectObject(s.DC, GetStockObject(WHITE_PEN));
  EXPECT_EQ(SaveDC(s.DC), 2);
  EXPECT_TRUE(RestoreDC(s.DC, 1));
  TPoint org{};
  GetViewportOrgEx(s.DC, &org);
  EXPECT_EQ(org, (TPoint{0, 0}));
  EXPECT_EQ(GetTextColor(s.DC), 0u);
  EXPECT_EQ(GetCurrentObject(s.DC, OBJ_PEN), pen);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(s.DC, r), 0);
  EXPECT_FALSE(RestoreDC(s.DC, -1)) << "both levels are gone";
  DeleteObject(r);
  EXPECT_EQ(SelectObject(s.DC, oldPen), pen);
  DeleteObject(pen);
}

TEST_F(DCTest, StateSaverRestoresOnEveryWayOut) {
  TTestSurface s(4, 4);
  SetTextColor(s.DC, kRed);
  try {
    TDCStateSaver saved(s.DC);
    SetTextColor(s.DC, 0);
    SetViewportOrgEx(s.DC, 3, 3, nullptr);
    EXPECT_EQ(SaveDC(s.DC), 2) << "a state saved inside the saver's lifetime";
    throw std::runtime_error("leave early");
  } catch (const std::runtime_error&) {
  }
  TPoint org{};
  GetViewportOrgEx(s.DC, &org);
  EXPECT_EQ(org, (TPoint{0, 0}));
  EXPECT_EQ(GetTextColor(s.DC), kRed);
  EXPECT_FALSE(RestoreDC(s.DC, -1)) << "the inner level went with the saver";
}

// The narrow saver puts back only the clipping: the region DC had, or none;
// what the code inside set besides stays.
TEST_F(DCTest, ClipSaverRestoresOnlyTheClipping) {
  TTestSurface s(8, 8);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  const TRect inner = Rect(2, 2, 4, 4);
  for (const bool hadClip : {false, true}) {
    SCOPED_TRACE(hadClip ? "with a clip region" : "without a clip region");
    SelectClipRgn(s.DC, nullptr);
    if (hadClip) IntersectClipRect(s.DC, 1, 1, 6, 6);
    SetTextColor(s.DC, kRed);
    {
      TDCClipSaver saver(s.DC, &inner);
      TRect box{};
      GetClipBox(s.DC, &box);
      EXPECT_EQ(box, inner);
      SetTextColor(s.DC, 0);
    }
    TRect box{};
    GetClipBox(s.DC, &box);
    EXPECT_EQ(box, hadClip ? Rect(1, 1, 6, 6) : Rect(0, 0, 8, 8));
    EXPECT_EQ(GetClipRgn(s.DC, r), hadClip ? 1 : 0);
    EXPECT_EQ(GetTextColor(s.DC), 0u) << "the text color set inside stays";
  }
  {
    TDCClipSaver none(s.DC, nullptr);
    IntersectClipRect(s.DC, 0, 0, 1, 1);
  }
  EXPECT_EQ(GetClipRgn(s.DC, r), 1) << "without a rectangle nothing is put back";
  DeleteObject(r);
}

TEST_F(DCTest, SurfaceDCDrawsOnlyIntoItsArea) {
  TBitmap back(10, 10, pf32bit);
  HDC dc = CreateSurfaceDC(back.Handle(), {3, 2}, Rect(0, 0, 4, 3));
  HDC src = CreateCompatibleDC(nullptr);
  TBitmap red(10, 10, pf32bit);
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 10; ++x) red.Surface().SetColor(x, y, kRed, 255);
  HGDIOBJ old = SelectObject(src, red.Handle());
  BitBlt(dc, -5, -5, 20, 20, src, 0, 0, SRCCOPY);
  Integer n = 0;
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 10; ++x)
      if (back.Surface().GetColor(x, y) == kRed) {
        ++n;
        EXPECT_TRUE(x >= 3 && x < 7 && y >= 2 && y < 5) << x << "," << y;
      }
  EXPECT_EQ(n, 12);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  TPoint o{};
  GetDCOrgEx(dc, &o);
  EXPECT_EQ(o, (TPoint{3, 2}));
  SelectObject(src, old);
  DeleteDC(src);
  DeleteDC(dc);
}

TEST_F(DCTest, StaleHandlesAreRefusedAndSelectedObjectsOutliveDelete) {
  TTestSurface s(2, 2);
  HBRUSH b = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(s.DC, b);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_EQ(GetObjectType(b), 0u);
  EXPECT_EQ(SelectObject(s.DC, b), nullptr) << "a deleted handle cannot be selected";
  EXPECT_TRUE(PatBlt(s.DC, 0, 0, 1, 1, PATCOPY)) << "the brush lives while selected";
  EXPECT_EQ(s.At(0, 0), kRed);
  SelectObject(s.DC, old);
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(b)));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects ignore deletion";
  EXPECT_NE(GetObjectType(GetStockObject(BLACK_PEN)), 0u);
}

TEST_F(DCTest, AlphaBlendComposesPremultipliedSource) {
  TTestSurface dst(1, 1, pf24bit, RGB(0, 0, 200));
  TBitmap src(1, 1, pf32bit);
  *static_cast<TRGBQuad*>(src.ScanLine(0)) = {0, 0, 128, 128};  // red at half alpha, premultiplied
  HDC sdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(sdc, src.Handle());
  BLENDFUNCTION bf;
  bf.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(dst.DC, 0, 0, 1, 1, sdc, 0, 0, 1, 1, bf);
  EXPECT_EQ(dst.At(0, 0), RGB(128, 0, 100));
  SelectObject(sdc, old);
  DeleteDC(sdc);
}

// Into a 32-bit bitmap the blend works on the pixel bytes directly; its
// colors must be those of the same blend into a 24-bit bitmap, and its
// alpha follows the color rule with the source alpha as the color.
TEST_F(DCTest, AlphaBlendInto32BitsGivesTheColorsOfTheGeneralRule) {
  constexpr Integer kW = 64;
  TBitmap src(kW, 1, pf32bit);
  for (Integer x = 0; x < kW; ++x) {
    const Byte a = static_cast<Byte>(x * 4 + 3);  // premultiplied: no color above alpha
    *(static_cast<TRGBQuad*>(src.ScanLine(0)) + x) = {static_cast<Byte>(a * 3 / 4), static_cast<Byte>(a / 2),
                                                      static_cast<Byte>(a / 5), a};
  }
  HDC sdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(sdc, src.Handle());
  for (bool perPixel : {true, false})
    for (Byte constant : {Byte(255), Byte(90)}) {
      SCOPED_TRACE(testing::Message() << "per pixel " << perPixel << ", constant " << int(constant));
      TTestSurface d32(kW, 1, pf32bit, RGB(30, 160, 220)), d24(kW, 1, pf24bit, RGB(30, 160, 220));
      BLENDFUNCTION bf;
      bf.AlphaFormat = perPixel ? AC_SRC_ALPHA : 0;
      bf.SourceConstantAlpha = constant;
      AlphaBlend(d32.DC, 0, 0, kW, 1, sdc, 0, 0, kW, 1, bf);
      AlphaBlend(d24.DC, 0, 0, kW, 1, sdc, 0, 0, kW, 1, bf);
      for (Integer x = 0; x < kW; ++x) ASSERT_EQ(d32.At(x, 0), d24.At(x, 0)) << "x " << x;
      // Over an opaque pixel the result stays opaque.
      EXPECT_EQ(d32.Bmp.Surface().GetAlpha(kW - 1, 0), 255);
    }
  // Over a transparent pixel: alpha 131 at constant 255 stays 131.
  TBitmap clear(1, 1, pf32bit);
  HDC cdc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldClear = SelectObject(cdc, clear.Handle());
  BLENDFUNCTION bf;
  bf.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(cdc, 0, 0, 1, 1, sdc, 32, 0, 1, 1, bf);
  EXPECT_EQ(clear.Surface().GetAlpha(0, 0), 131);
  EXPECT_EQ(clear.Surface().GetColor(0, 0), RGB(131 / 5, 131 / 2, 131 * 3 / 4));
  SelectObject(cdc, oldClear);
  DeleteDC(cdc);
  SelectObject(sdc, old);
  DeleteDC(sdc);
}

}  // namespace
}  // namespace kyt
