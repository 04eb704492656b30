/*
 * Draws lines, figures and region fills on a device context. A drawing call looks up the context,
 * writes through a TRaster that clips to the drawable area, and returns 0 when a lookup fails or a
 * required pointer is null, but 1 when there is merely nothing to draw on. Lines go through
 * TLinePainter, which takes logical points and adds the surface offset itself. Rectangles, round
 * rectangles and ellipses share DrawRoundShape, which wants a box already moved by ToSurface,
 * while region rectangles need only dc->Origin added. Mixing these coordinate kinds shifts the
 * drawing.
 */
#include "platform/gdi/draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/dc_internal.h"

namespace kyt {

namespace {

// Dash patterns of one-pixel pens: on and off run lengths.
const std::vector<Integer>& DashPattern(Integer style) {
  // Static, because TLinePainter keeps a pointer to the returned vector. An empty pattern means an
  // unbroken line, which is what solid and null pens get.
  static const std::vector<Integer> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3},
      none{};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return none;
  }
}

// Paints lines of the device context's pen; keeps the dash position across
// the segments of one call.
class TLinePainter {
 public:
  explicit TLinePainter(TGdiDC& dc) : FDC(dc), FRaster(dc) {
    // A raw pointer is enough here, since the color, width and pattern are copied out and the pen
    // is not used after the constructor.
    const TGdiPen* pen = dc.S.Pen.get();
    FNull = !pen || pen->Style == PS_NULL;
    if (!FNull) {
      FColor = pen->Color;
      // Width 0 counts as one pixel. Only one-pixel pens get a dash pattern; wider ones are
      // painted unbroken whatever their style.
      FWidth = std::max(pen->Width, 1);
      FPattern = FWidth == 1 ? &DashPattern(pen->Style) : nullptr;
    }
  }

  // Logical a to b, b excluded.
  void Segment(TPoint a, TPoint b) {
    if (FNull || !FRaster.Valid()) return;
    Integer x0 = a.X + FRaster.Dx, y0 = a.Y + FRaster.Dy, x1 = b.X + FRaster.Dx, y1 = b.Y + FRaster.Dy;
    Integer dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    Integer sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // One pixel is painted per step along the longer axis, so equal end points paint nothing.
    Integer steps = std::max(dx, dy);
    // Bresenham walk along the major axis; the end point is not painted.
    Integer err = (dx > dy ? dx : -dy) / 2;
    Integer x = x0, y = y0;
    // From (0, 0) to (5, 2), err starts at 2 and the walk paints (0,0), (1,0), (2,1), (3,1) and
    // (4,2), then stops on (5,2) without painting it. Leaving the end out lets the next segment
    // start there without painting the joint twice, which matters for inverting pens.
    for (Integer i = 0; i < steps; ++i) {
      Pixel(x, y);
      // Both tests must use the error from before this step; testing the updated err would bend
      // the line.
      Integer e2 = err;
      if (e2 > -dx) {
        err -= dy;
        x += sx;
      }
      if (e2 < dy) {
        err += dx;
        y += sy;
      }
    }
  }

 private:
  void Pixel(Integer x, Integer y) {
    if (FPattern && !FPattern->empty()) {
      // Position in the dash pattern: even entries are "on".
      Integer total = 0;
      for (Integer v : *FPattern) total += v;
      // The position advances for clipped pixels too, because Plot does the clipping later, so the
      // visible dashes do not move with the clip. With {9, 6, 3, 6}, position 16 loses 9 and then
      // 6, leaving 1 in entry 2, which is "on".
      Integer p = FDash++ % total, k = 0;
      while (p >= (*FPattern)[static_cast<size_t>(k)]) p -= (*FPattern)[static_cast<size_t>(k++)];
      // Odd entries are gaps: painted in the background color in opaque mode, left untouched
      // otherwise.
      if (k % 2 == 1) {
        if (FDC.S.BkMode == OPAQUE) FRaster.Plot(x, y, FDC.S.BkColor, FDC.S.Rop2);
        return;
      }
    }
    if (FWidth == 1) {
      FRaster.Plot(x, y, FColor, FDC.S.Rop2);
      return;
    }
    // A round pen: a disc of the pen's width centred on the pixel.
    double r = FWidth / 2.0;
    // The loop bounds reach a pixel beyond the disc; the distance test below decides what is
    // painted.
    Integer lo = -(FWidth - 1) / 2 - 1, hi = FWidth / 2 + 1;
    for (Integer j = lo; j <= hi; ++j)
      for (Integer i = lo; i <= hi; ++i) {
        // An even width has no middle pixel, so the centre moves half a pixel right and down.
        // Width 2 thus paints the pixel itself and its right, lower and diagonal neighbours. The
        // discs of successive pixels overlap, and R2_COPYPEN gives the same result however often a
        // pixel is hit.
        double cx = i + (FWidth % 2 ? 0.0 : -0.5), cy = j + (FWidth % 2 ? 0.0 : -0.5);
        if (cx * cx + cy * cy <= r * r) FRaster.Plot(x + i, y + j, FColor, R2_COPYPEN);
      }
  }

