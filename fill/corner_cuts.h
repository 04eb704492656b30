// Corner cuts and frame sides: the per-corner cut types of a cut rectangle
// and the set of sides a gradient frame draws, with the one-byte packings in
// which frame descriptors and color-scheme files keep them, and the
// computation of a rectangle's two cut lengths from sizes in pixels or in
// percent.
#pragma once

#include <array>

#include "platform/rtl/sets.h"
#include "platform/rtl/typinfo.h"
#include "platform/rtl/types.h"

namespace kyt {

// How a corner of a cut rectangle is shaped: square, a straight chamfer or a
// quarter ellipse.
enum TKytCutType : Byte { ctNone = 0, ctLine = 1, ctRound = 2 };
enum TKytRectangleCorner : Byte { rcTopLeft = 0, rcTopRight = 1, rcBottomLeft = 2, rcBottomRight = 3 };
// Cut type per corner, indexed by TKytRectangleCorner.
using TKytCornerCut = std::array<TKytCutType, 4>;

enum TKytFrameSide : Byte { fsBottom = 0, fsLeft = 1, fsRight = 2, fsTop = 3 };
using TKytFrameSides = TSet<TKytFrameSide>;
inline constexpr TKytFrameSides KytAllFrameSides{fsBottom, fsLeft, fsRight, fsTop};

enum TKytValueType : Byte { vtAbsolute = 0, vtPercent = 1 };
enum TKytCutValueUsage : Byte { cvuBoth = 0, cvuXOnly = 1, cvuYOnly = 2, cvuMin = 3, cvuMax = 4, cvuAverage = 5 };

// The corner-cut array [aTL, aTR, aBL, aBR]; note that the parameters list
// bottom-right before bottom-left.
TKytCornerCut KytCornerCut(TKytCutType aTL, TKytCutType aTR, TKytCutType aBR, TKytCutType aBL);
// Two bits per corner: top-left in bits 7-6, top-right 5-4, bottom-right 3-2,
// bottom-left 1-0.
Byte KytCornerCutToByte(const TKytCornerCut& aCC);
// Inverse of KytCornerCutToByte. A two-bit value of 3 names no cut type; it
// is kept as it is (so the byte survives a round trip) and a cut rectangle
// shapes such a corner like ctNone.
TKytCornerCut KytByteToCornerCut(Byte aByte);

// Packed frame sides: left = 1, top = 2, right = 4, bottom = 8.
Byte KytFrameSidesToByte(TKytFrameSides aFS);
// Inverse of KytFrameSidesToByte; bits 4-7 are ignored.
TKytFrameSides KytByteToFrameSides(Byte aByte);

// The two cut lengths of a cut rectangle. px and py are pixels (vtAbsolute)
// or percent of R's width and height (vtPercent, MulDiv rounding); cvu then
// decides how the two are combined.
void KytCalcCutValues(Integer& CutX, Integer& CutY, Integer px, Integer py, TKytValueType xvt, TKytValueType yvt,
                      TKytCutValueUsage cvu, const TRect& R);

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TKytCutType, "ctNone", "ctLine", "ctRound")
KYT_ENUM_TYPEINFO(kyt::TKytRectangleCorner, "rcTopLeft", "rcTopRight", "rcBottomLeft", "rcBottomRight")
KYT_ENUM_TYPEINFO(kyt::TKytFrameSide, "fsBottom", "fsLeft", "fsRight", "fsTop")
KYT_ENUM_TYPEINFO(kyt::TKytValueType, "vtAbsolute", "vtPercent")
KYT_ENUM_TYPEINFO(kyt::TKytCutValueUsage, "cvuBoth", "cvuXOnly", "cvuYOnly", "cvuMin", "cvuMax", "cvuAverage")
