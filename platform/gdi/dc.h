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
// is selected; aDC is only a hint (may be 0).
HDC CreateCompatibleDC(HDC aDC);
// A device context over the area of a bitmap whose top-left pixel is at
// aOrigin in the bitmap, aVisible (device coordinates, relative to aOrigin)
// being the part it may draw into.
HDC CreateSurfaceDC(HBITMAP aSurface, const TPoint& aOrigin, const TRect& aVisible);
// Moves the area of a surface device context (after its window moved).
BOOL SetSurfaceDCArea(HDC aDC, const TPoint& aOrigin, const TRect& aVisible);
// A device context of the screen (what GetDC(0) answers): it answers the
// screen's capabilities and measures text; it has no pixels of its own, so
// drawing into it changes nothing visible.
HDC CreateScreenDC();
BOOL DeleteDC(HDC aDC);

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
Integer GetDeviceCaps(HDC aDC, Integer aIndex);
// What the window system reports about the screen (the backend calls it
// once it knows); values below 1 are ignored.
struct TScreenMetrics {
  Integer Width = 1920;
  Integer Height = 1080;
  Integer PixelsPerInchX = 96;
  Integer PixelsPerInchY = 96;
};
const TScreenMetrics& ScreenMetrics();
void SetScreenMetrics(const TScreenMetrics& aMetrics);
// Surface pixel of device (0, 0).
BOOL GetDCOrgEx(HDC aDC, TPoint* aOrigin);

// Selects a pen, brush, font or bitmap (bitmaps only into memory device
// contexts) and answers the previously selected object of that kind. For a
// region it selects a copy as the clip region and answers the region
// complexity. 0 on failure.
HGDIOBJ SelectObject(HDC aDC, HGDIOBJ aObj);
HGDIOBJ GetCurrentObject(HDC aDC, UINT aType);

// Saves the whole drawing state; answers the new save level (1, 2...), 0 on
// failure. RestoreDC(aDC, -1) restores the last saved state, a positive level
// that state (dropping the later ones).
Integer SaveDC(HDC aDC);
BOOL RestoreDC(HDC aDC, Integer aSavedDC);

// Saves the whole drawing state of DC for its own lifetime and restores that
// state when it goes, on every way out, exceptions included. States saved
// inside its lifetime are dropped with it.
class TDCStateSaver {
 public:
  explicit TDCStateSaver(HDC aDC) : FDC(aDC), FLevel(SaveDC(aDC)) {}
  ~TDCStateSaver() {
    if (FLevel > 0) RestoreDC(FDC, FLevel);
  }
  TDCStateSaver(const TDCStateSaver&) = delete;
  TDCStateSaver& operator=(const TDCStateSaver&) = delete;

 private:
  HDC FDC;
  Integer FLevel;
};

BOOL SetViewportOrgEx(HDC aDC, Integer aX, Integer aY, TPoint* aOld);
BOOL GetViewportOrgEx(HDC aDC, TPoint* aOrigin);
BOOL OffsetViewportOrgEx(HDC aDC, Integer aDx, Integer aDy, TPoint* aOld);
BOOL SetWindowOrgEx(HDC aDC, Integer aX, Integer aY, TPoint* aOld);
BOOL GetWindowOrgEx(HDC aDC, TPoint* aOrigin);
BOOL OffsetWindowOrgEx(HDC aDC, Integer aDx, Integer aDy, TPoint* aOld);
BOOL LPtoDP(HDC aDC, TPoint* aPts, Integer aCount);
BOOL DPtoLP(HDC aDC, TPoint* aPts, Integer aCount);

// Mapping modes: only MM_TEXT (one logical unit is one pixel) is drawn;
// other modes are stored and answered.
enum : Integer { MM_TEXT = 1 };
Integer SetMapMode(HDC aDC, Integer aMode);
Integer GetMapMode(HDC aDC);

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

