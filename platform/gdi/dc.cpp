/*
 * Device contexts over bitmap surfaces: their state, clipping, pixel writing and block transfers.
 * Logical coordinates go through ToDevice to device coordinates, where the clip region and the
 * bounds live, and then by the context's Origin to the bitmap's surface coordinates. TRaster works
 * out that shift and the clip rectangles once, when it is built, and its methods then take surface
 * coordinates. The block transfers share Transfer, which finds a source pixel for each visible
 * destination pixel; BitBlt copies whole rows instead where it can. SaveDC keeps the state in S,
 * while Origin and Visible stay outside it.
 */
#include "platform/gdi/dc_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/blend_row_internal.h"
#include "platform/rtl/arith.h"

namespace kyt {

// [SECTION] Object lookup and clipping

// Only TGdiDC objects carry the two device-context types, so the type
// check stands in for a dynamic cast.
std::shared_ptr<TGdiDC> LookupDC(HDC aDC) {
  std::shared_ptr<TGdiObject> o = gdi_detail::LookupObject(aDC);
  if (!o || (o->ObjectType() != OBJ_DC && o->ObjectType() != OBJ_MEMDC)) return nullptr;
  return std::static_pointer_cast<TGdiDC>(std::move(o));
}

// In device coordinates: the whole bitmap for a memory context, the Visible rectangle for others,
// and an empty rectangle when there is no surface.
TRect TGdiDC::DeviceBounds() const {
  TGdiBitmap* t = Target();
  if (!t) return {};
  if (Memory) return {0, 0, t->Surface.Width, t->Surface.Height};
  return Visible;
}

void TGdiDC::SurfaceClip(TClipRects& aOut) const {
  TGdiBitmap* t = Target();
  if (!t) return;
  // Rectangle by rectangle: the device bounds, each clip rectangle, moved
  // to the surface and cut to it. Clip rectangles are disjoint, so are the
  // pieces.
  const TRect bounds = DeviceBounds();
  const TRect surface{0, 0, t->Surface.Width, t->Surface.Height};
  auto add = [&](const TRect& aPiece) {
    TRect moved = aPiece, cut;
    OffsetRect(moved, Origin.X, Origin.Y);
    if (IntersectRect(cut, moved, surface)) aOut.Add(cut);
  };
  if (!S.HasClip) {
    if (!bounds.IsEmpty()) add(bounds);
    return;
  }
  // Clip and bounds are both in device coordinates, so they are intersected before the move. With
  // bounds {0, 0, 100, 50}, a clip of {10, 10, 200, 20} and Origin (20, 30), the piece is {10, 10,
  // 100, 20} and lands on the surface at {30, 40, 120, 50}.
  for (const TRect& c : S.Clip.Rects()) {
    TRect piece;
    if (IntersectRect(piece, bounds, c)) add(piece);
  }
}

namespace {
// One one-pixel bitmap shared by the memory contexts until they get a bitmap of their own. The
// shared pointer is itself on the heap, so it is not destroyed with the static objects at exit.
std::shared_ptr<TGdiBitmap> DefaultBitmap() {
  static std::shared_ptr<TGdiBitmap>* bmp = [] {
    auto* b = new std::shared_ptr<TGdiBitmap>(std::make_shared<TGdiBitmap>());
    (*b)->Surface.Resize(1, 1, 1);
    gdi_detail::RegisterObject(*b, true);
    return b;
  }();
  return *bmp;
}

// Every way of creating a context goes through here, so drawing finds the stock pen, brush and
// font before anything is selected.
void InitState(TDCState& aS) {
  aS.Pen = gdi_detail::Lookup<TGdiPen>(GetStockObject(BLACK_PEN));
  aS.Brush = gdi_detail::Lookup<TGdiBrush>(GetStockObject(WHITE_BRUSH));
  aS.Font = gdi_detail::Lookup<TGdiFont>(GetStockObject(SYSTEM_FONT));
}
}  // namespace

// [SECTION] Raster operations

Byte ApplyRop2(Integer aRop2, Byte aPen, Byte aDst) {
  // The operation codes run from 1 to 16; less one, the four bits are a truth table over pen and
  // destination bits. R2_XORPEN is 7, giving 6: bits 1 and 2, so the result is set where exactly
  // one of the two is set.
  unsigned code = static_cast<unsigned>(aRop2 - 1) & 0xF;
  unsigned r = 0;
  if (code & 1) r |= ~aPen & ~aDst;
  if (code & 2) r |= ~aPen & aDst;
  if (code & 4) r |= aPen & ~aDst;
  if (code & 8) r |= aPen & aDst;
  return static_cast<Byte>(r);
}

// aTable is a truth table with one bit for each combination, at index pattern * 4 + source * 2 +
// destination. 0xCC has bits 2, 3, 6 and 7, the four with the source bit set, so it yields the
// source. The eight bit positions of a color byte are handled together.
Byte ApplyRop3(Byte aTable, Byte aPat, Byte aSrc, Byte aDst) {
  unsigned r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(aTable & (1 << i))) continue;
    unsigned p = (i & 4) ? aPat : static_cast<Byte>(~aPat);
    unsigned s = (i & 2) ? aSrc : static_cast<Byte>(~aSrc);
    unsigned d = (i & 1) ? aDst : static_cast<Byte>(~aDst);
    r |= p & s & d;
  }
  return static_cast<Byte>(r);
}

// The patterns repeat every 8 pixels. Masking with 7 also works left of and above the brush
// origin: -1 & 7 is 7, so the pattern runs on without a break. The coordinates are relative to the
// brush origin.
bool HatchBit(Integer aHatch, Integer aX, Integer aY) {
  Integer px = aX & 7, py = aY & 7;
  switch (aHatch) {
    case HS_HORIZONTAL: return py == 7;
    case HS_VERTICAL: return px == 7;
    case HS_FDIAGONAL: return px == py;
    case HS_BDIAGONAL: return px == 7 - py;
    case HS_CROSS: return px == 7 || py == 7;
    case HS_DIAGCROSS: return px == py || px == 7 - py;
    default: return false;
  }
}

// Without a surface the clip list stays empty, and the drawing methods do nothing. The raster
// holds a plain pointer to the surface and a copy of the clip, so the context must outlive it and
// changes to its state are not seen.
TRaster::TRaster(TGdiDC& aDC) {
  TGdiBitmap* t = aDC.Target();
  if (!t) return;
  FSurface = &t->Surface;
  aDC.SurfaceClip(FClip);
  // The shift from logical to surface coordinates, found by mapping the point (0, 0). One offset
  // for all points holds only while ToDevice is a pure translation.
  TPoint o = aDC.ToDevice(0, 0);
  Dx = o.X + aDC.Origin.X;
  Dy = o.Y + aDC.Origin.Y;
}

// Takes surface coordinates; right and bottom edges are outside. The clip rectangles are already
// cut to the surface, so a visible pixel can be read and written without another bounds check.
bool TRaster::Visible(Integer aX, Integer aY) const {
  for (const TRect& r : FClip)
    if (aX >= r.Left && aX < r.Right && aY >= r.Top && aY < r.Bottom) return true;
  return false;
}

