// Small drawing helpers shared by the gradient renderer's element and glyph
// drawing: a one-pixel pen that restores the device context's pen, the reset
// of a shared figure before it is used, and drawing a figure onto a device
// context.
#pragma once

#include "fill/figures.h"
#include "fill/fillers.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdiobj.h"
#include "platform/gdi/objects.h"

namespace kyt::gradient_draw {

// A solid one-pixel pen selected into DC for as long as it lives; every
// SetColor makes a new pen and deletes the one it replaces. The device
// context's previous pen is selected back at the end.
class TGlyphPen {
 public:
  explicit TGlyphPen(HDC DC) : FDC(DC) {}
  TGlyphPen(HDC DC, TColor Color) : FDC(DC) { SetColor(Color); }
  ~TGlyphPen() {
    if (!FPen) return;
    SelectObject(FDC, FOld);
    DeleteObject(FPen);
  }
  TGlyphPen(const TGlyphPen&) = delete;
  TGlyphPen& operator=(const TGlyphPen&) = delete;

  void SetColor(TColor Color) {
    HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(Color));
    HGDIOBJ previous = SelectObject(FDC, pen);
    if (FPen) {
      DeleteObject(FPen);
    } else {
      FOld = previous;
    }
    FPen = pen;
  }
  // Paints (x1, y1) and every pixel up to, but not including, (x2, y2).
  void Line(Integer x1, Integer y1, Integer x2, Integer y2) {
    MoveToEx(FDC, x1, y1, nullptr);
    LineTo(FDC, x2, y2);
  }
  void Polyline(const TPoint* aPoints, Integer Count) {
    MoveToEx(FDC, aPoints[0].X, aPoints[0].Y, nullptr);
    for (Integer i = 1; i < Count; ++i) LineTo(FDC, aPoints[i].X, aPoints[i].Y);
  }

 private:
  HDC FDC;
  HPEN FPen = nullptr;
  HGDIOBJ FOld = nullptr;
};

// Puts every drawing property of a shared figure into a known state (no
// filler, no border band, hard edges, opaque, a filler assigned later is
// positioned on the figure), with the given anti-aliasing. The filler goes
// first, so that setting the geometry does not position a filler of an
// earlier drawing.
inline void ResetFigure(TKytFigure& aFigure, bool aAntiAliasing) {
  aFigure.SetFiller(nullptr);
  aFigure.SetAntiAliasing(aAntiAliasing);
  aFigure.SetAutoBoundFill(true);
  aFigure.SetMoveFillerWithFigure(false);
  aFigure.SetSoftBorder(false);
  aFigure.SetTransparent(false);
  aFigure.SetBorderSides(KytAllBorderSides);
  aFigure.SetBorderWidth(0);
  aFigure.SetBorderColor(clNone);
}

// Memory device contexts with a bitmap selected, one per pixel format,
// kept by the renderer and grown as needed, so that drawing onto a device
// context does not create a bitmap each time.
class TScratchPool {
 public:
  TScratchPool();
  ~TScratchPool();
  TScratchPool(const TScratchPool&) = delete;
  TScratchPool& operator=(const TScratchPool&) = delete;
  // The bitmap of that pixel format, at least aW x aH, and its device context.
  TBitmap* Bitmap(TPixelFormat aPixelFormat, Integer aW, Integer aH, HDC& aDC);

 private:
  struct TEntry {
    TBitmap Bitmap;
    HDC DC = nullptr;
    HGDIOBJ Old = nullptr;
  };
  TEntry F24, F32;
};

// A temporary bitmap holding a copy of a device context's pixels under Area
// (logical coordinates) at its origin, to be drawn into and copied back to
// the same place as one block. The bitmap comes from the pool and may be
// larger than Area; only Area's size is copied either way.
class TScratchBitmap {
 public:
  TScratchBitmap(TScratchPool& aPool, HDC DC, const TRect& aArea, TPixelFormat aPixelFormat);
  TScratchBitmap(const TScratchBitmap&) = delete;
  TScratchBitmap& operator=(const TScratchBitmap&) = delete;

  bool Ok() const { return FBitmap != nullptr; }
  TBitmap* Bitmap() { return FBitmap; }
  void CopyBack();

 private:
  HDC FDC;
  TRect FArea;
  TBitmap* FBitmap = nullptr;
  HDC FMem = nullptr;
};

// Copies the top-left aW x aH pixels of the bitmap to (x, y) of DC.
inline void CopyBitmapTo(HDC DC, TBitmap* Bmp, Integer x, Integer y, Integer aW, Integer aH) {
  BitBlt(DC, x, y, aW, aH, Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Whether a plain filler, or any plain item of a container filler, has the
// alpha 0 at every stop: such a fill paints its colors in 24-bit drawing,
// where figures ignore alpha, but would punch a transparent hole into a
// 32-bit target, which takes alpha as it comes.
bool HasTransparentItem(TKytFiller* aFiller);
// Sets every stop of such fillers (and items) to alpha 255.
void MakeTransparentItemsOpaque(TKytFiller* aFiller);

}  // namespace kyt::gradient_draw
