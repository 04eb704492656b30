// Small helpers of the fill tests: bitmaps with a recognisable background
// and pixel access.
#pragma once

#include <cstring>

#include "platform/gdi/bitmap.h"
#include "platform/rtl/types.h"

namespace kyt::filltest {

struct Px {
  Byte r, g, b, a;
  friend bool operator==(const Px&, const Px&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Px& p) {
  return os << "(r " << int(p.r) << ", g " << int(p.g) << ", b " << int(p.b) << ", a " << int(p.a) << ")";
}

// The background every pixel test starts from: no two neighbours alike, so
// that "left alone" and "blended" are told apart.
inline Px Background(Integer x, Integer y) {
  return {static_cast<Byte>(x * 7 + 3), static_cast<Byte>(y * 13 + 5), static_cast<Byte>(x * 3 + y * 5), static_cast<Byte>(x + y * 2)};
}

inline void FillBackground(TBitmap& bmp) {
  const Integer bpp = bmp.PixelFormat() == pf24bit ? 3 : 4;
  for (Integer y = 0; y < bmp.Height(); ++y) {
    Byte* row = static_cast<Byte*>(bmp.ScanLine(y));
    for (Integer x = 0; x < bmp.Width(); ++x) {
      const Px p = Background(x, y);
      row[bpp * x] = p.b;
      row[bpp * x + 1] = p.g;
      row[bpp * x + 2] = p.r;
      if (bpp == 4) row[bpp * x + 3] = p.a;
    }
  }
}

inline Px PixelAt(TBitmap& bmp, Integer x, Integer y) {
  const Integer bpp = bmp.PixelFormat() == pf24bit ? 3 : 4;
  const Byte* p = static_cast<const Byte*>(bmp.ScanLine(y)) + bpp * x;
  return {p[2], p[1], p[0], bpp == 4 ? p[3] : Byte(255)};
}

// 24-bit pixels compare without alpha.
inline Px Rgb(const Px& p) { return {p.r, p.g, p.b, 255}; }

inline bool SamePixels(TBitmap& a, TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  const Integer bpp = a.PixelFormat() == pf24bit ? 3 : 4;
  for (Integer y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(bpp * a.Width())) != 0) return false;
  return true;
}

}  // namespace kyt::filltest
