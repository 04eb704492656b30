#include "platform/gdi/dc_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/blend_row_internal.h"
#include "platform/rtl/arith.h"

namespace kyt {

// [SECTION] Object lookup and clipping

std::shared_ptr<TGdiDC> LookupDC(HDC dc) { return gdi_detail::Lookup<TGdiDC>(dc); }

TRect TGdiDC::DeviceBounds() const {
  TGdiBitmap* t = Target();
  if (!t) return {};
  if (Memory) return {0, 0, t->Surface.Width, t->Surface.Height};
  return Visible;
}

std::vector<TRect> TGdiDC::SurfaceClip() const {
  std::vector<TRect> out;
  TGdiBitmap* t = Target();
  if (!t) return out;
  TRegionData r(DeviceBounds());
  if (S.HasClip) r.Intersect(S.Clip);
  r.Offset(Origin.X, Origin.Y);
  r.IntersectRect({0, 0, t->Surface.Width, t->Surface.Height});
  return r.Rects();
}

namespace {
std::shared_ptr<TGdiBitmap> DefaultBitmap() {
  static std::shared_ptr<TGdiBitmap>* bmp = [] {
    auto* b = new std::shared_ptr<TGdiBitmap>(std::make_shared<TGdiBitmap>());
    (*b)->Surface.Resize(1, 1, 1);
    gdi_detail::RegisterObject(*b, true);
    return b;
  }();
  return *bmp;
}

void InitState(TDCState& s) {
  s.Pen = gdi_detail::Lookup<TGdiPen>(GetStockObject(BLACK_PEN));
  s.Brush = gdi_detail::Lookup<TGdiBrush>(GetStockObject(WHITE_BRUSH));
  s.Font = gdi_detail::Lookup<TGdiFont>(GetStockObject(SYSTEM_FONT));
}
}  // namespace

// [SECTION] Raster operations

Byte ApplyRop2(Integer rop2, Byte pen, Byte dst) {
  unsigned code = static_cast<unsigned>(rop2 - 1) & 0xF;
  unsigned r = 0;
  if (code & 1) r |= ~pen & ~dst;
  if (code & 2) r |= ~pen & dst;
  if (code & 4) r |= pen & ~dst;
  if (code & 8) r |= pen & dst;
  return static_cast<Byte>(r);
}

Byte ApplyRop3(Byte table, Byte pat, Byte src, Byte dst) {
  unsigned r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(table & (1 << i))) continue;
    unsigned p = (i & 4) ? pat : static_cast<Byte>(~pat);
    unsigned s = (i & 2) ? src : static_cast<Byte>(~src);
    unsigned d = (i & 1) ? dst : static_cast<Byte>(~dst);
    r |= p & s & d;
  }
  return static_cast<Byte>(r);
}

bool HatchBit(Integer hatch, Integer x, Integer y) {
  Integer px = x & 7, py = y & 7;
  switch (hatch) {
    case HS_HORIZONTAL: return py == 7;
    case HS_VERTICAL: return px == 7;
    case HS_FDIAGONAL: return px == py;
    case HS_BDIAGONAL: return px == 7 - py;
    case HS_CROSS: return px == 7 || py == 7;
    case HS_DIAGCROSS: return px == py || px == 7 - py;
    default: return false;
  }
}

TRaster::TRaster(TGdiDC& dc) {
  TGdiBitmap* t = dc.Target();
  if (!t) return;
  FSurface = &t->Surface;
  FClip = dc.SurfaceClip();
  TPoint o = dc.ToDevice(0, 0);
  Dx = o.X + dc.Origin.X;
  Dy = o.Y + dc.Origin.Y;
}

bool TRaster::Visible(Integer x, Integer y) const {
  for (const TRect& r : FClip)
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
  return false;
}

