/*
 * Turns shape parameters into per-pixel coverage and blends a filler into a bitmap or device
 * context accordingly. Changes to position or vectors end in the virtual PreCalc, which refreshes
 * the stored lengths and adjusts the attached filler, so both are ready before drawing starts. The
 * per-pixel walk clips IncludeRect to the bitmap, asks IsInside for coverage at each remaining
 * pixel and hands the result with the filler's channel values to the compose helpers. IncludeRect
 * and IsInside must therefore agree: a pixel outside the rectangle is not visited, whatever its
 * coverage. Containers build both answers from those of their items.
 */
#include "fill/figures.h"

#include <cmath>

#include "fill/compose_internal.h"
#include "fill/coverage_math_internal.h"
#include "fill/draw_area_internal.h"
#include "fill/fillers.h"
#include "fill/int_math_internal.h"
#include "graphics/color_utils.h"
#include "platform/gdi/dc.h"
#include "platform/rtl/arith.h"

namespace kyt {

using fill_detail::MinD;

using fill_detail::Low32;
using fill_detail::RoundLow32;

namespace {

// Widens before multiplying: 50000 squared is 2,500,000,000, which no longer fits a signed 32-bit
// integer.
inline Int64 Sqr(Integer v) { return static_cast<Int64>(v) * v; }

}  // namespace

// ---------------------------------------------------------------------------
// TKytFigure

TKytFigure::TKytFigure(TKytFiller* AFiller) : FFiller(AFiller) {}

TKytFigure::~TKytFigure() = default;

// Much of the geometry code reads these values through the virtual getters, while PreCalc reads
// the fields. An override can thus change what is painted without changing the stored lengths.
TPoint TKytFigure::GetBasePoint() { return FBasePoint; }
TColor TKytFigure::GetBorderColor() { return FBorderColor; }
Integer TKytFigure::GetBorderWidth() { return FBorderWidth; }
TPoint TKytFigure::GetVectorN() { return FVectorN; }
TPoint TKytFigure::GetVectorT() { return FVectorT; }

// The base figure covers nothing. Overrides must write ABorderWidth on every path, because callers
// pass in an uninitialised variable.
double TKytFigure::IsInside(const TPoint&, Integer& ABorderWidth) {
  ABorderWidth = -1;
  return 0;
}

void TKytFigure::PreCalc() {
  const Int64 n2 = Sqr(FVectorN.X) + Sqr(FVectorN.Y), t2 = Sqr(FVectorT.X) + Sqr(FVectorT.Y);
  FLengthN2 = Low32(n2);
  // The root is taken from the 64-bit sum, not from the narrowed FLengthN2. N = (3, 4) gives n2 =
  // 25 and a length of 5.
  FLengthN = Low32(Round(std::sqrt(static_cast<double>(n2))));
  FLengthT2 = Low32(t2);
  FLengthT = Low32(Round(std::sqrt(static_cast<double>(t2))));
  if (!FFiller) return;
  // Runs before the block below, which reads the filler's vectors afterwards and so keeps whatever
  // lengths this call leaves, and then replaces the base point.
  if (FAutoBoundFill) FFiller->SetPosition(this);
  if (FMoveFillerWithFigure) {
    // The filler keeps the lengths of its vectors and takes the figure's
    // directions; an axis of zero length has no direction to give, so the
    // filler's vector on that axis stays as it is.
    const TPoint fN = FFiller->GetVectorN();
    const double fn = static_cast<double>(Round(std::sqrt(static_cast<double>(Sqr(fN.X) + Sqr(fN.Y)))));
    // Scales the figure's vector to the filler's rounded length fn. With FVectorN = (3, 4),
    // FLengthN = 5 and fn = 10 the filler gets (6, 8). The test also prevents a division by zero.
    if (FLengthN != 0)
      FFiller->SetVectorN({RoundLow32(FVectorN.X * fn / FLengthN), RoundLow32(FVectorN.Y * fn / FLengthN)});
    const TPoint fT = FFiller->GetVectorT();
    const double ft = static_cast<double>(Round(std::sqrt(static_cast<double>(Sqr(fT.X) + Sqr(fT.Y)))));
    if (FLengthT != 0)
      FFiller->SetVectorT({RoundLow32(FVectorT.X * ft / FLengthT), RoundLow32(FVectorT.Y * ft / FLengthT)});
    FFiller->SetBasePoint(FBasePoint);
  }
}

// PreCalc is virtual, so a subclass may derive the base point again: TKytLine resets it to its
// start point, and a value set here does not last there.
void TKytFigure::SetBasePoint(const TPoint& Value) {
  FBasePoint = Value;
  PreCalc();
}

// Neither border setter needs PreCalc, since the axis lengths do not depend on the border.
void TKytFigure::SetBorderColor(TColor Value) { FBorderColor = Value; }
void TKytFigure::SetBorderWidth(Integer Value) { FBorderWidth = Value; }

void TKytFigure::SetVectorN(const TPoint& Value) {
  FVectorN = Value;
  PreCalc();
}

void TKytFigure::SetVectorT(const TPoint& Value) {
  FVectorT = Value;
  PreCalc();
}

// Does only the positioning step. Aligning the filler's vectors under FMoveFillerWithFigure waits
// for the next PreCalc. A null Value detaches the filler.
void TKytFigure::SetFiller(TKytFiller* Value) {
  FFiller = Value;
  if (FAutoBoundFill && Value) Value->SetPosition(this);
}

TRect TKytFigure::IncludeRect() { return TRect{}; }

// Pixel formats other than these two paint nothing.
void TKytFigure::Draw(TBitmap* ABitMap, TPixelFormat aPixelFormat, bool aUsePremult) {
  if (aPixelFormat == pf24bit)
    Draw24(ABitMap);
  else if (aPixelFormat == pf32bit)
    Draw32(ABitMap, aUsePremult);
}

void TKytFigure::Draw(HDC aTargetDC, TPixelFormat aPixelFormat, bool aUsePremult, bool aCopyBkgnd) {
  if (!aTargetDC || (aPixelFormat != pf24bit && aPixelFormat != pf32bit)) return;
  // The bitmap reaches from coordinate 0 to the include rectangle's far
  // corner, so its pixel (x, y) is figure coordinate (x, y).
  const TRect R = IncludeRect();
  // IncludeRect already contains the border, so this adds further room: a rectangle from x = 10 to
  // 20 with border 2 has R.Right = 23 and gets a bitmap 27 wide. The sums are 64-bit so that the
  // range check below sees the true size before the casts.
  const Int64 bw2 = 2 * static_cast<Int64>(GetBorderWidth());
  const Int64 w = R.Right + bw2, h = R.Bottom + bw2;
  if (w <= 0 || h <= 0 || w > 0x7FFF'FFFF || h > 0x7FFF'FFFF) return;
  // The size follows from the far corner, not from the figure's extent, so a small figure far from
  // the origin still needs a large bitmap, and parts at negative coordinates have no pixels in it.
  TBitmap bmp;
  bmp.SetPixelFormat(aPixelFormat);
  if (aPixelFormat == pf32bit) bmp.SetAlphaFormat(afDefined);
  bmp.SetSize(static_cast<Integer>(w), static_cast<Integer>(h));
  HDC mem = CreateCompatibleDC(aTargetDC);
  if (!mem) return;
  HGDIOBJ oldBitmap = SelectObject(mem, bmp.Handle());
  // The origin moves by -B relative to the one in place, so logical point B
  // of the shifted mapping is logical (0, 0) of the caller's: the figure
  // lands at its own coordinates in the caller's logical space, and so do
  // frames and other drawings made on the same device context.
  const TPoint B = GetBasePoint();
  TPoint oldOrigin;
  OffsetViewportOrgEx(aTargetDC, Low32(-static_cast<Int64>(B.X)), Low32(-static_cast<Int64>(B.Y)), &oldOrigin);
  // The copy back below transfers the whole bitmap, uncovered pixels included. Without this step
  // those pixels carry the bitmap's initial content to the target.
  if (aCopyBkgnd) BitBlt(mem, 0, 0, bmp.Width(), bmp.Height(), aTargetDC, B.X, B.Y, SRCCOPY);
  Draw(&bmp, aPixelFormat, aUsePremult);
  // Exactly the bitmap: a wider block would carry pixels from outside it.
  BitBlt(aTargetDC, B.X, B.Y, bmp.Width(), bmp.Height(), mem, 0, 0, SRCCOPY);
  // Restored only after both transfers, as each relies on the shifted origin.
  SetViewportOrgEx(aTargetDC, oldOrigin.X, oldOrigin.Y, nullptr);
  // GDI does not delete a bitmap while it is selected into a device context, so the old one goes
  // back in before bmp leaves scope.
  SelectObject(mem, oldBitmap);
  DeleteDC(mem);
}

// ---------------------------------------------------------------------------
// The per-pixel walk

namespace {

// Filler values at one point through the channels' virtual Value.
struct TPointSource {
  TKytFiller* F;
  TPoint P;
  Byte B() { return F->BlueChannel()->Value(P); }
  Byte G() { return F->GreenChannel()->Value(P); }
  Byte R() { return F->RedChannel()->Value(P); }
  Byte A() { return F->AlphaChannel()->Value(P); }
};

}  // namespace

void TKytFigure::DrawPerPixel(TBitmap* ABitMap, TPixelFormat aPixelFormat, bool aUsePremult) {
  if (aPixelFormat == pf24bit)
    DrawPixels24(ABitMap);
  else if (aPixelFormat == pf32bit)
    DrawPixels32(ABitMap, aUsePremult);
}

void TKytFigure::DrawPixels24(TBitmap* ABitMap) {
  if (!fill_detail::CanDraw(FFiller, ABitMap, 24)) return;
  const fill_detail::TDrawArea area = fill_detail::ClipToBitmap(IncludeRect(), *ABitMap);
  if (area.Empty()) return;
  const TColor bc = GetBorderColor();
  // Border settings are read once per drawing, as they stay the same for all pixels; only the
  // coverage and the border width reported by IsInside vary.
  const fill_detail::TDrawParams24 params{GetBorderWidth(), FAntiAliasing, FSoftBorder, FTransparent,
                                          KytGetRedValue(bc), KytGetGreenValue(bc), KytGetBlueValue(bc)};
  TPointSource src{FFiller, {}};
  // The area's bounds are inclusive, hence <= in both loops.
  for (Integer y = area.y0; y <= area.y1; ++y) {
    Byte* row = static_cast<Byte*>(ABitMap->ScanLine(y));
    for (Integer x = area.x0; x <= area.x1; ++x) {
      src.P = {x, y};
      Integer bw;
      const double frac = IsInside(src.P, bw);
      fill_detail::Compose24<KytCalcProportion>(row + 3 * x, frac, bw, fill_detail::CoverageDist(frac), params, src);
    }
  }
}

// Works like DrawPixels24 but with 4 bytes per pixel, and passes on neither bw nor the border
// color, FSoftBorder and FTransparent. The border width still counts where IsInside uses it for
// coverage.
void TKytFigure::DrawPixels32(TBitmap* ABitMap, bool aPremult) {
  if (!fill_detail::CanDraw(FFiller, ABitMap, 32)) return;
  const fill_detail::TDrawArea area = fill_detail::ClipToBitmap(IncludeRect(), *ABitMap);
  if (area.Empty()) return;
  TPointSource src{FFiller, {}};
  for (Integer y = area.y0; y <= area.y1; ++y) {
    Byte* row = static_cast<Byte*>(ABitMap->ScanLine(y));
    for (Integer x = area.x0; x <= area.x1; ++x) {
      src.P = {x, y};
      Integer bw;
      const double frac = IsInside(src.P, bw);
      fill_detail::Compose32<KytCalcProportion>(row + 4 * x, fill_detail::CoverageDist(frac), FAntiAliasing, aPremult,
                                                 src);
    }
  }
}

// ---------------------------------------------------------------------------
// TKytRectangle and the cut rectangles

double TKytRectangle::IsInside(const TPoint& APoint, Integer& ABorderWidth) {
  ABorderWidth = -1;
  const fill_detail::TRectGeom g(GetBasePoint(), GetVectorN(), GetVectorT(), GetBorderWidth(), FBorderSides);
  return g.Coverage(APoint.X, APoint.Y);
}

// Uses only N.X and T.Y, which suffices for an axis-aligned shape, and adds one pixel beyond the
// border on each side. Corners (10, 10) and (20, 20) with border 2 give 7 to 23 on both axes.
TRect TKytRectangle::IncludeRect() {
  const TPoint B = GetBasePoint(), N = GetVectorN(), T = GetVectorT();
  const Int64 bw = GetBorderWidth();
  return {Low32(B.X - bw - 1), Low32(B.Y - bw - 1), Low32(static_cast<Int64>(B.X) + N.X + bw + 1),
          Low32(static_cast<Int64>(B.Y) + T.Y + bw + 1)};
}

// Writes the fields directly so that PreCalc runs once, on the finished rectangle, instead of once
// per setter. The corners are not reordered: x1 = 20, x2 = 10 stores N.X = -10, and without a
// border IncludeRect then runs from 19 to 11.
void TKytRectangle::Rectangle(Integer x1, Integer y1, Integer x2, Integer y2) {
  FBasePoint = {x1, y1};
  FVectorN = {Low32(static_cast<Int64>(x2) - x1), 0};
  FVectorT = {0, Low32(static_cast<Int64>(y2) - y1)};
  PreCalc();
}

double TKytCutBaseRectangle::IsInside(const TPoint& APoint, Integer& ABorderWidth) {
  const double r = TKytRectangle::IsInside(APoint, ABorderWidth);
  // Pixels outside the plain rectangle are settled here, so the corner cuts are worked out only
  // for pixels it covers at least partly.
  if (r <= 0) return r;
  return fill_detail::CutCoverage(r, APoint.X, APoint.Y, GetBasePoint(), GetVectorN(), GetVectorT(), FCornerCut, FXCut,
                                  FYCut, GetBorderWidth());
}

double TKytCutBaseRectangle::CornerInclude(Integer AX, Integer AY, TKytCutType ACutType) {
  return fill_detail::CornerCoverage(AX, AY, ACutType, FXCut, FYCut, GetBorderWidth());
}

// ---------------------------------------------------------------------------
// TKytLine

void TKytLine::PreCalc() {
  // The vectors and base point must be set before the base PreCalc, which measures them, and the
  // products below need its FLengthN. From (10, 10) to (13, 14) with width 5: N = (3, 4), T = (-4,
  // 3), length 5, halves 2 and 3, products 10 and 15.
  FVectorN = {Low32(static_cast<Int64>(FPointTo.X) - FPointFrom.X), Low32(static_cast<Int64>(FPointTo.Y) - FPointFrom.Y)};
  FVectorT = {Low32(-static_cast<Int64>(FVectorN.Y)), FVectorN.X};
  FBasePoint = FPointFrom;
  TKytFigure::PreCalc();
  FWidthRight = FWidth / 2;
  FWidthLeft = FWidth - FWidth / 2;
  FWidthRightN = Low32(static_cast<Int64>(FWidthRight) * FLengthN);
  FWidthLeftN = Low32(static_cast<Int64>(FWidthLeft) * FLengthN);
}

void TKytLine::SetPointFrom(const TPoint& Value) {
  FPointFrom = Value;
  PreCalc();
}

void TKytLine::SetPointTo(const TPoint& Value) {
  FPointTo = Value;
  PreCalc();
}

void TKytLine::SetWidth(Integer Value) {
  FWidth = Value;
  PreCalc();
}

double TKytLine::IsInside(const TPoint& APoint, Integer& ABorderWidth) {
  const Integer BW = GetBorderWidth();
  // Set before the early return so that the caller has a defined width even for a zero-length
  // line.
  ABorderWidth = BW;
  // A line of zero length has no direction and covers nothing.
  if (FLengthN == 0) return 0;
  const fill_detail::TLineGeom g{GetVectorN(), GetVectorT(), FLengthN, FWidthLeft, FWidthRight, BW, FBorderSides};
  return g.Coverage(static_cast<Int64>(APoint.X) - FPointFrom.X, static_cast<Int64>(APoint.Y) - FPointFrom.Y,
                    ABorderWidth);
}

TRect TKytLine::IncludeRect() {
  // Pads by the full width rather than half, which leaves room for any direction of the line. From
  // (10, 10) to (50, 10) with width 4 and border 1 this gives 5 to 55 across and 5 to 15 down.
  // Only the left and top are held at 0.
  const Int64 w = FWidth, bw = GetBorderWidth();
  Int64 left = static_cast<Int64>(Min(FPointFrom.X, FPointTo.X)) - w - bw;
  Int64 top = static_cast<Int64>(Min(FPointFrom.Y, FPointTo.Y)) - w - bw;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  return {Low32(left), Low32(top), Low32(Max(FPointFrom.X, FPointTo.X) + w + bw),
          Low32(Max(FPointFrom.Y, FPointTo.Y) + w + bw)};
}

// ---------------------------------------------------------------------------
// TKytCircle

void TKytCircle::SetRadius(Integer Value) {
  // Coverage and bounds use FRadius; the vectors serve the lengths and the filler. Each setter
  // runs PreCalc, so the filler is adjusted twice, and only the second pass sees both new vectors.
  FRadius = Value;
  SetVectorN({0, Value});
  SetVectorT({Value, 0});
}

double TKytCircle::IsInside(const TPoint& APoint, Integer& ABorderWidth) {
  ABorderWidth = -1;
  const TPoint C = GetBasePoint();
  return fill_detail::CircleCoverage(static_cast<double>(APoint.X) - C.X, static_cast<double>(APoint.Y) - C.Y, FRadius,
                                     GetBorderWidth());
}

TRect TKytCircle::IncludeRect() {
  const TPoint C = GetBasePoint();
  // Anti-aliasing widens the bounds by one pixel for the soft edge: centre 50, radius 10 and
  // border 2 give 37 to 63, or 38 to 62 without it.
  const Int64 r = static_cast<Int64>(FRadius) + (FAntiAliasing ? 1 : 0), bw = GetBorderWidth();
  return {Low32(C.X - r - bw), Low32(C.Y - r - bw), Low32(C.X + r + bw), Low32(C.Y + r + bw)};
}

// ---------------------------------------------------------------------------
// Container figures

TKytContainerFigure::TKytContainerFigure(TKytFiller* AFiller) : TKytFigure(AFiller) {}

TKytContainerFigure::~TKytContainerFigure() = default;

void TKytContainerFigure::PreCalc() { TKytFigure::PreCalc(); }

// Reaches only the items present now. Add does not pass on the current color or width, so later
// items keep their own until the next call.
void TKytContainerFigure::SetBorderColor(TColor Value) {
  TKytFigure::SetBorderColor(Value);
  for (TKytFigure* f : FFigureList)
    if (f) f->SetBorderColor(Value);
}

void TKytContainerFigure::SetBorderWidth(Integer Value) {
  TKytFigure::SetBorderWidth(Value);
  for (TKytFigure* f : FFigureList)
    if (f) f->SetBorderWidth(Value);
}

// Null is accepted and counted, and the loops over the list skip it. A list to be emptied with
// Clear(true) must hold each figure only once, or it would be deleted twice.
Integer TKytContainerFigure::Add(TKytFigure* AFigure) {
  FFigureList.push_back(AFigure);
  return Count() - 1;
}

void TKytContainerFigure::Clear(bool aFreeItems) {
  while (!FFigureList.empty()) {
    if (aFreeItems) delete FFigureList.back();
    FFigureList.pop_back();
  }
}

// A null result can also mean that a null item is stored at a valid index.
TKytFigure* TKytContainerFigure::GetItem(Integer Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FFigureList[static_cast<size_t>(Index)];
}

double TKytContainerFigure::IsInside(const TPoint& APoint, Integer& ABorderWidth) {
  double r = 0;
  for (TKytFigure* f : FFigureList) {
    if (!f) continue;
    Integer bw;
    const double c = f->IsInside(APoint, bw);
    // Takes the largest coverage rather than the sum, so overlapping soft edges of 0.4 and 0.7
    // give 0.7. Negative values end as 0.
    if (c > r) r = c;
  }
  // The widths reported by the items are dropped; the container's own border width applies.
  ABorderWidth = -1;
  return r;
}

TRect TKytContainerFigure::IncludeRect() {
  bool any = false;
  TRect u{};
  for (TKytFigure* f : FFigureList) {
    if (!f) continue;
    const TRect r = f->IncludeRect();
    // The first non-null item seeds the union. Merging it with the zero rectangle instead would
    // stretch items at 20 to 30 back to 0.
    if (!any) {
      u = r;
      any = true;
    } else {
      u.Left = Min(u.Left, r.Left);
      u.Top = Min(u.Top, r.Top);
      u.Right = Max(u.Right, r.Right);
      u.Bottom = Max(u.Bottom, r.Bottom);
    }
  }
  return u;
}

double TKytUnionFigure::IsInside(const TPoint& APoint, Integer& ABorderWidth) {
  return TKytContainerFigure::IsInside(APoint, ABorderWidth);
}

TRect TKytUnionFigure::IncludeRect() { return TKytContainerFigure::IncludeRect(); }

// Compares the first item's coverage a with s, the largest coverage among the rest. A missing or
// null first item leaves a at 0, so nothing is covered.
double TKytSubtractionFigure::IsInside(const TPoint& APoint, Integer& ABorderWidth) {
  ABorderWidth = -1;
  double a = 0, s = 0;
  Integer bw;
  if (TKytFigure* first = GetItem(0)) a = first->IsInside(APoint, bw);
  for (Integer i = 1; i < Count(); ++i)
    if (TKytFigure* f = FFigureList[static_cast<size_t>(i)]) {
      const double c = f->IsInside(APoint, bw);
      if (c > s) s = c;
    }
  // On the first item's soft edge, a cut of at most half a pixel is ignored and a stronger one
  // replaces the coverage: a = 0.6 stays 0.6 with s = 0.3 but becomes 0.3 with s = 0.7.
  if (a > 0 && a < 1) {
    if (s == 1) return 0;
    if (s > 0.5) return 1 - s;
    return a;
  }
  // Fully covered pixels take the complement, so s = 0.25 leaves 0.75. An s above 1 gives a
  // negative result, which counts as outside.
  if (a == 1) return s == 1 ? 0 : 1 - s;
  return a;
}

// The first item's bounds are enough, because the others can only reshape pixels that it already
// covers.
TRect TKytSubtractionFigure::IncludeRect() {
  TKytFigure* first = GetItem(0);
  return first ? first->IncludeRect() : TRect{};
}

}  // namespace kyt
