// Text, metrics and colors of the gradient renderer: theme text drawn and
// measured with the platform's formatted text output in the renderer's text
// colors, the colors and fonts of the descriptors, and the metric queries it
// answers (most of them with "not provided", so callers use their own).
#include "graphics/drawing.h"
#include "platform/gdi/drawtext.h"
#include "platform/vcl/themeservices.h"
#include "themes/gradient_renderer.h"
#include "themes/theme_services.h"

namespace kyt {

namespace {

using R_ = TKytBaseGradientThemeRenderer;

constexpr Integer kDisabledState = 4;
constexpr Integer kGripperFirst = tsGripperHorzNormal, kGripperLast = tsGripperVertDisabled;

Integer DetailOrd(TThemedElement Element, Integer Part, Integer State) {
  return TKytThemeServices::GetDetailOrd({Element, Part, State});
}

// The plain filler whose colors a container shows in the middle of the
// area it fills: for a composite, the first item whose rectangle holds the
// middle (50 %, 50 % in relative units, else the middle of the items'
// rectangles); for a mixed filler, its heaviest item. Containers inside are
// followed down; nil when nothing is found.
TKytFiller* MiddleItem(TKytFiller* aFiller) {
  for (Integer depth = 0; aFiller && depth < 16; ++depth) {
    if (auto* composite = dynamic_cast<TKytCompositeFiller*>(aFiller)) {
      TPoint middle{50, 50};
      if (!composite->UseRelativeUnits() && composite->Count() > 0) {
        TRect box = composite->FillerRect(0);
        for (Integer i = 1; i < composite->Count(); ++i) UnionRect(box, box, composite->FillerRect(i));
        middle = {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
      }
      TKytFiller* next = nullptr;
      for (Integer i = 0; i < composite->Count() && !next; ++i) {
        const TRect r = composite->FillerRect(i);
        if (middle.X >= r.Left && middle.X <= r.Right && middle.Y >= r.Top && middle.Y <= r.Bottom)
          next = composite->Item(i);
      }
      aFiller = next;
    } else if (auto* mixed = dynamic_cast<TKytMixedFiller*>(aFiller)) {
      TKytFiller* next = nullptr;
      Integer best = -1;
      for (Integer i = 0; i < mixed->Count(); ++i) {
        if (mixed->Item(i) && mixed->Weight(i) > best) {
          best = mixed->Weight(i);
          next = mixed->Item(i);
        }
      }
      aFiller = next;
    } else if (dynamic_cast<TKytContainerFiller*>(aFiller)) {
      return nullptr;
    } else {
      return aFiller;
    }
  }
  return nullptr;
}

}  // namespace

bool R_::DrawThemeText(HDC DC, TThemedElement, Integer, Integer iStateId, const TKytString& Text, Integer CharCount,
                       Cardinal dwTextFlags, Cardinal, const TRect& ARect) {
  if (Text.empty() || CharCount == 0) return true;
  SetTextColor(DC, ColorToRGB(iStateId == kDisabledState ? FDisabledTextColor : FEnabledTextColor));
  SetBkMode(DC, TRANSPARENT);
  TRect r = ARect;
  return DrawTextW(DC, Text.c_str(), CharCount, &r, dwTextFlags) != 0;
}

bool R_::GetThemeTextExtent(HDC DC, TThemedElement, Integer, Integer, const TKytString& Text, Integer CharCount,
                            Cardinal dwTextFlags, const TRect* BoundingRect, TRect* ExtentRect) {
  TRect r = BoundingRect ? *BoundingRect : TRect{};
  const bool ok = DrawTextW(DC, Text.c_str(), CharCount, &r, dwTextFlags | DT_CALCRECT) != 0;
  if (ExtentRect) *ExtentRect = r;
  return ok;
}

bool R_::GetThemeFont(HDC, TThemedElement Detail, Integer iPartId, Integer iStateId, Integer, LOGFONTW* font) {
  TKytGradientThemeTextDescriptor* text = TextDescriptor(Detail, DetailOrd(Detail, iPartId, iStateId));
  if (!text) return false;
  if (font) *font = text->Params;
  return true;
}

TColor R_::GetThemeColor(TThemedElement AElement, Integer iPartId, Integer iStateId, Integer iPropId) {
  const Integer d = DetailOrd(AElement, iPartId, iStateId);
  switch (iPropId) {
    case 3801:  // border color
    case 3804: {  // edge light color
      TKytGradientThemeFrameDescriptor* frame = FrameDescriptor(AElement, d);
      TKytFiller* outer = frame ? frame->Fillers[sfpOuterBorder] : nullptr;
      return outer ? static_cast<TColor>(outer->FixedColors(0)) : clNone;
    }
    case 3802:  // fill color
    case 3810:  // gradient color 1
    case 3811: {  // gradient color 2
      // A container has no colors of its own: it answers with the item
      // that fills the middle of the element.
      TKytGradientThemeFillDescriptor* fill = FillDescriptor(AElement, d);
      TKytFiller* f = fill ? MiddleItem(fill->Fillers[gfpMain]) : nullptr;
      if (!f) return clNone;
      const Integer n = f->ColorCount();
      return static_cast<TColor>(f->FixedColors(iPropId == 3811 && n >= 2 ? n - 1 : 0));
    }
    case 3803: {  // text color
      if (TKytGradientThemeTextDescriptor* text = TextDescriptor(AElement, d)) return text->Color;
      return iStateId == kDisabledState ? FDisabledTextColor : FEnabledTextColor;
    }
    default:
      return clNone;
  }
}

TRect R_::ContentRect(HDC, const TThemedElementDetails& Details, const TRect& BoundingRect) {
  TRect r = BoundingRect;
  if (Details.Element == teEdit || Details.Element == teTab) {
    InflateRect(r, -1, -1);
  } else if (Details.Element == teScrollBar) {
    const Integer d = TKytThemeServices::GetDetailOrd(Details);
    if (d >= kGripperFirst && d <= kGripperLast) InflateRect(r, -4, -4);
  }
  return r;
}

TColor R_::GetThemeSysColor(TThemedElement, Integer) { return clNone; }

Integer R_::GetThemeSysSize(TThemedElement Detail, Integer iSizeId) {
  return Detail == teComboBox && iSizeId >= 2 ? 17 : -1;
}

bool R_::GetThemePartSize(HDC, TThemedElement, Integer, Integer, TSize&) { return false; }

bool R_::GetThemeBackgroundExtent(HDC, TThemedElement, Integer, Integer, const TRect&, TRect*) { return false; }

bool R_::DrawThemeEdge(HDC, TThemedElement aElement, Integer, Integer, const TRect*, UINT, UINT, TRect*) {
  // Framed elements report success; the edge itself is their frame.
  return aElement < FMetaData.DetailData.size() && FMetaData.DetailData[aElement].FrameData != nullptr;
}

void R_::DrawThemeParentBackground(HWND Wnd, HDC DC, const TRect* ARect) { KytDrawParentBackground(Wnd, DC, ARect); }

}  // namespace kyt
