// Drawing helpers on device contexts: the parent window's background,
// copying a bitmap with a transparent color, and reading text metrics.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/text.h"
#include "platform/vcl/windows.h"

namespace kyt {

// System information: the system is of the NT family (KytSIWindowsNT) and
// of major version 5 or later (KytSIWindowsNTUp). Both are true on this
// platform; clearing them selects the narrow text-metrics query and the
// pack's own text layout.
extern bool KytSIWindowsNT;
extern bool KytSIWindowsNTUp;

// Paints into DC (which draws in Wnd's client coordinates) what Wnd's parent
// paints as its background (its WM_ERASEBKGND and WM_PRINTCLIENT),
// positioned so that the parent's pixels behind Wnd land where they belong.
// With ARect (client coordinates of Wnd) the painting is also clipped to it,
// unless the clip query fails. The viewport origin and the clipping of DC
// are restored.
void KytDrawParentBackground(HWND Wnd, HDC DC, const TRect* ARect);

// Copies the Src part of Bitmap to (X, Y) on DC, leaving the destination
// visible wherever the source pixel equals Transparent (system colors are
// resolved). The bitmap and DC are left as they were.
void KytDrawTransparentBitmapEx(HDC DC, HBITMAP Bitmap, Integer X, Integer Y, const TRect& Src, TColor Transparent);

// The platform's wide text metrics, or on older systems the narrow ones
// widened field by field; false when the query fails.
bool KytGetTextMetrics(HDC DC, TEXTMETRICW& TM);

}  // namespace kyt
