// Text output and measuring of device contexts.
//
// Glyphs come from the font selected into the device context (see fonts.h);
// they are drawn anti-aliased in the text color. Measuring and drawing use
// the same advances, so the pixels a run paints lie within the extent
// GetTextExtentPoint32W reports for it (the extent includes tmOverhang, the
// extra ink of a synthesised italic).
#pragma once

#include "platform/gdi/dc.h"

namespace kyt {

struct TEXTMETRICW {
  Integer tmHeight = 0;
  Integer tmAscent = 0;
  Integer tmDescent = 0;
  Integer tmInternalLeading = 0;
  Integer tmExternalLeading = 0;
  Integer tmAveCharWidth = 0;
  Integer tmMaxCharWidth = 0;
  Integer tmWeight = 0;
  Integer tmOverhang = 0;
  Integer tmDigitizedAspectX = 96;
  Integer tmDigitizedAspectY = 96;
  WideChar tmFirstChar = 0;
  WideChar tmLastChar = 0;
  WideChar tmDefaultChar = 0;
  WideChar tmBreakChar = 0;
  Byte tmItalic = 0;
  Byte tmUnderlined = 0;
  Byte tmStruckOut = 0;
  Byte tmPitchAndFamily = 0;
  Byte tmCharSet = 0;
};
using TTextMetricW = TEXTMETRICW;
// The narrow record: the same fields with 8-bit characters.
struct TEXTMETRICA {
  Integer tmHeight = 0;
  Integer tmAscent = 0;
  Integer tmDescent = 0;
  Integer tmInternalLeading = 0;
  Integer tmExternalLeading = 0;
  Integer tmAveCharWidth = 0;
  Integer tmMaxCharWidth = 0;
  Integer tmWeight = 0;
  Integer tmOverhang = 0;
  Integer tmDigitizedAspectX = 96;
  Integer tmDigitizedAspectY = 96;
  char tmFirstChar = 0;
  char tmLastChar = 0;
  char tmDefaultChar = 0;
  char tmBreakChar = 0;
  Byte tmItalic = 0;
  Byte tmUnderlined = 0;
  Byte tmStruckOut = 0;
  Byte tmPitchAndFamily = 0;
  Byte tmCharSet = 0;
};
using TTextMetricA = TEXTMETRICA;
enum : Byte { TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04 };

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm);
inline BOOL GetTextMetrics(HDC dc, TEXTMETRICW* tm) { return GetTextMetricsW(dc, tm); }
// The face actually used for the selected font; the character count copied.
Integer GetTextFaceW(HDC dc, Integer count, WideChar* face);

// Extent of count characters (UTF-16 code units; a surrogate pair is one
// glyph). 0 on failure (invalid device context, null text with count > 0 or
// a negative count).
BOOL GetTextExtentPoint32W(HDC dc, const WideChar* str, Integer count, TSize* size);
inline BOOL GetTextExtentPoint32(HDC dc, const WideChar* str, Integer count, TSize* size) {
  return GetTextExtentPoint32W(dc, str, count, size);
}
BOOL GetTextExtentPoint32A(HDC dc, const char* str, Integer count, TSize* size);  // Windows-1252
// Like GetTextExtentPoint32W, and: fit (optional) receives how many
// characters fit into maxExtent, dx (optional, count entries) the extent of
// the first 1, 2, ... characters.
BOOL GetTextExtentExPointW(HDC dc, const WideChar* str, Integer count, Integer maxExtent, Integer* fit, Integer* dx,
                           TSize* size);
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, Integer* widths);

// Text alignment.
enum : UINT {
  TA_NOUPDATECP = 0,
  TA_UPDATECP = 1,
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
  TA_RTLREADING = 256,
  GDI_ERROR = 0xFFFFFFFF,
};
UINT SetTextAlign(HDC dc, UINT align);  // the old alignment, GDI_ERROR on failure
UINT GetTextAlign(HDC dc);
Integer SetTextCharacterExtra(HDC dc, Integer extra);
Integer GetTextCharacterExtra(HDC dc);

// ExtTextOutW options.
enum : UINT { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4, ETO_GLYPH_INDEX = 0x10, ETO_RTLREADING = 0x80 };
// Draws count characters at (x, y) placed by the text alignment. ETO_OPAQUE
// fills rect with the background color first; ETO_CLIPPED clips the text to
// rect; with the OPAQUE background mode the text's cells are filled with the
// background color. dx, when given, holds the advance of each character.
// ETO_RTLREADING is accepted; the characters are drawn in storage order.
BOOL ExtTextOutW(HDC dc, Integer x, Integer y, UINT options, const TRect* rect, const WideChar* str, UINT count,
                 const Integer* dx);
BOOL TextOutW(HDC dc, Integer x, Integer y, const WideChar* str, Integer count);
// ExtTextOutW without options, rectangle or advances that also answers in
// aExtent the width GetTextExtentPoint32W reports for the same characters
// (0 when the call fails), measured in the same pass.
BOOL TextOutExtent(HDC dc, Integer x, Integer y, const WideChar* str, UINT count, Integer& aExtent);
inline BOOL ExtTextOut(HDC dc, Integer x, Integer y, UINT options, const TRect* rect, const WideChar* str, UINT count,
                       const Integer* dx) {
  return ExtTextOutW(dc, x, y, options, rect, str, count, dx);
}
inline BOOL TextOut(HDC dc, Integer x, Integer y, const WideChar* str, Integer count) {
  return TextOutW(dc, x, y, str, count);
}

}  // namespace kyt
