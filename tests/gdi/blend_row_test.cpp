// The vector text blend against the scalar reference: every destination
// byte with every source byte and coverage, and random runs whose lengths
// and coverage patterns start and stop the 8-pixel blocks anywhere, with
// the coverage mapped by the blend or beforehand.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gdi/blend_row_internal.h"

namespace kyt {
namespace {

using gdi_detail::BlendCoverageRow32;
using gdi_detail::BlendCoverageRow32Scalar;
using gdi_detail::BlendInkRow32;
using gdi_detail::BlendInkRow32Baseline;

TEST(BlendRowTest, EveryByteCoverageAndSourceMatchesTheReference) {
  std::vector<Byte> identity(256), cov(256);
  for (int i = 0; i < 256; ++i) identity[static_cast<size_t>(i)] = static_cast<Byte>(i);
  std::vector<Byte> base(256 * 4), fast, slow;
  for (int i = 0; i < 256; ++i)
    for (int ch = 0; ch < 4; ++ch) base[static_cast<size_t>(i * 4 + ch)] = static_cast<Byte>(i);
  Integer wrong = 0;
  for (int k = 0; k < 256; ++k) {
    std::fill(cov.begin(), cov.end(), static_cast<Byte>(k));
    for (int s = 0; s < 256; ++s) {
      const COLORREF c = RGB(s, 255 - s, s ^ 0x5A);
      fast = base;
      slow = base;
      BlendCoverageRow32(fast.data(), 256, cov.data(), identity.data(), c, 256);
      BlendCoverageRow32Scalar(slow.data(), 256, cov.data(), identity.data(), c);
      if (fast != slow) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(BlendRowTest, RandomRunsMatchTheReference) {
  std::mt19937 rng(28);
  std::vector<Byte> map(256);
  for (Byte& m : map) m = static_cast<Byte>(rng());
  map[0] = 0;  // glyph background stays untouched
  map[255] = 255;
  for (int trial = 0; trial < 2000; ++trial) {
    const Integer n = static_cast<Integer>(rng() % 70);
    std::vector<Byte> pixels, cov(static_cast<size_t>(n) + 1);
    // Runs of empty, full and partial coverage, as glyph rows have.
    for (Byte& k : cov) {
      const unsigned kind = rng() % 4;
      k = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<Byte>(rng());
    }
    const COLORREF c = rng() & 0xFFFFFF;
    // The row ends with the run, or goes on for a few pixels more, which
    // stay as they are.
    const Integer room = n + static_cast<Integer>(rng() % 12);
    pixels.resize(static_cast<size_t>(room) * 4 + 4);
    for (Byte& b : pixels) b = static_cast<Byte>(rng());
    std::vector<Byte> fast = pixels, slow = pixels, inked = pixels;
    BlendCoverageRow32(fast.data(), n, cov.data(), map.data(), c, room);
    BlendCoverageRow32Scalar(slow.data(), n, cov.data(), map.data(), c);
    ASSERT_EQ(fast, slow) << "run of " << n << " pixels in " << room << ", trial " << trial;
    // The same run from ink mapped beforehand, followed by the eight bytes
    // the blend may read: ink that belongs to no pixel of the run.
    std::vector<Byte> ink(static_cast<size_t>(n) + 8);
    for (Integer i = 0; i < n; ++i) ink[static_cast<size_t>(i)] = map[cov[static_cast<size_t>(i)]];
    for (size_t i = static_cast<size_t>(n); i < ink.size(); ++i) ink[i] = static_cast<Byte>(rng() | 1);
    std::vector<Byte> baseline = inked;
    BlendInkRow32(inked.data(), n, ink.data(), c, room);
    ASSERT_EQ(inked, slow) << "ink run of " << n << " pixels in " << room << ", trial " << trial;
    BlendInkRow32Baseline(baseline.data(), n, ink.data(), c, room);
    ASSERT_EQ(baseline, slow) << "baseline ink run of " << n << " pixels in " << room << ", trial " << trial;
  }
}

}  // namespace
}  // namespace kyt
