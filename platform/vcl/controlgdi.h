// Internal: what the controls need of the graphics layer (fonts, canvases,
// solid fills), kept in one place.
#pragma once

#include <functional>
#include <memory>

#include "platform/gdi/colors.h"
#include "platform/gdi/gdiobj.h"
#include "platform/rtl/types.h"

namespace kyt {

class TFont;
class TCanvas;
class TControl;

// A control's font (the default face and height) whose changes call OnChange.
std::shared_ptr<TFont> CreateControlFont(std::function<void()> OnChange);
void AssignFont(TFont* Dest, const TFont* Source);
std::shared_ptr<TCanvas> CreateControlCanvas();
// Binds the canvas to DC with the control's font for the time of a paint.
void CanvasBeginPaint(TCanvas* Canvas, HDC DC, TFont* Font);
void CanvasEndPaint(TCanvas* Canvas);
// The font handle to draw a control's text with (its font, or the default
// font while the control has none) and the text color.
HFONT ControlFontHandle(TControl* Control);
TColor ControlFontColor(TControl* Control);
// The height of one line of a list in the control's font ("Ag" and two
// pixels of space).
Integer ControlLineHeight(TControl* Control);
// The device context a canvas draws on (nullptr when none).
HDC CanvasHandle(TCanvas* Canvas);
// Fills R with a color (system colors resolved).
void FillSolid(HDC DC, const TRect& R, TColor Color);
// A solid triangle 7 pixels wide centred in R: pointing down (aDir 0), left
// (aDir < 0) or right (aDir > 0); the glyph of drop-down buttons.
void DrawTriangleGlyph(HDC DC, const TRect& R, Integer aDir, TColor aColor);
// Tells the input tracking that a control goes away.
void ControlDestroying(TControl* Control);

}  // namespace kyt

namespace kyt {
template <typename C>
class TClassBuilder;
class TControl;
// Publishes TControl's Font as a nested object.
void DefineFontProperty(TClassBuilder<TControl>& B);
}  // namespace kyt
