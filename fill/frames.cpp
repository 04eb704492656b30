/*
 * Paints a set of nested rings around a content rectangle, working from rectangle arithmetic to
 * subtraction figures. The canvas and device-context versions of Draw go through
 * DrawToTemporaryBitmap, which copies the target's pixels and hands over to the bitmap version of
 * Draw in the rectangular or circular frame. That version stores the pixel format, calls
 * SetContentsRect, and then paints the space with its gaps, the inner border and the outer border,
 * all through DrawMainFigure. The part methods read the stored rectangles, radii and
 * FUsePixelFormat, so calling one of them directly relies on values left by an earlier
 * SetContentsRect. Right and bottom edges are inclusive: a rectangle from 76 to 223 is 148 pixels
 * wide.
 */
#include "fill/frames.h"

#include <limits>

#include "fill/figures.h"
#include "fill/fillers.h"
#include "fill/int_math_internal.h"
#include "graphics/geometry.h"
#include "platform/gdi/dc.h"

namespace kyt {

// The layout wraps to 32 bits like the rest of the engine: sums of
// coordinates and widths are formed in 64 bits and their low 32 bits kept,
// which for every layout a bitmap can show is the plain sum.
namespace {

using fill_detail::Low32;

// Moves all four edges outward by d, or inward when d is negative. Nothing stops the edges from
// crossing when a small rectangle is shrunk too far.
TRect Grow(const TRect& r, Int64 d) {
  return {Low32(r.Left - d), Low32(r.Top - d), Low32(r.Right + d), Low32(r.Bottom + d)};
}

TPoint CentreOf(const TRect& r) { return KytMiddlePoint(r.TopLeft(), r.BottomRight()); }

}  // namespace

// ---------------------------------------------------------------------------
// Parts

TKytGradientFramePartBase::TKytGradientFramePartBase() = default;
TKytGradientFramePartBase::~TKytGradientFramePartBase() = default;

// The outer pair comes before the inner pair in the arguments. One value type covers all four
// sizes, so mixing pixels and percent needs the single setters afterwards.
void TKytGradientRectFramePart::SetCuts(Integer aOuterX, Integer aOuterY, Integer aInnerX, Integer aInnerY,
                                        TKytValueType aType) {
  FOuterCutX = aOuterX;
  FOuterCutY = aOuterY;
  FInnerCutX = aInnerX;
  FInnerCutY = aInnerY;
  FInnerCutXValueType = FInnerCutYValueType = FOuterCutXValueType = FOuterCutYValueType = aType;
}

// ---------------------------------------------------------------------------
// TKytBaseGradientFrame

TKytBaseGradientFrame::TKytBaseGradientFrame() = default;
TKytBaseGradientFrame::~TKytBaseGradientFrame() = default;

// Needs FInnerBorder to exist; the base constructor leaves it null and the derived constructors
// create it. With a content edge at 100, an inner border of 4 and an inner gap of 2, the left edge
// becomes 94.
TRect TKytBaseGradientFrame::CalcInnerBorderRect(const TRect& aContentsRect) {
  return Grow(aContentsRect, Int64{FInnerBorder->Width()} + FInnerBorderGap);
}

// With the flag false the result starts from the stored FInnerBorderRect and aContentsRect is not
// read, so that rectangle must already be up to date.
TRect TKytBaseGradientFrame::CalcOuterBorderRect(const TRect& aContentsRect, bool aCalcInnerBorderRect) {
  TRect r = aCalcInnerBorderRect ? CalcInnerBorderRect(aContentsRect) : FInnerBorderRect;
  r.Left = Low32(Int64{r.Left} - FLeftSpaceWidth - FOuterBorderGap);
  r.Top = Low32(Int64{r.Top} - FTopSpaceWidth - FOuterBorderGap);
  r.Right = Low32(Int64{r.Right} + FRightSpaceWidth + FOuterBorderGap);
  r.Bottom = Low32(Int64{r.Bottom} + FBottomSpaceWidth + FOuterBorderGap);
  // The extra pixel steps from the outside of the outer gap onto the first row of the outer
  // border. From an inner border edge at 94, a left space of 10 and an outer gap of 3 lead to 81,
  // and this step to 80.
  return Grow(r, 1);
}

TRect TKytBaseGradientFrame::CalcBoundsRect(const TRect& aContentsRect, bool aCalcOuterBorderRect) {
  const TRect r = aCalcOuterBorderRect ? CalcOuterBorderRect(aContentsRect, true) : FOuterBorderRect;
  // FOuterBorderRect already lies on the border's first row, so only width minus one more is
  // added. An outer border of 5 takes the left edge from 80 to 76.
  return Grow(r, Int64{FOuterBorder->Width()} - 1);
}

// Undoes the outward steps from the outside in, so a change to the layout in the Calc methods
// above has to be mirrored here. From a bounds edge at 76 with the widths 5, 3, 10, 2 and 4, the
// left edge goes to 83, 93, 94 and then 100. Bounds too small for the rings give crossed edges,
// not an empty rectangle.
TRect TKytBaseGradientFrame::CalcContentsRect(const TRect& aBoundsRect) {
  TRect r = Grow(aBoundsRect, 1 - Int64{FOuterBorder->Width()} - FOuterBorderGap);
  r.Top = Low32(Int64{r.Top} + FTopSpaceWidth);
  r.Right = Low32(Int64{r.Right} - FRightSpaceWidth);
  r.Bottom = Low32(Int64{r.Bottom} - FBottomSpaceWidth);
  r.Left = Low32(Int64{r.Left} + FLeftSpaceWidth);
  r = Grow(r, -1);
  return Grow(r, -(Int64{FInnerBorder->Width()} + FInnerBorderGap));
}

// The order matters: passing false makes each later step read the rectangle stored just before it.
void TKytBaseGradientFrame::SetContentsRect(const TRect& Value) {
  FContentsRect = Value;
  FInnerBorderRect = CalcInnerBorderRect(FContentsRect);
  FOuterBorderRect = CalcOuterBorderRect(FContentsRect, false);
  FBoundsRect = CalcBoundsRect(FContentsRect, false);
}

std::unique_ptr<TBitmap> TKytBaseGradientFrame::DrawToTemporaryBitmap(HDC aSource, const TRect& aDestRect,
                                                                      TPixelFormat aPixelFormat,
                                                                      TAlphaFormat aAlphaFormat, TPoint& aAt) {
  FUsePixelFormat = aPixelFormat;
  const TRect sbr = CalcBoundsRect(aDestRect, true);
  // The bitmap covers the bounds; one that no bitmap can hold is not made.
  const Int64 w = Int64{sbr.Right} - sbr.Left + 1, h = Int64{sbr.Bottom} - sbr.Top + 1;
  // The size is formed in 64 bits so that the subtraction cannot overflow before it is tested.
  // Bounds whose edges have crossed give zero or less and end here too, as do formats other than
  // 24 and 32 bits.
  if (w <= 0 || h <= 0 || w > std::numeric_limits<Integer>::max() || h > std::numeric_limits<Integer>::max() ||
      (aPixelFormat != pf24bit && aPixelFormat != pf32bit))
    return nullptr;
  // Shifts the content rectangle into bitmap coordinates: content at 100 with bounds at 76 starts
  // at 24 in the bitmap. The bitmap version of Draw stores this shifted rectangle, so ContentsRect
  // and BoundsRect are relative to the bitmap afterwards, not to the target.
  const TRect r{Low32(Int64{aDestRect.Left} - sbr.Left), Low32(Int64{aDestRect.Top} - sbr.Top),
                Low32(Int64{aDestRect.Right} - sbr.Left), Low32(Int64{aDestRect.Bottom} - sbr.Top)};
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(aPixelFormat);
  if (aPixelFormat == pf32bit) bmp->SetAlphaFormat(aAlphaFormat);
  bmp->SetSize(static_cast<Integer>(w), static_cast<Integer>(h));
  HDC mem = CreateCompatibleDC(aSource);
  HGDIOBJ old = SelectObject(mem, bmp->Handle());
  // The target's pixels are copied first because the rings are blended onto what is there, and the
  // content area, which no ring covers, must come back unchanged.
  BitBlt(mem, 0, 0, static_cast<Integer>(w), static_cast<Integer>(h), aSource, sbr.Left, sbr.Top, SRCCOPY);
  // The bitmap is taken out of the memory context before the frame is drawn into it and before the
  // context is deleted. GDI lets a bitmap be selected into only one device context at a time, and
  // the caller may select it again.
  SelectObject(mem, old);
  DeleteDC(mem);
  Draw(bmp.get(), r, FUsePixelFormat);
  // Written only on success, so callers test the returned bitmap before using the position.
  aAt = sbr.TopLeft();
  return bmp;
}

void TKytBaseGradientFrame::Draw(TCanvas* aTargetCanvas, const TRect& aDestRect, TPixelFormat aPixelFormat) {
  if (!aTargetCanvas) return;
  TPoint at;
  // The rings are drawn premultiplied, so a 32-bit bitmap is labelled as
  // such and composed over the canvas; 24-bit bitmaps are copied.
  auto bmp = DrawToTemporaryBitmap(aTargetCanvas->Handle(), aDestRect, aPixelFormat, afPremultiplied, at);
  if (bmp) aTargetCanvas->Draw(at.X, at.Y, bmp.get());
}

void TKytBaseGradientFrame::Draw(HDC aTargetDC, const TRect& aDestRect, TPixelFormat aPixelFormat) {
  if (!aTargetDC) return;
  TPoint at;
  // The block copy below replaces the target pixels without blending; the background is already in
  // the bitmap, copied there before the rings were drawn.
  auto bmp = DrawToTemporaryBitmap(aTargetDC, aDestRect, aPixelFormat, afDefined, at);
  if (!bmp) return;
  HDC mem = CreateCompatibleDC(aTargetDC);
  HGDIOBJ old = SelectObject(mem, bmp->Handle());
  BitBlt(aTargetDC, at.X, at.Y, bmp->Width(), bmp->Height(), mem, 0, 0, SRCCOPY);
  // The former bitmap goes back before the context is deleted, which frees bmp from the context
  // before its owner destroys it at the end of the method.
  SelectObject(mem, old);
  DeleteDC(mem);
}

// ---------------------------------------------------------------------------
// TKytGradientRectFrame

TKytGradientRectFrame::TKytGradientRectFrame() {
  auto outer = std::make_unique<TKytGradientRectFramePart>();
  auto inner = std::make_unique<TKytGradientRectFramePart>();
  auto space = std::make_unique<TKytGradientRectFramePart>();
  // Edges that face each other get equal percentages: 13 for the outer border's inside and the
  // space's outside, 11 for the space's inside and the inner border's outside. Changing one of
  // them alone makes neighbouring corners differ.
  outer->SetCuts(15, 15, 13, 13, vtPercent);
  inner->SetCuts(11, 11, 10, 10, vtPercent);
  space->SetCuts(13, 13, 11, 11, vtPercent);
  FOuterBorder = std::move(outer);
  FInnerBorder = std::move(inner);
  FInnerSpace = std::move(space);
}

TKytGradientRectFrame::~TKytGradientRectFrame() {
  FOuterBorder.reset();
  FInnerBorder.reset();
  FInnerSpace.reset();
}

// The format and the rectangles must be set before the parts are drawn, since the part methods
// read them from the fields. The borders come after the space and gaps, so they win where the
// figures overlap.
void TKytGradientRectFrame::Draw(TBitmap* aTargetBmp, const TRect& aDestRect, TPixelFormat aPixelFormat) {
  FUsePixelFormat = aPixelFormat;
  SetContentsRect(aDestRect);
  DrawInnerSpace(aTargetBmp, InnerSpace()->Filler());
  DrawInnerBorder(aTargetBmp, InnerBorder()->Filler());
  DrawOuterBorder(aTargetBmp, OuterBorder()->Filler());
}

// Draws R1 minus R2. It paints in FUsePixelFormat, which Draw has set beforehand. Without a filler
// nothing is painted and the pixels in the bitmap stay as they are.
void TKytGradientRectFrame::DrawMainFigure(TBitmap* aTargetBmp, TRect R1, TRect R2, TKytFrameSides aFrameSides,
                                           Integer aEdgeWidth, TColor aEdgeColor,
                                           const TKytCornerCut& aOuterCornerCutType,
                                           const TKytCornerCut& aInnerCornerCutType, Integer aCutX1, Integer aCutY1,
                                           Integer aCutX2, Integer aCutY2, TKytValueType aCutXVType1,
                                           TKytValueType aCutYVType1, TKytValueType aCutXVType2,
                                           TKytValueType aCutYVType2, TKytFiller* aFiller, TPixelFormat,
                                           bool aAntiAliasing, bool aSoftEdge) {
  if (!aFiller) return;
  // The two rectangles live on the stack, beside the figure that lists them.
  TKytCustomCutRectangle firstRect, secondRect;
  TKytCustomCutRectangle* first = &firstRect;
  TKytCustomCutRectangle* second = &secondRect;
  TKytSubtractionFigure figure;
  figure.Add(first);
  figure.Add(second);
  figure.SetTransparent(false);
  figure.SetAntiAliasing(aAntiAliasing);
  figure.SetSoftBorder(aSoftEdge);
  figure.SetBorderWidth(aEdgeWidth);
  figure.SetBorderColor(aEdgeColor);

  // The copies keep the rectangles as passed, because R2 may be stretched below. Cut sizes are
  // worked out from the copies, so leaving out a side does not change the cuts at the remaining
  // corners.
  const TRect R1c = R1, R2c = R2;
  // A missing side is removed by moving the hole's edge out to the ring's edge. With R1.Left at 76
  // and R2.Left at 81, dropping the left side sets R2.Left to 76 and leaves no strip there.
  if (!aFrameSides.Contains(fsLeft)) R2.Left = R1.Left;
  if (!aFrameSides.Contains(fsRight)) R2.Right = R1.Right;
  if (!aFrameSides.Contains(fsTop)) R2.Top = R1.Top;
  if (!aFrameSides.Contains(fsBottom)) R2.Bottom = R1.Bottom;
  first->Rectangle(R1);
  second->Rectangle(R2);

  Integer cx, cy;
  KytCalcCutValues(cx, cy, aCutX1, aCutY1, aCutXVType1, aCutYVType1, FCutValueUsage, R1c);
  first->SetCutX(cx);
  first->SetCutY(cy);
  KytCalcCutValues(cx, cy, aCutX2, aCutY2, aCutXVType2, aCutYVType2, FCutValueUsage, R2c);
  second->SetCutX(cx);
  second->SetCutY(cy);
  for (auto corner : {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight}) {
    // A cut needs at least one pixel in both directions. A computed cut of 5 by 0 therefore gives
    // a square corner, whatever type the part asks for.
    first->SetCornerCut(corner, first->CutX() < 1 || first->CutY() < 1 ? ctNone : aOuterCornerCutType[corner]);
    second->SetCornerCut(corner, second->CutX() < 1 || second->CutY() < 1 ? ctNone : aInnerCornerCutType[corner]);
  }

  figure.SetFiller(aFiller);
  figure.Draw(aTargetBmp, FUsePixelFormat, true);
  // Cleared while both rectangles still exist. The figure is declared after them and so is
  // destroyed before them; keep that order.
  figure.Clear(false);
}

void TKytGradientRectFrame::DrawOuterBorder(TBitmap* aTargetBmp, TKytFiller* aFiller) {
  TKytGradientRectFramePart* p = OuterBorder();
  if (p->Width() < 1 || !FVisibleParts.Contains(sfpOuterBorder)) return;
  // Steps back over the extra pixel added by CalcOuterBorderRect, so the hole ends where the gap
  // ends. With the stored edge at 80 and a width of 5, R2 starts at 81 and R1 at 76, which matches
  // the bounds rectangle.
  const TRect R2 = Grow(FOuterBorderRect, -1);
  const TRect R1 = Grow(R2, Int64{p->Width()});
  DrawMainFigure(aTargetBmp, R1, R2, FOuterBorderSides, p->EdgeWidth(), p->EdgeColor(), p->OuterCutType(),
                 p->InnerCutType(), p->OuterCutX(), p->OuterCutY(), p->InnerCutX(), p->InnerCutY(),
                 p->OuterCutXValueType(), p->OuterCutYValueType(), p->InnerCutXValueType(), p->InnerCutYValueType(),
                 aFiller, FUsePixelFormat, p->AntiAliasing(), p->SoftEdge());
}

void TKytGradientRectFrame::DrawInnerBorder(TBitmap* aTargetBmp, TKytFiller* aFiller) {
  TKytGradientRectFramePart* p = InnerBorder();
  if (p->Width() < 1 || !FVisibleParts.Contains(sfpInnerBorder)) return;
  // The inner gap lies outside the inner border, so it is taken off first. From 94, a gap of 2
  // gives 96 for R1, and a width of 4 brings R2 to 100, the content edge.
  const TRect R1 = Grow(FInnerBorderRect, -Int64{FInnerBorderGap});
  const TRect R2 = Grow(R1, -Int64{p->Width()});
  DrawMainFigure(aTargetBmp, R1, R2, FInnerBorderSides, p->EdgeWidth(), p->EdgeColor(), p->OuterCutType(),
                 p->InnerCutType(), p->OuterCutX(), p->OuterCutY(), p->InnerCutX(), p->InnerCutY(),
                 p->OuterCutXValueType(), p->OuterCutYValueType(), p->InnerCutXValueType(), p->InnerCutYValueType(),
                 aFiller, FUsePixelFormat, p->AntiAliasing(), p->SoftEdge());
}

// Rebuilds the layout inward from FOuterBorderRect. With its left edge at 80, an outer gap of 3, a
// space of 10 and an inner gap of 2, the space runs from R1 at 84 to R2 at 94, and the inner gap
// from there to 96. The gaps depend only on their widths, not on FVisibleParts, and like the space
// they go round all four sides even when a border leaves some out.
void TKytGradientRectFrame::DrawInnerSpace(TBitmap* aTargetBmp, TKytFiller* aFiller) {
  TKytGradientRectFramePart* ob = OuterBorder();
  TKytGradientRectFramePart* is = InnerSpace();
  TKytGradientRectFramePart* ib = InnerBorder();
  const TRect Ro1 = FOuterBorderRect;
  const TRect R1 = Grow(Grow(Ro1, -1), -Int64{FOuterBorderGap});
  const TRect Ro2 = R1;
  TRect R2 = R1;
  R2.Top = Low32(Int64{R2.Top} + FTopSpaceWidth);
  R2.Right = Low32(Int64{R2.Right} - FRightSpaceWidth);
  R2.Bottom = Low32(Int64{R2.Bottom} - FBottomSpaceWidth);
  R2.Left = Low32(Int64{R2.Left} + FLeftSpaceWidth);
  const TRect Ri1 = R2;
  const TRect Ri2 = Grow(R2, -Int64{FInnerBorderGap});

  std::unique_ptr<TKytSolidFiller> gapFiller;
  // One filler serves both gaps and is recoloured between them. It lives until the method returns,
  // after the figures using it have been drawn.
  if (FOuterBorderGap > 0 || FInnerBorderGap > 0) gapFiller = std::make_unique<TKytSolidFiller>();
  if (FOuterBorderGap > 0) {
    gapFiller->SetColor(FOuterBorderGapColor);
    // The gap takes its outer corners from the outer border's inside and its inner corners from
    // the space's outside, so it follows both neighbours. Its figure starts at FOuterBorderRect,
    // one pixel into the outer border, and a visible outer border painted later covers that row.
    DrawMainFigure(aTargetBmp, Ro1, Ro2, KytAllFrameSides, 0, clNone, ob->InnerCutType(), is->OuterCutType(),
                   ob->InnerCutX(), ob->InnerCutY(), is->OuterCutX(), is->OuterCutY(), ob->InnerCutXValueType(),
                   ob->InnerCutYValueType(), is->OuterCutXValueType(), is->OuterCutYValueType(), gapFiller.get(),
                   FUsePixelFormat, is->AntiAliasing(), is->SoftEdge());
  }
  if (FInnerBorderGap > 0) {
    gapFiller->SetColor(FInnerBorderGapColor);
    DrawMainFigure(aTargetBmp, Ri1, Ri2, KytAllFrameSides, 0, clNone, is->InnerCutType(), ib->OuterCutType(),
                   is->InnerCutX(), is->InnerCutY(), ib->OuterCutX(), ib->OuterCutY(), is->InnerCutXValueType(),
                   is->InnerCutYValueType(), ib->OuterCutXValueType(), ib->OuterCutYValueType(), gapFiller.get(),
                   FUsePixelFormat, is->AntiAliasing(), is->SoftEdge());
  }
  // The four space widths decide whether there is a ring here; the part's own Width is not
  // consulted. With all four at zero, R1 equals R2 and there is nothing between them.
  const bool anySpace = FTopSpaceWidth != 0 || FRightSpaceWidth != 0 || FBottomSpaceWidth != 0 || FLeftSpaceWidth != 0;
  if (anySpace && FVisibleParts.Contains(sfpInnerSpace))
    DrawMainFigure(aTargetBmp, R1, R2, KytAllFrameSides, is->EdgeWidth(), is->EdgeColor(), is->OuterCutType(),
                   is->InnerCutType(), is->OuterCutX(), is->OuterCutY(), is->InnerCutX(), is->InnerCutY(),
                   is->OuterCutXValueType(), is->OuterCutYValueType(), is->InnerCutXValueType(),
                   is->InnerCutYValueType(), aFiller, FUsePixelFormat, is->AntiAliasing(), is->SoftEdge());
}

// ---------------------------------------------------------------------------
// TKytGradientCircleFrame

TKytGradientCircleFrame::TKytGradientCircleFrame() {
  FOuterBorder = std::make_unique<TKytGradientCircleFramePart>();
  FInnerSpace = std::make_unique<TKytGradientCircleFramePart>();
  FInnerBorder = std::make_unique<TKytGradientCircleFramePart>();
}

TKytGradientCircleFrame::~TKytGradientCircleFrame() {
  FOuterBorder.reset();
  FInnerBorder.reset();
  FInnerSpace.reset();
}

// Radii come from the horizontal extent alone, so the height of a content rectangle that is not
// square affects only the centres. The base call must come first because the centres are taken
// from the rectangles it stores.
void TKytGradientCircleFrame::SetContentsRect(const TRect& Value) {
  TKytBaseGradientFrame::SetContentsRect(Value);
  FContentsCenter = CentreOf(Value);
  FContentsRadius = Low32(Int64{FContentsCenter.X} - FContentsRect.Left);
  InnerBorder()->SetCenter(CentreOf(FInnerBorderRect));
  InnerBorder()->SetRadius(Low32(Int64{InnerBorder()->Center().X} - FInnerBorderRect.Left));
  OuterBorder()->SetCenter(CentreOf(FOuterBorderRect));
  // The extra pixel in FOuterBorderRect is taken off, so the radius is that of the border's inner
  // edge. For content from 100 to 200, an inner border of 4, no inner gap, a space of 10 and an
  // outer gap of 3, the left edge is 82 and the centre 150, giving a radius of 67.
  OuterBorder()->SetRadius(Low32(Int64{OuterBorder()->Center().X} - FOuterBorderRect.Left - 1));
  // Only the centre is set for the space; its two radii are derived from those of the borders when
  // it is drawn.
  InnerSpace()->SetCenter(CentreOf(FInnerBorderRect));
}

TRect TKytGradientCircleFrame::CalcBoundsRect(const TRect& aContentsRect, bool aCalcOuterBorderRect) {
  return TKytBaseGradientFrame::CalcBoundsRect(aContentsRect, aCalcOuterBorderRect);
}

// Equal widths keep the inner and outer border rectangles centred on the same point, and with them
// the circles. The stored rectangles and radii change only at the next SetContentsRect.
void TKytGradientCircleFrame::SetSpaceWidth(Integer Value) {
  FTopSpaceWidth = FRightSpaceWidth = FBottomSpaceWidth = FLeftSpaceWidth = Value;
}

// SetContentsRect has to run before the parts, which take their centres and radii from it. The
// borders are painted last, over the space and gaps.
void TKytGradientCircleFrame::Draw(TBitmap* aTargetBmp, const TRect& aDestRect, TPixelFormat aPixelFormat) {
  FUsePixelFormat = aPixelFormat;
  SetContentsRect(aDestRect);
  DrawInnerSpace(aTargetBmp, InnerSpace()->Filler());
  DrawInnerBorder(aTargetBmp, InnerBorder()->Filler());
  DrawOuterBorder(aTargetBmp, OuterBorder()->Filler());
}

// Draws the first circle minus the second, so aRadius1 is the outer radius. Without a filler it
// leaves the bitmap alone. Both circles are locals declared before the figure, and so outlive it.
void TKytGradientCircleFrame::DrawMainFigure(TBitmap* aTargetBmp, const TPoint& aCenter1, const TPoint& aCenter2,
                                             Integer aRadius1, Integer aRadius2, Integer aEdgeWidth, TColor aEdgeColor,
                                             TKytFiller* aFiller, TPixelFormat, bool aAntiAliasing, bool aSoftEdge) {
  if (!aFiller) return;
  TKytCircle firstCircle, secondCircle;
  TKytCircle* first = &firstCircle;
  TKytCircle* second = &secondCircle;
  TKytSubtractionFigure figure;
  first->SetCenter(aCenter1);
  first->SetRadius(aRadius1);
  second->SetCenter(aCenter2);
  second->SetRadius(aRadius2);
  figure.Add(first);
  figure.Add(second);
  figure.SetTransparent(false);
  figure.SetAntiAliasing(aAntiAliasing);
  figure.SetSoftBorder(aSoftEdge);
  figure.SetBorderWidth(aEdgeWidth);
  figure.SetBorderColor(aEdgeColor);
  figure.SetFiller(aFiller);
  figure.Draw(aTargetBmp, FUsePixelFormat, true);
  figure.Clear(false);
}

void TKytGradientCircleFrame::DrawOuterBorder(TBitmap* aTargetBmp, TKytFiller* aFiller) {
  if (!FVisibleParts.Contains(sfpOuterBorder)) return;
  TKytGradientCircleFramePart* ob = OuterBorder();
  const Integer Rob = ob->Radius();
  // The stored radius is the hole and the width is added outside it: a radius of 67 and a width of
  // 5 give 72, which from a centre at 150 reaches the bounds edge at 78.
  DrawMainFigure(aTargetBmp, ob->Center(), InnerSpace()->Center(), Low32(Int64{Rob} + ob->Width()), Rob, ob->EdgeWidth(),
                 ob->EdgeColor(), aFiller, FUsePixelFormat, ob->AntiAliasing(), ob->SoftEdge());
}

void TKytGradientCircleFrame::DrawInnerBorder(TBitmap* aTargetBmp, TKytFiller* aFiller) {
  if (!FVisibleParts.Contains(sfpInnerBorder)) return;
  TKytGradientCircleFramePart* ib = InnerBorder();
  const Integer Rib = ib->Radius();
  // Here the stored radius is the outside and the width is taken off inward, the reverse of the
  // outer border.
  DrawMainFigure(aTargetBmp, ib->Center(), FContentsCenter, Rib, Low32(Int64{Rib} - ib->Width()), ib->EdgeWidth(), ib->EdgeColor(),
                 aFiller, FUsePixelFormat, ib->AntiAliasing(), ib->SoftEdge());
}

void TKytGradientCircleFrame::DrawInnerSpace(TBitmap* aTargetBmp, TKytFiller* aFiller) {
  TKytGradientCircleFramePart* ob = OuterBorder();
  TKytGradientCircleFramePart* ib = InnerBorder();
  TKytGradientCircleFramePart* is = InnerSpace();
  const Integer Rob = ob->Radius(), Rib = ib->Radius();
  std::unique_ptr<TKytSolidFiller> gapFiller;
  if (FOuterBorderGap > 0 || FInnerBorderGap > 0) gapFiller = std::make_unique<TKytSolidFiller>();
  if (FOuterBorderGap > 0) {
    gapFiller->SetColor(FOuterBorderGapColor);
    // The gap lies just inside the outer border's hole: a radius of 67 and a gap of 3 fill the
    // ring from 67 down to 64, where the space begins.
    DrawMainFigure(aTargetBmp, ob->Center(), ob->Center(), Rob, Low32(Int64{Rob} - FOuterBorderGap), ib->EdgeWidth(),
                   ib->EdgeColor(), gapFiller.get(), FUsePixelFormat, is->AntiAliasing(), is->SoftEdge());
  }
  if (FInnerBorderGap > 0) {
    gapFiller->SetColor(FInnerBorderGapColor);
    DrawMainFigure(aTargetBmp, ib->Center(), ib->Center(), Low32(Int64{Rib} + FInnerBorderGap), Rib, ib->EdgeWidth(),
                   ib->EdgeColor(), gapFiller.get(), FUsePixelFormat, is->AntiAliasing(), is->SoftEdge());
  }
  // As in the rectangular frame, the space widths act as the switch. The ring's thickness follows
  // from the radii of the two borders, less the gaps.
  const bool anySpace = FTopSpaceWidth != 0 || FRightSpaceWidth != 0 || FBottomSpaceWidth != 0 || FLeftSpaceWidth != 0;
  if (anySpace && FVisibleParts.Contains(sfpInnerSpace))
    DrawMainFigure(aTargetBmp, is->Center(), ib->Center(), Low32(Int64{Rob} - FOuterBorderGap),
                   Low32(Int64{Rib} + FInnerBorderGap),
                   ib->EdgeWidth(), ib->EdgeColor(), aFiller, FUsePixelFormat, is->AntiAliasing(), is->SoftEdge());
}

}  // namespace kyt