namespace {
// Does no clipping; callers check first. A written pixel becomes opaque, while R2_NOP leaves the
// alpha alone too.
void WritePixel(TSurfaceData& aS, Integer aX, Integer aY, COLORREF aC, Integer aRop2) {
  if (aRop2 == R2_COPYPEN) {
    aS.SetColor(aX, aY, aC, 255);
    return;
  }
  if (aRop2 == R2_NOP) return;
  COLORREF d = aS.GetColor(aX, aY);
  COLORREF r = RGB(ApplyRop2(aRop2, GetRValue(aC), GetRValue(d)), ApplyRop2(aRop2, GetGValue(aC), GetGValue(d)),
                   ApplyRop2(aRop2, GetBValue(aC), GetBValue(d)));
  aS.SetColor(aX, aY, r, 255);
}
}  // namespace

// Fills from aX0 up to but not including aX1, in surface coordinates. An empty or reversed range
// draws nothing.
void TRaster::Span(Integer aY, Integer aX0, Integer aX1, COLORREF aC, Integer aRop2) {
  if (!FSurface || aX0 >= aX1) return;
  for (const TRect& r : FClip) {
    if (aY < r.Top || aY >= r.Bottom) continue;
    Integer a = std::max(aX0, r.Left), b = std::min(aX1, r.Right);
    if (a >= b) continue;
    // A plain copy needs no read of the destination, so bytes can be written directly. One-bit
    // surfaces are left out because their pixels have no byte of their own.
    if (aRop2 == R2_COPYPEN && FSurface->BitsPerPixel != 1) {
      Byte* row = FSurface->Row(aY);
      // A COLORREF has red in its low byte, while the surface stores blue first, so the channels
      // are taken apart and reordered.
      Byte bl = GetBValue(aC), g = GetGValue(aC), rd = GetRValue(aC);
      if (FSurface->BitsPerPixel == 32) {
        // Whole pixels at a time: the compiler turns these into wide stores.
        const uint32_t px = bl | (uint32_t{g} << 8) | (uint32_t{rd} << 16) | 0xFF000000u;
        Byte* p = row + a * 4;
        for (Integer x = a; x < b; ++x, p += 4) std::memcpy(p, &px, 4);
      } else {
        Byte* p = row + a * 3;
        for (Integer x = a; x < b; ++x, p += 3) {
          p[0] = bl;
          p[1] = g;
          p[2] = rd;
        }
      }
    } else {
      for (Integer x = a; x < b; ++x) WritePixel(*FSurface, x, aY, aC, aRop2);
    }
  }
}

void TRaster::Plot(Integer aX, Integer aY, COLORREF aC, Integer aRop2) {
  if (FSurface && Visible(aX, aY)) WritePixel(*FSurface, aX, aY, aC, aRop2);
}

// Mixes with rounding to nearest: a destination of 100, a color of 200 and a coverage of 128 give
// (12700 + 25600 + 127) / 255 = 150. Alpha moves toward 255 by the same share of what is missing:
// 128 at coverage 128 becomes 192.
void TRaster::Blend(Integer aX, Integer aY, COLORREF aC, Byte aCoverage) {
  if (!FSurface || aCoverage == 0 || !Visible(aX, aY)) return;
  unsigned inv = 255u - aCoverage;
  auto mix = [&](Byte dc, Byte sc) { return static_cast<Byte>((dc * inv + sc * aCoverage + 127) / 255); };
  if (FSurface->BitsPerPixel == 32) {
    // The same as the general path below, on the pixel's bytes (blue, green,
    // red, alpha) directly: text is drawn pixel by pixel through here.
    Byte* p = FSurface->Row(aY) + aX * 4;
    p[0] = mix(p[0], GetBValue(aC));
    p[1] = mix(p[1], GetGValue(aC));
    p[2] = mix(p[2], GetRValue(aC));
    p[3] = static_cast<Byte>(p[3] + ((255u - p[3]) * aCoverage + 127) / 255);
    return;
  }
  // Full coverage gives the color itself and alpha 255 by the formulas below too, so reading the
  // old pixel can be skipped.
  if (aCoverage == 255) {
    FSurface->SetColor(aX, aY, aC, 255);
    return;
  }
  COLORREF d = FSurface->GetColor(aX, aY);
  Byte a = FSurface->GetAlpha(aX, aY);
  Byte na = static_cast<Byte>(a + ((255u - a) * aCoverage + 127) / 255);
  FSurface->SetColor(aX, aY, RGB(mix(GetRValue(d), GetRValue(aC)), mix(GetGValue(d), GetGValue(aC)), mix(GetBValue(d), GetBValue(aC))),
                     na);
}

// aCoverage[0] belongs to aX0, also when the clip cuts off the left part, so the index is always
// taken from aX0. aMap turns each coverage byte into the one that is blended.
void TRaster::BlendRow(Integer aY, Integer aX0, Integer aX1, const Byte* aCoverage, const Byte* aMap, COLORREF aC) {
  if (!FSurface || aX0 >= aX1) return;
  const bool direct = FSurface->BitsPerPixel == 32;
  // The clip rectangles are disjoint, so each pixel is met at most once.
  for (const TRect& r : FClip) {
    if (aY < r.Top || aY >= r.Bottom) continue;
    const Integer a = std::max(aX0, r.Left), b = std::min(aX1, r.Right);
    if (a >= b) continue;
    if (!direct) {
      for (Integer x = a; x < b; ++x) Blend(x, aY, aC, aMap[aCoverage[x - aX0]]);
      continue;
    }
    // The last argument tells the row blender how many pixels remain to the end of the surface
    // row, since it may touch pixels past the run. The clip lies within the surface, so this is at
    // least b - a.
    gdi_detail::BlendCoverageRow32(FSurface->Row(aY) + a * 4, b - a, aCoverage + (a - aX0), aMap, aC, FSurface->Width - a);
  }
}

// Like BlendRow over several rows, but with coverage that needs no map; aStride is the distance in
// bytes between ink rows.
void TRaster::BlendBlock(Integer aY0, Integer aY1, Integer aX0, Integer aX1, const Byte* aInk, Integer aStride,
                         COLORREF aC) {
  if (!FSurface || aX0 >= aX1 || aY0 >= aY1) return;
  const bool direct = FSurface->BitsPerPixel == 32;
  // The clip rectangles are disjoint, so each pixel is met at most once.
  for (const TRect& r : FClip) {
    const Integer a = std::max(aX0, r.Left), b = std::min(aX1, r.Right);
    const Integer top = std::max(aY0, r.Top), bottom = std::min(aY1, r.Bottom);
    if (a >= b || top >= bottom) continue;
    // Skips the rows and columns the clip cuts off: for a block at (10, 20), a clip starting at
    // (13, 22) and a stride of 16, the ink starts at 2 * 16 + 3 = 35. The vector code may read up
    // to eight bytes past a run's ink, so the buffer must extend that far.
    const Byte* ink = aInk + static_cast<size_t>(top - aY0) * aStride + (a - aX0);
    if (direct) {
      gdi_detail::BlendInkBlock32(FSurface->Row(top) + a * 4, FSurface->Stride, bottom - top, b - a, ink, aStride, aC,
                                  FSurface->Width - a);
      continue;
    }
    for (Integer y = top; y < bottom; ++y, ink += aStride)
      for (Integer x = a; x < b; ++x) Blend(x, y, aC, ink[x - a]);
  }
}

