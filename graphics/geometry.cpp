#include "graphics/geometry.h"

#include <algorithm>

#include "platform/rtl/arith.h"

namespace kyt {

void KytAdjustRect(TRect& aRect, Integer dx, Integer dy) {
  aRect.Right += dx;
  aRect.Bottom += dy;
}

TRect KytRelativeRect(const TRect& b, const TRect& p) {
  const Integer W = b.Right - b.Left, H = b.Bottom - b.Top;
  return TRect{b.Left + MulDiv(W, p.Left, 100), b.Top + MulDiv(H, p.Top, 100), b.Left + MulDiv(W, p.Right, 100),
               b.Top + MulDiv(H, p.Bottom, 100)};
}

TPoint KytRelativePoint(const TRect& b, const TPoint& p) {
  const Integer W = b.Right - b.Left, H = b.Bottom - b.Top;
  return TPoint{b.Left + MulDiv(W, p.X, 100), b.Top + MulDiv(H, p.Y, 100)};
}

TPoint KytMiddlePoint(const TPoint& a, const TPoint& b) { return TPoint{(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

bool KytPointInRect(const TPoint& p, const TRect& r) {
  return r.Left <= p.X && p.X <= r.Right && r.Top <= p.Y && p.Y <= r.Bottom;
}

TRect KytCenterRects(Integer WS, Integer WT, Integer HS, Integer HT) {
  Integer a = WT / 2 - WS / 2;
  if (a <= 0) a = 0;
  Integer b = HT / 2 - HS / 2;
  if (b <= 0) b = 0;
  return TRect{a, b, std::min(a + WS, a + WT), std::min(b + HS, b + HT)};
}

Integer KytSign(Integer a) { return a < 0 ? -1 : (a > 0 ? 1 : 0); }

Integer KytSwapInt32(Integer i) {
  Cardinal u = static_cast<Cardinal>(i);
  u = (u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24);
  return static_cast<Integer>(u);
}

}  // namespace kyt