namespace {
void WritePixel(TSurfaceData& s, Integer x, Integer y, COLORREF c, Integer rop2) {
  if (rop2 == R2_COPYPEN) {
    s.SetColor(x, y, c, 255);
    return;
  }
  if (rop2 == R2_NOP) return;
  COLORREF d = s.GetColor(x, y);
  COLORREF r = RGB(ApplyRop2(rop2, GetRValue(c), GetRValue(d)), ApplyRop2(rop2, GetGValue(c), GetGValue(d)),
                   ApplyRop2(rop2, GetBValue(c), GetBValue(d)));
  s.SetColor(x, y, r, 255);
}
}  // namespace

void TRaster::Span(Integer y, Integer x0, Integer x1, COLORREF c, Integer rop2) {
  if (!FSurface || x0 >= x1) return;
  for (const TRect& r : FClip) {
    if (y < r.Top || y >= r.Bottom) continue;
    Integer a = std::max(x0, r.Left), b = std::min(x1, r.Right);
    if (a >= b) continue;
    if (rop2 == R2_COPYPEN && FSurface->BitsPerPixel != 1) {
      Byte* row = FSurface->Row(y);
      Byte bl = GetBValue(c), g = GetGValue(c), rd = GetRValue(c);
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
      for (Integer x = a; x < b; ++x) WritePixel(*FSurface, x, y, c, rop2);
    }
  }
}

void TRaster::Plot(Integer x, Integer y, COLORREF c, Integer rop2) {
  if (FSurface && Visible(x, y)) WritePixel(*FSurface, x, y, c, rop2);
}

void TRaster::Blend(Integer x, Integer y, COLORREF c, Byte coverage) {
  if (!FSurface || coverage == 0 || !Visible(x, y)) return;
  unsigned inv = 255u - coverage;
  auto mix = [&](Byte dc, Byte sc) { return static_cast<Byte>((dc * inv + sc * coverage + 127) / 255); };
  if (FSurface->BitsPerPixel == 32) {
    // The same as the general path below, on the pixel's bytes (blue, green,
    // red, alpha) directly: text is drawn pixel by pixel through here.
    Byte* p = FSurface->Row(y) + x * 4;
    p[0] = mix(p[0], GetBValue(c));
    p[1] = mix(p[1], GetGValue(c));
    p[2] = mix(p[2], GetRValue(c));
    p[3] = static_cast<Byte>(p[3] + ((255u - p[3]) * coverage + 127) / 255);
    return;
  }
  if (coverage == 255) {
    FSurface->SetColor(x, y, c, 255);
    return;
  }
  COLORREF d = FSurface->GetColor(x, y);
  Byte a = FSurface->GetAlpha(x, y);
  Byte na = static_cast<Byte>(a + ((255u - a) * coverage + 127) / 255);
  FSurface->SetColor(x, y, RGB(mix(GetRValue(d), GetRValue(c)), mix(GetGValue(d), GetGValue(c)), mix(GetBValue(d), GetBValue(c))),
                     na);
}

void TRaster::BlendRow(Integer y, Integer x0, Integer x1, const Byte* coverage, const Byte* map, COLORREF c) {
  if (!FSurface || x0 >= x1) return;
  const bool direct = FSurface->BitsPerPixel == 32;
  // The clip rectangles are disjoint, so each pixel is met at most once.
  for (const TRect& r : FClip) {
    if (y < r.Top || y >= r.Bottom) continue;
    const Integer a = std::max(x0, r.Left), b = std::min(x1, r.Right);
    if (a >= b) continue;
    if (!direct) {
      for (Integer x = a; x < b; ++x) Blend(x, y, c, map[coverage[x - x0]]);
      continue;
    }
    gdi_detail::BlendCoverageRow32(FSurface->Row(y) + a * 4, b - a, coverage + (a - x0), map, c, FSurface->Width - a);
  }
}

void TRaster::FillBrush(const TRect& r, const TGdiBrush& brush, COLORREF bkColor, Integer bkMode,
                        const TPoint& brushOrg) {
  if (brush.Style == BS_NULL || r.IsEmpty()) return;
  if (brush.Style == BS_SOLID) {
    for (Integer y = r.Top; y < r.Bottom; ++y) Span(y, r.Left, r.Right, brush.Color);
    return;
  }
  for (Integer y = r.Top; y < r.Bottom; ++y)
    for (Integer x = r.Left; x < r.Right; ++x) {
      if (HatchBit(brush.Hatch, x - brushOrg.X, y - brushOrg.Y))
        Plot(x, y, brush.Color);
      else if (bkMode == OPAQUE)
        Plot(x, y, bkColor);
    }
}

