#include "platform/gdi/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/strings.h"

namespace kyt {

namespace {

std::shared_ptr<TRealizedFont> FontOf(const TGdiDC& dc) {
  if (!dc.S.Font) return nullptr;
  return RealizeFont(dc.S.Font->LogFont);
}

// Advances of the code points of a run, with the character extra space.
struct TRun {
  std::vector<char32_t> Cps;
  std::vector<Integer> Starts;
  std::vector<Integer> Advances;
  Integer Width = 0;  // sum of the advances
};

void Layout(TRealizedFont& f, const TGdiDC& dc, const WideChar* s, Integer count, const Integer* dx, TRun& run) {
  DecodeUtf16(s, count, run.Cps, &run.Starts);
  run.Advances.resize(run.Cps.size());
  run.Width = 0;
  for (size_t i = 0; i < run.Cps.size(); ++i) {
    Integer a;
    if (dx) {
      // Advances given per code unit: a surrogate pair takes both entries.
      Integer end = i + 1 < run.Cps.size() ? run.Starts[i + 1] : count;
      a = 0;
      for (Integer k = run.Starts[i]; k < end; ++k) a += dx[k];
    } else {
      a = f.Advance(run.Cps[i]) + dc.S.TextCharExtra;
    }
    run.Advances[i] = a;
    run.Width += a;
  }
}

// Glyph coverage is raised to the power 1 / 1.6 before blending: linear
// blending of gray coverage makes thin stems look faint, and this keeps them
// at the weight the outline has.
struct TGammaTable {
  Byte V[256];
  TGammaTable() {
    for (int i = 0; i < 256; ++i) V[i] = static_cast<Byte>(std::lround(255.0 * std::pow(i / 255.0, 1.0 / 1.6)));
  }
};
const TGammaTable& GammaTable() {
  static const TGammaTable table;
  return table;
}

// The glyph's coverage through the gamma, made once per glyph, with the
// padding the row blending may read past a row.
const std::vector<Byte>& GlyphInk(const TGlyph& aGlyph) {
  if (aGlyph.Ink.empty()) {
    const Byte* gamma = GammaTable().V;
    aGlyph.Ink.resize(aGlyph.Coverage.size() + 8, 0);
    for (size_t i = 0; i < aGlyph.Coverage.size(); ++i) aGlyph.Ink[i] = gamma[aGlyph.Coverage[i]];
  }
  return aGlyph.Ink;
}

}  // namespace

BOOL GetTextMetricsW(HDC h, TEXTMETRICW* tm) {
  auto dc = LookupDC(h);
  if (!dc || !tm) return 0;
  auto f = FontOf(*dc);
  if (!f) return 0;
  *tm = f->Metrics;
  return 1;
}

BOOL GetTextMetricsA(HDC h, TEXTMETRICA* tm) {
  TEXTMETRICW w;
  if (!tm || !GetTextMetricsW(h, &w)) return 0;
  tm->tmHeight = w.tmHeight;
  tm->tmAscent = w.tmAscent;
  tm->tmDescent = w.tmDescent;
  tm->tmInternalLeading = w.tmInternalLeading;
  tm->tmExternalLeading = w.tmExternalLeading;
  tm->tmAveCharWidth = w.tmAveCharWidth;
  tm->tmMaxCharWidth = w.tmMaxCharWidth;
  tm->tmWeight = w.tmWeight;
  tm->tmOverhang = w.tmOverhang;
  tm->tmDigitizedAspectX = w.tmDigitizedAspectX;
  tm->tmDigitizedAspectY = w.tmDigitizedAspectY;
  tm->tmFirstChar = static_cast<char>(std::min<WideChar>(w.tmFirstChar, 0xFF));
  tm->tmLastChar = static_cast<char>(std::min<WideChar>(w.tmLastChar, 0xFF));
  tm->tmDefaultChar = static_cast<char>(std::min<WideChar>(w.tmDefaultChar, 0xFF));
  tm->tmBreakChar = static_cast<char>(std::min<WideChar>(w.tmBreakChar, 0xFF));
  tm->tmItalic = w.tmItalic;
  tm->tmUnderlined = w.tmUnderlined;
  tm->tmStruckOut = w.tmStruckOut;
  tm->tmPitchAndFamily = w.tmPitchAndFamily;
  tm->tmCharSet = w.tmCharSet;
  return 1;
}

Integer GetTextFaceW(HDC h, Integer count, WideChar* face) {
  auto dc = LookupDC(h);
  if (!dc) return 0;
  auto f = FontOf(*dc);
  if (!f) return 0;
  if (!face || count <= 0) return static_cast<Integer>(f->FaceName.size()) + 1;
  Integer n = std::min<Integer>(count - 1, static_cast<Integer>(f->FaceName.size()));
  std::copy_n(f->FaceName.begin(), n, face);
  face[n] = 0;
  return n;
}

BOOL GetTextExtentExPointW(HDC h, const WideChar* str, Integer count, Integer maxExtent, Integer* fit, Integer* dx,
                           TSize* size) {
  auto dc = LookupDC(h);
  if (!dc || count < 0 || (!str && count > 0)) return 0;
  auto f = FontOf(*dc);
  if (!f) return 0;
  // Reused: its storage outlives the call, so that a run's vectors are
  // not allocated again at every call.
  static thread_local TRun run;
  Layout(*f, *dc, str, count, nullptr, run);
  Integer over = f->Metrics.tmOverhang;
  Integer x = 0, fitted = 0;
  for (size_t i = 0; i < run.Cps.size(); ++i) {
    x += run.Advances[i];
    Integer end = i + 1 < run.Cps.size() ? run.Starts[i + 1] : count;
    if (x + over <= maxExtent && fitted == run.Starts[i]) fitted = end;
    if (dx)
      for (Integer k = run.Starts[i]; k < end; ++k) dx[k] = x + over;
  }
  if (fit) *fit = fitted;
  if (size) *size = {run.Cps.empty() ? 0 : run.Width + over, f->Metrics.tmHeight};
  return 1;
}

BOOL GetTextExtentPoint32W(HDC h, const WideChar* str, Integer count, TSize* size) {
  if (!size) return 0;
  return GetTextExtentExPointW(h, str, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentPoint32A(HDC h, const char* str, Integer count, TSize* size) {
  if (count < 0 || (!str && count > 0)) return 0;
  TKytString w = AnsiToKyt(std::string(str ? str : "", static_cast<size_t>(count)));
  return GetTextExtentPoint32W(h, w.data(), static_cast<Integer>(w.size()), size);
}

BOOL GetCharWidth32W(HDC h, UINT first, UINT last, Integer* widths) {
  auto dc = LookupDC(h);
  if (!dc || !widths || last < first) return 0;
  auto f = FontOf(*dc);
  if (!f) return 0;
  for (UINT c = first; c <= last; ++c) widths[c - first] = f->Advance(static_cast<char32_t>(c));
  return 1;
}

UINT SetTextAlign(HDC h, UINT align) {
  auto dc = LookupDC(h);
  if (!dc) return GDI_ERROR;
  UINT old = dc->S.TextAlign;
  dc->S.TextAlign = align;
  return old;
}

UINT GetTextAlign(HDC h) {
  auto dc = LookupDC(h);
  return dc ? dc->S.TextAlign : GDI_ERROR;
}

Integer SetTextCharacterExtra(HDC h, Integer extra) {
  auto dc = LookupDC(h);
  if (!dc) return static_cast<Integer>(0x80000000u);
  Integer old = dc->S.TextCharExtra;
  dc->S.TextCharExtra = extra;
  return old;
}

Integer GetTextCharacterExtra(HDC h) {
  auto dc = LookupDC(h);
  return dc ? dc->S.TextCharExtra : static_cast<Integer>(0x80000000u);
}

namespace {

// ExtTextOutW; with aExtent, also the extent GetTextExtentPoint32W gives
// for the string (dx is then null), taken from the same layout.
BOOL DrawTextRun(HDC h, Integer x, Integer y, UINT options, const TRect* rect, const WideChar* str, UINT count,
                 const Integer* dx, Integer* aExtent) {
  auto dc = LookupDC(h);
  if (!dc || (!str && count > 0)) return 0;
  auto f = FontOf(*dc);
  if (!f) return 0;
  TRaster raster(*dc);
  if (aExtent && (!raster.Valid() || count == 0)) {
    // Nothing is laid out below: measured on its own.
    TSize size;
    GetTextExtentPoint32W(h, str, static_cast<Integer>(count), &size);
    *aExtent = size.cx;
  }
  // The optional rectangle in surface coordinates, normalised.
  TRect box{};
  bool hasRect = rect != nullptr && (options & (ETO_OPAQUE | ETO_CLIPPED));
  if (hasRect) {
    box = {std::min(rect->Left, rect->Right), std::min(rect->Top, rect->Bottom), std::max(rect->Left, rect->Right),
           std::max(rect->Top, rect->Bottom)};
    OffsetRect(box, raster.Dx, raster.Dy);
  }
  if (!raster.Valid()) return 1;
  if (hasRect && (options & ETO_OPAQUE))
    for (Integer yy = box.Top; yy < box.Bottom; ++yy) raster.Span(yy, box.Left, box.Right, dc->S.BkColor);
  if (count == 0) return 1;

  // Reused: its storage outlives the call, so that a run's vectors are
  // not allocated again at every call.
  static thread_local TRun run;
  Layout(*f, *dc, str, static_cast<Integer>(count), dx, run);
  const TEXTMETRICW& tm = f->Metrics;
  if (aExtent) *aExtent = run.Cps.empty() ? 0 : run.Width + tm.tmOverhang;
  UINT align = dc->S.TextAlign;
  if (align & TA_UPDATECP) {
    x = dc->S.CurPos.X;
    y = dc->S.CurPos.Y;
  }
  Integer width = run.Width;
  Integer left = x;
  switch (align & TA_CENTER) {
    case TA_RIGHT: left = x - width; break;
    case TA_CENTER: left = x - width / 2; break;
    default: break;
  }
  Integer baseline = y + tm.tmAscent;
  if ((align & TA_BASELINE) == TA_BASELINE)
    baseline = y;
  else if (align & TA_BOTTOM)
    baseline = y - tm.tmDescent;
  if (align & TA_UPDATECP) {
    if ((align & TA_CENTER) == TA_RIGHT)
      dc->S.CurPos.X = x - width;
    else if ((align & TA_CENTER) != TA_CENTER)
      dc->S.CurPos.X = x + width;
  }

  Integer sx = left + raster.Dx, sBase = baseline + raster.Dy;
  bool clip = hasRect && (options & ETO_CLIPPED);
  // Rows top..bottom - 1 of columns [x0, x1) in one color, cut to the box.
  auto fill = [&](Integer top, Integer bottom, Integer x0, Integer x1, COLORREF c) {
    if (clip) {
      top = std::max(top, box.Top);
      bottom = std::min(bottom, box.Bottom);
      x0 = std::max(x0, box.Left);
      x1 = std::min(x1, box.Right);
    }
    for (Integer yy = top; yy < bottom; ++yy) raster.Span(yy, x0, x1, c);
  };
  COLORREF color = dc->S.TextColor;
  // An opaque background fills the text's cells.
  if (dc->S.BkMode == OPAQUE) {
    Integer top = sBase - tm.tmAscent;
    fill(top, top + tm.tmHeight, sx, sx + width + tm.tmOverhang, dc->S.BkColor);
  }
  // Glyph ink stays inside the run's cells (its measured extent): the few
  // anti-aliased pixels a glyph may reach beyond its advance or below the
  // descent are cut, so that what is measured is what is painted.
  Integer cellLeft = sx, cellRight = sx + width + tm.tmOverhang, cellTop = sBase - tm.tmAscent,
          cellBottom = cellTop + tm.tmHeight;
  Integer pen = sx;
  for (size_t i = 0; i < run.Cps.size(); ++i) {
    const TGlyph& g = f->Glyph(run.Cps[i]);
    Integer gx = pen + g.Left, gy = sBase - g.Top;
    // The glyph is cut to the cells (and the clipping box) once, then blended
    // a row at a time.
    Integer x0 = std::max(gx, cellLeft), x1 = std::min(gx + g.Width, cellRight);
    if (clip) {
      x0 = std::max(x0, box.Left);
      x1 = std::min(x1, box.Right);
    }
    Integer y0 = std::max(gy, cellTop), y1 = std::min(gy + g.Height, cellBottom);
    if (clip) {
      y0 = std::max(y0, box.Top);
      y1 = std::min(y1, box.Bottom);
    }
    if (x0 < x1 && y0 < y1)
      raster.BlendBlock(y0, y1, x0, x1, GlyphInk(g).data() + static_cast<size_t>(y0 - gy) * g.Width + (x0 - gx), g.Width,
                        color);
    pen += run.Advances[i];
  }
  auto line = [&](Integer top, Integer thickness) { fill(top, top + thickness, sx, sx + width, color); };
  if (tm.tmUnderlined) line(sBase + f->UnderlineOffset, f->UnderlineThickness);
  if (tm.tmStruckOut) line(sBase - f->StrikeOutOffset, f->StrikeOutThickness);
  return 1;
}

}  // namespace

BOOL ExtTextOutW(HDC h, Integer x, Integer y, UINT options, const TRect* rect, const WideChar* str, UINT count,
                 const Integer* dx) {
  return DrawTextRun(h, x, y, options, rect, str, count, dx, nullptr);
}

BOOL TextOutExtent(HDC h, Integer x, Integer y, const WideChar* str, UINT count, Integer& aExtent) {
  aExtent = 0;
  return DrawTextRun(h, x, y, 0, nullptr, str, count, nullptr, &aExtent);
}

BOOL TextOutW(HDC dc, Integer x, Integer y, const WideChar* str, Integer count) {
  if (count < 0) return 0;
  return ExtTextOutW(dc, x, y, 0, nullptr, str, static_cast<UINT>(count), nullptr);
}

}  // namespace kyt
