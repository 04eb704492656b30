/*
 * Resolves system colors to fixed palette values and converts colors to and from text. ColorToRGB
 * looks only at the high byte to tell a system color from a literal one. The text conversions try
 * the name table first and fall back to numbers, and they work on the unresolved value, so a
 * system color keeps its name and is not replaced by its current RGB value.
 */
#include "platform/gdi/colors.h"

namespace kyt {

namespace {
// The classic desktop palette, indexed by COLOR_*.
constexpr COLORREF kSysColors[COLOR_ENDCOLORS + 1] = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // background
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // app workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // gray text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3D dark shadow
    RGB(212, 208, 200),  // 3D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    0,                   // (unused index 25)
    RGB(0, 0, 128),      // hot light
    RGB(166, 202, 240),  // gradient active caption
    RGB(192, 192, 192),  // gradient inactive caption
    RGB(10, 36, 106),    // menu highlight
    RGB(212, 208, 200),  // menu bar
};
}  // namespace

COLORREF GetSysColor(int index) {
  // An index outside 0 to 30 gives 0, which cannot be told from a real black entry.
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  return kSysColors[index];
}

TColor ColorToRGB(TColor color) {
  // clBtnFace is 0xFF00000F: the high byte matches, the low byte is 15, and entry 15 gives
  // 0x00C8D0D4. The two middle bytes are ignored. clNone has the high byte 0x1F and so passes
  // through.
  if ((static_cast<Cardinal>(color) & 0xFF000000u) == 0xFF000000u)
    return static_cast<TColor>(GetSysColor(static_cast<int>(color & 0xFF)));
  return color;
}

}  // namespace kyt

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace kyt {

namespace {
struct TColorName {
  TColor Value;
  const char16_t* Name;
};
// Searched from the top in both directions. The values are distinct; if a second name for the same
// value were added, the earlier entry would be the one written out, while both names could be
// read.
constexpr TColorName kColorNames[] = {
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"},
    {clSkyBlue, u"clSkyBlue"},
    {clCream, u"clCream"},
    {clMedGray, u"clMedGray"},
    {clActiveBorder, u"clActiveBorder"},
    {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"},
    {clBackground, u"clBackground"},
    {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"},
    {clBtnShadow, u"clBtnShadow"},
    {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"},
    {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"},
    {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"},
    {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"},
    {clMenuBar, u"clMenuBar"},
    {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"},
    {clNone, u"clNone"},
    {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"},
    {cl3DLight, u"cl3DLight"},
    {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"},
    {clWindowText, u"clWindowText"},
};
}  // namespace

// Compares the exact value, so a literal color equal to a system color's palette entry does not
// get the system name. ident is left untouched when nothing matches.
bool ColorToIdent(TColor color, TKytString& ident) {
  for (const TColorName& n : kColorNames)
    if (n.Value == color) {
      ident = n.Name;
      return true;
    }
  return false;
}

bool IdentToColor(const TKytString& ident, TColor& color) {
  for (const TColorName& n : kColorNames)
    if (SameText(ident, n.Name)) {
      color = n.Value;
      return true;
    }
  return false;
}

TKytString ColorToString(TColor color) {
  TKytString s;
  if (ColorToIdent(color, s)) return s;
  // The step through Cardinal keeps negative values to eight digits: 0xFF0000FF has no name and
  // becomes "$FF0000FF", where widening the signed value would fill the upper half with ones.
  return u"$" + IntToHex(static_cast<Int64>(static_cast<Cardinal>(color)), 8);
}

TColor StringToColor(const TKytString& s) {
  TColor c;
  // Names go first; only a text that is no name is parsed as a number.
  if (IdentToColor(s, c)) return c;
  Int64 v;
  // Both the signed and the unsigned spelling of a 32-bit value are accepted: -16777201,
  // 4278190095 and $FF00000F all give clBtnFace. The cast below folds them to the same bits, so
  // the range has to be checked before it.
  if (!TryStrToInt64(s, v) || v < INT32_MIN || v > static_cast<Int64>(UINT32_MAX))
    throw EConvertError(u"'" + s + u"' is not a valid integer value");
  return static_cast<TColor>(static_cast<Cardinal>(v));
}

}  // namespace kyt
