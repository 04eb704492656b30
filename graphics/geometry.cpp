#include "graphics/geometry.h"

#include <algorithm>

#include "platform/rtl/arith.h"

namespace kyt {

// Sums and differences of coordinates wrap to 32 bits, as the drawing code
// that uses these helpers does; for geometry a bitmap can show they are the
// plain results.
namespace {
Integer Add32(Integer a, Integer b) { return static_cast<Integer>(static_cast<Cardinal>(a) + static_cast<Cardinal>(b)); }
Integer Sub32(Integer a, Integer b) { return static_cast<Integer>(static_cast<Cardinal>(a) - static_cast<Cardinal>(b)); }
}  // namespace

void KytAdjustRect(TRect& aRect, Integer dx, Integer dy) {
  aRect.Right = Add32(aRect.Right, dx);
  aRect.Bottom = Add32(aRect.Bottom, dy);
}

TRect KytRelativeRect(const TRect& b, const TRect& p) {
  const Integer W = Sub32(b.Right, b.Left), H = Sub32(b.Bottom, b.Top);
  return TRect{Add32(b.Left, MulDiv(W, p.Left, 100)), Add32(b.Top, MulDiv(H, p.Top, 100)),
               Add32(b.Left, MulDiv(W, p.Right, 100)), Add32(b.Top, MulDiv(H, p.Bottom, 100))};
}

TPoint KytRelativePoint(const TRect& b, const TPoint& p) {
  const Integer W = Sub32(b.Right, b.Left), H = Sub32(b.Bottom, b.Top);
  return TPoint{Add32(b.Left, MulDiv(W, p.X, 100)), Add32(b.Top, MulDiv(H, p.Y, 100))};
}

// The sum is formed in 64 bits: the midpoint always fits.
TPoint KytMiddlePoint(const TPoint& a, const TPoint& b) {
  return TPoint{static_cast<Integer>((Int64{a.X} + b.X) / 2), static_cast<Integer>((Int64{a.Y} + b.Y) / 2)};
}

bool KytPointInRect(const TPoint& p, const TRect& r) {
  return r.Left <= p.X && p.X <= r.Right && r.Top <= p.Y && p.Y <= r.Bottom;
}

TRect KytCenterRects(Integer WS, Integer WT, Integer HS, Integer HT) {
  Integer a = Sub32(WT / 2, WS / 2);
  if (a <= 0) a = 0;
  Integer b = Sub32(HT / 2, HS / 2);
  if (b <= 0) b = 0;
  return TRect{a, b, std::min(Add32(a, WS), Add32(a, WT)), std::min(Add32(b, HS), Add32(b, HT))};
}

Integer KytSign(Integer a) { return a < 0 ? -1 : (a > 0 ? 1 : 0); }

Integer KytSwapInt32(Integer i) {
  Cardinal u = static_cast<Cardinal>(i);
  u = (u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24);
  return static_cast<Integer>(u);
}

}  // namespace kyt
