// The routine every themed element is painted with: a main figure filled
// from a fill descriptor, and around it a gradient frame from a frame
// descriptor; and the plain two-line frame of group boxes, tab panes and
// tree views.
#include <memory>
#include <typeinfo>

#include "fill/corner_cuts.h"
#include "fill/figures.h"
#include "fill/fillers.h"
#include "fill/frames.h"
#include "fill/type_match.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/region.h"
#include "themes/gradient_draw_support.h"
#include "themes/gradient_renderer.h"

namespace kyt {

namespace {


// The part of the frame descriptor's parameters the main figure reads.
struct TMainFigureGeometry {
  TKytCornerCut Cuts;
  Integer CutX, CutY;
  TRect Rect;
};

TMainFigureGeometry MainFigureGeometry(const TKytGradientThemeFrameDescriptor& aFrameD, const TRect& aContents) {
  const auto& p = aFrameD.Params;
  TMainFigureGeometry g{};
  g.Cuts = KytByteToCornerCut(p[gfrpInnerBorderInnerCutType]);
  KytCalcCutValues(g.CutX, g.CutY, p[gfrpInnerBorderInnerCutX], p[gfrpInnerBorderInnerCutY],
                   static_cast<TKytValueType>(p[gfrpInnerBorderInnerCutXValueType]),
                   static_cast<TKytValueType>(p[gfrpInnerBorderInnerCutYValueType]),
                   static_cast<TKytCutValueUsage>(p[gfrpCutValueUsage]), aContents);
  // The figure reaches out over every side where a border is missing.
  const TKytFrameSides outer = KytByteToFrameSides(p[gfrpOuterBorderSides]);
  const TKytFrameSides inner = KytByteToFrameSides(p[gfrpInnerBorderSides]);
  const Integer ob = p[gfrpOuterBorderWidth], ib = p[gfrpInnerBorderWidth];
  TRect r = aContents;
  if (!outer.Contains(fsLeft)) r.Left -= ob;
  if (!outer.Contains(fsTop)) r.Top -= ob;
  if (!outer.Contains(fsRight)) r.Right += ob;
  if (!outer.Contains(fsBottom)) r.Bottom += ob;
  if (!inner.Contains(fsLeft)) r.Left -= ib + p[gfrpLeftSpaceWidth];
  if (!inner.Contains(fsTop)) r.Top -= ib + p[gfrpTopSpaceWidth];
  if (!inner.Contains(fsRight)) r.Right += ib + p[gfrpRightSpaceWidth];
  if (!inner.Contains(fsBottom)) r.Bottom += ib + p[gfrpBottomSpaceWidth];
  g.Rect = r;
  return g;
}

// Whether two fillers are built alike: the same class and, for containers,
// the same number of items of the same build.
bool SameBuild(TKytFiller* a, TKytFiller* b) {
  if (!a || !b || typeid(*a) != typeid(*b)) return false;
  auto* ca = KytFastCast<TKytContainerFiller>(a);
  if (!ca) return true;
  auto* cb = static_cast<TKytContainerFiller*>(b);
  if (ca->Count() != cb->Count()) return false;
  for (Integer i = 0; i < ca->Count(); ++i)
    if (!SameBuild(ca->Item(i), cb->Item(i))) return false;
  return true;
}

// Gives aDest, built like aSrc, the properties a fresh clone of aSrc would
// have, item by item, without creating any filler.
void AssignInPlace(TKytFiller* aDest, TKytFiller* aSrc) {
  auto* dc = KytFastCast<TKytContainerFiller>(aDest);
  if (!dc) {
    // A fresh elliptic filler has no axes: cleared first, the axes that
    // AssignTo sets recompute the vectors exactly as on a fresh one.
    if (auto* e = KytFastCast<TKytEllipseFiller>(aDest)) {
      e->SetAxis1(0);
      e->SetAxis2(0);
      e->SetFirstAxisDirection({0, 0});
    }
    aSrc->AssignTo(aDest, true);
    return;
  }
  auto* sc = static_cast<TKytContainerFiller*>(aSrc);
  dc->SetUseRelativeUnits(sc->UseRelativeUnits());
  for (Integer i = 0; i < sc->Count(); ++i) AssignInPlace(dc->Item(i), sc->Item(i));
  if (auto* comp = KytFastCast<TKytCompositeFiller>(dc))
    for (Integer i = 0; i < sc->Count(); ++i) comp->SetFillerRect(i, static_cast<TKytCompositeFiller*>(sc)->FillerRect(i));
  if (auto* mix = KytFastCast<TKytMixedFiller>(dc))
    for (Integer i = 0; i < sc->Count(); ++i) mix->SetWeight(i, static_cast<TKytMixedFiller*>(sc)->Weight(i));
}

// PrepareFillerFrom(aMain, false): the toolbox instance of the main
// filler's class with its properties. A toolbox container still built like
// aMain from the last drawing gets the properties item by item instead of
// new item clones.
TKytFiller* PrepareMainFiller(TKytBaseGradientThemeRenderer& aRenderer, TKytFiller* aMain) {
  if (KytFastCast<TKytContainerFiller>(aMain)) {
    const TStringList& toolbox = aRenderer.FillerToolBox();
    for (Integer i = 0; i < toolbox.Count(); ++i) {
      auto* instance = static_cast<TKytFiller*>(toolbox.GetObject(i));
      if (!instance || typeid(*instance) != typeid(*aMain)) continue;
      if (instance == aMain || !SameBuild(instance, aMain)) break;
      AssignInPlace(instance, aMain);
      return instance;
    }
  }
  return aRenderer.PrepareFillerFrom(aMain, false);
}

// Paints figure and frame into Bmp, whose pixel (x, y) is coordinate
// (x, y) of aBoundsRect.
void PaintFramedFigure(TKytBaseGradientThemeRenderer& aRenderer, TBitmap* Bmp, const TRect& aBoundsRect,
                       TRect& aContentsRect, const TKytGradientThemeFrameDescriptor& aFrameD,
                       const TKytGradientThemeFillDescriptor& aFillD, TKytBaseGradientFrame* aFrame,
                       TKytFigure* aFigure, TPixelFormat aPixelFormat) {
  const auto& p = aFrameD.Params;
  const Byte mode = p[gfrpRenderMode];
  auto* rectFrame = KytFastCast<TKytGradientRectFrame>(aFrame);
  auto* circleFrame = KytFastCast<TKytGradientCircleFrame>(aFrame);
  if (rectFrame) {
    aRenderer.SetRectFrameParams(rectFrame, aFrameD);
  } else if (circleFrame) {
    circleFrame->OuterBorder()->SetWidth(p[gfrpOuterBorderWidth]);
    circleFrame->InnerBorder()->SetWidth(p[gfrpInnerBorderWidth]);
    circleFrame->SetSpaceWidth(p[gfrpTopSpaceWidth]);
  }
  aFrame->OuterBorder()->SetAntiAliasing((mode & cRM_OuterBorderAntiALiasing) != 0);
  aFrame->OuterBorder()->SetSoftEdge((mode & cRM_OuterBorderSoftEdge) != 0);
  aFrame->InnerSpace()->SetAntiAliasing((mode & cRM_InnerSpaceAntiALiasing) != 0);
  aFrame->InnerSpace()->SetSoftEdge((mode & cRM_InnerSpaceSoftEdge) != 0);
  aFrame->InnerBorder()->SetAntiAliasing((mode & cRM_InnerBorderAntiALiasing) != 0);
  aFrame->InnerBorder()->SetSoftEdge((mode & cRM_InnerBorderSoftEdge) != 0);

  aContentsRect = aFrame->CalcContentsRect(aBoundsRect);
  aFrame->SetContentsRect(aContentsRect);
  aFrame->OuterBorder()->SetFiller(aRenderer.PrepareFiller(aFrameD.Fillers[sfpOuterBorder], aFrame->BoundsRect()));
  aFrame->InnerBorder()->SetFiller(aRenderer.PrepareFiller(aFrameD.Fillers[sfpInnerBorder], aFrame->InnerBorderRect()));
  aFrame->InnerSpace()->SetFiller(aRenderer.PrepareFiller(aFrameD.Fillers[sfpInnerSpace], aFrame->OuterBorderRect()));

  TKytFiller* main = aFillD.Fillers[gfpMain];
  const Byte fillMode = aFillD.Params[gflpRenderMode];
  // Solid mode: one color, from the toolbox's solid filler.
  TKytFiller* filler = !main ? nullptr
                       : (fillMode & 3) ? aRenderer.PrepareSolidFiller(main)
                                        : PrepareMainFiller(aRenderer, main);
  if (filler) {
    gradient_draw::ResetFigure(*aFigure, (fillMode & cStandardFillRenderMode) != 0);
    TRect figureRect = aContentsRect;
    if (auto* cut = KytFastCast<TKytCustomCutRectangle>(aFigure)) {
      const TMainFigureGeometry g = MainFigureGeometry(aFrameD, aContentsRect);
      for (Byte c = rcTopLeft; c <= rcBottomRight; ++c)
        cut->SetCornerCut(static_cast<TKytRectangleCorner>(c), g.Cuts[c]);
      cut->SetCutX(g.CutX);
      cut->SetCutY(g.CutY);
      figureRect = g.Rect;
      cut->Rectangle(figureRect);
    } else if (auto* circle = KytFastCast<TKytCircle>(aFigure); circle && circleFrame) {
      circle->SetCenter(circleFrame->ContentsCenter());
      circle->SetRadius(circleFrame->ContentsRadius());
    }
    aFigure->SetFiller(filler);
    if (filler->UseRelativeUnits()) aRenderer.SetFillerParams(filler, main, figureRect);
    if (aPixelFormat == pf32bit) gradient_draw::MakeTransparentItemsOpaque(filler);
    aFigure->Draw(Bmp, aPixelFormat, true);
    aFigure->SetFiller(nullptr);
  }

  aFrame->Draw(Bmp, aContentsRect, aPixelFormat);
  aRenderer.FinalizeFrameFillers(aFrame, aFrameD);
  // The descriptor's own fillers stay where they are; the shared frame
  // keeps no reference to them.
  aFrame->OuterBorder()->SetFiller(nullptr);
  aFrame->InnerBorder()->SetFiller(nullptr);
  aFrame->InnerSpace()->SetFiller(nullptr);
}

}  // namespace

void TKytBaseGradientThemeRenderer::DrawGradientFramedFigure(HDC DC, TBitmap* Bmp, const TRect& aBoundsRect,
                                                             TRect& aContentsRect, const TRect* ClipRect,
                                                             const TKytGradientThemeFrameDescriptor& aFrameD,
                                                             const TKytGradientThemeFillDescriptor& aFillD,
                                                             TKytBaseGradientFrame* aFrame, TKytFigure* aFigure,
                                                             TPixelFormat aPixelFormat) {
  if (!aFrame || !aFigure || (aPixelFormat != pf24bit && aPixelFormat != pf32bit)) return;
  if (Bmp) PaintFramedFigure(*this, Bmp, aBoundsRect, aContentsRect, aFrameD, aFillD, aFrame, aFigure, aPixelFormat);
  if (!DC) return;
  // Figure and frame are painted into one temporary bitmap that holds the
  // device context's pixels around the bounds rectangle (one pixel more on
  // every side, for the inclusive right and bottom edges and anti-aliased
  // fringes) and is copied back as one block. The drawing is moved to the
  // bitmap's origin: fillers are positioned on their figures, so moving
  // everything together changes no pixel.
  TDCClipSaver clip(DC, ClipRect);
  const TRect area{aBoundsRect.Left - 1, aBoundsRect.Top - 1, aBoundsRect.Right + 2, aBoundsRect.Bottom + 2};
  gradient_draw::TScratchBitmap scratch(DrawScratch(), DC, area, aPixelFormat);
  if (!scratch.Ok()) return;
  TRect bounds = aBoundsRect;
  OffsetRect(bounds, -area.Left, -area.Top);
  PaintFramedFigure(*this, scratch.Bitmap(), bounds, aContentsRect, aFrameD, aFillD, aFrame, aFigure, aPixelFormat);
  OffsetRect(aContentsRect, area.Left, area.Top);
  scratch.CopyBack();
}

void TKytBaseGradientThemeRenderer::DrawSimpleFrame(HDC DC, TBitmap* Bmp,
                                                    const TKytGradientThemeFrameDescriptor& aFrameD,
                                                    const TRect* ClipRect, TRect& aContentsRect,
                                                    const TRect& aBoundsRect) {
  aContentsRect = aBoundsRect;
  InflateRect(aContentsRect, -2, -2);
  const auto& p = aFrameD.Params;
  const Integer cut = p[gfrpOuterBorderOuterCutX];
  const bool round = p[gfrpOuterBorderOuterCutType] != 0 && cut != 0;
  TKytFiller* outer = aFrameD.Fillers[sfpOuterBorder];
  TKytFiller* inner = aFrameD.Fillers[sfpInnerBorder];
  const TColor outerColor = outer ? static_cast<TColor>(outer->FixedColors(0)) : static_cast<TColor>(0x808080);
  const TColor innerColor = inner ? static_cast<TColor>(inner->FixedColors(0)) : clWhite;
  auto paint = [&](HDC target) {
    TRect r = aBoundsRect;
    {
      gradient_draw::TGlyphPen pen(target, outerColor);
      if (round)
        RoundRect(target, r.Left, r.Top, r.Right, r.Bottom, cut + 3, cut + 3);
      else
        ::kyt::Rectangle(target, r.Left, r.Top, r.Right, r.Bottom);
    }
    InflateRect(r, -1, -1);
    gradient_draw::TGlyphPen pen(target, innerColor);
    if (round)
      RoundRect(target, r.Left, r.Top, r.Right, r.Bottom, cut, cut);
    else
      ::kyt::Rectangle(target, r.Left, r.Top, r.Right, r.Bottom);
  };
  if (DC) {
    TDCClipSaver clip(DC, ClipRect);
    paint(DC);
  }
  if (Bmp) paint(Bmp->Canvas()->Handle());
}

}  // namespace kyt