  TGdiDC& FDC;
  TRaster FRaster;
  bool FNull = true;
  COLORREF FColor = 0;
  Integer FWidth = 1;
  const std::vector<Integer>* FPattern = nullptr;
  // Pixels walked so far, carried from one Segment to the next. A new painter starts the pattern
  // again.
  Integer FDash = 0;
};

// Horizontal extent of a rounded rectangle in row y (pixel centres tested
// against the continuous shape); false when the row is outside.
// Box in pixels [L, R) x [T, B); corner radii rx, ry.
bool RoundSpan(double L, double T, double R, double B, double rx, double ry, Integer y, Integer& xl, Integer& xr) {
  double cy = y + 0.5;
  // Also rejects a box turned inside out, as happens when the pen bands of both sides meet; the
  // caller then paints the whole row with the pen.
  if (cy < T || cy > B || R <= L) return false;
  double left = L, right = R;
  if (rx > 0 && ry > 0) {
    double dy = 0;
    if (cy < T + ry)
      dy = T + ry - cy;
    else if (cy > B - ry)
      dy = cy - (B - ry);
    if (dy > 0) {
      // Ellipse equation solved for the half width at distance dy from the corner's centre. For a
      // 10 x 10 box with radii 5, row 0 has dy = 4.5, t = 0.19 and w = 2.18, so the shape runs
      // from 2.82 to 7.18 and covers pixels 3..6.
      double t = 1.0 - (dy * dy) / (ry * ry);
      if (t < 0) return false;
      double w = rx * std::sqrt(t);
      left = L + rx - w;
      right = R - rx + w;
    }
  }
  // Pixels whose centres lie inside [left, right].
  xl = static_cast<Integer>(std::ceil(left - 0.5));
  // One past the last pixel, so xl and xr form the half-open span that Span expects.
  xr = static_cast<Integer>(std::floor(right - 0.5)) + 1;
  return xl < xr;
}

