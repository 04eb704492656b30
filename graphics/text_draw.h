// Drawing and measuring wide text in a rectangle with the platform's
// text-format flags (DT_*). On an NT-family system the platform's DrawTextW
// does the work; otherwise, or with KYT_DT_OWNLAYOUT in Format, the pack's
// own layout runs, which follows the same contract: line breaks, word wrap,
// tab expansion, mnemonic prefixes, alignment, ellipses and measuring.
#pragma once

#include "platform/gdi/drawtext.h"

namespace kyt {

// The pack's private flag: always use the own layout.
constexpr UINT KYT_DT_OWNLAYOUT = 0x10000000;

// Count -1: the text ends at its terminating zero. The result is the height
// of the text (the own layout: the final line position minus Rect.Top), 0 on
// failure. With DT_MODIFYSTRING a shortened line is copied back over Str, at
// most as many characters as the text had.
Integer KytDrawTextW(HDC DC, WideChar* Str, Integer Count, UINT Format, TRect& Rect);
// The same for a string (a shortened text is not written back).
Integer KytDrawText(HDC DC, const TKytString& Text, Integer Count, UINT Format, TRect& Rect);

}  // namespace kyt
