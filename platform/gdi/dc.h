// Device contexts: a drawing state (selected pen, brush, font and bitmap,
// colors, modes, viewport and window origins, current position and clip
// region) bound to a surface.
//
// Coordinates. Drawing calls take logical coordinates; device coordinates
// are logical - window origin + viewport origin. A memory device context
// (CreateCompatibleDC) draws into the bitmap selected into it, device (0, 0)
// being its top-left pixel. A surface device context (CreateSurfaceDC)
// draws into an area of a bitmap, e.g. a window's part of a form's back
// buffer: device (0, 0) is the area's origin and nothing outside the area is
// touched. Clip regions are kept in device coordinates.
//
// Every output is clipped to the surface, the area of a surface device
// context and the clip region.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace kyt {

// A memory device context holding a 1 x 1 monochrome bitmap until a bitmap
// is selected; dc is only a hint (may be 0).
HDC CreateCompatibleDC(HDC dc);
// A device context over the area of a bitmap whose top-left pixel is at
// Origin in the bitmap, Visible (device coordinates, relative to Origin)
// being the part it may draw into.
HDC CreateSurfaceDC(HBITMAP Surface, const TPoint& Origin, const TRect& Visible);
// Moves the area of a surface device context (after its window moved).
BOOL SetSurfaceDCArea(HDC dc, const TPoint& Origin, const TRect& Visible);
// A device context of the screen (what GetDC(0) answers): it answers the
// screen's capabilities and measures text; it has no pixels of its own, so
// drawing into it changes nothing visible.
HDC CreateScreenDC();
BOOL DeleteDC(HDC dc);

// Device capabilities. Every device context answers the screen's values
// (as memory device contexts do on the platform): its size in pixels, its
// resolution in pixels per inch (96 unless the window system reports
// another) and 32 bits per pixel.
enum : Integer {
  DRIVERVERSION = 0,
  TECHNOLOGY = 2,
  HORZSIZE = 4,  // millimetres
  VERTSIZE = 6,
  HORZRES = 8,  // pixels
  VERTRES = 10,
  BITSPIXEL = 12,
  PLANES = 14,
  NUMCOLORS = 24,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
};
enum : Integer { DT_RASDISPLAY = 1 };
// 0 for an unknown index or an invalid device context.
Integer GetDeviceCaps(HDC dc, Integer index);
// What the window system reports about the screen (the backend calls it
// once it knows); values below 1 are ignored.
struct TScreenMetrics {
  Integer Width = 1920;
  Integer Height = 1080;
  Integer PixelsPerInchX = 96;
  Integer PixelsPerInchY = 96;
};
const TScreenMetrics& ScreenMetrics();
void SetScreenMetrics(const TScreenMetrics& metrics);
// Surface pixel of device (0, 0).
BOOL GetDCOrgEx(HDC dc, TPoint* origin);

// Selects a pen, brush, font or bitmap (bitmaps only into memory device
// contexts) and answers the previously selected object of that kind. For a
// region it selects a copy as the clip region and answers the region
// complexity. 0 on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

// Saves the whole drawing state; answers the new save level (1, 2...), 0 on
// failure. RestoreDC(dc, -1) restores the last saved state, a positive level
// that state (dropping the later ones).
Integer SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, Integer savedDC);

// Saves the whole drawing state of DC for its own lifetime and restores that
// state when it goes, on every way out, exceptions included. States saved
// inside its lifetime are dropped with it.
class TDCStateSaver {
 public:
  explicit TDCStateSaver(HDC DC) : FDC(DC), FLevel(SaveDC(DC)) {}
  ~TDCStateSaver() {
    if (FLevel > 0) RestoreDC(FDC, FLevel);
  }
  TDCStateSaver(const TDCStateSaver&) = delete;
  TDCStateSaver& operator=(const TDCStateSaver&) = delete;

 private:
  HDC FDC;
  Integer FLevel;
};

BOOL SetViewportOrgEx(HDC dc, Integer x, Integer y, TPoint* old);
BOOL GetViewportOrgEx(HDC dc, TPoint* origin);
BOOL OffsetViewportOrgEx(HDC dc, Integer dx, Integer dy, TPoint* old);
BOOL SetWindowOrgEx(HDC dc, Integer x, Integer y, TPoint* old);
BOOL GetWindowOrgEx(HDC dc, TPoint* origin);
BOOL OffsetWindowOrgEx(HDC dc, Integer dx, Integer dy, TPoint* old);
BOOL LPtoDP(HDC dc, TPoint* pts, Integer count);
BOOL DPtoLP(HDC dc, TPoint* pts, Integer count);

// Mapping modes: only MM_TEXT (one logical unit is one pixel) is drawn;
// other modes are stored and answered.
enum : Integer { MM_TEXT = 1 };
Integer SetMapMode(HDC dc, Integer mode);
Integer GetMapMode(HDC dc);