// Works in surface coordinates, for the rectangle as well as for aBrushOrg. Any style other than
// null and solid is drawn as a hatch.
void TRaster::FillBrush(const TRect& aR, const TGdiBrush& aBrush, COLORREF aBkColor, Integer aBkMode,
                        const TPoint& aBrushOrg) {
  if (aBrush.Style == BS_NULL || aR.IsEmpty()) return;
  if (aBrush.Style == BS_SOLID) {
    for (Integer y = aR.Top; y < aR.Bottom; ++y) Span(y, aR.Left, aR.Right, aBrush.Color);
    return;
  }
  for (Integer y = aR.Top; y < aR.Bottom; ++y)
    for (Integer x = aR.Left; x < aR.Right; ++x) {
      if (HatchBit(aBrush.Hatch, x - aBrushOrg.X, y - aBrushOrg.Y))
        Plot(x, y, aBrush.Color);
      else if (aBkMode == OPAQUE)
        Plot(x, y, aBkColor);
    }
}

// [SECTION] Creating device contexts

HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_shared<TGdiDC>(true);
  InitState(dc->S);
  // The context passed in is ignored. Until a bitmap is selected, drawing reaches only the shared
  // one-pixel bitmap.
  dc->S.Bitmap = DefaultBitmap();
  return static_cast<HDC>(gdi_detail::RegisterObject(dc));
}

// aOrigin is where the context's device point (0, 0) lies on the surface, and aVisible is the
// drawable part in device coordinates. An unknown bitmap handle gives no context.
HDC CreateSurfaceDC(HBITMAP aSurface, const TPoint& aOrigin, const TRect& aVisible) {
  auto bmp = gdi_detail::Lookup<TGdiBitmap>(aSurface);
  if (!bmp) return nullptr;
  auto dc = std::make_shared<TGdiDC>(false);
  InitState(dc->S);
  dc->FixedSurface = bmp;
  dc->Origin = aOrigin;
  dc->Visible = aVisible;
  return static_cast<HDC>(gdi_detail::RegisterObject(dc));
}

// A clip region set earlier is kept as it is, in device coordinates, so it moves over the surface
// along with the new origin. Memory contexts are refused, as their bounds come from their bitmap.
BOOL SetSurfaceDCArea(HDC aH, const TPoint& aOrigin, const TRect& aVisible) {
  auto dc = LookupDC(aH);
  if (!dc || dc->Memory) return 0;
  dc->Origin = aOrigin;
  dc->Visible = aVisible;
  return 1;
}

// Gets no surface; state calls and GetDeviceCaps work on it as on any other context.
HDC CreateScreenDC() {
  auto dc = std::make_shared<TGdiDC>(false);
  InitState(dc->S);
  return static_cast<HDC>(gdi_detail::RegisterObject(dc));
}

// [SECTION] Device capabilities

namespace {
TScreenMetrics& ScreenMetricsRef() {
  static TScreenMetrics m;
  return m;
}
}  // namespace

const TScreenMetrics& ScreenMetrics() { return ScreenMetricsRef(); }

// Only positive fields are taken, so a caller can pass 0 for what should stay. This also keeps a
// zero resolution given here out of the divisions in GetDeviceCaps.
void SetScreenMetrics(const TScreenMetrics& aMetrics) {
  TScreenMetrics& m = ScreenMetricsRef();
  if (aMetrics.Width > 0) m.Width = aMetrics.Width;
  if (aMetrics.Height > 0) m.Height = aMetrics.Height;
  if (aMetrics.PixelsPerInchX > 0) m.PixelsPerInchX = aMetrics.PixelsPerInchX;
  if (aMetrics.PixelsPerInchY > 0) m.PixelsPerInchY = aMetrics.PixelsPerInchY;
}

Integer GetDeviceCaps(HDC aH, Integer aIndex) {
  // The context only has to be valid: the answers describe the screen, even for a memory context
  // with a 1-bit bitmap.
  if (!LookupDC(aH)) return 0;
  const TScreenMetrics& m = ScreenMetrics();
  switch (aIndex) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimeters: pixels * 25.4 / pixels per inch, scaled by ten to stay in integers. 1920 pixels
    // at 96 per inch give 1920 * 254 / 960 = 508.
    case HORZSIZE: return MulDiv(m.Width, 254, m.PixelsPerInchX * 10);
    case VERTSIZE: return MulDiv(m.Height, 254, m.PixelsPerInchY * 10);
    case HORZRES: return m.Width;
    case VERTRES: return m.Height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX: return m.PixelsPerInchX;
    case LOGPIXELSY: return m.PixelsPerInchY;
    default: return 0;
  }
}

BOOL DeleteDC(HDC aH) {
  // The type check keeps a pen's or bitmap's handle from being unregistered through this call.
  auto dc = LookupDC(aH);
  if (!dc) return 0;
  return gdi_detail::UnregisterObject(aH) ? 1 : 0;
}

BOOL GetDCOrgEx(HDC aH, TPoint* aOrigin) {
  auto dc = LookupDC(aH);
  if (!dc || !aOrigin) return 0;
  *aOrigin = dc->Origin;
  return 1;
}

// [SECTION] Selecting objects and the state stack