// Fills and outlines a rounded rectangle given in surface pixels (right and
// bottom excluded); radii 0 make a plain rectangle.
void DrawRoundShape(TGdiDC& dc, TRaster& raster, TRect box, double rx, double ry, bool outline = true) {
  const TGdiPen* pen = dc.S.Pen.get();
  bool nullPen = !pen || pen->Style == PS_NULL;
  if (nullPen) {
    box.Right -= 1;
    box.Bottom -= 1;
  }
  if (box.Right <= box.Left || box.Bottom <= box.Top) return;
  // pw is the width of the band kept free for the pen along the inside of the box; with a null pen
  // the fill takes the whole span.
  Integer pw = nullPen ? 0 : std::max(pen->Width, 1);
  const TGdiBrush* brush = dc.S.Brush.get();
  bool fill = brush && brush->Style != BS_NULL;
  // The brush origin is kept in device coordinates, and adding Origin lines hatches up with the
  // surface.
  TPoint brushOrg{dc.Origin.X + dc.S.BrushOrg.X, dc.Origin.Y + dc.S.BrushOrg.Y};
  double L = box.Left, T = box.Top, R = box.Right, B = box.Bottom;
  // Inner corners lose the pen width: radius 8 with pen 3 leaves 5, while pen 10 leaves 0, a
  // square inner corner.
  double irx = std::max(0.0, rx - pw), iry = std::max(0.0, ry - pw);
  for (Integer y = box.Top; y < box.Bottom; ++y) {
    Integer ol, orr;
    if (!RoundSpan(L, T, R, B, rx, ry, y, ol, orr)) continue;
    Integer il = orr, ir = orr;
    // ol..orr is the row of the whole figure and il..ir the part inside the pen band. When inner
    // is false, the row crosses only the top or bottom band, or the bands fill the figure.
    bool inner = pw == 0 ? (il = ol, ir = orr, true) : RoundSpan(L + pw, T + pw, R - pw, B - pw, irx, iry, y, il, ir);
    if (inner && fill) {
      if (brush->Style == BS_SOLID)
        raster.Span(y, il, ir, brush->Color);
      else
        raster.FillBrush({il, y, ir, y + 1}, *brush, dc.S.BkColor, dc.S.BkMode, brushOrg);
    }
    // With outline false the band stays unpainted but is still left out of the fill, so the caller
    // can draw its own line there.
    if (pw > 0 && outline) {
      if (!inner) {
        raster.Span(y, ol, orr, pen->Color, dc.S.Rop2);
      } else {
        // The left and right bands never overlap, so a raster operation that depends on the
        // destination hits each band pixel once.
        raster.Span(y, ol, std::min(il, orr), pen->Color, dc.S.Rop2);
        raster.Span(y, std::max(ir, ol), orr, pen->Color, dc.S.Rop2);
      }
    }
  }
}

// Small values are not handles but a system color index plus 1, so value 1 means index 0. Zero
// falls through to the ordinary lookup. The shared pointer keeps the brush alive while the caller
// draws.
std::shared_ptr<TGdiBrush> BrushOf(HBRUSH h) {
  NativeUInt v = reinterpret_cast<NativeUInt>(h);
  if (v >= 1 && v <= static_cast<NativeUInt>(COLOR_ENDCOLORS) + 1)
    return gdi_detail::Lookup<TGdiBrush>(GetSysColorBrush(static_cast<Integer>(v - 1)));
  return gdi_detail::Lookup<TGdiBrush>(h);
}

// r must already be in surface coordinates. The background color and mode go along for the gaps of
// hatched brushes.
void FillSurfaceRect(TGdiDC& dc, TRaster& raster, const TRect& r, const TGdiBrush& b) {
  raster.FillBrush(r, b, dc.S.BkColor, dc.S.BkMode, {dc.Origin.X + dc.S.BrushOrg.X, dc.Origin.Y + dc.S.BrushOrg.Y});
}

// Swapped corners are put in order first, so {10, 10, 2, 4} becomes {2, 4, 10, 10} before the
// shift and row loops can count upwards.
TRect ToSurface(const TRaster& raster, const TRect& r) {
  TRect s{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
  OffsetRect(s, raster.Dx, raster.Dy);
  return s;
}

}  // namespace

// The position is stored in logical coordinates and converted only when a line is drawn, so a
// later change of origin moves the start of the next line. old may be null.
BOOL MoveToEx(HDC h, Integer x, Integer y, TPoint* old) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  if (old) *old = dc->S.CurPos;
  dc->S.CurPos = {x, y};
  return 1;
}

BOOL GetCurrentPositionEx(HDC h, TPoint* pos) {
  auto dc = LookupDC(h);
  if (!dc || !pos) return 0;
  *pos = dc->S.CurPos;
  return 1;
}

// The position moves even if the pen is null or everything is clipped. Each call has its own
// painter, so dashes start afresh with every LineTo.
BOOL LineTo(HDC h, Integer x, Integer y) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  TLinePainter p(*dc);
  p.Segment(dc->S.CurPos, {x, y});
  dc->S.CurPos = {x, y};
  return 1;
}

BOOL Polyline(HDC h, const TPoint* pts, Integer count) {
  auto dc = LookupDC(h);
  if (!dc || !pts || count < 2) return 0;
  // One painter for all segments, so the dashes run on through the corners.
  TLinePainter p(*dc);
  for (Integer i = 1; i < count; ++i) p.Segment(pts[i - 1], pts[i]);
  return 1;
}