// Background modes.
enum : Integer { TRANSPARENT = 1, OPAQUE = 2 };
// Binary raster operations of pens.
enum : Integer {
  R2_BLACK = 1,
  R2_NOTMERGEPEN = 2,
  R2_MASKNOTPEN = 3,
  R2_NOTCOPYPEN = 4,
  R2_MASKPENNOT = 5,
  R2_NOT = 6,
  R2_XORPEN = 7,
  R2_NOTMASKPEN = 8,
  R2_MASKPEN = 9,
  R2_NOTXORPEN = 10,
  R2_NOP = 11,
  R2_MERGENOTPEN = 12,
  R2_COPYPEN = 13,
  R2_MERGEPENNOT = 14,
  R2_MERGEPEN = 15,
  R2_WHITE = 16,
};
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

COLORREF SetTextColor(HDC dc, COLORREF color);  // CLR_INVALID on failure
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
Integer SetBkMode(HDC dc, Integer mode);  // the old mode, 0 on failure
Integer GetBkMode(HDC dc);
Integer SetROP2(HDC dc, Integer rop2);
Integer GetROP2(HDC dc);
BOOL SetBrushOrgEx(HDC dc, Integer x, Integer y, TPoint* old);
BOOL GetBrushOrgEx(HDC dc, TPoint* origin);
enum : Integer { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
Integer SetStretchBltMode(HDC dc, Integer mode);
Integer GetStretchBltMode(HDC dc);

// Clipping. SelectClipRgn copies the region (0 removes the clip region);
// answers the complexity of the new clipping. GetClipRgn answers 1 and
// copies the clip region into rgn when there is one, 0 when there is none,
// -1 on error.
Integer SelectClipRgn(HDC dc, HRGN rgn);
Integer ExtSelectClipRgn(HDC dc, HRGN rgn, Integer mode);
Integer GetClipRgn(HDC dc, HRGN rgn);
// Logical rectangles.
Integer IntersectClipRect(HDC dc, Integer left, Integer top, Integer right, Integer bottom);
Integer ExcludeClipRect(HDC dc, Integer left, Integer top, Integer right, Integer bottom);
Integer OffsetClipRgn(HDC dc, Integer dx, Integer dy);
// The smallest logical rectangle holding everything that can be drawn.
Integer GetClipBox(HDC dc, TRect* box);
BOOL PtVisible(HDC dc, Integer x, Integer y);
BOOL RectVisible(HDC dc, const TRect* r);

// Narrows the clipping of DC to aClipRect (logical coordinates) for its own
// lifetime and then puts back the clip region DC had, or none; the rest of
// the state is left as the code inside made it (unlike TDCStateSaver), so
// that drawing handlers called inside may leave their colors and modes
// behind. Without a device context or a rectangle it does nothing.
class TDCClipSaver {
 public:
  TDCClipSaver(HDC aDC, const TRect* aClipRect);
  ~TDCClipSaver();
  TDCClipSaver(const TDCClipSaver&) = delete;
  TDCClipSaver& operator=(const TDCClipSaver&) = delete;

 private:
  HDC FDC = nullptr;
  HRGN FSaved = nullptr;
  bool FHadRegion = false;
};

// Ternary raster operations.
enum : DWORD {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328,
  NOTSRCCOPY = 0x00330008,
  NOTSRCERASE = 0x001100A6,
  MERGECOPY = 0x00C000CA,
  MERGEPAINT = 0x00BB0226,
  PATCOPY = 0x00F00021,
  PATPAINT = 0x00FB0A09,
  PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};

// Copies a w x h block from (xSrc, ySrc) of src to (x, y) of dest. Pixels
// whose source lies outside the source surface are left alone; the
// destination is clipped as every output. Monochrome sources become the
// destination's text color (0 bits) and background color (1 bits); color
// sources copied into a monochrome bitmap become 1 where they equal the
// source's background color and 0 elsewhere. src may be 0 for operations
// that do not read a source.
BOOL BitBlt(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer xSrc, Integer ySrc, DWORD rop);
BOOL PatBlt(HDC dc, Integer x, Integer y, Integer w, Integer h, DWORD rop);
// Nearest-pixel scaling; negative sizes mirror.
BOOL StretchBlt(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer xSrc, Integer ySrc, Integer wSrc,
                Integer hSrc, DWORD rop);

// Alpha composition of a 32-bit source. With AC_SRC_ALPHA the source is
// premultiplied; SourceConstantAlpha scales the whole source.
enum : Byte { AC_SRC_OVER = 0, AC_SRC_ALPHA = 1 };
struct BLENDFUNCTION {
  Byte BlendOp = AC_SRC_OVER;
  Byte BlendFlags = 0;
  Byte SourceConstantAlpha = 255;
  Byte AlphaFormat = 0;
};
BOOL AlphaBlend(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer xSrc, Integer ySrc, Integer wSrc,
                Integer hSrc, BLENDFUNCTION blend);
// Copies leaving out source pixels of the transparent color.
BOOL TransparentBlt(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer xSrc, Integer ySrc,
                    Integer wSrc, Integer hSrc, UINT transparent);

// CLR_INVALID outside the surface, the area or the clip region.
COLORREF GetPixel(HDC dc, Integer x, Integer y);
// Answers the color set (CLR_INVALID when nothing was painted).
COLORREF SetPixel(HDC dc, Integer x, Integer y, COLORREF color);
BOOL SetPixelV(HDC dc, Integer x, Integer y, COLORREF color);

}  // namespace kyt
