// Drawing primitives of device contexts: lines, rectangles, round
// rectangles, ellipses, polygons and brush fills.
//
// Pixel rules. A line from a to b paints a and every pixel up to, but not
// including, b. Rectangle(l, t, r, b) outlines the pixels l..r-1 and t..b-1
// with the current pen and fills the inside with the current brush; the right
// and bottom edges are excluded. With a null pen the filled area is one pixel
// smaller on the right and the bottom. Round rectangles and ellipses use the
// same bounding rule. FillRect and FrameRect exclude right and bottom too.
// Pens wider than one pixel draw their band inside the figure's outline.
#pragma once

#include "platform/gdi/dc.h"

namespace kyt {

BOOL MoveToEx(HDC dc, Integer x, Integer y, TPoint* old);
BOOL GetCurrentPositionEx(HDC dc, TPoint* pos);
BOOL LineTo(HDC dc, Integer x, Integer y);
// Connects the points; the last point is not painted. Does not use or move
// the current position.
BOOL Polyline(HDC dc, const TPoint* pts, Integer count);
// Like Polyline starting at the current position; moves it to the last point.
BOOL PolylineTo(HDC dc, const TPoint* pts, Integer count);
enum : Integer { ALTERNATE = 1, WINDING = 2 };
Integer SetPolyFillMode(HDC dc, Integer mode);
// Closed polygon: filled with the brush, outlined with the pen.
BOOL Polygon(HDC dc, const TPoint* pts, Integer count);

BOOL Rectangle(HDC dc, Integer left, Integer top, Integer right, Integer bottom);
// Corners are quarter ellipses of width w and height h.
BOOL RoundRect(HDC dc, Integer left, Integer top, Integer right, Integer bottom, Integer w, Integer h);
BOOL Ellipse(HDC dc, Integer left, Integer top, Integer right, Integer bottom);

// brush may also be a system color index + 1, as the platform allows.
Integer FillRect(HDC dc, const TRect* r, HBRUSH brush);
Integer FrameRect(HDC dc, const TRect* r, HBRUSH brush);
BOOL InvertRect(HDC dc, const TRect* r);
// Dotted outline drawn by inverting every other pixel; drawing it twice
// removes it.
BOOL DrawFocusRect(HDC dc, const TRect* r);
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, Integer w, Integer h);
BOOL PaintRgn(HDC dc, HRGN rgn);

}  // namespace kyt