// [SECTION] Creating device contexts

HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_shared<TGdiDC>(true);
  InitState(dc->S);
  dc->S.Bitmap = DefaultBitmap();
  return static_cast<HDC>(gdi_detail::RegisterObject(dc));
}

HDC CreateSurfaceDC(HBITMAP Surface, const TPoint& Origin, const TRect& Visible) {
  auto bmp = gdi_detail::Lookup<TGdiBitmap>(Surface);
  if (!bmp) return nullptr;
  auto dc = std::make_shared<TGdiDC>(false);
  InitState(dc->S);
  dc->FixedSurface = bmp;
  dc->Origin = Origin;
  dc->Visible = Visible;
  return static_cast<HDC>(gdi_detail::RegisterObject(dc));
}

BOOL SetSurfaceDCArea(HDC h, const TPoint& Origin, const TRect& Visible) {
  auto dc = LookupDC(h);
  if (!dc || dc->Memory) return 0;
  dc->Origin = Origin;
  dc->Visible = Visible;
  return 1;
}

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

void SetScreenMetrics(const TScreenMetrics& metrics) {
  TScreenMetrics& m = ScreenMetricsRef();
  if (metrics.Width > 0) m.Width = metrics.Width;
  if (metrics.Height > 0) m.Height = metrics.Height;
  if (metrics.PixelsPerInchX > 0) m.PixelsPerInchX = metrics.PixelsPerInchX;
  if (metrics.PixelsPerInchY > 0) m.PixelsPerInchY = metrics.PixelsPerInchY;
}

Integer GetDeviceCaps(HDC h, Integer index) {
  if (!LookupDC(h)) return 0;
  const TScreenMetrics& m = ScreenMetrics();
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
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

BOOL DeleteDC(HDC h) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  return gdi_detail::UnregisterObject(h) ? 1 : 0;
}

BOOL GetDCOrgEx(HDC h, TPoint* origin) {
  auto dc = LookupDC(h);
  if (!dc || !origin) return 0;
  *origin = dc->Origin;
  return 1;
}

// [SECTION] Selecting objects and the state stack

HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  auto dc = LookupDC(h);
  auto o = gdi_detail::LookupObject(obj);
  if (!dc || !o) return nullptr;
  switch (o->ObjectType()) {
    case OBJ_PEN: {
      HGDIOBJ old = dc->S.Pen ? dc->S.Pen->Handle() : nullptr;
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
      if (!dc->Memory) return nullptr;
      HGDIOBJ old = dc->S.Bitmap ? dc->S.Bitmap->Handle() : nullptr;
      dc->S.Bitmap = std::static_pointer_cast<TGdiBitmap>(o);
      return old;
    }
    case OBJ_REGION:
      return reinterpret_cast<HGDIOBJ>(static_cast<NativeInt>(SelectClipRgn(h, static_cast<HRGN>(obj))));
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
  auto dc = LookupDC(h);
  if (!dc) return nullptr;
  TGdiObject* o = nullptr;
  switch (type) {
    case OBJ_PEN: o = dc->S.Pen.get(); break;
    case OBJ_BRUSH: o = dc->S.Brush.get(); break;
    case OBJ_FONT: o = dc->S.Font.get(); break;
    case OBJ_BITMAP: o = dc->Target(); break;
    default: break;
  }
  return o ? o->Handle() : nullptr;
}

Integer SaveDC(HDC h) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  dc->Saved.push_back(dc->S);
  return static_cast<Integer>(dc->Saved.size());
}

