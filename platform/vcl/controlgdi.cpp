#include "platform/vcl/controlgdi.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace kyt {

std::shared_ptr<TFont> CreateControlFont(std::function<void()>) { return nullptr; }

void AssignFont(TFont*, const TFont*) {}

std::shared_ptr<TCanvas> CreateControlCanvas() { return nullptr; }

void CanvasBeginPaint(TCanvas*, HDC, TFont*) {}

void CanvasEndPaint(TCanvas*) {}

HFONT ControlFontHandle(TControl*) { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

TColor ControlFontColor(TControl*) { return clWindowText; }

HDC CanvasHandle(TCanvas*) { return nullptr; }

void FillSolid(HDC DC, const TRect& R, TColor Color) {
  if (Color == clNone) return;
  HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
  FillRect(DC, &R, b);
  DeleteObject(b);
}

}  // namespace kyt

namespace kyt {
void DefineFontProperty(TClassBuilder<TControl>&) {}
}  // namespace kyt