COLORREF SetTextColor(HDC aDC, COLORREF aColor);  // CLR_INVALID on failure
COLORREF GetTextColor(HDC aDC);
COLORREF SetBkColor(HDC aDC, COLORREF aColor);
COLORREF GetBkColor(HDC aDC);
Integer SetBkMode(HDC aDC, Integer aMode);  // the old mode, 0 on failure
Integer GetBkMode(HDC aDC);
Integer SetROP2(HDC aDC, Integer aRop2);
Integer GetROP2(HDC aDC);
BOOL SetBrushOrgEx(HDC aDC, Integer aX, Integer aY, TPoint* aOld);
BOOL GetBrushOrgEx(HDC aDC, TPoint* aOrigin);
enum : Integer { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
Integer SetStretchBltMode(HDC aDC, Integer aMode);
Integer GetStretchBltMode(HDC aDC);

// Clipping. SelectClipRgn copies the region (0 removes the clip region);
// answers the complexity of the new clipping. GetClipRgn answers 1 and
// copies the clip region into aRgn when there is one, 0 when there is none,
// -1 on error.
Integer SelectClipRgn(HDC aDC, HRGN aRgn);
Integer ExtSelectClipRgn(HDC aDC, HRGN aRgn, Integer aMode);
Integer GetClipRgn(HDC aDC, HRGN aRgn);
// Logical rectangles.
Integer IntersectClipRect(HDC aDC, Integer aLeft, Integer aTop, Integer aRight, Integer aBottom);
Integer ExcludeClipRect(HDC aDC, Integer aLeft, Integer aTop, Integer aRight, Integer aBottom);
Integer OffsetClipRgn(HDC aDC, Integer aDx, Integer aDy);
// The smallest logical rectangle holding everything that can be drawn.
Integer GetClipBox(HDC aDC, TRect* aBox);
BOOL PtVisible(HDC aDC, Integer aX, Integer aY);
BOOL RectVisible(HDC aDC, const TRect* aR);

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

// Copies an aW x aH block from (aXSrc, aYSrc) of aSrc to (aX, aY) of aDest. Pixels
// whose source lies outside the source surface are left alone; the
// destination is clipped as every output. Monochrome sources become the
// destination's text color (0 bits) and background color (1 bits); color
// sources copied into a monochrome bitmap become 1 where they equal the
// source's background color and 0 elsewhere. aSrc may be 0 for operations
// that do not read a source.
BOOL BitBlt(HDC aDest, Integer aX, Integer aY, Integer aW, Integer aH, HDC aSrc, Integer aXSrc, Integer aYSrc, DWORD aRop);
BOOL PatBlt(HDC aDC, Integer aX, Integer aY, Integer aW, Integer aH, DWORD aRop);
// Nearest-pixel scaling; negative sizes mirror.
BOOL StretchBlt(HDC aDest, Integer aX, Integer aY, Integer aW, Integer aH, HDC aSrc, Integer aXSrc, Integer aYSrc, Integer aWSrc,
                Integer aHSrc, DWORD aRop);

// Alpha composition of a 32-bit source. With AC_SRC_ALPHA the source is
// premultiplied; SourceConstantAlpha scales the whole source.
enum : Byte { AC_SRC_OVER = 0, AC_SRC_ALPHA = 1 };
struct BLENDFUNCTION {
  Byte BlendOp = AC_SRC_OVER;
  Byte BlendFlags = 0;
  Byte SourceConstantAlpha = 255;
  Byte AlphaFormat = 0;
};
BOOL AlphaBlend(HDC aDest, Integer aX, Integer aY, Integer aW, Integer aH, HDC aSrc, Integer aXSrc, Integer aYSrc, Integer aWSrc,
                Integer aHSrc, BLENDFUNCTION aBlend);
// Copies leaving out source pixels of the transparent color.
BOOL TransparentBlt(HDC aDest, Integer aX, Integer aY, Integer aW, Integer aH, HDC aSrc, Integer aXSrc, Integer aYSrc,
                    Integer aWSrc, Integer aHSrc, UINT aTransparent);

// CLR_INVALID outside the surface, the area or the clip region.
COLORREF GetPixel(HDC aDC, Integer aX, Integer aY);
// Answers the color set (CLR_INVALID when nothing was painted).
COLORREF SetPixel(HDC aDC, Integer aX, Integer aY, COLORREF aColor);
BOOL SetPixelV(HDC aDC, Integer aX, Integer aY, COLORREF aColor);

}  // namespace kyt