BOOL RestoreDC(HDC h, Integer savedDC) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  Integer n = static_cast<Integer>(dc->Saved.size());
  Integer level = savedDC < 0 ? n + 1 + savedDC : savedDC;
  if (level < 1 || level > n) return 0;
  dc->S = dc->Saved[static_cast<size_t>(level - 1)];
  dc->Saved.resize(static_cast<size_t>(level - 1));
  return 1;
}

// [SECTION] Origins and modes

namespace {
template <typename F>
BOOL WithDC(HDC h, F f) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  f(*dc);
  return 1;
}

// The viewport and window origins share one set of operations.
BOOL SetOrigin(HDC h, TPoint TDCState::*origin, TPoint value, TPoint* old) {
  return WithDC(h, [&](TGdiDC& dc) {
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

BOOL SetViewportOrgEx(HDC h, Integer x, Integer y, TPoint* old) {
  return SetOrigin(h, &TDCState::ViewportOrg, {x, y}, old);
}
BOOL GetViewportOrgEx(HDC h, TPoint* origin) { return GetOrigin(h, &TDCState::ViewportOrg, origin); }
BOOL OffsetViewportOrgEx(HDC h, Integer dx, Integer dy, TPoint* old) {
  return OffsetOrigin(h, &TDCState::ViewportOrg, dx, dy, old);
}
BOOL SetWindowOrgEx(HDC h, Integer x, Integer y, TPoint* old) {
  return SetOrigin(h, &TDCState::WindowOrg, {x, y}, old);
}
BOOL GetWindowOrgEx(HDC h, TPoint* origin) { return GetOrigin(h, &TDCState::WindowOrg, origin); }
BOOL OffsetWindowOrgEx(HDC h, Integer dx, Integer dy, TPoint* old) {
  return OffsetOrigin(h, &TDCState::WindowOrg, dx, dy, old);
}
BOOL LPtoDP(HDC h, TPoint* pts, Integer count) {
  if (!pts && count > 0) return 0;
  return WithDC(h, [&](TGdiDC& dc) {
    for (Integer i = 0; i < count; ++i) pts[i] = dc.ToDevice(pts[i].X, pts[i].Y);
  });
}
BOOL DPtoLP(HDC h, TPoint* pts, Integer count) {
  if (!pts && count > 0) return 0;
  return WithDC(h, [&](TGdiDC& dc) {
    for (Integer i = 0; i < count; ++i) pts[i] = dc.ToLogical(pts[i].X, pts[i].Y);
  });
}

Integer SetMapMode(HDC h, Integer mode) {
  auto dc = LookupDC(h);
  if (!dc || mode < 1 || mode > 8) return 0;
  Integer old = dc->S.MapMode;
  dc->S.MapMode = mode;
  return old;
}
Integer GetMapMode(HDC h) {
  auto dc = LookupDC(h);
  return dc ? dc->S.MapMode : 0;
}

COLORREF SetTextColor(HDC h, COLORREF color) {
  auto dc = LookupDC(h);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->S.TextColor;
  dc->S.TextColor = color & 0xFFFFFF;
  return old;
}
COLORREF GetTextColor(HDC h) {
  auto dc = LookupDC(h);
  return dc ? dc->S.TextColor : CLR_INVALID;
}
COLORREF SetBkColor(HDC h, COLORREF color) {
  auto dc = LookupDC(h);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->S.BkColor;
  dc->S.BkColor = color & 0xFFFFFF;
  return old;
}
COLORREF GetBkColor(HDC h) {
  auto dc = LookupDC(h);
  return dc ? dc->S.BkColor : CLR_INVALID;
}
Integer SetBkMode(HDC h, Integer mode) {
  auto dc = LookupDC(h);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  Integer old = dc->S.BkMode;
  dc->S.BkMode = mode;
  return old;
}
Integer GetBkMode(HDC h) {
  auto dc = LookupDC(h);
  return dc ? dc->S.BkMode : 0;
}
Integer SetROP2(HDC h, Integer rop2) {
  auto dc = LookupDC(h);
  if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  Integer old = dc->S.Rop2;
  dc->S.Rop2 = rop2;
  return old;
}
Integer GetROP2(HDC h) {
  auto dc = LookupDC(h);
  return dc ? dc->S.Rop2 : 0;
}
BOOL SetBrushOrgEx(HDC h, Integer x, Integer y, TPoint* old) {
  return WithDC(h, [&](TGdiDC& dc) {
    if (old) *old = dc.S.BrushOrg;
    dc.S.BrushOrg = {x, y};
  });
}
BOOL GetBrushOrgEx(HDC h, TPoint* origin) {
  if (!origin) return 0;
  return WithDC(h, [&](TGdiDC& dc) { *origin = dc.S.BrushOrg; });
}
Integer SetStretchBltMode(HDC h, Integer mode) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  Integer old = dc->S.StretchMode;
  dc->S.StretchMode = mode;
  return old;
}
Integer GetStretchBltMode(HDC h) {
  auto dc = LookupDC(h);
  return dc ? dc->S.StretchMode : 0;
}

// [SECTION] Clipping

namespace {
// Complexity of what can be drawn: the clip region within the device bounds.
Integer ClipComplexity(const TGdiDC& dc) {
  TRegionData r(dc.DeviceBounds());
  if (dc.S.HasClip) r = dc.S.Clip;
  return r.Complexity();
}
}  // namespace

Integer SelectClipRgn(HDC h, HRGN rgn) { return ExtSelectClipRgn(h, rgn, RGN_COPY); }

Integer ExtSelectClipRgn(HDC h, HRGN rgn, Integer mode) {
  auto dc = LookupDC(h);
  if (!dc) return RGN_ERROR;
  if (!rgn) {
    if (mode != RGN_COPY) return RGN_ERROR;
    dc->S.HasClip = false;
    dc->S.Clip.Clear();
    return ClipComplexity(*dc);
  }
  auto r = gdi_detail::Lookup<TGdiRegion>(rgn);
  if (!r) return RGN_ERROR;
  TRegionData current = dc->S.HasClip ? dc->S.Clip : TRegionData(dc->DeviceBounds());
  switch (mode) {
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

Integer GetClipRgn(HDC h, HRGN rgn) {
  auto dc = LookupDC(h);
  auto r = gdi_detail::Lookup<TGdiRegion>(rgn);
  if (!dc || !r) return -1;
  if (!dc->S.HasClip) return 0;
  r->Data = dc->S.Clip;
  return 1;
}

Integer IntersectClipRect(HDC h, Integer left, Integer top, Integer right, Integer bottom) {
  auto dc = LookupDC(h);
  if (!dc) return RGN_ERROR;
  TPoint a = dc->ToDevice(left, top), b = dc->ToDevice(right, bottom);
  TRect rc{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
  if (!dc->S.HasClip) {
    dc->S.Clip = TRegionData(dc->DeviceBounds());
    dc->S.HasClip = true;
  }
  dc->S.Clip.IntersectRect(rc);
  return ClipComplexity(*dc);
}

Integer ExcludeClipRect(HDC h, Integer left, Integer top, Integer right, Integer bottom) {
  auto dc = LookupDC(h);
  if (!dc) return RGN_ERROR;
  TPoint a = dc->ToDevice(left, top), b = dc->ToDevice(right, bottom);
  TRect rc{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
  if (!dc->S.HasClip) {
    dc->S.Clip = TRegionData(dc->DeviceBounds());
    dc->S.HasClip = true;
  }
  dc->S.Clip.SubtractRect(rc);
  return ClipComplexity(*dc);
}

Integer OffsetClipRgn(HDC h, Integer dx, Integer dy) {
  auto dc = LookupDC(h);
  if (!dc) return RGN_ERROR;
  if (dc->S.HasClip) dc->S.Clip.Offset(dx, dy);
  return ClipComplexity(*dc);
}

Integer GetClipBox(HDC h, TRect* box) {
  auto dc = LookupDC(h);
  if (!dc || !box) return RGN_ERROR;
  TRegionData r(dc->DeviceBounds());
  if (dc->S.HasClip) r.Intersect(dc->S.Clip);
  TRect b = r.Box();
  TPoint a = dc->ToLogical(b.Left, b.Top), c = dc->ToLogical(b.Right, b.Bottom);
  *box = {a.X, a.Y, c.X, c.Y};
  return r.Complexity();
}

BOOL PtVisible(HDC h, Integer x, Integer y) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  TRaster r(*dc);
  return r.Visible(x + r.Dx, y + r.Dy) ? 1 : 0;
}

BOOL RectVisible(HDC h, const TRect* rc) {
  auto dc = LookupDC(h);
  if (!dc || !rc) return 0;
  TRaster r(*dc);
  TRect s = *rc;
  OffsetRect(s, r.Dx, r.Dy);
  for (const TRect& c : r.Clip()) {
    TRect i;
    if (IntersectRect(i, c, s)) return 1;
  }
  return 0;
}

// [SECTION] Pixels

COLORREF GetPixel(HDC h, Integer x, Integer y) {
  auto dc = LookupDC(h);
  if (!dc) return CLR_INVALID;
  TRaster r(*dc);
  Integer sx = x + r.Dx, sy = y + r.Dy;
  if (!r.Visible(sx, sy)) return CLR_INVALID;
  return r.Surface().GetColor(sx, sy);
}

COLORREF SetPixel(HDC h, Integer x, Integer y, COLORREF color) {
  auto dc = LookupDC(h);
  if (!dc) return CLR_INVALID;
  TRaster r(*dc);
  Integer sx = x + r.Dx, sy = y + r.Dy;
  if (!r.Visible(sx, sy)) return CLR_INVALID;
  r.Surface().SetColor(sx, sy, color & 0xFFFFFF, 255);
  return r.Surface().GetColor(sx, sy);
}

BOOL SetPixelV(HDC h, Integer x, Integer y, COLORREF color) {
  return SetPixel(h, x, y, color) != CLR_INVALID ? 1 : 0;
}

// [SECTION] Block transfers

namespace {
bool UsesSource(Byte table) { return ((table >> 2) ^ table) & 0x33; }
bool UsesPattern(Byte table) { return ((table >> 4) ^ table) & 0x0F; }

struct TSource {
  const TSurfaceData* Surface = nullptr;
  TRect Valid;  // surface coordinates that may be read
  COLORREF BkColor = 0xFFFFFF;
};

// What a source pixel becomes in the destination's format.
inline void SourcePixel(const TSource& src, Integer x, Integer y, const TSurfaceData& dst, COLORREF dstText,
                        COLORREF dstBk, COLORREF& c, Byte& a) {
  const TSurfaceData& s = *src.Surface;
  if (s.BitsPerPixel == 1 && dst.BitsPerPixel != 1) {
    c = s.GetColor(x, y) ? dstBk : dstText;
    a = 255;
  } else if (s.BitsPerPixel != 1 && dst.BitsPerPixel == 1) {
    c = s.GetColor(x, y) == src.BkColor ? 0xFFFFFF : 0;
    a = 255;
  } else {
    c = s.GetColor(x, y);
    a = s.GetAlpha(x, y);
  }
}

COLORREF PatternPixel(const TGdiDC& dc, Integer sx, Integer sy) {
  const TGdiBrush* b = dc.S.Brush.get();
  if (!b || b->Style == BS_NULL) return 0;
  if (b->Style == BS_HATCHED) {
    TPoint d = {sx - dc.Origin.X - dc.S.BrushOrg.X, sy - dc.Origin.Y - dc.S.BrushOrg.Y};
    return HatchBit(b->Hatch, d.X, d.Y) ? b->Color : dc.S.BkColor;
  }
  return b->Color;
}

TSource MakeSource(const TGdiDC& src, TSurfaceData* copy) {
  TSource s;
  TGdiBitmap* t = src.Target();
  if (!t) return s;
  s.Surface = copy ? copy : &t->Surface;
  TRect b = src.DeviceBounds();
  OffsetRect(b, src.Origin.X, src.Origin.Y);
  IntersectRect(s.Valid, b, {0, 0, t->Surface.Width, t->Surface.Height});
  s.BkColor = src.S.BkColor;
  return s;
}

// Maps destination pixel index i (0..|w|-1) to a source offset for a
// stretch from w destination pixels to ws source pixels; mirrored when the
// signs differ.
inline Integer MapIndex(Integer i, Integer w, Integer ws) {
  Integer aw = w < 0 ? -w : w, aws = ws < 0 ? -ws : ws;
  Integer k = static_cast<Integer>((static_cast<Int64>(2 * i + 1) * aws) / (2 * static_cast<Int64>(aw)));
  if ((w < 0) != (ws < 0)) k = aws - 1 - k;
  return k;
}

// The general transfer: for every visible destination pixel, find its
// source pixel (when the operation reads one) and combine.
template <typename Combine>
BOOL Transfer(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer xSrc, Integer ySrc, Integer wSrc,
              Integer hSrc, bool needSource, Combine combine) {
  auto d = LookupDC(dest);
  if (!d) return 0;
  std::shared_ptr<TGdiDC> s;
  if (needSource) {
    s = LookupDC(src);
    if (!s || !s->Target()) return 0;
  }
  if (w == 0 || h == 0) return 1;
  TRaster r(*d);
  if (!r.Valid()) return 1;
  TSurfaceData& ds = r.Surface();
  // Destination rectangle in surface coordinates, normalised.
  Integer dx0 = x + r.Dx, dy0 = y + r.Dy;
  Integer aw = w < 0 ? -w : w, ah = h < 0 ? -h : h;
  if (w < 0) dx0 -= aw;
  if (h < 0) dy0 -= ah;
  TSurfaceData copy;
  TSource source;
  Integer sx0 = 0, sy0 = 0;
  if (needSource) {
    TPoint sp = s->ToDevice(xSrc, ySrc);
    sx0 = sp.X + s->Origin.X;
    sy0 = sp.Y + s->Origin.Y;
    if (wSrc < 0) sx0 += wSrc;
    if (hSrc < 0) sy0 += hSrc;
    // Reading from the surface being written: work from a copy.
    bool same = s->Target() == d->Target();
    if (same) copy = s->Target()->Surface;
    source = MakeSource(*s, same ? &copy : nullptr);
  }
  Integer mapW = w < 0 ? -aw : aw, mapH = h < 0 ? -ah : ah;
  for (const TRect& c : r.Clip()) {
    TRect area;
    if (!IntersectRect(area, c, {dx0, dy0, dx0 + aw, dy0 + ah})) continue;
    for (Integer py = area.Top; py < area.Bottom; ++py) {
      Integer syy = 0;
      if (needSource) {
        syy = sy0 + MapIndex(py - dy0, mapH, hSrc);
        if (syy < source.Valid.Top || syy >= source.Valid.Bottom) continue;
      }
      for (Integer px = area.Left; px < area.Right; ++px) {
        Integer sxx = 0;
        if (needSource) {
          sxx = sx0 + MapIndex(px - dx0, mapW, wSrc);
          if (sxx < source.Valid.Left || sxx >= source.Valid.Right) continue;
        }
        combine(*d, ds, px, py, source, sxx, syy);
      }
    }
  }
  return 1;
}

BOOL Rop3Transfer(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer xSrc, Integer ySrc,
                  Integer wSrc, Integer hSrc, DWORD rop) {
  Byte table = static_cast<Byte>((rop >> 16) & 0xFF);
  bool needSource = UsesSource(table);
  bool needPattern = UsesPattern(table);
  return Transfer(dest, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, needSource,
                  [&](TGdiDC& d, TSurfaceData& ds, Integer px, Integer py, const TSource& source, Integer sx, Integer sy) {
                    COLORREF sc = 0, pc = 0;
                    Byte sa = 255;
                    if (needSource) SourcePixel(source, sx, sy, ds, d.S.TextColor, d.S.BkColor, sc, sa);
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
                    Byte ra = needSource ? ApplyRop3(table, 255, sa, da) : 255;
                    ds.SetColor(px, py, rc, ra);
                  });
}
}  // namespace

BOOL BitBlt(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer xSrc, Integer ySrc, DWORD rop) {
  if (w < 0 || h < 0) return 1;
  // Fast path: a plain copy between bitmaps of the same depth.
  Byte table = static_cast<Byte>((rop >> 16) & 0xFF);
  auto d = LookupDC(dest);
  auto s = table == 0xCC ? LookupDC(src) : nullptr;
  if (d && s && s->Target() && d->Target() && s->Target() != d->Target() &&
      s->Target()->Surface.BitsPerPixel == d->Target()->Surface.BitsPerPixel &&
      d->Target()->Surface.BitsPerPixel != 1) {
    TRaster r(*d);
    TSurfaceData& ds = r.Surface();
    const TSurfaceData& ss = s->Target()->Surface;
    TSource source = MakeSource(*s, nullptr);
    TPoint sp = s->ToDevice(xSrc, ySrc);
    Integer offX = sp.X + s->Origin.X - (x + r.Dx), offY = sp.Y + s->Origin.Y - (y + r.Dy);
    TRect valid = source.Valid;
    OffsetRect(valid, -offX, -offY);
    TRect want{x + r.Dx, y + r.Dy, x + r.Dx + w, y + r.Dy + h};
    IntersectRect(want, want, valid);
    Integer bpp = ds.BitsPerPixel / 8;
    for (const TRect& c : r.Clip()) {
      TRect a;
      if (!IntersectRect(a, c, want)) continue;
      for (Integer py = a.Top; py < a.Bottom; ++py)
        std::memcpy(ds.Row(py) + a.Left * bpp, ss.Row(py + offY) + (a.Left + offX) * bpp,
                    static_cast<size_t>(a.Right - a.Left) * bpp);
    }
    return 1;
  }
  return Rop3Transfer(dest, x, y, w, h, src, xSrc, ySrc, w, h, rop);
}

BOOL PatBlt(HDC dc, Integer x, Integer y, Integer w, Integer h, DWORD rop) {
  Byte table = static_cast<Byte>((rop >> 16) & 0xFF);
  if (UsesSource(table)) return 0;
  return Rop3Transfer(dc, x, y, w, h, nullptr, 0, 0, w, h, rop);
}

BOOL StretchBlt(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer xSrc, Integer ySrc, Integer wSrc,
                Integer hSrc, DWORD rop) {
  Byte table = static_cast<Byte>((rop >> 16) & 0xFF);
  if (UsesSource(table) && (wSrc == 0 || hSrc == 0)) return 0;
  return Rop3Transfer(dest, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL AlphaBlend(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer xSrc, Integer ySrc, Integer wSrc,
                Integer hSrc, BLENDFUNCTION blend) {
  if (w < 0 || h < 0 || wSrc <= 0 || hSrc <= 0 || blend.BlendOp != AC_SRC_OVER) return 0;
  bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  unsigned sca = blend.SourceConstantAlpha;
  return Transfer(dest, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, true,
                  [&](TGdiDC&, TSurfaceData& ds, Integer px, Integer py, const TSource& source, Integer sx, Integer sy) {
                    const TSurfaceData& ss = *source.Surface;
                    COLORREF c = ss.GetColor(sx, sy);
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

BOOL TransparentBlt(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer xSrc, Integer ySrc,
                    Integer wSrc, Integer hSrc, UINT transparent) {
  if (w < 0 || h < 0 || wSrc <= 0 || hSrc <= 0) return 0;
  COLORREF key = transparent & 0xFFFFFF;
  return Transfer(dest, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, true,
                  [&](TGdiDC& d, TSurfaceData& ds, Integer px, Integer py, const TSource& source, Integer sx, Integer sy) {
                    if (source.Surface->GetColor(sx, sy) == key) return;
                    COLORREF c;
                    Byte a;
                    SourcePixel(source, sx, sy, ds, d.S.TextColor, d.S.BkColor, c, a);
                    ds.SetColor(px, py, c, a);
                  });
}

}  // namespace kyt
