/*
 * Plain conversions without shared state: corner cuts and frame sides go to a byte and back, and
 * cut sizes become two lengths, so each packing pair has to change together.
 */
#include "fill/corner_cuts.h"

#include "fill/int_math_internal.h"

#include "platform/rtl/arith.h"

namespace kyt {

TKytCornerCut KytCornerCut(TKytCutType aTL, TKytCutType aTR, TKytCutType aBR, TKytCutType aBL) {
  TKytCornerCut cc{};
  cc[rcTopLeft] = aTL;
  cc[rcTopRight] = aTR;
  cc[rcBottomLeft] = aBL;
  cc[rcBottomRight] = aBR;
  return cc;
}

// Corners are picked by name because the array holds bottom-left before bottom-right, the reverse
// of the byte; round, line, none, round (clockwise from top-left) gives 128 + 16 + 0 + 2 = 146.
Byte KytCornerCutToByte(const TKytCornerCut& aCC) {
  return static_cast<Byte>(aCC[rcTopLeft] * 64 + aCC[rcTopRight] * 16 + aCC[rcBottomRight] * 4 + aCC[rcBottomLeft]);
}

TKytCornerCut KytByteToCornerCut(Byte aByte) {
  return KytCornerCut(static_cast<TKytCutType>((aByte >> 6) & 3u), static_cast<TKytCutType>((aByte >> 4) & 3u),
                      static_cast<TKytCutType>((aByte >> 2) & 3u), static_cast<TKytCutType>(aByte & 3u));
}

// The bit values don't follow the enum's ordinals, so each side is mapped by hand: left and bottom
// give 1 | 8 = 9.
Byte KytFrameSidesToByte(TKytFrameSides aFS) {
  Byte b = 0;
  if (aFS.Contains(fsLeft)) b |= 1;
  if (aFS.Contains(fsTop)) b |= 2;
  if (aFS.Contains(fsRight)) b |= 4;
  if (aFS.Contains(fsBottom)) b |= 8;
  return b;
}

TKytFrameSides KytByteToFrameSides(Byte aByte) {
  TKytFrameSides s;
  if (aByte & 1) s.Include(fsLeft);
  if (aByte & 2) s.Include(fsTop);
  if (aByte & 4) s.Include(fsRight);
  if (aByte & 8) s.Include(fsBottom);
  return s;
}

void KytCalcCutValues(Integer& CutX, Integer& CutY, Integer px, Integer py, TKytValueType xvt, TKytValueType yvt,
                      TKytCutValueUsage cvu, const TRect& R) {
  // The extents wrap to 32 bits like the rest of the engine's arithmetic.
  CutX = xvt == vtPercent ? MulDiv(fill_detail::Diff32(R.Right, R.Left), px, 100) : px;
  CutY = yvt == vtPercent ? MulDiv(fill_detail::Diff32(R.Bottom, R.Top), py, 100) : py;
  // Both lengths are already in pixels here, so a percent and an absolute size can be compared.
  switch (cvu) {
    case cvuXOnly: CutY = CutX; break;
    case cvuYOnly: CutX = CutY; break;
    case cvuMin: CutX = CutY = Min(CutX, CutY); break;
    case cvuMax: CutX = CutY = Max(CutX, CutY); break;
    // The sum is taken in 64 bits so it can't overflow; halves truncate toward zero, so 5 and 8
    // give 6.
    case cvuAverage: CutX = CutY = static_cast<Integer>((static_cast<Int64>(CutX) + CutY) / 2); break;
    case cvuBoth:
    default: break;
  }
}

}  // namespace kyt
