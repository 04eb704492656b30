// Sets of enumeration members: the algebra and members up to ordinal 63.
#include <gtest/gtest.h>

#include "platform/rtl/sets.h"

namespace kyt {
namespace {

enum TWide { wA, wB, wC, wLast = 63 };
using TWideSet = TSet<TWide>;

TEST(Sets, AlgebraAndTheHighestMember) {
  const TWideSet ab{wA, wB}, bl{wB, wLast};
  // Ordinals 0, 1 and 63 set bits of the same numbers: 1 + 2 + 2^63. A 32-bit shift would lose the
  // last.
  EXPECT_EQ((ab + bl).Bits(), 0x8000000000000003ull);
  EXPECT_EQ(ab - bl, TWideSet{wA});
  EXPECT_EQ(ab * bl, TWideSet{wB});
  EXPECT_TRUE(bl.Contains(wLast));
  EXPECT_FALSE(bl.Contains(wC));
  // The operator tests for a subset, so the empty set passes below.
  EXPECT_TRUE(TWideSet{wB} <= ab);
  EXPECT_FALSE(bl <= ab);
  EXPECT_TRUE(TWideSet() <= ab);
  TWideSet s = bl;
  // Both calls must change s itself and not a copy, since s is compared afterwards.
  s.Exclude(wLast).Include(wC);
  EXPECT_EQ(s, (TWideSet{wB, wC}));
  EXPECT_TRUE((s - s).Empty());
  EXPECT_EQ(TWideSet::FromBits(bl.Bits()), bl);
}

}  // namespace
}  // namespace kyt