BOOL PolylineTo(HDC h, const TPoint* pts, Integer count) {
  auto dc = LookupDC(h);
  // A single point is enough here, as the current position supplies the start.
  if (!dc || !pts || count < 1) return 0;
  TLinePainter p(*dc);
  TPoint cur = dc->S.CurPos;
  for (Integer i = 0; i < count; ++i) {
    p.Segment(cur, pts[i]);
    cur = pts[i];
  }
  dc->S.CurPos = cur;
  return 1;
}

Integer SetPolyFillMode(HDC h, Integer mode) {
  auto dc = LookupDC(h);
  // Both valid modes are nonzero, so a returned 0 can only mean failure.
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  Integer old = dc->S.PolyFillMode;
  dc->S.PolyFillMode = mode;
  return old;
}

BOOL Polygon(HDC h, const TPoint* pts, Integer count) {
  auto dc = LookupDC(h);
  if (!dc || !pts || count < 2) return 0;
  TRaster raster(*dc);
  const TGdiBrush* brush = dc->S.Brush.get();
  // Two points enclose no area and get only the outline, drawn there and back.
  if (raster.Valid() && brush && brush->Style != BS_NULL && count >= 3) {
    Integer minY = pts[0].Y, maxY = pts[0].Y;
    for (Integer i = 1; i < count; ++i) {
      minY = std::min(minY, pts[i].Y);
      maxY = std::max(maxY, pts[i].Y);
    }
    bool winding = dc->S.PolyFillMode == WINDING;
    std::vector<std::pair<double, Integer>> xs;
    // Each row is tested at its centre, y + 0.5. Vertices have whole coordinates, so a row never
    // passes exactly through one and no crossing is counted twice.
    for (Integer y = minY; y < maxY; ++y) {
      double cy = y + 0.5;
      xs.clear();
      for (Integer i = 0; i < count; ++i) {
        TPoint a = pts[i], b = pts[(i + 1) % count];
        // A horizontal edge crosses no row centre, and would divide by zero below.
        if (a.Y == b.Y) continue;
        // The direction must be noted before the swap, as the winding rule needs its sign.
        bool up = a.Y < b.Y;
        if (!up) std::swap(a, b);
        if (cy < a.Y || cy >= b.Y) continue;
        double x = a.X + (cy - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y);
        xs.push_back({x, up ? 1 : -1});
      }
      std::sort(xs.begin(), xs.end());
      Integer wind = 0;
      for (size_t k = 0; k + 1 < xs.size(); ++k) {
        wind += xs[k].second;
        // The gap between crossings k and k + 1 is inside when the running sum is nonzero, or in
        // alternate mode when k is even. For signs +1, +1, -1, -1 the sums are 1, 2, 1, so winding
        // fills all three gaps and alternate skips the middle one.
        bool inside = winding ? wind != 0 : (k % 2 == 0);
        if (!inside) continue;
        // Rounding both ends the same way keeps neighbouring spans from overlapping. Crossings at
        // 0 and 5.5 give pixels 0..4; pixel 5, whose centre lies exactly on the edge, is left out.
        Integer xl = static_cast<Integer>(std::ceil(xs[k].first - 0.5)) + raster.Dx;
        Integer xr = static_cast<Integer>(std::ceil(xs[k + 1].first - 0.5)) + raster.Dx;
        FillSurfaceRect(*dc, raster, {xl, y + raster.Dy, xr, y + raster.Dy + 1}, *brush);
      }
    }
  }
  // The outline comes after the fill so that the pen ends up on top. The modulo joins the last
  // point to the first.
  TLinePainter p(*dc);
  for (Integer i = 0; i < count; ++i) p.Segment(pts[i], pts[(i + 1) % count]);
  return 1;
}

