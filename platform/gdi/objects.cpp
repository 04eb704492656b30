/*
 * Builds pens, brushes and fonts as shared objects and registers them in the handle table, whose
 * handles are what callers get. Arguments are adjusted or refused before registration: an
 * out-of-range pen style turns solid, an unknown hatch gives null. The stock objects are created
 * together at the first request for one of them and registered as stock, which exempts them from
 * deletion.
 */
#include "platform/gdi/objects.h"

#include <algorithm>

namespace kyt {

void SetLogFontFaceName(LOGFONTW& lf, const TKytString& name) {
  size_t n = std::min<size_t>(name.size(), LF_FACESIZE - 1);
  // Clearing the whole array terminates the name, even when 31 characters are copied, and removes
  // the tail of a longer earlier name, which would otherwise make equal fonts compare as
  // different.
  std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
  std::copy_n(name.begin(), n, lf.lfFaceName);
}

TKytString LogFontFaceName(const LOGFONTW& lf) {
  // The bound comes first in the loop's test, so a name filling all 32 units without a terminator
  // is read no further.
  size_t n = 0;
  while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
  return TKytString(lf.lfFaceName, n);
}

HPEN CreatePen(Integer style, Integer width, COLORREF color) {
  auto p = std::make_shared<TGdiPen>();
  // Only the low four bits choose the style: 0x10002 becomes 2, PS_DOT, while 7 to 15 are past the
  // last style and fall back to solid.
  Integer s = style & PS_STYLE_MASK;
  p->Style = s > PS_INSIDEFRAME ? PS_SOLID : s;
  p->Width = std::max(width, 0);
  p->Color = color & 0xFFFFFF;
  return static_cast<HPEN>(gdi_detail::RegisterObject(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_shared<TGdiBrush>();
  b->Style = BS_SOLID;
  b->Color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(gdi_detail::RegisterObject(b));
}

HBRUSH CreateHatchBrush(Integer hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_shared<TGdiBrush>();
  b->Style = BS_HATCHED;
  b->Color = color & 0xFFFFFF;
  b->Hatch = hatch;
  return static_cast<HBRUSH>(gdi_detail::RegisterObject(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<Integer>(lb->lbHatch), lb->lbColor);
    case BS_NULL: {
      auto b = std::make_shared<TGdiBrush>();
      b->Style = BS_NULL;
      return static_cast<HBRUSH>(gdi_detail::RegisterObject(b));
    }
    default: return nullptr;
  }
}

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return nullptr;
  auto f = std::make_shared<TGdiFont>();
  // The record is copied, so later edits to the caller's structure do not reach the font.
  f->LogFont = *lf;
  return static_cast<HFONT>(gdi_detail::RegisterObject(f));
}

namespace {
struct TStockObjects {
  // Indexes without a stock object, 9 to 12 and 14 to 16, stay null, and GetStockObject answers
  // null for them.
  HGDIOBJ Objects[DEFAULT_GUI_FONT + 1] = {};
  HGDIOBJ SysBrushes[COLOR_ENDCOLORS + 1] = {};
  TStockObjects() {
    auto brush = [](UINT style, COLORREF c) {
      auto b = std::make_shared<TGdiBrush>();
      b->Style = style;
      b->Color = c;
      return gdi_detail::RegisterObject(b, true);
    };
    auto pen = [](Integer style, COLORREF c) {
      auto p = std::make_shared<TGdiPen>();
      p->Style = style;
      p->Width = 1;
      p->Color = c;
      return gdi_detail::RegisterObject(p, true);
    };
    auto font = []() {
      auto f = std::make_shared<TGdiFont>();
      f->LogFont.lfHeight = kDefaultFontHeight;
      f->LogFont.lfWeight = FW_NORMAL;
      f->LogFont.lfCharSet = DEFAULT_CHARSET;
      SetLogFontFaceName(f->LogFont, kDefaultFontFace);
      return gdi_detail::RegisterObject(f, true);
    };
    Objects[WHITE_BRUSH] = brush(BS_SOLID, 0xFFFFFF);
    Objects[LTGRAY_BRUSH] = brush(BS_SOLID, 0xC0C0C0);
    Objects[GRAY_BRUSH] = brush(BS_SOLID, 0x808080);
    Objects[DKGRAY_BRUSH] = brush(BS_SOLID, 0x404040);
    Objects[BLACK_BRUSH] = brush(BS_SOLID, 0);
    Objects[NULL_BRUSH] = brush(BS_NULL, 0);
    Objects[WHITE_PEN] = pen(PS_SOLID, 0xFFFFFF);
    Objects[BLACK_PEN] = pen(PS_SOLID, 0);
    Objects[NULL_PEN] = pen(PS_NULL, 0);
    Objects[SYSTEM_FONT] = font();
    Objects[DEFAULT_GUI_FONT] = font();
    // Each color is read once, while the set is being built.
    for (int i = 0; i <= COLOR_ENDCOLORS; ++i) SysBrushes[i] = brush(BS_SOLID, GetSysColor(i));
  }
};
TStockObjects& Stock() {
  // Building the set raises the table's stock count along with its size, so the first request does
  // not show in GdiObjectCount.
  static TStockObjects* stock = new TStockObjects;  // lives until the process ends
  return *stock;
}
}  // namespace

HGDIOBJ GetStockObject(Integer index) {
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  return Stock().Objects[index];
}

HBRUSH GetSysColorBrush(Integer index) {
  if (index < 0 || index > COLOR_ENDCOLORS) return nullptr;
  // Repeated calls for one index answer the same handle.
  return static_cast<HBRUSH>(Stock().SysBrushes[index]);
}

}  // namespace kyt
