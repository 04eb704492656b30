/*
 * Splits a packed color into its red, green and blue bytes, computes on them and packs the result
 * again. The brightness functions resolve system colors first, while the HLS conversion takes the
 * channels as given.
 */
#include "graphics/color_utils.h"

#include <algorithm>

#include "platform/rtl/arith.h"

namespace kyt {

// The range tests leave only 0 <= pos < dist for the division. A falling pair works too: 200 to
// 100 with dist 4 and pos 1 gives 200 - 25 = 175.
Byte KytCalcProportion(Byte bv, Byte ev, Integer dist, Integer pos) {
  if (pos < 0 || dist == 0) return bv;
  if (pos >= dist) return ev;
  return static_cast<Byte>(bv + MulDiv(ev - bv, pos, dist));
}

TColor KytColorLighter(TColor Color, Byte Percent) {
  TColor c = ColorToRGB(Color);
  auto lighten = [Percent](Byte v) { return static_cast<Byte>((v + MulDiv(255 - v, Percent, 100)) % 256); };
  return KytGetColor(lighten(KytGetRedValue(c)), lighten(KytGetGreenValue(c)), lighten(KytGetBlueValue(c)));
}

TColor KytColorDarker(TColor OriginalColor, Byte Percent) {
  TColor c = ColorToRGB(OriginalColor);
  // The factor is held in single precision: 30 % is 0.300000012, which
  // decides the rounding of exact halves such as 15 * 0.3.
  const float f = static_cast<float>(Percent) / 100.0f;
  auto darken = [f](Byte v) {
    // The share is taken from 255 - v, so 200 at 20 percent becomes 189; 55 at 50 percent would be
    // -45 and is held at 0.
    Int64 r = v - Round(static_cast<double>(255 - v) * static_cast<double>(f));
    return static_cast<Byte>(r < 0 ? 0 : r);
  };
  return KytGetColor(darken(KytGetRedValue(c)), darken(KytGetGreenValue(c)), darken(KytGetBlueValue(c)));
}

// Corrects by one turn at most, so H must lie within -252..504; 0 and 252 both stay as they are.
Integer KytCheckHLSRange(Integer H) {
  if (H < 0) H += 252;
  if (H > 252) H -= 252;
  return H;
}

Integer KytRGBtoHLS(TColor rgbc) {
  const Integer r = KytGetRedValue(rgbc), g = KytGetGreenValue(rgbc), b = KytGetBlueValue(rgbc);
  const Integer cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
  const Integer L = static_cast<Integer>(Round(((cMax + cMin) * 252.0 + 255.0) / 510.0));
  Integer H, S;
  // Greys leave here because d would be 0 and is a divisor below.
  if (cMax == cMin) {
    H = 168;
    S = 0;
    return (H & 255) + (L & 255) * 256 + (S & 255) * 65536;
  }
  const double d = cMax - cMin, s = cMax + cMin;
  if (L <= 126) S = static_cast<Integer>(Round((d * 252.0 + s / 2.0) / s));
  else S = static_cast<Integer>(Round((d * 252.0 + (510.0 - s) / 2.0) / (510.0 - s)));
  // The deltas are stored in single precision before they are combined.
  const float Rdelta = static_cast<float>(((cMax - r) * 252.0 / 6.0 + d / 2.0) / d);
  const float Gdelta = static_cast<float>(((cMax - g) * 252.0 / 6.0 + d / 2.0) / d);
  const float Bdelta = static_cast<float>(((cMax - b) * 252.0 / 6.0 + d / 2.0) / d);
  if (r == cMax) H = static_cast<Integer>(Round(static_cast<double>(Bdelta) - Gdelta));
  else if (g == cMax) H = static_cast<Integer>(Round(84.0 + Rdelta - static_cast<double>(Bdelta)));
  else H = static_cast<Integer>(Round(168.0 + Gdelta - static_cast<double>(Rdelta)));
  // Red with a blue share falls below 0: (255, 0, 128) gives about -21, which becomes 231.
  H = KytCheckHLSRange(H);
  return (H & 255) + (L & 255) * 256 + (S & 255) * 65536;
}

}  // namespace kyt
