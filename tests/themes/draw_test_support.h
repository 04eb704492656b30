// Shared pieces of the drawing tests of the gradient renderer: a renderer
// whose descriptor tables and glyph data a test can fill directly, small
// bitmaps with a device context, pixel access and filler makers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "fill/fillers.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/dc.h"
#include "themes/gradient_controller.h"
#include "themes/gradient_office2007_builder.h"
#include "themes/gradient_renderer.h"

namespace kyt::test {

// The registered renderer class, with its tables open to the test. Fillers
// put into the tables belong to the renderer, which frees them.
class TOpenRenderer : public TKytGradientThemeRenderer {
 public:
  using TKytBaseGradientThemeRenderer::FButtonFill;
  using TKytBaseGradientThemeRenderer::FButtonFrame;
  using TKytBaseGradientThemeRenderer::FCheckMarkFill;
  using TKytBaseGradientThemeRenderer::FComboboxFill;
  using TKytBaseGradientThemeRenderer::FComboboxFrame;
  using TKytBaseGradientThemeRenderer::FDisabledTextColor;
  using TKytBaseGradientThemeRenderer::FEnabledTextColor;
  using TKytBaseGradientThemeRenderer::FGradientArrowFiller;
  using TKytBaseGradientThemeRenderer::FMixedMarkFill;
  using TKytBaseGradientThemeRenderer::FRadioBtnCheckMarkFill;
  using TKytBaseGradientThemeRenderer::FScrollBarFill;
  using TKytBaseGradientThemeRenderer::FScrollBarFrame;
  using TKytBaseGradientThemeRenderer::FSimpleArrowColors;
  using TKytBaseGradientThemeRenderer::FSimpleArrowShadowColors;
  using TKytBaseGradientThemeRenderer::FStatusBarFill;
  using TKytBaseGradientThemeRenderer::FTabFill;
  using TKytBaseGradientThemeRenderer::FTabFrame;
  using TKytBaseGradientThemeRenderer::FTabText;
  using TKytBaseGradientThemeRenderer::FToolbarFill;
  using TKytBaseGradientThemeRenderer::FToolbarFrame;
  using TKytBaseGradientThemeRenderer::FTrackBarFill;
  using TKytBaseGradientThemeRenderer::FTrackBarFrame;
};

inline TKytSolidFiller* Solid(TColor c, Byte alpha = 255) {
  auto* f = new TKytSolidFiller;
  f->SetColor(c);
  f->SetFixedAlpha(0, alpha);
  f->SetFixedAlpha(1, alpha);
  return f;
}

inline TKytFiller* Gradient(TKytFiller* f, TColor c0, TColor c1) {
  f->SetFixedColors(0, c0);
  f->SetFixedColors(1, c1);
  return f;
}

// The default frame with square corners everywhere, so that every pixel of
// its rings is predictable, and solid fillers for its two borders.
inline TKytGradientThemeFrameDescriptor SquareFrame(TColor outer, TColor inner) {
  TKytGradientThemeFrameDescriptor d = KytDefaultGradientFrame();
  for (TKytGradientThemeFrameParam cut : {gfrpOuterBorderInnerCutType, gfrpOuterBorderOuterCutType,
                                          gfrpInnerSpaceInnerCutType, gfrpInnerSpaceOuterCutType,
                                          gfrpInnerBorderOuterCutType, gfrpInnerBorderInnerCutType})
    d.Params[cut] = 0;
  d.Fillers[sfpOuterBorder] = Solid(outer);
  d.Fillers[sfpInnerBorder] = Solid(inner);
  return d;
}

inline TKytGradientThemeFillDescriptor SolidFill(TColor c) {
  TKytGradientThemeFillDescriptor d;
  d.Params[gflpRenderMode] = cStandardFillRenderMode;
  d.Fillers[gfpMain] = Solid(c);
  return d;
}

// A bitmap of the given size and depth with every pixel set to a pattern
// that differs from pixel to pixel (or to one color), and its canvas's
// device context.
class TTestSurface {
 public:
  TTestSurface(Integer w, Integer h, TPixelFormat pf = pf24bit) : FBitmap(w, h, pf) {
    if (pf == pf32bit) FBitmap.SetAlphaFormat(afDefined);
    Fill(0xFFFFFF);
  }
  HDC DC() { return FBitmap.Canvas()->Handle(); }
  TBitmap& Bitmap() { return FBitmap; }
  Integer Width() const { return FBitmap.Width(); }
  Integer Height() const { return FBitmap.Height(); }
  void Fill(COLORREF c) {
    for (Integer y = 0; y < Height(); ++y)
      for (Integer x = 0; x < Width(); ++x) Set(x, y, c);
  }
  // A background where neighbouring pixels differ.
  void Pattern(Integer seed) {
    for (Integer y = 0; y < Height(); ++y)
      for (Integer x = 0; x < Width(); ++x)
        Set(x, y, static_cast<COLORREF>(((x * 37 + y * 11 + seed) & 0xFF) | (((x * 5 + seed) & 0xFF) << 8) |
                                        (((y * 23 + seed * 3) & 0xFF) << 16)));
  }
  void Set(Integer x, Integer y, COLORREF c, Byte a = 255) {
    Byte* p = Pixel(x, y);
    p[0] = static_cast<Byte>(c >> 16);
    p[1] = static_cast<Byte>(c >> 8);
    p[2] = static_cast<Byte>(c);
    if (Bpp() == 4) p[3] = a;
  }
  // 0x00BBGGRR.
  COLORREF At(Integer x, Integer y) {
    const Byte* p = Pixel(x, y);
    return static_cast<COLORREF>(p[2] | (p[1] << 8) | (p[0] << 16));
  }
  Byte Alpha(Integer x, Integer y) { return Bpp() == 4 ? Pixel(x, y)[3] : 255; }
  // Every pixel whose color differs from c.
  std::set<std::pair<Integer, Integer>> Differing(COLORREF c) {
    std::set<std::pair<Integer, Integer>> out;
    for (Integer y = 0; y < Height(); ++y)
      for (Integer x = 0; x < Width(); ++x)
        if (At(x, y) != c) out.insert({x, y});
    return out;
  }
  // The pixels of a rectangle, row by row, for comparing two drawings.
  std::vector<COLORREF> Pixels(const TRect& r) {
    std::vector<COLORREF> out;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) out.push_back(At(x, y) | (static_cast<COLORREF>(Alpha(x, y)) << 24));
    return out;
  }

 private:
  Integer Bpp() const { return FBitmap.PixelFormat() == pf32bit ? 4 : 3; }
  Byte* Pixel(Integer x, Integer y) { return static_cast<Byte*>(FBitmap.ScanLine(y)) + x * Bpp(); }
  TBitmap FBitmap;
};

using TPixelSet = std::set<std::pair<Integer, Integer>>;

// The background of the drawing tests.
constexpr COLORREF kWhite = 0xFFFFFF;

}  // namespace kyt::test