BOOL Rectangle(HDC h, Integer left, Integer top, Integer right, Integer bottom) {
  return RoundRect(h, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC h, Integer left, Integer top, Integer right, Integer bottom, Integer w, Integer hh) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  TRaster raster(*dc);
  if (!raster.Valid()) return 1;
  TRect box = ToSurface(raster, {left, top, right, bottom});
  // w and hh are full corner diameters, limited to the box: w = 20 on a box 12 wide gives rx = 6.
  // Negative values count by size.
  double rx = std::min(std::abs(w), box.Width()) / 2.0, ry = std::min(std::abs(hh), box.Height()) / 2.0;
  // A radius of half a pixel or less, or zero in one direction, gives square corners.
  if (rx <= 0.5 || ry <= 0.5) rx = ry = 0;
  const TGdiPen* pen = dc->S.Pen.get();
  bool dashed = pen && pen->Width <= 1 && !DashPattern(pen->Style).empty();
  // Only square corners take this path; a rounded figure gets its outline from DrawRoundShape as
  // an unbroken band.
  if (dashed && rx == 0) {
    // Dashed outlines follow the pen's pattern around the four sides.
    DrawRoundShape(*dc, raster, box, 0, 0, false);
    if (box.Right - box.Left >= 1 && box.Bottom - box.Top >= 1) {
      TLinePainter p(*dc);
      // These corners are logical, because Segment adds the offset itself. The minus 1 names the
      // last pixel inside the excluded right and bottom edges. Each side leaves its end to the
      // next one, so the dashes continue around the corners.
      Integer l = left, t = top, r = std::max(left, right) - 1, b = std::max(top, bottom) - 1;
      l = std::min(left, right);
      t = std::min(top, bottom);
      p.Segment({l, t}, {r, t});
      p.Segment({r, t}, {r, b});
      p.Segment({r, b}, {l, b});
      p.Segment({l, b}, {l, t});
    }
    return 1;
  }
  DrawRoundShape(*dc, raster, box, rx, ry);
  return 1;
}

BOOL Ellipse(HDC h, Integer left, Integer top, Integer right, Integer bottom) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  TRaster raster(*dc);
  if (!raster.Valid()) return 1;
  TRect box = ToSurface(raster, {left, top, right, bottom});
  // Radii of half the box make the four corner arcs meet, which turns the round rectangle into an
  // ellipse.
  DrawRoundShape(*dc, raster, box, box.Width() / 2.0, box.Height() / 2.0);
  return 1;
}

Integer FillRect(HDC h, const TRect* r, HBRUSH brush) {
  auto dc = LookupDC(h);
  // The brush comes from the argument; the one selected in the context is neither used nor
  // changed.
  auto b = BrushOf(brush);
  if (!dc || !r || !b) return 0;
  TRaster raster(*dc);
  if (raster.Valid()) FillSurfaceRect(*dc, raster, ToSurface(raster, *r), *b);
  return 1;
}

Integer FrameRect(HDC h, const TRect* r, HBRUSH brush) {
  auto dc = LookupDC(h);
  auto b = BrushOf(brush);
  if (!dc || !r || !b) return 0;
  TRaster raster(*dc);
  if (!raster.Valid()) return 1;
  TRect s = ToSurface(raster, *r);
  if (s.IsEmpty()) return 1;
  // Top and bottom rows take the full width and the sides only the rows between, so corners are
  // not filled twice. For {0, 0, 5, 4} that is rows 0 and 3, then columns 0 and 4 in rows 1 and 2.
  FillSurfaceRect(*dc, raster, {s.Left, s.Top, s.Right, s.Top + 1}, *b);
  FillSurfaceRect(*dc, raster, {s.Left, s.Bottom - 1, s.Right, s.Bottom}, *b);
  FillSurfaceRect(*dc, raster, {s.Left, s.Top + 1, s.Left + 1, s.Bottom - 1}, *b);
  FillSurfaceRect(*dc, raster, {s.Right - 1, s.Top + 1, s.Right, s.Bottom - 1}, *b);
  return 1;
}

BOOL InvertRect(HDC h, const TRect* r) {
  auto dc = LookupDC(h);
  if (!dc || !r) return 0;
  TRaster raster(*dc);
  if (!raster.Valid()) return 1;
  TRect s = ToSurface(raster, *r);
  // R2_NOT works on the destination alone, so the color passed is irrelevant and a second call
  // restores the pixels.
  for (Integer y = s.Top; y < s.Bottom; ++y) raster.Span(y, s.Left, s.Right, 0, R2_NOT);
  return 1;
}

