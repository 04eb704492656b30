/*
 * Pins down rounding and sign rules with worked inputs: MulDiv rounds halves away from zero, Round
 * takes them to the even neighbour, and Trunc, Div and Mod cut toward zero.
 */
#include <gtest/gtest.h>

#include "platform/rtl/arith.h"

namespace kyt {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroAndAnswersMinusOneForZeroDivisor) {
  struct Case {
    int a, b, c, expected;
  } cases[] = {
      {255, 5, 10, 128},     // 127.5 -> 128
      {-255, 5, 10, -128},   // -127.5 -> -128
      {255, -5, 10, -128},
      {255, 5, -10, -128},
      {-255, -5, 10, 128},
      {1, 1, 3, 0},          // 0.33
      {2, 1, 3, 1},          // 0.67
      {3, 1, 2, 2},          // 1.5 -> 2 (not to even)
      {5, 1, 2, 3},          // 2.5 -> 3
      {-5, 1, 2, -3},
      {7, 0, 3, 0},
      {7, 3, 0, -1},
      {0, 0, 0, -1},
      {2000000000, 2000000000, 4000000000 / 2, 2000000000},  // 64-bit product
      {40, 15, 100, 6},
      {20, 15, 100, 3},
  };
  // The operands go into the failure text because every row fails at this same line.
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Round, HalvesGoToEven) {
  const struct {
    double v;
    long long expected;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
               {126.5, 126}, {252.5, 252}, {0.49999, 0}, {2.51, 3}, {-2.51, -3}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.v), c.expected) << c.v;
}

TEST(Trunc, GoesTowardZero) {
  EXPECT_EQ(Trunc(2.9), 2);
  EXPECT_EQ(Trunc(-2.9), -2);
  EXPECT_EQ(Div(-7, 2), -3);
  // The remainder takes the sign of the dividend, which keeps it consistent with Div: -3 * 2 + -1
  // = -7.
  EXPECT_EQ(Mod(-7, 2), -1);
}

}  // namespace
}  // namespace kyt
