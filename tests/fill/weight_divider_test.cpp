// The mixed spans' division by the sum of weights, a multiplication and a
// shift, against the division itself. Within one quotient q the product
// grows with n and starts at q (M * d > 2^40), so checking the last
// numerator of every quotient, q * d + d - 1, covers every n up to 255 * d:
// done for every divisor the shift takes, and at random beyond it.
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
    for (Integer q = 0; q < 255; ++q) {
      const Integer n = q * d + d - 1;
      if (div.Div(q * d) != q || div.Div(n) != q) ++wrong;
    }
    if (div.Div(255 * d) != 255) ++wrong;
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
