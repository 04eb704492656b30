/*
 * Pins down integer color arithmetic with exact expected values: rounding, steps between two
 * values, lightening and darkening, conversion to hue, lightness and saturation, and packing.
 * Colors are written 0x00BBGGRR, with red in the lowest byte.
 */
#include <gtest/gtest.h>

#include "graphics/color_utils.h"
#include "platform/rtl/arith.h"

namespace kyt {
namespace {

TEST(ColorUtils, MulDivAndRoundHalves) {
  // MulDiv rounds halves away from zero, Round to even.
  EXPECT_EQ(MulDiv(255, 5, 10), 128);
  EXPECT_EQ(MulDiv(-255, 5, 10), -128);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(3.5), 4);
  EXPECT_EQ(Round(-2.5), -2);
}

TEST(ColorUtils, CalcProportion) {
  struct TCase {
    Byte bv, ev;
    Integer dist, pos;
    Byte expected;
  } cases[] = {{0, 255, 10, 5, 128}, {0, 255, 10, -1, 0}, {0, 255, 0, 5, 0},
               {0, 255, 10, 10, 255}, {200, 100, 4, 1, 175}, {10, 20, 10, 99, 20}};
  // Halfway from 0 to 255 is 127.5 and gives 128; a quarter of the way from 200 to 100 gives 175.
  // Positions outside the distance stop at the nearer end, and a distance of zero gives the start
  // value.
  for (const TCase& c : cases)
    EXPECT_EQ(KytCalcProportion(c.bv, c.ev, c.dist, c.pos), c.expected) << c.bv << "->" << c.ev << " " << c.pos << "/" << c.dist;
}

TEST(ColorUtils, LighterAndDarker) {
  EXPECT_EQ(KytColorLighter(0x000000, 50), 0x808080);
  EXPECT_EQ(KytColorLighter(0x808080, 30), 0xA6A6A6);
  EXPECT_EQ(KytColorLighter(0xFFFFFF, 30), 0xFFFFFF);
  EXPECT_EQ(KytColorDarker(0x808080, 30), 0x5A5A5A);
  EXPECT_EQ(KytColorDarker(0xFFFFFF, 30), 0xFFFFFF);
  // Darkening subtracts a share of the distance to 255, not of the value itself: 240 loses 30% of
  // 15, rounded to 5, and becomes 235. White therefore stays white, and 64 - 96 stops at 0.
  EXPECT_EQ(KytColorDarker(0xF0F0F0, 30), 0xEBEBEB);
  EXPECT_EQ(KytColorDarker(0x404040, 50), 0x000000);
  // System colors are resolved first; the result has no high byte.
  EXPECT_EQ(KytColorLighter(clBtnFace, 0), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(KytColorDarker(clWindow, 10), 0xFFFFFF);
}

TEST(ColorUtils, RGBtoHLS) {
  auto hls = [](TColor c) {
    // Hue is in the low byte, then lightness, then saturation.
    Integer v = KytRGBtoHLS(c);
    return std::array<Integer, 3>{v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF};
  };
  EXPECT_EQ(hls(0x0000FF), (std::array<Integer, 3>{0, 126, 252}));
  EXPECT_EQ(hls(0x00FF00)[0], 84);
  EXPECT_EQ(hls(0xFF0000)[0], 168);
  EXPECT_EQ(hls(0xFFFFFF), (std::array<Integer, 3>{168, 252, 0}));
  EXPECT_EQ(hls(0x808080), (std::array<Integer, 3>{168, 127, 0}));
  // Hue is a circle of 252 steps, so it wraps at both ends.
  EXPECT_EQ(KytCheckHLSRange(-1), 251);
  EXPECT_EQ(KytCheckHLSRange(253), 1);
}

TEST(ColorUtils, Packing) {
  EXPECT_EQ(KytGetColor(1, 2, 3), 0x030201);
  EXPECT_EQ(static_cast<Cardinal>(KytGetARGBColor(255, 1, 2, 3)), 0xFF030201u);
  EXPECT_EQ(KytGetRedValue(0x030201), 1);
  EXPECT_EQ(KytGetGreenValue(0x030201), 2);
  EXPECT_EQ(KytGetBlueValue(0x030201), 3);
}

}  // namespace
}  // namespace kyt
