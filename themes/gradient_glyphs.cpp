// Glyphs of the gradient renderer: simple three-row arrows, gradient-filled
// arrows, check, radio and mixed marks, plus and minus signs, the cross hook
// and the grip lines of scroll-bar thumbs. Every glyph first raises its
// event; a handler that sets aExitPainter draws it instead.
//
// Lines are drawn with a one-pixel solid pen made for the glyph: a line from
// a to b paints a and every pixel up to, but not including, b. Figures are
// drawn with the renderer's pixel format, premultiplied, over a copy of the
// device context's pixels. Each glyph sets every property of the shared
// figures it uses, so what it paints never depends on an earlier drawing.
#include <algorithm>
#include <memory>

#include "fill/figures.h"
#include "fill/fillers.h"
#include "platform/gdi/draw.h"
#include "themes/gradient_draw_support.h"
#include "themes/gradient_renderer.h"

namespace kyt {

namespace {

using gradient_draw::TGlyphPen;

// A three-row arrow pointing in ADir around (x, y), in the pen's color: a
// five-pixel base, a three-pixel middle row and the tip.
void ArrowShape(TGlyphPen& aPen, TKytDirection ADir, Integer x, Integer y) {
  switch (ADir) {
    case tdDown:
      aPen.Line(x - 2, y - 1, x + 3, y - 1);
      aPen.Line(x - 1, y, x + 2, y);
      aPen.Line(x, y, x, y + 2);
      break;
    case tdUp:
      aPen.Line(x - 2, y + 1, x + 3, y + 1);
      aPen.Line(x - 1, y, x + 2, y);
      aPen.Line(x, y, x, y - 2);
      break;
    case tdLeft:
      aPen.Line(x + 1, y - 2, x + 1, y + 3);
      aPen.Line(x, y - 1, x, y + 2);
      aPen.Line(x, y, x - 2, y);
      break;
    case tdRight:
      aPen.Line(x - 1, y - 2, x - 1, y + 3);
      aPen.Line(x, y - 1, x, y + 2);
      aPen.Line(x, y, x + 2, y);
      break;
  }
}

// The two-color bars of a plus or minus sign anchored at (x, y).
void SignFill(TGlyphPen& aPen, bool aPlus, Integer x, Integer y, TColor aC1, TColor aC2) {
  aPen.SetColor(aC1);
  aPen.Line(x, y, x + 8, y);
  if (aPlus) {
    aPen.Line(x + 3, y, x + 3, y - 4);
    aPen.Line(x + 4, y, x + 4, y - 4);
  }
  aPen.SetColor(aC2);
  aPen.Line(x, y + 1, x + 8, y + 1);
  if (aPlus) {
    aPen.Line(x + 3, y + 1, x + 3, y + 5);
    aPen.Line(x + 4, y + 1, x + 4, y + 5);
  }
}

// The plus sign's shadow: its upper bar and lower half, all in one color.
void PlusShadow(TGlyphPen& aPen, Integer x, Integer y, TColor c) {
  aPen.SetColor(c);
  aPen.Line(x, y, x + 8, y);
  aPen.Line(x, y + 1, x + 8, y + 1);
  aPen.Line(x + 3, y + 1, x + 3, y + 5);
  aPen.Line(x + 4, y + 1, x + 4, y + 5);
}

// A plus or minus sign of fixed size anchored at R's top-left corner (the
// rectangle's size is not used): shadow, two-color fill, outline.
void DrawSign(HDC DC, const TRect& R, bool aPlus, TColor aFrameColor, TColor aFillColor1, TColor aFillColor2,
              TColor aShadowColor, bool aDrawShadow) {
  const Integer L = R.Left, T = R.Top;
  TGlyphPen pen(DC);
  if (aDrawShadow) {
    if (aPlus)
      PlusShadow(pen, L + 3, T + 7, aShadowColor);
    else
      SignFill(pen, false, L + 3, T + 7, aShadowColor, aShadowColor);
  }
  SignFill(pen, aPlus, L + 1, T + 5, aFillColor1, aFillColor2);
  const Integer x = L, y = T + 4;
  pen.SetColor(aFrameColor);
  if (aPlus) {
    // A 10 x 10 cross-shaped outline.
    const TPoint outline[] = {{x, y},         {x + 3, y},     {x + 3, y - 3}, {x + 6, y - 3}, {x + 6, y},
                              {x + 9, y},     {x + 9, y + 3}, {x + 6, y + 3}, {x + 6, y + 6}, {x + 3, y + 6},
                              {x + 3, y + 3}, {x, y + 3},     {x, y}};
    pen.Polyline(outline, 13);
  } else {
    // A 10 x 4 outline.
    const TPoint outline[] = {{x, y}, {x + 9, y}, {x + 9, y + 3}, {x, y + 3}, {x, y}};
    pen.Polyline(outline, 5);
  }
}

// Draws a figure onto DC as the figure's own device-context drawing does
// (at its logical coordinates, premultiplied, over a copy of the pixels
// there), through the renderer's reusable bitmap: Place sets the figure's
// geometry and filler moved by an offset, once without one to find the
// pixels the figure may touch, then moved to the bitmap's origin.
template <typename TPlace>
void DrawPlaced(TKytBaseGradientThemeRenderer& aRenderer, HDC DC, TKytFigure& aFigure, TPlace&& aPlace) {
  if (!DC) return;
  aPlace(TPoint{0, 0});
  const TRect inc = aFigure.IncludeRect();
  const Integer bw = std::max<Integer>(aFigure.BorderWidth(), 0);
  const TRect area{inc.Left - bw, inc.Top - bw, inc.Right + bw + 1, inc.Bottom + bw + 1};
  gradient_draw::TScratchBitmap scratch(aRenderer.DrawScratch(), DC, area, aRenderer.PixelFormat());
  if (!scratch.Ok()) return;
  aPlace(TPoint{-area.Left, -area.Top});
  if (aFigure.Filler()) aFigure.Draw(scratch.Bitmap(), aRenderer.PixelFormat(), true);
  scratch.CopyBack();
}

TRect Moved(const TRect& R, const TPoint& aO) { return {R.Left + aO.X, R.Top + aO.Y, R.Right + aO.X, R.Bottom + aO.Y}; }

// The filler a mark is painted with: the descriptor's own, except in 32-bit
// drawing when it has stops of alpha 0 (which 24-bit drawing ignores): then
// the toolbox copy of it, made opaque, so that the mark shows the same
// colors in both pixel formats instead of a transparent hole.
TKytFiller* MarkFiller(TKytBaseGradientThemeRenderer& aRenderer, TKytFiller* aSource) {
  if (!aSource || aRenderer.PixelFormat() != pf32bit || !gradient_draw::HasTransparentItem(aSource)) return aSource;
  TKytFiller* filler = aRenderer.PrepareFillerFrom(aSource, false);
  gradient_draw::MakeTransparentItemsOpaque(filler);
  return filler;
}

}  // namespace

void TKytBaseGradientThemeRenderer::DrawArrow(HDC DC, const TRect& ARect, TKytDirection ADir, bool aDrawShadow,
                                              bool aEnabled) {
  TRect R = ARect;
  bool exitPainter = false;
  if (FDrawEvents.OnDrawArrow) FDrawEvents.OnDrawArrow(this, DC, R, ADir, aDrawShadow, aEnabled, exitPainter);
  if (exitPainter) return;
  R.Right += 1;
  R.Bottom += 1;
  const Integer x = (R.Left + R.Right) / 2;
  const Integer y = (R.Top + R.Bottom) / 2 - 1;
  TGlyphPen pen(DC);
  if (aDrawShadow) {
    static constexpr TPoint kShadowShift[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // right, down, left, up
    pen.SetColor(FSimpleArrowShadowColors[aEnabled]);
    ArrowShape(pen, ADir, x + kShadowShift[ADir].X, y + kShadowShift[ADir].Y);
  }
  pen.SetColor(FSimpleArrowColors[aEnabled]);
  ArrowShape(pen, ADir, x, y);
}

void TKytBaseGradientThemeRenderer::DrawGradientArrow(HDC DC, const TRect& ARect, TKytDirection ADir,
                                                      TKytThemedButtonState aState) {
  TRect R = ARect;
  bool exitPainter = false;
  if (FDrawEvents.OnDrawGradientArrow) FDrawEvents.OnDrawGradientArrow(this, DC, R, ADir, aState, exitPainter);
  if (exitPainter) return;
  TKytFiller* filler = FGradientArrowFiller[ADir][aState];
  if (!filler) return;
  const bool vertical = ADir == tdDown || ADir == tdUp;
  const Integer cut = vertical ? R.Bottom - R.Top : R.Right - R.Left;
  TKytCustomCutRectangle& fig = *FCCRectangle;
  fig.SetCutX(cut);
  fig.SetCutY(cut);
  // Straight chamfers at the two corners of the side the arrow points to:
  // with cuts as large as the rectangle the figure is a wedge.
  fig.SetCornerCut(rcTopLeft, ADir == tdUp || ADir == tdLeft ? ctLine : ctNone);
  fig.SetCornerCut(rcTopRight, ADir == tdUp || ADir == tdRight ? ctLine : ctNone);
  fig.SetCornerCut(rcBottomLeft, ADir == tdDown || ADir == tdLeft ? ctLine : ctNone);
  fig.SetCornerCut(rcBottomRight, ADir == tdDown || ADir == tdRight ? ctLine : ctNone);
  gradient_draw::ResetFigure(fig, false);
  DrawPlaced(*this, DC, fig, [&](const TPoint& o) {
    fig.Rectangle(Moved(R, o));
    fig.SetFiller(filler);
  });
}

void TKytBaseGradientThemeRenderer::DrawCross(HDC DC, const TRect& ARect, bool aDrawShadow) {
  // No cross of its own: only the event, for a handler that paints one.
  TRect R = ARect;
  bool exitPainter = false;
  if (FDrawEvents.OnDrawCross) FDrawEvents.OnDrawCross(this, DC, R, aDrawShadow, exitPainter);
}

void TKytBaseGradientThemeRenderer::DrawMinus(HDC DC, const TRect& ARect, TColor aFrameColor, TColor AFillColor1,
                                              TColor aFillColor2, TColor aShadowColor, bool aDrawShadow) {
  TRect R = ARect;
  bool exitPainter = false;
  if (FDrawEvents.OnDrawMinus) FDrawEvents.OnDrawMinus(this, DC, R, aDrawShadow, exitPainter);
  if (!exitPainter) DrawSign(DC, R, false, aFrameColor, AFillColor1, aFillColor2, aShadowColor, aDrawShadow);
}

void TKytBaseGradientThemeRenderer::DrawPlus(HDC DC, const TRect& ARect, TColor aFrameColor, TColor AFillColor1,
                                             TColor aFillColor2, TColor aShadowColor, bool aDrawShadow) {
  TRect R = ARect;
  bool exitPainter = false;
  if (FDrawEvents.OnDrawPlus) FDrawEvents.OnDrawPlus(this, DC, R, aDrawShadow, exitPainter);
  if (!exitPainter) DrawSign(DC, R, true, aFrameColor, AFillColor1, aFillColor2, aShadowColor, aDrawShadow);
}

void TKytBaseGradientThemeRenderer::DrawCheckMark(HDC DC, const TRect& ARect, TThemedButton acb) {
  const TRect R = ARect;
  bool exitPainter = false;
  if (FDrawEvents.OnDrawCheckMark) FDrawEvents.OnDrawCheckMark(this, DC, R, acb, exitPainter);
  if (exitPainter) return;
  if (acb >= tbCheckBoxCheckedNormal && acb <= tbCheckBoxCheckedDisabled) {
    TKytFiller* filler = MarkFiller(*this, FCheckMarkFill[acb != tbCheckBoxCheckedDisabled].Fillers[gfpMain]);
    if (!filler) return;
    gradient_draw::ResetFigure(*FLine1, true);
    gradient_draw::ResetFigure(*FLine2, true);
    FLine1->SetWidth(1);
    FLine2->SetWidth(1);
    TKytUnionFigure mark;
    mark.SetAntiAliasing(true);
    mark.Add(FLine1.get());
    mark.Add(FLine2.get());
    DrawPlaced(*this, DC, mark, [&](const TPoint& o) {
      const TRect r = Moved(R, o);
      const Integer midX = (r.Left + r.Right) / 2;
      FLine1->SetPointFrom({r.Left + 1, (r.Top + r.Bottom) / 2});
      FLine1->SetPointTo({midX, r.Bottom});
      FLine2->SetPointFrom({midX - 1, r.Bottom});
      FLine2->SetPointTo({r.Right, r.Top - 2});
      mark.SetFiller(filler);
    });
    mark.Clear(false);
  } else if (acb >= tbCheckBoxMixedNormal && acb <= tbCheckBoxMixedDisabled) {
    TKytFiller* filler = MarkFiller(*this, FMixedMarkFill[acb != tbCheckBoxMixedDisabled].Fillers[gfpMain]);
    if (!filler) return;
    gradient_draw::ResetFigure(*FRectangle, true);
    DrawPlaced(*this, DC, *FRectangle, [&](const TPoint& o) {
      FRectangle->Rectangle(Moved(R, o));
      FRectangle->SetFiller(filler);
    });
  } else if (acb >= tbRadioButtonCheckedNormal && acb <= tbRadioButtonCheckedDisabled) {
    TKytFiller* s = FRadioBtnCheckMarkFill[acb != tbRadioButtonCheckedDisabled].Fillers[gfpMain];
    if (!s) return;
    const bool solid = dynamic_cast<TKytSolidFiller*>(s) != nullptr;
    TKytFiller* filler = solid ? MarkFiller(*this, s) : PrepareFillerFrom(s, false);
    if (!filler) return;
    gradient_draw::ResetFigure(*FCircle, true);
    DrawPlaced(*this, DC, *FCircle, [&](const TPoint& o) {
      const TRect r = Moved(R, o);
      const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      FCircle->SetCenter(centre);
      FCircle->SetRadius(centre.X - r.Left);
      FCircle->SetFiller(filler);
      // The relative geometry of the mark's filler (for the built-in theme
      // a round gradient centred at 30 %, 30 % with radius 90 %) over R.
      if (!solid) SetFillerParams(filler, s, r);
      if (!solid && FPixelFormat == pf32bit) gradient_draw::MakeTransparentItemsOpaque(filler);
    });
  }
}

void TKytBaseGradientThemeRenderer::DrawScrollThumbGripper(HDC DC, const TRect& aRect, TThemedScrollBar Detail) {
  const TRect R = aRect;
  bool exitPainter = false;
  if (FDrawEvents.OnDrawScrollThumbGripper) FDrawEvents.OnDrawScrollThumbGripper(this, DC, R, Detail, exitPainter);
  if (exitPainter) return;
  if (Detail < tsThumbBtnHorzNormal || Detail > tsThumbBtnVertDisabled) return;
  // Four ridges, each a dark line with a light one a pixel to the right and
  // one lower; the colors do not follow the color scheme.
  constexpr TColor kDark = 0x908781, kLight = 0xE5DAD0;
  const TPoint p{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  const bool horizontal = Detail <= tsThumbBtnHorzDisabled;
  TGlyphPen pen(DC);
  for (Integer i = 0; i < 4; ++i) {
    if (horizontal) {
      pen.SetColor(kDark);
      pen.Line(p.X - 4 + 2 * i, p.Y - 3, p.X - 4 + 2 * i, p.Y + 4);
      pen.SetColor(kLight);
      pen.Line(p.X - 3 + 2 * i, p.Y - 2, p.X - 3 + 2 * i, p.Y + 5);
    } else {
      pen.SetColor(kDark);
      pen.Line(p.X - 3, p.Y - 4 + 2 * i, p.X + 4, p.Y - 4 + 2 * i);
      pen.SetColor(kLight);
      pen.Line(p.X - 2, p.Y - 3 + 2 * i, p.X + 5, p.Y - 3 + 2 * i);
    }
  }
}

}  // namespace kyt
