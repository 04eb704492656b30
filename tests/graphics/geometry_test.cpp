/*
 * Checks small point, rectangle and byte-order helpers with literal values, including how they
 * round and where their edges lie.
 */
#include <gtest/gtest.h>

#include "graphics/geometry.h"

namespace kyt {
namespace {

TEST(Geometry, PointsAndRects) {
  EXPECT_EQ(KytMiddlePoint({-3, 0}, {0, 0}), (TPoint{-1, 0}));
  EXPECT_TRUE(KytPointInRect({10, 10}, Rect(0, 0, 10, 10)));
  EXPECT_FALSE(KytPointInRect({11, 10}, Rect(0, 0, 10, 10)));
  EXPECT_EQ(KytCenterRects(3, 6, 3, 6), Rect(2, 2, 5, 5));
  EXPECT_EQ(KytCenterRects(10, 4, 2, 2), Rect(0, 0, 4, 2));
  // The second rectangle is in percent of the first: 16% and 84% of the height of 50 are 8 and 42,
  // giving rows 18 and 52.
  EXPECT_EQ(KytRelativeRect(Rect(10, 10, 110, 60), Rect(0, 16, 100, 84)), Rect(10, 18, 110, 52));
  EXPECT_EQ(KytRelativePoint(Rect(10, 10, 110, 60), {50, 50}), (TPoint{60, 35}));
  TRect r = Rect(1, 2, 3, 4);
  KytAdjustRect(r, 5, -1);
  EXPECT_EQ(r, Rect(1, 2, 8, 3));
  EXPECT_EQ(KytSign(-7), -1);
  EXPECT_EQ(KytSign(0), 0);
  EXPECT_EQ(KytSign(9), 1);
  EXPECT_EQ(static_cast<Cardinal>(KytSwapInt32(0x11223344)), 0x44332211u);
}

}  // namespace
}  // namespace kyt
