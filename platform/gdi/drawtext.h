// Formatted text in a rectangle (DrawTextW).
//
// Lines end at carriage return, line feed or both (unless DT_SINGLELINE);
// DT_WORDBREAK wraps at spaces and tabs, and cuts a word that is wider than
// the rectangle between characters. "&" marks the next character as the
// mnemonic, which is underlined ("&&" is one "&"), unless DT_NOPREFIX.
// DT_EXPANDTABS puts tab stops every 8 widths of the letter "o" (DT_TABSTOP:
// bits 8 and up of the format give the count). The ellipsis flags shorten a
// line that is too wide: DT_END_ELLIPSIS and DT_WORD_ELLIPSIS at the end
// (the latter after the last whole word that fits), DT_PATH_ELLIPSIS in the
// middle, keeping the part from the last "\" or "/" on. DT_CALCRECT measures
// only: the rectangle's right edge becomes its left edge plus the widest line
// and its bottom the end of the last line. The result is the text height (for
// DT_VCENTER and DT_BOTTOM the distance from the top to the text's bottom),
// 0 on failure.
#pragma once

#include "platform/gdi/text.h"

namespace kyt {

enum : UINT {
  DT_TOP = 0x0,
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_EXPANDTABS = 0x40,
  DT_TABSTOP = 0x80,
  DT_NOCLIP = 0x100,
  DT_EXTERNALLEADING = 0x200,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
  DT_INTERNAL = 0x1000,
  DT_EDITCONTROL = 0x2000,
  DT_PATH_ELLIPSIS = 0x4000,
  DT_END_ELLIPSIS = 0x8000,
  DT_MODIFYSTRING = 0x10000,
  DT_RTLREADING = 0x20000,
  DT_WORD_ELLIPSIS = 0x40000,
  DT_NOFULLWIDTHCHARBREAK = 0x80000,
  DT_HIDEPREFIX = 0x100000,
  DT_PREFIXONLY = 0x200000,
};

// count -1: the text ends at its terminating zero. A constant text ignores
// DT_MODIFYSTRING.
Integer DrawTextW(HDC dc, const WideChar* str, Integer count, TRect* rect, UINT format);
// With DT_MODIFYSTRING a shortened single line is written back over the
// text: at most count characters, followed by a terminating zero only when
// it is shorter than count.
Integer DrawTextW(HDC dc, WideChar* str, Integer count, TRect* rect, UINT format);
inline Integer DrawText(HDC dc, const WideChar* str, Integer count, TRect* rect, UINT format) {
  return DrawTextW(dc, str, count, rect, format);
}

}  // namespace kyt
