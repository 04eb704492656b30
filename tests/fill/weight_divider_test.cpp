// The mixed spans' division by the sum of weights (a float product for
// small divisors, a multiplication and a shift for larger ones) against the
// division itself. Both grow with n, so checking the first and the last
// numerator of every quotient, q * d and q * d + d - 1, covers every n up
// to 255 * d: done for every divisor that does not divide, one at a time
// and as runs, and at random beyond them.
#include <gtest/gtest.h>

#include <random>

#include "fill/int_math_internal.h"

namespace kyt {
namespace {

using fill_detail::TWeightDivider;

TEST(WeightDividerTest, EveryQuotientOfEveryShiftedDivisorIsExact) {
  Int64 wrong = 0;
  for (Integer d = 1; d <= TWeightDivider::kLargest; ++d) {
    const TWeightDivider div(d);
    Integer n[2 * 255 + 1];
    for (Integer q = 0; q < 255; ++q) {
      n[2 * q] = q * d;
      n[2 * q + 1] = q * d + d - 1;
      if (div.Div(n[2 * q]) != q || div.Div(n[2 * q + 1]) != q) ++wrong;
    }
    n[2 * 255] = 255 * d;
    if (div.Div(255 * d) != 255) ++wrong;
    Byte run[2 * 255 + 1];
    div.DivBytes(n, 2 * 255 + 1, run);
    for (Integer i = 0; i <= 2 * 255; ++i)
      if (run[i] != i / 2) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(WeightDividerTest, LargerDivisorsDivide) {
  std::mt19937 rng(7);
  for (int i = 0; i < 100000; ++i) {
    const Integer d = TWeightDivider::kLargest - 1000 + static_cast<Integer>(rng() % 200000);
    const Integer n = static_cast<Integer>(rng() % (static_cast<unsigned>(d) * 255u + 1u));
    ASSERT_EQ(TWeightDivider(d).Div(n), n / d) << n << " / " << d;
  }
}

}  // namespace
}  // namespace kyt
