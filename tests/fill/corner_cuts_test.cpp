// Corner-cut and frame-side packing, and the cut lengths of a rectangle.
#include <gtest/gtest.h>

#include "fill/corner_cuts.h"

namespace kyt {
namespace {

TEST(CornerCuts, PackingAndParameterOrder) {
  const TKytCornerCut cc = KytCornerCut(ctRound, ctLine, ctLine, ctNone);  // TL, TR, BR, BL
  EXPECT_EQ(cc[rcTopLeft], ctRound);
  EXPECT_EQ(cc[rcTopRight], ctLine);
  EXPECT_EQ(cc[rcBottomRight], ctLine);
  EXPECT_EQ(cc[rcBottomLeft], ctNone);
  EXPECT_EQ(KytCornerCutToByte(cc), 148);  // 2*64 + 1*16 + 1*4 + 0
  EXPECT_EQ(KytByteToCornerCut(148), cc);

  const TKytCornerCut c2 = KytCornerCut(ctLine, ctNone, ctRound, ctNone);
  EXPECT_EQ(c2, (TKytCornerCut{ctLine, ctNone, ctNone, ctRound}));  // stored TL, TR, BL, BR

  // Every byte survives a round trip, the value 3 (no cut type) included.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(KytCornerCutToByte(KytByteToCornerCut(static_cast<Byte>(b))), b);
  EXPECT_EQ(KytByteToCornerCut(0x03)[rcBottomLeft], 3);
}

TEST(FrameSides, PackingIgnoresTheHighBits) {
  EXPECT_EQ(KytFrameSidesToByte(TKytFrameSides{fsLeft, fsBottom}), 9);
  EXPECT_EQ(KytFrameSidesToByte(KytAllFrameSides), 15);
  EXPECT_EQ(KytFrameSidesToByte(TKytFrameSides{fsTop}), 2);
  EXPECT_EQ(KytFrameSidesToByte(TKytFrameSides{fsRight}), 4);
  EXPECT_EQ(KytByteToFrameSides(0xF9), (TKytFrameSides{fsLeft, fsBottom}));
  EXPECT_EQ(KytByteToFrameSides(0), TKytFrameSides{});
  for (int b = 0; b < 16; ++b) EXPECT_EQ(KytFrameSidesToByte(KytByteToFrameSides(static_cast<Byte>(b))), b);
}

TEST(CutValues, EveryUsageWithBothValueTypes) {
  struct Case {
    TKytValueType vt;
    TKytCutValueUsage cvu;
    Integer x, y;
  } cases[] = {
      // 15 % of 40 x 20: 6 and 3.
      {vtPercent, cvuBoth, 6, 3},     {vtPercent, cvuXOnly, 6, 6},   {vtPercent, cvuYOnly, 3, 3},
      {vtPercent, cvuMin, 3, 3},      {vtPercent, cvuMax, 6, 6},     {vtPercent, cvuAverage, 4, 4},
      // Pixels pass through: 15 and 15, then the usage rule.
      {vtAbsolute, cvuBoth, 15, 15},  {vtAbsolute, cvuXOnly, 15, 15}, {vtAbsolute, cvuAverage, 15, 15},
      {static_cast<TKytValueType>(vtPercent), static_cast<TKytCutValueUsage>(9), 6, 3},  // unknown usage: unchanged
  };
  const TRect R{10, 10, 50, 30};
  for (const auto& k : cases) {
    Integer cx = -1, cy = -1;
    KytCalcCutValues(cx, cy, 15, 15, k.vt, k.vt, k.cvu, R);
    EXPECT_EQ(cx, k.x) << int(k.vt) << "/" << int(k.cvu);
    EXPECT_EQ(cy, k.y) << int(k.vt) << "/" << int(k.cvu);
  }
  Integer cx, cy;
  KytCalcCutValues(cx, cy, 4, 50, vtAbsolute, vtPercent, cvuBoth, R);  // mixed types
  EXPECT_EQ(cx, 4);
  EXPECT_EQ(cy, 10);
  KytCalcCutValues(cx, cy, 4, 7, vtAbsolute, vtAbsolute, cvuAverage, R);
  EXPECT_EQ(cx, 5);  // 11 div 2
  KytCalcCutValues(cx, cy, -4, -7, vtAbsolute, vtAbsolute, cvuAverage, R);
  EXPECT_EQ(cx, -5);  // truncated toward zero
  KytCalcCutValues(cx, cy, 5, 10, vtPercent, vtPercent, cvuBoth, {0, 0, 9, 9});
  EXPECT_EQ(cx, 0);  // 0.45 rounds to 0
  EXPECT_EQ(cy, 1);  // 0.9 rounds to 1
  KytCalcCutValues(cx, cy, 50, 50, vtPercent, vtPercent, cvuBoth, {0, 0, 5, -5});
  EXPECT_EQ(cx, 3);   // 2.5 away from zero
  EXPECT_EQ(cy, -3);  // -2.5 away from zero
}

}  // namespace
}  // namespace kyt