HGDIOBJ SelectObject(HDC aH, HGDIOBJ aObj) {
  auto dc = LookupDC(aH);
  auto o = gdi_detail::LookupObject(aObj);
  if (!dc || !o) return nullptr;
  switch (o->ObjectType()) {
    case OBJ_PEN: {
      HGDIOBJ old = dc->S.Pen ? dc->S.Pen->Handle() : nullptr;
      // The state holds a shared pointer, so a pen stays alive while it is selected, whatever
      // becomes of its handle. The same holds for the other objects below.
      dc->S.Pen = std::static_pointer_cast<TGdiPen>(o);
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = dc->S.Brush ? dc->S.Brush->Handle() : nullptr;
      dc->S.Brush = std::static_pointer_cast<TGdiBrush>(o);
      return old;
    }
    case OBJ_FONT: {
      HGDIOBJ old = dc->S.Font ? dc->S.Font->Handle() : nullptr;
      dc->S.Font = std::static_pointer_cast<TGdiFont>(o);
      return old;
    }
    case OBJ_BITMAP: {
      // Only memory contexts take a bitmap; the others draw on the surface they were created with.
      if (!dc->Memory) return nullptr;
      HGDIOBJ old = dc->S.Bitmap ? dc->S.Bitmap->Handle() : nullptr;
      dc->S.Bitmap = std::static_pointer_cast<TGdiBitmap>(o);
      return old;
    }
    case OBJ_REGION:
      // A region is copied into the clip and not held, so there is no former object to return: the
      // result is the complexity code, cast to a handle. Callers must not select or delete it.
      return reinterpret_cast<HGDIOBJ>(static_cast<NativeInt>(SelectClipRgn(aH, static_cast<HRGN>(aObj))));
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC aH, UINT aType) {
  auto dc = LookupDC(aH);
  if (!dc) return nullptr;
  TGdiObject* o = nullptr;
  switch (aType) {
    case OBJ_PEN: o = dc->S.Pen.get(); break;
    case OBJ_BRUSH: o = dc->S.Brush.get(); break;
    case OBJ_FONT: o = dc->S.Font.get(); break;
    // Target also covers contexts with a fixed surface, which have no selected bitmap.
    case OBJ_BITMAP: o = dc->Target(); break;
    default: break;
  }
  return o ? o->Handle() : nullptr;
}

// Pushes a copy of the whole state, clip region included, and returns its level, counted from 1; 0
// means failure.
Integer SaveDC(HDC aH) {
  auto dc = LookupDC(aH);
  if (!dc) return 0;
  dc->Saved.push_back(dc->S);
  return static_cast<Integer>(dc->Saved.size());
}

BOOL RestoreDC(HDC aH, Integer aSavedDC) {
  auto dc = LookupDC(aH);
  if (!dc) return 0;
  Integer n = static_cast<Integer>(dc->Saved.size());
  // A negative number counts back from the newest: with three saved states, -1 is level 3 and -3
  // is level 1. Zero gives a level outside the range and fails.
  Integer level = aSavedDC < 0 ? n + 1 + aSavedDC : aSavedDC;
  if (level < 1 || level > n) return 0;
  dc->S = dc->Saved[static_cast<size_t>(level - 1)];
  // The restored level goes as well as those above it: restoring level 2 of 3 leaves one saved
  // state.
  dc->Saved.resize(static_cast<size_t>(level - 1));
  return 1;
}

// [SECTION] Origins and modes

namespace {
// Runs aF on the context and reports success. The shared pointer stays held during the call, so
// the context cannot go away under aF.
template <typename F>
BOOL WithDC(HDC aH, F aF) {
  auto dc = LookupDC(aH);
  if (!dc) return 0;
  aF(*dc);
  return 1;
}

// The viewport and window origins share one set of operations.
BOOL SetOrigin(HDC h, TPoint TDCState::*origin, TPoint value, TPoint* old) {
  return WithDC(h, [&](TGdiDC& dc) {
    // The old value is stored before the new one is written; value was passed by copy, so old may
    // point to the variable it came from.
    if (old) *old = dc.S.*origin;
    dc.S.*origin = value;
  });
}
BOOL GetOrigin(HDC h, TPoint TDCState::*origin, TPoint* out) {
  if (!out) return 0;
  return WithDC(h, [&](TGdiDC& dc) { *out = dc.S.*origin; });
}
BOOL OffsetOrigin(HDC h, TPoint TDCState::*origin, Integer dx, Integer dy, TPoint* old) {
  return WithDC(h, [&](TGdiDC& dc) {
    if (old) *old = dc.S.*origin;
    (dc.S.*origin).X += dx;
    (dc.S.*origin).Y += dy;
  });
}
}  // namespace

BOOL SetViewportOrgEx(HDC aH, Integer aX, Integer aY, TPoint* aOld) {
  return SetOrigin(aH, &TDCState::ViewportOrg, {aX, aY}, aOld);
}
BOOL GetViewportOrgEx(HDC aH, TPoint* aOrigin) { return GetOrigin(aH, &TDCState::ViewportOrg, aOrigin); }
BOOL OffsetViewportOrgEx(HDC aH, Integer aDx, Integer aDy, TPoint* aOld) {
  return OffsetOrigin(aH, &TDCState::ViewportOrg, aDx, aDy, aOld);
}
BOOL SetWindowOrgEx(HDC aH, Integer aX, Integer aY, TPoint* aOld) {
  return SetOrigin(aH, &TDCState::WindowOrg, {aX, aY}, aOld);
}
BOOL GetWindowOrgEx(HDC aH, TPoint* aOrigin) { return GetOrigin(aH, &TDCState::WindowOrg, aOrigin); }
BOOL OffsetWindowOrgEx(HDC aH, Integer aDx, Integer aDy, TPoint* aOld) {
  return OffsetOrigin(aH, &TDCState::WindowOrg, aDx, aDy, aOld);
}
// Converts in place to device coordinates, which are not yet surface coordinates: Origin is not
// added. A null array is accepted only when there is nothing to convert.
BOOL LPtoDP(HDC aH, TPoint* aPts, Integer aCount) {
  if (!aPts && aCount > 0) return 0;
  return WithDC(aH, [&](TGdiDC& dc) {
    for (Integer i = 0; i < aCount; ++i) aPts[i] = dc.ToDevice(aPts[i].X, aPts[i].Y);
  });
}
BOOL DPtoLP(HDC aH, TPoint* aPts, Integer aCount) {
  if (!aPts && aCount > 0) return 0;
  return WithDC(aH, [&](TGdiDC& dc) {
    for (Integer i = 0; i < aCount; ++i) aPts[i] = dc.ToLogical(aPts[i].X, aPts[i].Y);
  });
}

Integer SetMapMode(HDC aH, Integer aMode) {
  auto dc = LookupDC(aH);
  // Modes start at 1, so the 0 returned on failure cannot be mistaken for an old mode.
  if (!dc || aMode < 1 || aMode > 8) return 0;
  Integer old = dc->S.MapMode;
  dc->S.MapMode = aMode;
  return old;
}
Integer GetMapMode(HDC aH) {
  auto dc = LookupDC(aH);
  return dc ? dc->S.MapMode : 0;
}

COLORREF SetTextColor(HDC aH, COLORREF aColor) {
  auto dc = LookupDC(aH);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->S.TextColor;
  // Only the RGB part is kept, so system colors must go through ColorToRGB first: clWindowText
  // (0xFF000008) would otherwise be stored as the literal color 0x000008. It also keeps a stored
  // color from ever equalling CLR_INVALID.
  dc->S.TextColor = aColor & 0xFFFFFF;
  return old;
}
COLORREF GetTextColor(HDC aH) {
  auto dc = LookupDC(aH);
  return dc ? dc->S.TextColor : CLR_INVALID;
}
COLORREF SetBkColor(HDC aH, COLORREF aColor) {
  auto dc = LookupDC(aH);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->S.BkColor;
  dc->S.BkColor = aColor & 0xFFFFFF;
  return old;
}
COLORREF GetBkColor(HDC aH) {
  auto dc = LookupDC(aH);
  return dc ? dc->S.BkColor : CLR_INVALID;
}
Integer SetBkMode(HDC aH, Integer aMode) {
  auto dc = LookupDC(aH);
  if (!dc || (aMode != TRANSPARENT && aMode != OPAQUE)) return 0;
  Integer old = dc->S.BkMode;
  dc->S.BkMode = aMode;
  return old;
}
Integer GetBkMode(HDC aH) {
  auto dc = LookupDC(aH);
  return dc ? dc->S.BkMode : 0;
}
Integer SetROP2(HDC aH, Integer aRop2) {
  auto dc = LookupDC(aH);
  // ApplyRop2 masks its code to four bits, so an operation out of range would silently turn into
  // another one; it is refused here.
  if (!dc || aRop2 < R2_BLACK || aRop2 > R2_WHITE) return 0;
  Integer old = dc->S.Rop2;
  dc->S.Rop2 = aRop2;
  return old;
}
Integer GetROP2(HDC aH) {
  auto dc = LookupDC(aH);
  return dc ? dc->S.Rop2 : 0;
}
// The origin is in device units; PatternPixel subtracts it after taking off the context's Origin.
BOOL SetBrushOrgEx(HDC aH, Integer aX, Integer aY, TPoint* aOld) {
  return WithDC(aH, [&](TGdiDC& dc) {
    if (aOld) *aOld = dc.S.BrushOrg;
    dc.S.BrushOrg = {aX, aY};
  });
}
BOOL GetBrushOrgEx(HDC aH, TPoint* aOrigin) {
  if (!aOrigin) return 0;
  return WithDC(aH, [&](TGdiDC& dc) { *aOrigin = dc.S.BrushOrg; });
}
Integer SetStretchBltMode(HDC aH, Integer aMode) {
  auto dc = LookupDC(aH);
  if (!dc) return 0;
  Integer old = dc->S.StretchMode;
  dc->S.StretchMode = aMode;
  return old;
}
Integer GetStretchBltMode(HDC aH) {
  auto dc = LookupDC(aH);
  return dc ? dc->S.StretchMode : 0;
}

// [SECTION] Clipping

namespace {
// Complexity of what can be drawn: the clip region within the device bounds.
Integer ClipComplexity(const TGdiDC& aDC) {
  TRegionData r(aDC.DeviceBounds());
  if (aDC.S.HasClip) r = aDC.S.Clip;
  return r.Complexity();
}
}  // namespace

// A null region removes the clip altogether, which is not the same as an empty region: that one
// hides everything.
Integer SelectClipRgn(HDC aH, HRGN aRgn) { return ExtSelectClipRgn(aH, aRgn, RGN_COPY); }

Integer ExtSelectClipRgn(HDC aH, HRGN aRgn, Integer aMode) {
  auto dc = LookupDC(aH);
  if (!dc) return RGN_ERROR;
  if (!aRgn) {
    if (aMode != RGN_COPY) return RGN_ERROR;
    dc->S.HasClip = false;
    dc->S.Clip.Clear();
    return ClipComplexity(*dc);
  }
  auto r = gdi_detail::Lookup<TGdiRegion>(aRgn);
  if (!r) return RGN_ERROR;
  // Without a clip the combination starts from the device bounds, so RGN_DIFF on an unclipped
  // context leaves the bounds less the region. The work is done on a copy, and an unknown mode
  // returns with the old clip intact.
  TRegionData current = dc->S.HasClip ? dc->S.Clip : TRegionData(dc->DeviceBounds());
  switch (aMode) {
    case RGN_COPY: current = r->Data; break;
    case RGN_AND: current.Intersect(r->Data); break;
    case RGN_OR: current.Unite(r->Data); break;
    case RGN_XOR: current.Xor(r->Data); break;
    case RGN_DIFF: current.Subtract(r->Data); break;
    default: return RGN_ERROR;
  }
  dc->S.HasClip = true;
  dc->S.Clip = std::move(current);
  return ClipComplexity(*dc);
}

// Returns -1 for a bad handle, 0 for no clip and 1 when aRgn received a copy. With 0 the region is
// not touched, so callers must look at the result before using it.
Integer GetClipRgn(HDC aH, HRGN aRgn) {
  auto dc = LookupDC(aH);
  auto r = gdi_detail::Lookup<TGdiRegion>(aRgn);
  if (!dc || !r) return -1;
  if (!dc->S.HasClip) return 0;
  r->Data = dc->S.Clip;
  return 1;
}

Integer IntersectClipRect(HDC aH, Integer aLeft, Integer aTop, Integer aRight, Integer aBottom) {
  auto dc = LookupDC(aH);
  if (!dc) return RGN_ERROR;
  TPoint a = dc->ToDevice(aLeft, aTop), b = dc->ToDevice(aRight, aBottom);
  // The corners may come in any order, so the rectangle is normalised after mapping to device
  // coordinates.
  TRect rc{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
  // The clip has to exist before it can be cut; the device bounds stand for "no clip". From then
  // on it is a fixed region that no longer follows changes of the bounds.
  if (!dc->S.HasClip) {
    dc->S.Clip = TRegionData(dc->DeviceBounds());
    dc->S.HasClip = true;
  }
  dc->S.Clip.IntersectRect(rc);
  return ClipComplexity(*dc);
}

// Narrows the clip for the lifetime of the object. With a null context or rectangle FDC is not
// set, and the destructor then has nothing to undo.
TDCClipSaver::TDCClipSaver(HDC aDC, const TRect* aClipRect) {
  if (!aDC || !aClipRect) return;
  FDC = aDC;
  FSaved = CreateRectRgn(0, 0, 0, 0);
  // Remembers whether there was a clip at all. FSaved stays empty if there was none, and selecting
  // it back would hide everything instead of lifting the clip.
  FHadRegion = GetClipRgn(aDC, FSaved) == 1;
  IntersectClipRect(aDC, aClipRect->Left, aClipRect->Top, aClipRect->Right, aClipRect->Bottom);
}

TDCClipSaver::~TDCClipSaver() {
  if (!FDC) return;
  // The region is copied into the context, so FSaved can be deleted right after. The clip in force
  // at this moment is replaced, including changes made since the constructor ran.
  SelectClipRgn(FDC, FHadRegion ? FSaved : nullptr);
  DeleteObject(FSaved);
}

Integer ExcludeClipRect(HDC aH, Integer aLeft, Integer aTop, Integer aRight, Integer aBottom) {
  auto dc = LookupDC(aH);
  if (!dc) return RGN_ERROR;
  TPoint a = dc->ToDevice(aLeft, aTop), b = dc->ToDevice(aRight, aBottom);
  TRect rc{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
  // Subtracting needs something to subtract from, so an unclipped context first gets its device
  // bounds as the clip, as in IntersectClipRect.
  if (!dc->S.HasClip) {
    dc->S.Clip = TRegionData(dc->DeviceBounds());
    dc->S.HasClip = true;
  }
  dc->S.Clip.SubtractRect(rc);
  return ClipComplexity(*dc);
}

Integer OffsetClipRgn(HDC aH, Integer aDx, Integer aDy) {
  auto dc = LookupDC(aH);
  if (!dc) return RGN_ERROR;
  // The distances are in device units and no mapping is applied. A context without a clip stays
  // without one.
  if (dc->S.HasClip) dc->S.Clip.Offset(aDx, aDy);
  return ClipComplexity(*dc);
}

Integer GetClipBox(HDC aH, TRect* aBox) {
  auto dc = LookupDC(aH);
  if (!dc || !aBox) return RGN_ERROR;
  TRegionData r(dc->DeviceBounds());
  if (dc->S.HasClip) r.Intersect(dc->S.Clip);
  TRect b = r.Box();
  // The box is computed in device coordinates and handed out in logical ones, so it can be
  // compared directly with drawing coordinates.
  TPoint a = dc->ToLogical(b.Left, b.Top), c = dc->ToLogical(b.Right, b.Bottom);
  *aBox = {a.X, a.Y, c.X, c.Y};
  return r.Complexity();
}

BOOL PtVisible(HDC aH, Integer aX, Integer aY) {
  auto dc = LookupDC(aH);
  if (!dc) return 0;
  TRaster r(*dc);
  return r.Visible(aX + r.Dx, aY + r.Dy) ? 1 : 0;
}

// True as soon as any part of the rectangle meets one clip rectangle. The rectangle is given in
// logical coordinates and moved to the surface first.
BOOL RectVisible(HDC aH, const TRect* aRc) {
  auto dc = LookupDC(aH);
  if (!dc || !aRc) return 0;
  TRaster r(*dc);
  TRect s = *aRc;
  OffsetRect(s, r.Dx, r.Dy);
  for (const TRect& c : r.Clip()) {
    TRect i;
    if (IntersectRect(i, c, s)) return 1;
  }
  return 0;
}

// [SECTION] Pixels

COLORREF GetPixel(HDC aH, Integer aX, Integer aY) {
  auto dc = LookupDC(aH);
  if (!dc) return CLR_INVALID;
  TRaster r(*dc);
  Integer sx = aX + r.Dx, sy = aY + r.Dy;
  // Also covers a context without a surface: its clip list is empty, so Surface() is not reached.
  if (!r.Visible(sx, sy)) return CLR_INVALID;
  return r.Surface().GetColor(sx, sy);
}

COLORREF SetPixel(HDC aH, Integer aX, Integer aY, COLORREF aColor) {
  auto dc = LookupDC(aH);
  if (!dc) return CLR_INVALID;
  TRaster r(*dc);
  Integer sx = aX + r.Dx, sy = aY + r.Dy;
  if (!r.Visible(sx, sy)) return CLR_INVALID;
  r.Surface().SetColor(sx, sy, aColor & 0xFFFFFF, 255);
  // Read back from the surface, because one with fewer colors may not hold exactly what was asked
  // for.
  return r.Surface().GetColor(sx, sy);
}

BOOL SetPixelV(HDC aH, Integer aX, Integer aY, COLORREF aColor) {
  return SetPixel(aH, aX, aY, aColor) != CLR_INVALID ? 1 : 0;
}

// [SECTION] Block transfers

namespace {
// The source matters when two table entries that differ only in the source bit (indices i and i +
// 2) differ. For 0xCC, 0x33 ^ 0xCC masked with 0x33 is 0x33, so yes; for 0xF0, 0x3C ^ 0xF0 is
// 0xCC, masked 0, so no.
bool UsesSource(Byte aTable) { return ((aTable >> 2) ^ aTable) & 0x33; }
// The same test on the pattern bit, comparing indices i and i + 4: 0xF0 gives 0x0F, so the pattern
// is needed; 0xCC gives 0.
bool UsesPattern(Byte aTable) { return ((aTable >> 4) ^ aTable) & 0x0F; }

// What a transfer reads from. BkColor is the source context's background color, used only when
// colors are reduced to one bit.
struct TSource {
  const TSurfaceData* Surface = nullptr;
  TRect Valid;  // surface coordinates that may be read
  COLORREF BkColor = 0xFFFFFF;
};

// What a source pixel becomes in the destination's format.
inline void SourcePixel(const TSource& aSrc, Integer aX, Integer aY, const TSurfaceData& aDst, COLORREF aDstText,
                        COLORREF aDstBk, COLORREF& aC, Byte& aA) {
  const TSurfaceData& s = *aSrc.Surface;
  if (s.BitsPerPixel == 1 && aDst.BitsPerPixel != 1) {
    // From one bit to color: set pixels take the destination context's background color and zero
    // pixels its text color.
    aC = s.GetColor(aX, aY) ? aDstBk : aDstText;
    aA = 255;
  } else if (s.BitsPerPixel != 1 && aDst.BitsPerPixel == 1) {
    // From color to one bit: only pixels exactly equal to the source's background color turn
    // white; the rest turn black.
    aC = s.GetColor(aX, aY) == aSrc.BkColor ? 0xFFFFFF : 0;
    aA = 255;
  } else {
    aC = s.GetColor(aX, aY);
    aA = s.GetAlpha(aX, aY);
  }
}

COLORREF PatternPixel(const TGdiDC& aDC, Integer aSx, Integer aSy) {
  const TGdiBrush* b = aDC.S.Brush.get();
  if (!b || b->Style == BS_NULL) return 0;
  if (b->Style == BS_HATCHED) {
    TPoint d = {aSx - aDC.Origin.X - aDC.S.BrushOrg.X, aSy - aDC.Origin.Y - aDC.S.BrushOrg.Y};
    // The gaps of a hatch take the background color whatever the background mode, unlike in
    // FillBrush, since a raster operation needs a pattern value for each pixel.
    return HatchBit(b->Hatch, d.X, d.Y) ? b->Color : aDC.S.BkColor;
  }
  return b->Color;
}

// aCopy replaces the source's pixels when source and destination are the same surface. Only the
// source's device bounds limit what may be read; its clip region plays no part.
TSource MakeSource(const TGdiDC& aSrc, TSurfaceData* aCopy) {
  TSource s;
  TGdiBitmap* t = aSrc.Target();
  if (!t) return s;
  s.Surface = aCopy ? aCopy : &t->Surface;
  TRect b = aSrc.DeviceBounds();
  OffsetRect(b, aSrc.Origin.X, aSrc.Origin.Y);
  IntersectRect(s.Valid, b, {0, 0, t->Surface.Width, t->Surface.Height});
  s.BkColor = aSrc.S.BkColor;
  return s;
}

// Maps destination pixel index aI (0..|aW|-1) to a source offset for a
// stretch from aW destination pixels to aWs source pixels; mirrored when the
// signs differ.
inline Integer MapIndex(Integer aI, Integer aW, Integer aWs) {
  Integer aw = aW < 0 ? -aW : aW, aws = aWs < 0 ? -aWs : aWs;
  // Samples at the middle of each destination pixel. Shrinking 6 pixels to 3 reads 1, 3 and 5;
  // stretching 2 to 4 reads 0, 0, 1, 1. As 2 * aI + 1 is less than 2 * aw, the result stays below
  // aws. Int64 keeps the product from overflowing, and aw must not be 0.
  Integer k = static_cast<Integer>((static_cast<Int64>(2 * aI + 1) * aws) / (2 * static_cast<Int64>(aw)));
  if ((aW < 0) != (aWs < 0)) k = aws - 1 - k;
  return k;
}

// The general transfer: for every visible destination pixel, find its
// source pixel (when the operation reads one) and combine.
template <typename Combine>
BOOL Transfer(HDC aDest, Integer aX, Integer aY, Integer aW, Integer aH, HDC aSrc, Integer aXSrc, Integer aYSrc, Integer aWSrc,
              Integer aHSrc, bool aNeedSource, Combine aCombine) {
  auto d = LookupDC(aDest);
  if (!d) return 0;
  std::shared_ptr<TGdiDC> s;
  if (aNeedSource) {
    s = LookupDC(aSrc);
    if (!s || !s->Target()) return 0;
  }
  // Checked after the handles, so a bad context still fails at size zero, and before MapIndex
  // could divide by zero.
  if (aW == 0 || aH == 0) return 1;
  TRaster r(*d);
  if (!r.Valid()) return 1;
  TSurfaceData& ds = r.Surface();
  // Destination rectangle in surface coordinates, normalised.
  Integer dx0 = aX + r.Dx, dy0 = aY + r.Dy;
  Integer aw = aW < 0 ? -aW : aW, ah = aH < 0 ? -aH : aH;
  // A negative width extends to the left of aX: x = 50 with width -10 covers 40 to 49. The source
  // is normalised the same way below, and the signs are left to MapIndex for mirroring.
  if (aW < 0) dx0 -= aw;
  if (aH < 0) dy0 -= ah;
  TSurfaceData copy;
  TSource source;
  Integer sx0 = 0, sy0 = 0;
  if (aNeedSource) {
    TPoint sp = s->ToDevice(aXSrc, aYSrc);
    sx0 = sp.X + s->Origin.X;
    sy0 = sp.Y + s->Origin.Y;
    if (aWSrc < 0) sx0 += aWSrc;
    if (aHSrc < 0) sy0 += aHSrc;
    // Reading from the surface being written: work from a copy.
    bool same = s->Target() == d->Target();
    // The whole surface is copied, because with overlapping areas later pixels would otherwise
    // read what earlier ones have already written.
    if (same) copy = s->Target()->Surface;
    source = MakeSource(*s, same ? &copy : nullptr);
  }
  Integer mapW = aW < 0 ? -aw : aw, mapH = aH < 0 ? -ah : ah;
  // Unscaled and unmirrored, MapIndex(i) is i: no division per pixel.
  const bool sameW = mapW == aWSrc, sameH = mapH == aHSrc;
  for (const TRect& c : r.Clip()) {
    TRect area;
    if (!IntersectRect(area, c, {dx0, dy0, dx0 + aw, dy0 + ah})) continue;
    for (Integer py = area.Top; py < area.Bottom; ++py) {
      Integer syy = 0;
      if (aNeedSource) {
        syy = sy0 + (sameH ? py - dy0 : MapIndex(py - dy0, mapH, aHSrc));
        // Destination pixels whose source falls outside the readable area keep their old value;
        // nothing is filled in for them.
        if (syy < source.Valid.Top || syy >= source.Valid.Bottom) continue;
      }
      for (Integer px = area.Left; px < area.Right; ++px) {
        Integer sxx = 0;
        if (aNeedSource) {
          sxx = sx0 + (sameW ? px - dx0 : MapIndex(px - dx0, mapW, aWSrc));
          if (sxx < source.Valid.Left || sxx >= source.Valid.Right) continue;
        }
        aCombine(*d, ds, px, py, source, sxx, syy);
      }
    }
  }
  return 1;
}

BOOL Rop3Transfer(HDC aDest, Integer aX, Integer aY, Integer aW, Integer aH, HDC aSrc, Integer aXSrc, Integer aYSrc,
                  Integer aWSrc, Integer aHSrc, DWORD aRop) {
  // Bits 16 to 23 of the operation code are its truth table: SRCCOPY, 0x00CC0020, gives 0xCC.
  Byte table = static_cast<Byte>((aRop >> 16) & 0xFF);
  bool needSource = UsesSource(table);
  bool needPattern = UsesPattern(table);
  return Transfer(aDest, aX, aY, aW, aH, aSrc, aXSrc, aYSrc, aWSrc, aHSrc, needSource,
                  [&](TGdiDC& d, TSurfaceData& ds, Integer px, Integer py, const TSource& source, Integer sx, Integer sy) {
                    COLORREF sc = 0, pc = 0;
                    Byte sa = 255;
                    if (needSource) SourcePixel(source, sx, sy, ds, d.S.TextColor, d.S.BkColor, sc, sa);
                    // A plain copy brings the source's alpha along and does not read the
                    // destination.
                    if (table == 0xCC) {
                      ds.SetColor(px, py, sc, sa);
                      return;
                    }
                    if (needPattern) pc = PatternPixel(d, px, py);
                    COLORREF dc = ds.GetColor(px, py);
                    Byte da = ds.GetAlpha(px, py);
                    COLORREF rc = RGB(ApplyRop3(table, GetRValue(pc), GetRValue(sc), GetRValue(dc)),
                                      ApplyRop3(table, GetGValue(pc), GetGValue(sc), GetGValue(dc)),
                                      ApplyRop3(table, GetBValue(pc), GetBValue(sc), GetBValue(dc)));
                    // Alpha goes through the same table, with the pattern counted as opaque. An
                    // operation without a source leaves the pixel opaque.
                    Byte ra = needSource ? ApplyRop3(table, 255, sa, da) : 255;
                    ds.SetColor(px, py, rc, ra);
                  });
}
}  // namespace

BOOL BitBlt(HDC aDest, Integer aX, Integer aY, Integer aW, Integer aH, HDC aSrc, Integer aXSrc, Integer aYSrc, DWORD aRop) {
  if (aW < 0 || aH < 0) return 1;
  // Fast path: a plain copy between bitmaps of the same depth.
  Byte table = static_cast<Byte>((aRop >> 16) & 0xFF);
  auto d = LookupDC(aDest);
  auto s = table == 0xCC ? LookupDC(aSrc) : nullptr;
  // Two different bitmaps, so the rows cannot overlap and need no copy first; equal depth, so no
  // conversion; not one bit, since pixels must start on whole bytes. Everything else, bad handles
  // included, goes to Rop3Transfer.
  if (d && s && s->Target() && d->Target() && s->Target() != d->Target() &&
      s->Target()->Surface.BitsPerPixel == d->Target()->Surface.BitsPerPixel &&
      d->Target()->Surface.BitsPerPixel != 1) {
    TRaster r(*d);
    TSurfaceData& ds = r.Surface();
    const TSurfaceData& ss = s->Target()->Surface;
    TSource source = MakeSource(*s, nullptr);
    TPoint sp = s->ToDevice(aXSrc, aYSrc);
    // The distance from a destination surface pixel to its source pixel. Moving the readable
    // source area back by it lets it be intersected with the destination: with a source start of 5
    // and a destination start of 20, offX is -15 and a readable range of 0 to 100 becomes 15 to
    // 115.
    Integer offX = sp.X + s->Origin.X - (aX + r.Dx), offY = sp.Y + s->Origin.Y - (aY + r.Dy);
    TRect valid = source.Valid;
    OffsetRect(valid, -offX, -offY);
    TRect want{aX + r.Dx, aY + r.Dy, aX + r.Dx + aW, aY + r.Dy + aH};
    IntersectRect(want, want, valid);
    Integer bpp = ds.BitsPerPixel / 8;
    for (const TRect& c : r.Clip()) {
      TRect a;
      if (!IntersectRect(a, c, want)) continue;
      const size_t bytes = static_cast<size_t>(a.Right - a.Left) * bpp;
      Byte* dp = ds.Row(a.Top) + a.Left * bpp;
      const Byte* sp = ss.Row(a.Top + offY) + (a.Left + offX) * bpp;
      // The two surfaces step by their own strides, as their widths may differ.
      for (Integer py = a.Top; py < a.Bottom; ++py, dp += ds.Stride, sp += ss.Stride) std::memcpy(dp, sp, bytes);
    }
    return 1;
  }
  return Rop3Transfer(aDest, aX, aY, aW, aH, aSrc, aXSrc, aYSrc, aW, aH, aRop);
}

BOOL PatBlt(HDC aDC, Integer aX, Integer aY, Integer aW, Integer aH, DWORD aRop) {
  Byte table = static_cast<Byte>((aRop >> 16) & 0xFF);
  // There is no source here, so operations that read one are refused.
  if (UsesSource(table)) return 0;
  return Rop3Transfer(aDC, aX, aY, aW, aH, nullptr, 0, 0, aW, aH, aRop);
}

BOOL StretchBlt(HDC aDest, Integer aX, Integer aY, Integer aW, Integer aH, HDC aSrc, Integer aXSrc, Integer aYSrc, Integer aWSrc,
                Integer aHSrc, DWORD aRop) {
  Byte table = static_cast<Byte>((aRop >> 16) & 0xFF);
  // A source without width or height has no pixel to read. The check applies only to operations
  // that use the source, so a pure pattern fill passes with zeros.
  if (UsesSource(table) && (aWSrc == 0 || aHSrc == 0)) return 0;
  return Rop3Transfer(aDest, aX, aY, aW, aH, aSrc, aXSrc, aYSrc, aWSrc, aHSrc, aRop);
}

namespace {
// AlphaBlend's rule below on the bytes of two 32-bit pixels (blue, green,
// red, alpha), as GetColor, GetAlpha and SetColor would read and write them.
inline void BlendPremultiplied32(Byte* aDest, const Byte* aSrc, bool aPerPixel, unsigned aConstant) {
  unsigned sb = aSrc[0], sg = aSrc[1], sr = aSrc[2], sa = aPerPixel ? aSrc[3] : 255;
  // At 255 the scaling would return the same values, since (v * 255 + 127) / 255 is v, so it is
  // skipped.
  if (aConstant != 255) {
    sb = (sb * aConstant + 127) / 255;
    sg = (sg * aConstant + 127) / 255;
    sr = (sr * aConstant + 127) / 255;
    sa = (sa * aConstant + 127) / 255;
  }
  // Only a pixel with all four values zero is skipped, as blending would leave the destination as
  // it is. One with zero alpha but some color is still added to the destination.
  if (sa == 0 && sr == 0 && sg == 0 && sb == 0) return;
  const unsigned inv = 255 - sa;
  // The source is already multiplied by its alpha, so only the destination is scaled: 100 over 200
  // with alpha 128 gives 100 + 100 = 200. The limit of 255 catches colors larger than their alpha
  // allows, which would wrap in a byte.
  auto mix = [inv](unsigned s, unsigned d) { return static_cast<Byte>(std::min(255u, s + (d * inv + 127) / 255)); };
  aDest[0] = mix(sb, aDest[0]);
  aDest[1] = mix(sg, aDest[1]);
  aDest[2] = mix(sr, aDest[2]);
  aDest[3] = mix(sa, aDest[3]);
}
}  // namespace

BOOL AlphaBlend(HDC aDest, Integer aX, Integer aY, Integer aW, Integer aH, HDC aSrc, Integer aXSrc, Integer aYSrc, Integer aWSrc,
                Integer aHSrc, BLENDFUNCTION aBlend) {
  // Negative sizes are refused, so there is no mirroring here; a destination size of zero passes
  // and draws nothing.
  if (aW < 0 || aH < 0 || aWSrc <= 0 || aHSrc <= 0 || aBlend.BlendOp != AC_SRC_OVER) return 0;
  bool perPixel = (aBlend.AlphaFormat & AC_SRC_ALPHA) != 0;
  unsigned sca = aBlend.SourceConstantAlpha;
  return Transfer(aDest, aX, aY, aW, aH, aSrc, aXSrc, aYSrc, aWSrc, aHSrc, true,
                  [&](TGdiDC&, TSurfaceData& ds, Integer px, Integer py, const TSource& source, Integer sx, Integer sy) {
                    const TSurfaceData& ss = *source.Surface;
                    if (ss.BitsPerPixel == 32 && ds.BitsPerPixel == 32) {
                      BlendPremultiplied32(ds.Row(py) + px * 4, ss.Row(sy) + sx * 4, perPixel, sca);
                      return;
                    }
                    COLORREF c = ss.GetColor(sx, sy);
                    // Without per-pixel alpha the source counts as opaque, and the constant alpha
                    // alone sets the mix.
                    unsigned a = perPixel ? ss.GetAlpha(sx, sy) : 255;
                    // With per-pixel alpha the source colors are premultiplied;
                    // the constant alpha scales color and alpha alike.
                    unsigned sr = (GetRValue(c) * sca + 127) / 255;
                    unsigned sg = (GetGValue(c) * sca + 127) / 255;
                    unsigned sb = (GetBValue(c) * sca + 127) / 255;
                    unsigned sa = (a * sca + 127) / 255;
                    if (sa == 0 && sr == 0 && sg == 0 && sb == 0) return;
                    COLORREF dc = ds.GetColor(px, py);
                    unsigned da = ds.GetAlpha(px, py);
                    unsigned inv = 255 - sa;
                    auto mix = [&](unsigned s, unsigned dv) { return static_cast<Byte>(std::min(255u, s + (dv * inv + 127) / 255)); };
                    ds.SetColor(px, py, RGB(mix(sr, GetRValue(dc)), mix(sg, GetGValue(dc)), mix(sb, GetBValue(dc))),
                                static_cast<Byte>(std::min(255u, sa + (da * inv + 127) / 255)));
                  });
}

BOOL TransparentBlt(HDC aDest, Integer aX, Integer aY, Integer aW, Integer aH, HDC aSrc, Integer aXSrc, Integer aYSrc,
                    Integer aWSrc, Integer aHSrc, UINT aTransparent) {
  if (aW < 0 || aH < 0 || aWSrc <= 0 || aHSrc <= 0) return 0;
  COLORREF key = aTransparent & 0xFFFFFF;
  return Transfer(aDest, aX, aY, aW, aH, aSrc, aXSrc, aYSrc, aWSrc, aHSrc, true,
                  [&](TGdiDC& d, TSurfaceData& ds, Integer px, Integer py, const TSource& source, Integer sx, Integer sy) {
                    // The key is compared with the source's own color, before any conversion to
                    // the destination's depth. Matching pixels leave the destination's color and
                    // alpha alone.
                    if (source.Surface->GetColor(sx, sy) == key) return;
                    COLORREF c;
                    Byte a;
                    SourcePixel(source, sx, sy, ds, d.S.TextColor, d.S.BkColor, c, a);
                    ds.SetColor(px, py, c, a);
                  });
}

}  // namespace kyt
