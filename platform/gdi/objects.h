// Pens, brushes, logical fonts and the stock objects.
#pragma once

#include <memory>

#include "platform/gdi/colors.h"
#include "platform/gdi/gdiobj.h"

namespace kyt {

// Pen styles.
enum : Integer {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
  PS_NULL = 5,
  PS_INSIDEFRAME = 6,
  PS_STYLE_MASK = 0xF,
};
// Brush styles.
enum : UINT { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2 };
// Hatch styles.
enum : Integer { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };

class TGdiPen : public TGdiObject {
 public:
  TGdiPen() : TGdiObject(OBJ_PEN) {}
  Integer Style = PS_SOLID;
  Integer Width = 1;  // 0 means 1
  COLORREF Color = 0;
};

class TGdiBrush : public TGdiObject {
 public:
  TGdiBrush() : TGdiObject(OBJ_BRUSH) {}
  UINT Style = BS_SOLID;
  COLORREF Color = 0xFFFFFF;
  Integer Hatch = 0;
};

// Logical font record. lfHeight < 0: character (em) height in pixels;
// lfHeight > 0: cell height (ascent + descent); 0: the default size.
constexpr int LF_FACESIZE = 32;
struct LOGFONTW {
  Integer lfHeight = 0;
  Integer lfWidth = 0;
  Integer lfEscapement = 0;
  Integer lfOrientation = 0;
  Integer lfWeight = 0;
  Byte lfItalic = 0;
  Byte lfUnderline = 0;
  Byte lfStrikeOut = 0;
  Byte lfCharSet = 0;
  Byte lfOutPrecision = 0;
  Byte lfClipPrecision = 0;
  Byte lfQuality = 0;
  Byte lfPitchAndFamily = 0;
  WideChar lfFaceName[LF_FACESIZE] = {};
  friend bool operator==(const LOGFONTW&, const LOGFONTW&) = default;
};
using TLogFontW = LOGFONTW;

enum : Integer {
  FW_DONTCARE = 0,
  FW_THIN = 100,
  FW_LIGHT = 300,
  FW_NORMAL = 400,
  FW_MEDIUM = 500,
  FW_SEMIBOLD = 600,
  FW_BOLD = 700,
  FW_HEAVY = 900,
};
enum : Byte {
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
  SYMBOL_CHARSET = 2,
  DEFAULT_QUALITY = 0,
  ANTIALIASED_QUALITY = 4,
  CLEARTYPE_QUALITY = 5,
};

class TGdiFont : public TGdiObject {
 public:
  TGdiFont() : TGdiObject(OBJ_FONT) {}
  LOGFONTW LogFont;
};

// Copies a face name into a LOGFONTW (cut to LF_FACESIZE - 1 characters).
void SetLogFontFaceName(LOGFONTW& lf, const TKytString& name);
TKytString LogFontFaceName(const LOGFONTW& lf);

HPEN CreatePen(Integer style, Integer width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(Integer hatch, COLORREF color);
struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  NativeUInt lbHatch = 0;
};
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirectW(const LOGFONTW* lf);
inline HFONT CreateFontIndirect(const LOGFONTW* lf) { return CreateFontIndirectW(lf); }

// Stock objects.
enum : Integer {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  HOLLOW_BRUSH = 5,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
  SYSTEM_FONT = 13,
  DEFAULT_GUI_FONT = 17,
};
// The face and height of the stock fonts.
constexpr const char16_t* kDefaultFontFace = u"Tahoma";
constexpr Integer kDefaultFontHeight = -11;
HGDIOBJ GetStockObject(Integer index);
// A solid brush of a system color, owned by the system (DeleteObject on it
// does nothing).
HBRUSH GetSysColorBrush(Integer index);

// Reads the record of a pen (LOGPEN), brush (LOGBRUSH) or font (LOGFONTW)
// handle; extends GetObjectW of bitmap.h.
struct LOGPEN {
  UINT lopnStyle = 0;
  TPoint lopnWidth;
  COLORREF lopnColor = 0;
};

}  // namespace kyt
