// The device-context object and the rasteriser helpers shared by the
// drawing, text and copying routines of this folder. Not for use outside
// platform/gdi.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/dc.h"

namespace kyt {

struct TDCState {
  std::shared_ptr<TGdiPen> Pen;
  std::shared_ptr<TGdiBrush> Brush;
  std::shared_ptr<TGdiFont> Font;
  std::shared_ptr<TGdiBitmap> Bitmap;  // memory device contexts
  COLORREF TextColor = 0;
  COLORREF BkColor = 0xFFFFFF;
  Integer BkMode = OPAQUE;
  Integer Rop2 = R2_COPYPEN;
  Integer MapMode = MM_TEXT;
  Integer StretchMode = BLACKONWHITE;
  UINT TextAlign = 0;
  Integer TextCharExtra = 0;
  Integer PolyFillMode = 1;  // ALTERNATE
  TPoint ViewportOrg;
  TPoint WindowOrg;
  TPoint CurPos;
  TPoint BrushOrg;
  bool HasClip = false;
  TRegionData Clip;  // device coordinates
};

// The rectangles a raster may write, in surface coordinates. Up to four are
// kept in place, so that the common clipping (the surface, or one clip
// rectangle) costs no allocation; more go to the heap.
class TClipRects {
 public:
  void Add(const TRect& aRect) {
    if (FCount < kInline) {
      FInline[FCount++] = aRect;
      return;
    }
    if (FMore.empty()) FMore.assign(FInline, FInline + kInline);
    FMore.push_back(aRect);
    ++FCount;
  }
  bool empty() const { return FCount == 0; }
  size_t size() const { return FCount; }
  const TRect* begin() const { return FCount > kInline ? FMore.data() : FInline; }
  const TRect* end() const { return begin() + FCount; }

 private:
  static constexpr size_t kInline = 4;
  TRect FInline[kInline];
  std::vector<TRect> FMore;
  size_t FCount = 0;
};

class TGdiDC : public TGdiObject {
 public:
  explicit TGdiDC(bool memory) : TGdiObject(memory ? OBJ_MEMDC : OBJ_DC), Memory(memory) {}

  TDCState S;
  std::vector<TDCState> Saved;
  bool Memory;
  std::shared_ptr<TGdiBitmap> FixedSurface;  // surface device contexts
  TPoint Origin;                             // surface pixel of device (0, 0)
  TRect Visible;                             // device coordinates

  TGdiBitmap* Target() const { return Memory ? S.Bitmap.get() : FixedSurface.get(); }
  TPoint ToDevice(Integer x, Integer y) const {
    return {x - S.WindowOrg.X + S.ViewportOrg.X, y - S.WindowOrg.Y + S.ViewportOrg.Y};
  }
  TPoint ToLogical(Integer x, Integer y) const {
    return {x + S.WindowOrg.X - S.ViewportOrg.X, y + S.WindowOrg.Y - S.ViewportOrg.Y};
  }
  // The area a drawing may touch, in device coordinates, before the clip
  // region: the surface (or the surface device context's area).
  TRect DeviceBounds() const;
  // Everything drawable, in surface coordinates: DeviceBounds, the clip
  // region and the surface, as disjoint rectangles, added to aOut.
  void SurfaceClip(TClipRects& aOut) const;
};

std::shared_ptr<TGdiDC> LookupDC(HDC dc);

// Writes pixels into a device context's surface through its clipping.
// Coordinates given to the *Dev methods are surface coordinates; Dx, Dy turn
// logical coordinates into surface ones.
class TRaster {
 public:
  explicit TRaster(TGdiDC& dc);
  bool Valid() const { return FSurface != nullptr && !FClip.empty(); }
  TSurfaceData& Surface() { return *FSurface; }
  const TClipRects& Clip() const { return FClip; }
  Integer Dx = 0;
  Integer Dy = 0;

  bool Visible(Integer x, Integer y) const;
  // Half-open span [x0, x1) of row y in the given color and binary raster
  // operation (R2_*).
  void Span(Integer y, Integer x0, Integer x1, COLORREF c, Integer rop2 = R2_COPYPEN);
  void Plot(Integer x, Integer y, COLORREF c, Integer rop2 = R2_COPYPEN);
  // Blends c over the pixel by coverage / 255.
  void Blend(Integer x, Integer y, COLORREF c, Byte coverage);
  // Blends c over the pixels [x0, x1) of row y, pixel x by
  // map[coverage[x - x0]] / 255: the same pixels as Blend called for each,
  // with the clipping worked out once for the row.
  void BlendRow(Integer y, Integer x0, Integer x1, const Byte* coverage, const Byte* map, COLORREF c);
  // Blends c over the block of rows y0..y1 - 1 and columns [x0, x1), pixel
  // (x, y) by ink[(y - y0) * stride + x - x0] / 255 (coverage already
  // through its map), with the clipping worked out once for the block. Up
  // to eight bytes past a row's ink are read and ignored.
  void BlendBlock(Integer y0, Integer y1, Integer x0, Integer x1, const Byte* ink, Integer stride, COLORREF c);
  // Fills a surface rectangle with a brush (solid or hatched).
  void FillBrush(const TRect& r, const TGdiBrush& brush, COLORREF bkColor, Integer bkMode, const TPoint& brushOrg);

 private:
  TSurfaceData* FSurface = nullptr;
  TClipRects FClip;
};

// Applies a binary raster operation to one byte of pen and destination.
Byte ApplyRop2(Integer rop2, Byte pen, Byte dst);
// Applies the truth table of a ternary raster operation to pattern, source
// and destination bytes.
Byte ApplyRop3(Byte table, Byte pat, Byte src, Byte dst);
// Whether a hatch pattern sets the pixel at (x, y) (8 x 8 pattern cells).
bool HatchBit(Integer hatch, Integer x, Integer y);

}  // namespace kyt
