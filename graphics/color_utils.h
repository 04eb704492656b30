// Color packing, byte interpolation, brightness and hue-lightness-saturation
// conversion. Pure functions; their arithmetic is exact to the bit because
// gradients and derived colors computed with them are compared pixel for pixel.
#pragma once

#include "platform/gdi/colors.h"
#include "platform/rtl/types.h"

namespace kyt {

inline Byte KytGetRedValue(Integer AColor) { return static_cast<Byte>(AColor & 0xFF); }
inline Byte KytGetGreenValue(Integer AColor) { return static_cast<Byte>((AColor >> 8) & 0xFF); }
inline Byte KytGetBlueValue(Integer AColor) { return static_cast<Byte>((AColor >> 16) & 0xFF); }
inline Integer KytGetColor(Byte ARed, Byte AGreen, Byte ABlue) { return ARed + AGreen * 256 + ABlue * 65536; }
inline Integer KytGetARGBColor(Byte AAlpha, Byte ARed, Byte AGreen, Byte ABlue) {
  return static_cast<Integer>(static_cast<Cardinal>(ARed) | (static_cast<Cardinal>(AGreen) << 8) |
                              (static_cast<Cardinal>(ABlue) << 16) | (static_cast<Cardinal>(AAlpha) << 24));
}

// bv for pos < 0 or dist = 0; ev for pos >= dist; otherwise
// bv + MulDiv(ev - bv, pos, dist).
Byte KytCalcProportion(Byte bv, Byte ev, Integer dist, Integer pos);

// Both resolve system colors first; the result has a zero high byte.
TColor KytColorLighter(TColor Color, Byte Percent);
TColor KytColorDarker(TColor OriginalColor, Byte Percent);

// Packed HLS: hue in bits 0-7, lightness 8-15, saturation 16-23, each on the
// scale 0..252; hue 168 for greys. System colors are not resolved.
Integer KytRGBtoHLS(TColor rgbc);
Integer KytCheckHLSRange(Integer H);

}  // namespace kyt