BOOL DrawFocusRect(HDC h, const TRect* r) {
  auto dc = LookupDC(h);
  if (!dc || !r) return 0;
  TRaster raster(*dc);
  if (!raster.Valid()) return 1;
  TRect s = ToSurface(raster, *r);
  if (s.IsEmpty()) return 1;
  // Every other pixel along the outline, by absolute position, so that two
  // calls cancel out.
  auto dot = [&](Integer x, Integer y) {
    if (((x + y) & 1) == 0) raster.Plot(x, y, 0, R2_NOT);
  };
  for (Integer x = s.Left; x < s.Right; ++x) {
    dot(x, s.Top);
    // In a rectangle one row high, both edges are the same row, and inverting it twice would erase
    // the dots.
    if (s.Bottom - 1 > s.Top) dot(x, s.Bottom - 1);
  }
  // The corner rows were done above, so the columns must skip them for the same reason.
  for (Integer y = s.Top + 1; y < s.Bottom - 1; ++y) {
    dot(s.Left, y);
    if (s.Right - 1 > s.Left) dot(s.Right - 1, y);
  }
  return 1;
}

BOOL FillRgn(HDC h, HRGN rgn, HBRUSH brush) {
  auto dc = LookupDC(h);
  auto r = gdi_detail::Lookup<TGdiRegion>(rgn);
  auto b = BrushOf(brush);
  if (!dc || !r || !b) return 0;
  TRaster raster(*dc);
  if (!raster.Valid()) return 1;
  // Regions are in device coordinates.
  for (TRect rc : r->Data.Rects()) {
    // rc is a copy, so the shift leaves the region itself unchanged. Window and viewport origins
    // play no part.
    OffsetRect(rc, dc->Origin.X, dc->Origin.Y);
    FillSurfaceRect(*dc, raster, rc, *b);
  }
  return 1;
}

BOOL FrameRgn(HDC h, HRGN rgn, HBRUSH brush, Integer w, Integer hh) {
  auto dc = LookupDC(h);
  auto r = gdi_detail::Lookup<TGdiRegion>(rgn);
  auto b = BrushOf(brush);
  if (!dc || !r || !b) return 0;
  TRaster raster(*dc);
  if (!raster.Valid()) return 1;
  // The frame is the region minus the region shrunk by (w, h).
  TRegionData inner = r->Data;
  // For each rectangle, take the area within (w, h) around it that is not in the region, grow it
  // by the same amount and cut that from inner. For {0, 0, 10, 10} and a frame of 1, inner becomes
  // {1, 1, 9, 9}. Subtracting the whole region keeps edges shared by two of its rectangles from
  // getting a frame.
  for (const TRect& rc : r->Data.Rects()) {
    TRegionData outside;
    outside.SetRect({rc.Left - w, rc.Top - hh, rc.Right + w, rc.Bottom + hh});
    outside.Subtract(r->Data);
    for (const TRect& o : outside.Rects()) {
      TRect grown{o.Left - w, o.Top - hh, o.Right + w, o.Bottom + hh};
      inner.SubtractRect(grown);
    }
  }
  TRegionData frame = r->Data;
  frame.Subtract(inner);
  for (TRect rc : frame.Rects()) {
    OffsetRect(rc, dc->Origin.X, dc->Origin.Y);
    FillSurfaceRect(*dc, raster, rc, *b);
  }
  return 1;
}

BOOL PaintRgn(HDC h, HRGN rgn) {
  auto dc = LookupDC(h);
  auto r = gdi_detail::Lookup<TGdiRegion>(rgn);
  // Unlike FillRgn, this paints with the selected brush and fails when there is none.
  if (!dc || !r || !dc->S.Brush) return 0;
  TRaster raster(*dc);
  if (!raster.Valid()) return 1;
  for (TRect rc : r->Data.Rects()) {
    OffsetRect(rc, dc->Origin.X, dc->Origin.Y);
    FillSurfaceRect(*dc, raster, rc, *dc->S.Brush);
  }
  return 1;
}

}  // namespace kyt
