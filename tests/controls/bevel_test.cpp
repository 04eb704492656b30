/*
 * Checks a bevel as numbers, through the room it takes and the changes it reports, and as pixels,
 * by painting small bitmaps and comparing them row by row or point by point. In custom mode a
 * bevel is a stack of outer frame, border band, inner frame and space, and its extent is the sum
 * of the parts in use; the other modes take theirs from the style or the selected sides.
 * PaintBevel hands back the inner rectangle that remains, while the frame functions move the
 * rectangle passed in, so one that is used again has to be reset first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/bevel.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/edges.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace kyt::test {
namespace {

// Differs from the frame, band and brush colors the tests pass in, so a pixel with this value was
// left alone.
constexpr COLORREF kBack = 0x123456;

// Width and height differ so that swapped axes show. The constructor leaves the canvas brush at
// the background color; a test that wants to see a brush fill has to set another one first.
struct TPaper {
  TBitmap Bmp{12, 10, pf24bit};
  TPaper() {
    Bmp.Canvas()->Brush()->SetColor(kBack);
    Bmp.Canvas()->FillRect({0, 0, 12, 10});
  }
  COLORREF At(Integer x, Integer y) { return Bmp.Canvas()->Pixel(x, y); }
  // One character per pixel: the letter of the matching color, '.' for the
  // background.
  std::string Row(Integer y, const std::vector<std::pair<COLORREF, char>>& Legend) {
    std::string s;
    for (Integer x = 0; x < Bmp.Width(); ++x) {
      char ch = '?';
      if (At(x, y) == kBack) ch = '.';
      for (auto& [c, l] : Legend)
        if (At(x, y) == c) ch = l;
      s += ch;
    }
    return s;
  }
};

// One bevel setup and the room it should take: Extent on the left and top, ExtentRight on the
// right and bottom.
struct TExtentCase {
  const char* Name;
  std::function<void(TKytBevel&)> Setup;
  Integer Extent;
  Integer ExtentRight;
};

TEST(Bevel, ExtentFollowsModeStylesAndWidths) {
  const TExtentCase cases[] = {
      {"fresh bevel: nothing computed yet", [](TKytBevel&) {}, 0, 0},
      {"demo: custom, inner width 5, no styles", [](TKytBevel& b) { b.SetWidthInner(5); }, 0, 0},
      {"outer raised 2",
       [](TKytBevel& b) {
         b.SetStyleOuter(bvRaised);
         b.SetWidthOuter(2);
       },
       2, 2},
      {"both frame lowered, widths 1",
       [](TKytBevel& b) {
         // A frame style takes its width plus one. With both widths at the default 1 that is 2 for
         // the outer and 2 for the inner frame.
         b.SetStyleInner(bvFrameLowered);
         b.SetStyleOuter(bvFrameLowered);
       },
       4, 4},
      {"border band and space count without styles",
       [](TKytBevel& b) {
         b.SetBorderWidth(3);
         b.SetBorderInnerWidth(2);
       },
       5, 5},
      {"shadow: inner width + space; right side adds the outer width",
       [](TKytBevel& b) {
         // Left: inner width 2 + space 1 = 3. Right: the drop shadow of 4 lies there as well, 3 +
         // 4 = 7.
         b.SetStyleOuter(bvShadow);
         b.SetWidthOuter(4);
         b.SetWidthInner(2);
         b.SetBorderInnerWidth(1);
       },
       3, 7},
      {"standard single lowered, space 3",
       [](TKytBevel& b) {
         // The default standard style takes one pixel, and the space is added in this mode too: 1
         // + 3 = 4.
         b.SetMode(bmStandard);
         b.SetBorderInnerWidth(3);
       },
       4, 4},
      {"standard lsNone", [](TKytBevel& b) {
         b.SetStandardStyle(lsNone);
         b.SetMode(bmStandard);
       }, 0, 0},
      {"standard lsRaised", [](TKytBevel& b) {
         b.SetStandardStyle(lsRaised);
         b.SetMode(bmStandard);
       }, 2, 2},
      {"edge, all sides", [](TKytBevel& b) { b.SetMode(bmEdge); }, 2, 2},
      {"edge, no side",
       [](TKytBevel& b) {
         b.SetBorderSides({});
         b.SetMode(bmEdge);
       },
       0, 0},
      {"windows", [](TKytBevel& b) { b.SetMode(bmWindows); }, 2, 2},
      {"windows, host draws",
       [](TKytBevel& b) {
         b.SetMode(bmWindows);
         b.SetSupportWindowsMode(true);
       },
       0, 0},
  };
  for (const auto& c : cases) {
    TKytBevel b(nullptr);
    c.Setup(b);
    EXPECT_EQ(b.BevelExtend(), c.Extent) << c.Name;
    EXPECT_EQ(b.BevelExtendRight(), c.ExtentRight) << c.Name;
  }
}

TEST(Bevel, StandardStyleNotifiesOnlyInStandardMode) {
  TKytBevel b(nullptr);
  int changes = 0;
  b.SetOnChange([&](TObject*) { ++changes; });
  b.SetStandardStyle(lsRaised);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(b.BevelExtend(), 0);
  bool modeChanging = false;
  b.SetOnChange([&](TObject*) {
    ++changes;
    // Read inside the handler, because the flag is up while the mode change is being reported and
    // down again once SetMode returns.
    modeChanging = b.ModeChanging();
  });
  b.SetMode(bmStandard);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(modeChanging);
  EXPECT_FALSE(b.ModeChanging());
  b.SetStandardStyle(lsSingle);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(b.BevelExtend(), 1);
}

TEST(Bevel, ShadowStyleTakesBothSides) {
  TKytBevel b(nullptr);
  b.SetStyleOuter(bvRaised);
  // Shadow is a style of the whole bevel: choosing it for one side overwrites the other, and
  // replacing it on one side clears the other to bvNone.
  b.SetStyleInner(bvShadow);
  EXPECT_EQ(b.StyleOuter(), bvShadow);
  b.SetStyleInner(bvLowered);
  EXPECT_EQ(b.StyleInner(), bvLowered);
  EXPECT_EQ(b.StyleOuter(), bvNone);
  b.SetStyleOuter(bvShadow);
  EXPECT_EQ(b.StyleInner(), bvShadow);
  b.SetStyleOuter(bvRaised);
  EXPECT_EQ(b.StyleInner(), bvNone);
}

TEST(Bevel, AssignCopiesSettingsWithOneChangeAndRefusesOtherSources) {
  TKytBevel src(nullptr);
  src.SetMode(bmEdge);
  src.SetBorderSides({fsTop, fsLeft});
  src.SetEdgeStyle(etSunken);
  src.SetStandardStyle(lsDoubleRaised);
  src.SetStyleInner(bvRaised);
  src.SetStyleOuter(bvFrameLowered);
  src.SetWidthInner(3);
  src.SetWidthOuter(4);
  src.SetBorderWidth(5);
  src.SetBorderInnerWidth(6);
  src.SetBorderColor(clRed);
  src.SetLightColor(clYellow);
  src.SetShadowColor(clNavy);
  src.SetSupportWindowsMode(true);

  TKytBevel dst(nullptr);
  int changes = 0;
  dst.SetOnChange([&](TObject*) { ++changes; });
  dst.Assign(&src);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dst.Mode(), bmEdge);
  EXPECT_EQ(dst.BorderSides(), (TKytFrameSides{fsTop, fsLeft}));
  EXPECT_EQ(dst.EdgeStyle(), etSunken);
  EXPECT_EQ(dst.StandardStyle(), lsDoubleRaised);
  EXPECT_EQ(dst.StyleInner(), bvRaised);
  EXPECT_EQ(dst.StyleOuter(), bvFrameLowered);
  EXPECT_EQ(dst.WidthInner(), 3);
  EXPECT_EQ(dst.WidthOuter(), 4);
  EXPECT_EQ(dst.BorderWidth(), 5);
  EXPECT_EQ(dst.BorderInnerWidth(), 6);
  EXPECT_EQ(dst.BorderColor(), clRed);
  EXPECT_EQ(dst.LightColor(), clYellow);
  EXPECT_EQ(dst.ShadowColor(), clNavy);
  EXPECT_TRUE(dst.SupportWindowsMode());
  // Frame styles, both frame widths and the border width of 5 do not count in edge mode: the edge
  // takes 2 and the space 6.
  EXPECT_EQ(dst.BevelExtend(), 2 + 6);  // recomputed for the copied edge mode
  EXPECT_EQ(dst.GetSetStr(), u"{Edge}");

  TKytObject other(nullptr);
  EXPECT_THROW(dst.Assign(&other), EConvertError);
}

TEST(Bevel, RaisedFrameMeetsDiagonallyAndShrinksByDepth) {
  TPaper p;
  TRect r{0, 0, 12, 10};
  KytDrawFrame3D(p.Bmp.Canvas(), r, bvRaised, 0x0000FF, 0x00FF00, 2);
  EXPECT_EQ(r, (TRect{2, 2, 10, 8}));
  const std::vector<std::pair<COLORREF, char>> legend = {{0x0000FF, 'L'}, {0x00FF00, 'S'}};
  // The shadow line owns the two shared corners of each ring. On the outer ring those are (11,0)
  // and (0,9), on the second (10,1) and (1,8), which gives the diagonal joints.
  EXPECT_EQ(p.Row(0, legend), "LLLLLLLLLLLS");
  EXPECT_EQ(p.Row(1, legend), "LLLLLLLLLLSS");
  EXPECT_EQ(p.Row(2, legend), "LL........SS");
  EXPECT_EQ(p.Row(8, legend), "LSSSSSSSSSSS");
  EXPECT_EQ(p.Row(9, legend), "SSSSSSSSSSSS");

  // Lowered swaps the colors, normal draws black, flat frames once in the
  // shadow color without moving the rectangle.
  TPaper q;
  r = {0, 0, 12, 10};
  KytDrawFrame3D(q.Bmp.Canvas(), r, bvLowered, 0x0000FF, 0x00FF00, 1);
  EXPECT_EQ(q.At(0, 0), 0x00FF00u);
  EXPECT_EQ(q.At(11, 9), 0x0000FFu);
  r = {0, 0, 12, 10};
  KytDrawFrame3D(q.Bmp.Canvas(), r, bvNormal, 0x0000FF, 0x00FF00, 1);
  EXPECT_EQ(q.At(0, 0), 0u);
  EXPECT_EQ(q.At(11, 9), 0u);
  r = {0, 0, 12, 10};
  KytDrawFrame3D(q.Bmp.Canvas(), r, bvFlat, 0x0000FF, 0x00FF00, 3);
  EXPECT_EQ(r, (TRect{0, 0, 12, 10}));
  EXPECT_EQ(q.At(0, 0), 0x00FF00u);
  EXPECT_EQ(q.At(1, 1), kBack);
  for (TKytBevelStyle s : {bvNone, bvShadow, bvSpace}) {
    TPaper e;
    r = {0, 0, 12, 10};
    KytDrawFrame3D(e.Bmp.Canvas(), r, s, 0x0000FF, 0x00FF00, 2);
    EXPECT_EQ(r, (TRect{0, 0, 12, 10}));
    EXPECT_EQ(e.At(0, 0), kBack);
  }
}

TEST(Bevel, FrameStyleDrawsAnEtchedLineAndShrinksByDepthPlusOne) {
  TPaper p;
  TRect r{0, 0, 12, 10};
  KytDrawFrame3D(p.Bmp.Canvas(), r, bvFrameLowered, 0x0000FF, 0x00FF00, 1);
  EXPECT_EQ(r, (TRect{2, 2, 10, 8}));
  const std::vector<std::pair<COLORREF, char>> legend = {{0x0000FF, 'L'}, {0x00FF00, 'S'}};
  // Lowered: the shadow line up-left, the light line one pixel down-right.
  EXPECT_EQ(p.Row(0, legend), "SSSSSSSSSSS.");
  // Where the two rectangles cross, at (10,1) and (1,8), the shadow line lies on top. The corners
  // (11,0) and (0,9) belong to neither and keep the background.
  EXPECT_EQ(p.Row(1, legend), "SLLLLLLLLLSL");
  EXPECT_EQ(p.Row(5, legend), "SL........SL");
  EXPECT_EQ(p.Row(8, legend), "SSSSSSSSSSSL");
  EXPECT_EQ(p.Row(9, legend), ".LLLLLLLLLLL");
}

TEST(Bevel, EdgeModeDrawsOnlyTheSelectedSides) {
  const COLORREF brush = 0xABCDEF;
  for (bool transparent : {false, true}) {
    TPaper p;
    TKytBevel b(nullptr);
    b.SetMode(bmEdge);
    b.SetEdgeStyle(etSunken);
    b.SetBorderSides({fsTop, fsLeft});
    p.Bmp.Canvas()->Brush()->SetColor(brush);
    TRect inner;
    b.PaintBevel(p.Bmp.Canvas(), {0, 0, 12, 10}, inner, transparent);
    EXPECT_EQ(inner, (TRect{2, 2, 12, 10})) << transparent;

    // The platform's sunken edge on the top and left sides.
    TBitmap ref(12, 10, pf24bit);
    ref.Canvas()->Brush()->SetColor(kBack);
    ref.Canvas()->FillRect({0, 0, 12, 10});
    TRect rr{0, 0, 12, 10};
    // The expected edge comes from the platform call itself, so the test does not depend on fixed
    // system colors.
    DrawEdge(ref.Canvas()->Handle(), &rr, EDGE_SUNKEN, BF_TOP | BF_LEFT);
    for (Integer y = 0; y < 10; ++y)
      for (Integer x = 0; x < 12; ++x) {
        const bool band = x >= 10 || y >= 8;  // the unselected right and bottom sides
        const bool edge = x < 2 || y < 2;
        // The band of the unselected sides is filled after the edges.
        COLORREF want = kBack;
        // The band is tested first because it wins where it crosses an edge: (11,0) has the brush
        // color when opaque and the edge color when transparent.
        if (band && !transparent)
          want = brush;
        else if (edge)
          want = ref.Canvas()->Pixel(x, y);
        EXPECT_EQ(p.At(x, y), want) << "transparent " << transparent << " at " << x << "," << y;
      }
  }
}

TEST(Bevel, CustomModeStacksOuterFrameBandInnerFrameAndSpace) {
  TPaper p;
  TKytBevel b(nullptr);
  b.SetStyleOuter(bvRaised);
  b.SetStyleInner(bvLowered);
  b.SetBorderWidth(1);
  b.SetBorderInnerWidth(1);
  b.SetBorderColor(TColor(0x777777));
  b.SetLightColor(TColor(0x0000FF));
  b.SetShadowColor(TColor(0x00FF00));
  ASSERT_EQ(b.BevelExtend(), 4);
  TRect inner;
  b.PaintBevel(p.Bmp.Canvas(), {0, 0, 12, 10}, inner, false);
  // Outer frame, band, inner frame and space take one pixel each, so every side moves by 4.
  EXPECT_EQ(inner, (TRect{4, 4, 8, 6}));
  const std::vector<std::pair<COLORREF, char>> legend = {{0x0000FF, 'L'}, {0x00FF00, 'S'}, {0x777777, 'B'}};
  EXPECT_EQ(p.Row(0, legend), "LLLLLLLLLLLS");
  EXPECT_EQ(p.Row(1, legend), "LBBBBBBBBBBS");
  EXPECT_EQ(p.Row(2, legend), "LBSSSSSSSLBS");
  EXPECT_EQ(p.Row(3, legend), "LBSBBBBBBLBS");
  // The space inside the inner frame is filled with the border color too, here from x = 3 to 8.
  EXPECT_EQ(p.Row(4, legend), "LBSB....BLBS");

  // Transparent: the band and the space are left as they were.
  TPaper t;
  b.PaintBevel(t.Bmp.Canvas(), {0, 0, 12, 10}, inner, true);
  EXPECT_EQ(inner, (TRect{4, 4, 8, 6}));
  EXPECT_EQ(t.Row(1, legend), "L..........S");
  EXPECT_EQ(t.Row(3, legend), "L.S......L.S");
}

TEST(Bevel, DropShadowFillsRightAndBottomStrips) {
  TPaper p;
  TKytBevel b(nullptr);
  b.SetStyleOuter(bvShadow);
  b.SetWidthOuter(2);
  b.SetWidthInner(1);
  b.SetBorderColor(TColor(0x777777));
  b.SetLightColor(TColor(0x0000FF));
  b.SetShadowColor(TColor(0x00FF00));
  TRect inner;
  b.PaintBevel(p.Bmp.Canvas(), {0, 0, 12, 10}, inner, false);
  // Left and top move by the inner width 1, right and bottom by 1 + 2 = 3 for frame and shadow.
  EXPECT_EQ(inner, (TRect{1, 1, 9, 7}));
  const std::vector<std::pair<COLORREF, char>> legend = {{0x0000FF, 'L'}, {0x00FF00, 'S'}, {0x777777, 'B'}};
  // The shadow is offset from the frame, so the upper end of the right strip and the left end of
  // the bottom strip take the border color. The frame itself is light on all four sides.
  EXPECT_EQ(p.Row(0, legend), "LLLLLLLLLLBB");
  EXPECT_EQ(p.Row(2, legend), "L........LSS");
  EXPECT_EQ(p.Row(7, legend), "LLLLLLLLLLSS");
  EXPECT_EQ(p.Row(8, legend), "BBSSSSSSSSSS");
}

TEST(Bevel, ZeroExtentDrawsNothingAndStandardModeMovesPastItsEdges) {
  TPaper p;
  TKytBevel demo(nullptr);
  demo.SetWidthInner(5);
  TRect inner;
  demo.PaintBevel(p.Bmp.Canvas(), {0, 0, 12, 10}, inner, false);
  // The inner width counts only with an inner style, so the extent is 0 and the whole rectangle
  // remains.
  EXPECT_EQ(inner, (TRect{0, 0, 12, 10}));
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 12; ++x) ASSERT_EQ(p.At(x, y), kBack);

  // The sides need not move alike: lsRaisedspb takes 1 at left and top and 2 at right and bottom,
  // lsLoweredspb the reverse.
  const std::pair<TKytBorderStyle, TRect> styles[] = {
      {lsSingle, {1, 1, 12, 10}},        {lsLowered, {2, 2, 10, 8}},     {lsRaisedspb, {1, 1, 10, 8}},
      {lsLoweredspb, {2, 2, 11, 9}},     {lsRaisedExt, {2, 2, 10, 8}},   {lsLoweredExt, {2, 2, 10, 8}},
      {lsFrameInset, {2, 2, 10, 8}},     {lsWindowBorder, {2, 2, 10, 8}}, {lsSingleLowered, {1, 1, 11, 9}},
      {lsDoubleLowered, {2, 2, 10, 8}},
  };
  for (const auto& [style, want] : styles) {
    TPaper s;
    TRect r{0, 0, 12, 10};
    KytDrawStdFrame(s.Bmp.Canvas(), r, style, 0);
    EXPECT_EQ(r, want) << KytToUtf8(GetEnumName(style));
    EXPECT_TRUE(s.At(0, 0) != kBack || s.At(11, 9) != kBack) << KytToUtf8(GetEnumName(style));
  }
}

}  // namespace
}  // namespace kyt::test
