// Answers of the drawing slots of TKytBaseGradientThemeRenderer until the
// drawing files (gradient_draw_*.cpp, gradient_glyphs.cpp) define them: each
// answers as the abstract base does, with EAbstractError. A drawing file that
// defines a slot removes it from here; the file goes when it is empty.
#include "platform/rtl/exceptions.h"
#include "themes/gradient_renderer.h"

namespace kyt {

namespace {
// Every slot below calls this and does nothing else, so no argument is read and no output
// parameter is written before the exception leaves. Being marked as never returning, it also lets
// the slots with a result type do without a return statement.
[[noreturn]] void NotDrawnYet() { throw EAbstractError(u"Abstract Error"); }
}  // namespace

using R = TKytBaseGradientThemeRenderer;

// [SECTION] Text, metrics and colors
TRect R::ContentRect(HDC, const TThemedElementDetails&, const TRect&) { NotDrawnYet(); }
// A caller never sees false from this or the other bool slots: the failure arrives as an
// exception, so testing the result is not enough to handle it.
bool R::GetThemeBackgroundExtent(HDC, TThemedElement, Integer, Integer, const TRect&, TRect*) { NotDrawnYet(); }
TColor R::GetThemeColor(TThemedElement, Integer, Integer, Integer) { NotDrawnYet(); }
bool R::GetThemeFont(HDC, TThemedElement, Integer, Integer, Integer, LOGFONTW*) { NotDrawnYet(); }
// The size passed by reference keeps whatever the caller had put in it.
bool R::GetThemePartSize(HDC, TThemedElement, Integer, Integer, TSize&) { NotDrawnYet(); }
TColor R::GetThemeSysColor(TThemedElement, Integer) { NotDrawnYet(); }
Integer R::GetThemeSysSize(TThemedElement, Integer) { NotDrawnYet(); }
// The last rectangle pointer is not touched either, whether it is null or not.
bool R::GetThemeTextExtent(HDC, TThemedElement, Integer, Integer, const TKytString&, Integer, Cardinal, const TRect*,
                           TRect*) {
  NotDrawnYet();
}
// Nothing is painted, so the device context keeps its pixels and its state.
void R::DrawThemeParentBackground(HWND, HDC, const TRect*) { NotDrawnYet(); }
bool R::DrawThemeEdge(HDC, TThemedElement, Integer, Integer, const TRect*, UINT, UINT, TRect*) { NotDrawnYet(); }
bool R::DrawThemeText(HDC, TThemedElement, Integer, Integer, const TKytString&, Integer, Cardinal, Cardinal,
                      const TRect&) {
  NotDrawnYet();
}

// [SECTION] Element drawing
void R::DrawElement(HDC, TThemedButton, const TRect&) { NotDrawnYet(); }
// The two overloads of each detail type are independent: the short one raises the exception itself
// instead of passing a null clip rectangle on. The same holds for every pair below, so one can
// change without the other.
void R::DrawElement(HDC, TThemedButton, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedComboBox, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedComboBox, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedEdit, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedEdit, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedExplorerBar, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedExplorerBar, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedProgress, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedProgress, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedScrollBar, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedScrollBar, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedSpin, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedSpin, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedStatus, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedStatus, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedTab, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedTab, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedToolBar, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedToolBar, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedToolTip, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedToolTip, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedTrackBar, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedTrackBar, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedWindow, const TRect&) { NotDrawnYet(); }
// No OnDrawElement event comes before the exception, here or in the other element slots, so an
// assigned handler gets no chance to take the drawing over.
void R::DrawElement(HDC, TThemedWindow, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedListview, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedListview, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedHeader, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedHeader, const TRect&, const TRect*) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedTreeview, const TRect&) { NotDrawnYet(); }
void R::DrawElement(HDC, TThemedTreeview, const TRect&, const TRect*) { NotDrawnYet(); }
// Raises before Details.Element is looked at, so no typed overload is chosen and the outcome is
// the same for every element.
void R::DrawElement(HDC, const TThemedElementDetails&, const TRect&, const TRect*) { NotDrawnYet(); }

// The second rectangle is the contents that callers place glyphs in; it stays as it was passed.
// The frame and figure objects are not altered, and neither is the bitmap.
void R::DrawGradientFramedFigure(HDC, TBitmap*, const TRect&, TRect&, const TRect*,
                                 const TKytGradientThemeFrameDescriptor&, const TKytGradientThemeFillDescriptor&,
                                 TKytBaseGradientFrame*, TKytFigure*, TPixelFormat) {
  NotDrawnYet();
}
// Here the contents rectangle comes before the one to be framed, the reverse of the order above.
// Both are rectangles, so exchanging two variables would still compile.
void R::DrawSimpleFrame(HDC, TBitmap*, const TKytGradientThemeFrameDescriptor&, const TRect*, TRect&, const TRect&) {
  NotDrawnYet();
}

// [SECTION] Glyphs
void R::DrawArrow(HDC, const TRect&, TKytDirection, bool, bool) { NotDrawnYet(); }
// Unlike DrawArrow, which takes two flags, this one is told its look by a button state.
void R::DrawGradientArrow(HDC, const TRect&, TKytDirection, TKytThemedButtonState) { NotDrawnYet(); }
void R::DrawCross(HDC, const TRect&, bool) { NotDrawnYet(); }
// Minus and plus share one parameter list, four colors and a flag, so a caller can switch between
// them with the same arguments.
void R::DrawMinus(HDC, const TRect&, TColor, TColor, TColor, TColor, bool) { NotDrawnYet(); }
void R::DrawPlus(HDC, const TRect&, TColor, TColor, TColor, TColor, bool) { NotDrawnYet(); }
void R::DrawCheckMark(HDC, const TRect&, TThemedButton) { NotDrawnYet(); }
void R::DrawScrollThumbGripper(HDC, const TRect&, TThemedScrollBar) { NotDrawnYet(); }

}  // namespace kyt
