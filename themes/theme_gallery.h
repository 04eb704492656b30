// The theme gallery: a labelled sheet of every detail of every element
// family the gradient renderer draws, each at a size typical of its
// control, in the renderer's active color scheme. Theme authors look at it
// (examples/theme_gallery, `kyt-theme render`); the theme benchmark draws
// the same details. Explorer bars, tool tips and list views are left out (the
// renderer raises its unsupported-element error for them), and so are
// window details (it raises only the drawing event for them).
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"

#include "platform/rtl/typinfo.h"
#include "themes/gradient_renderer.h"

namespace kyt::gallery {

struct TFamily {
  const char* Title;
  TThemedElement Element;
  const TEnumTypeInfo* Details;
};

inline const std::vector<TFamily>& Families() {
  static const std::vector<TFamily> families = {
      {"Buttons, check boxes, radio buttons, group boxes (TThemedButton)", teButton, &TypeInfo<TThemedButton>()},
      {"Toolbars (TThemedToolBar)", teToolBar, &TypeInfo<TThemedToolBar>()},
      {"Tabs (TThemedTab)", teTab, &TypeInfo<TThemedTab>()},
      {"Combo boxes (TThemedComboBox)", teComboBox, &TypeInfo<TThemedComboBox>()},
      {"Edits (TThemedEdit)", teEdit, &TypeInfo<TThemedEdit>()},
      {"Spin buttons (TThemedSpin)", teSpin, &TypeInfo<TThemedSpin>()},
      {"Scroll bars (TThemedScrollBar)", teScrollBar, &TypeInfo<TThemedScrollBar>()},
      {"Progress bars (TThemedProgress)", teProgress, &TypeInfo<TThemedProgress>()},
      {"Headers (TThemedHeader)", teHeader, &TypeInfo<TThemedHeader>()},
      {"Track bars (TThemedTrackBar)", teTrackBar, &TypeInfo<TThemedTrackBar>()},
      {"Status bars (TThemedStatus)", teStatus, &TypeInfo<TThemedStatus>()},
      {"Tree views (TThemedTreeview)", teTreeview, &TypeInfo<TThemedTreeview>()},
  };
  return families;
}

inline bool In(Integer d, Integer lo, Integer hi) { return d >= lo && d <= hi; }

// The size a detail is drawn at.
inline TSize DetailSize(TThemedElement Element, Integer d) {
  switch (Element) {
    case teButton:
      if (In(d, tbRadioButtonUncheckedNormal, tbCheckBoxMixedDisabled)) return {13, 13};
      if (In(d, tbGroupBoxNormal, tbGroupBoxDisabled)) return {120, 44};
      return {75, 23};
    case teToolBar:
      if (d <= ttbToolBarRoot) return {140, 26};
      if (In(d, ttbDropDownButtonNormal, ttbDropDownButtonCheckedHot)) return {36, 22};
      if (In(d, ttbSplitButtonDropDownNormal, ttbSplitButtonDropDownCheckedHot)) return {13, 22};
      if (In(d, ttbSeparatorNormal, ttbSeparatorCheckedHot)) return {6, 22};
      if (In(d, ttbSeparatorVertNormal, ttbSeparatorVertCheckedHot)) return {22, 6};
      return {24, 22};
    case teTab:
      if (d == ttPane || d == ttBody) return {140, 60};
      return {72, 22};
    case teComboBox:
      return d <= tcComboBoxRoot ? TSize{120, 21} : TSize{17, 21};
    case teEdit:
      return {120, 21};
    case teSpin:
      if (In(d, tsUpHorzNormal, tsDownHorzDisabled)) return {16, 17};
      return {17, 11};
    case teScrollBar:
      if (In(d, tsThumbBtnHorzNormal, tsThumbBtnHorzDisabled)) return {48, 17};
      if (In(d, tsThumbBtnVertNormal, tsThumbBtnVertDisabled)) return {17, 48};
      if (In(d, tsLowerTrackHorzNormal, tsUpperTrackHorzDisabled) || d <= tsScrollBarRoot) return {72, 17};
      if (In(d, tsLowerTrackVertNormal, tsUpperTrackVertDisabled)) return {17, 72};
      return {17, 17};
    case teProgress:
      if (d == tpBarVert) return {16, 72};
      if (d == tpChunk) return {48, 16};
      if (d == tpChunkVert) return {16, 48};
      return {140, 16};
    case teHeader:
      return {100, 20};
    case teTrackBar:
      if (d == ttbTrack) return {120, 6};
      if (d == ttbTrackVert) return {6, 72};
      if (In(d, ttbThumbVertNormal, ttbThumbRightDisabled)) return {21, 11};
      if (In(d, ttbThumbNormal, ttbThumbTopDisabled)) return {11, 21};
      if (d == ttbThumbTics) return {2, 6};
      if (d == ttbThumbTicsVert) return {6, 2};
      return {120, 24};
    case teStatus:
      if (d == tsGripperPane) return {22, 22};
      if (d == tsGripper) return {18, 18};
      return {140, 22};
    case teTreeview:
      if (d == ttGlyphClosed || d == ttGlyphOpened) return {12, 12};
      if (d == ttTreeviewDontCare) return {120, 60};
      return {120, 20};
    default:
      return {40, 20};
  }
}

inline void DrawDetail(TKytBaseGradientThemeRenderer& R, HDC DC, TThemedElement Element, Integer d, const TRect& r) {
  switch (Element) {
    case teButton: R.DrawElement(DC, static_cast<TThemedButton>(d), r); break;
    case teToolBar: R.DrawElement(DC, static_cast<TThemedToolBar>(d), r); break;
    case teTab: R.DrawElement(DC, static_cast<TThemedTab>(d), r); break;
    case teComboBox: R.DrawElement(DC, static_cast<TThemedComboBox>(d), r); break;
    case teEdit: R.DrawElement(DC, static_cast<TThemedEdit>(d), r); break;
    case teSpin: R.DrawElement(DC, static_cast<TThemedSpin>(d), r); break;
    case teScrollBar: R.DrawElement(DC, static_cast<TThemedScrollBar>(d), r); break;
    case teProgress: R.DrawElement(DC, static_cast<TThemedProgress>(d), r); break;
    case teHeader: R.DrawElement(DC, static_cast<TThemedHeader>(d), r); break;
    case teTrackBar: R.DrawElement(DC, static_cast<TThemedTrackBar>(d), r); break;
    case teStatus: R.DrawElement(DC, static_cast<TThemedStatus>(d), r); break;
    case teTreeview: R.DrawElement(DC, static_cast<TThemedTreeview>(d), r); break;
    default: break;
  }
}

}  // namespace kyt::gallery

namespace kyt {

// The gallery sheet of the renderer's active theme and scheme, titled with
// their names; a detail that draws nothing keeps its label in light gray.
std::unique_ptr<TBitmap> KytDrawThemeGallery(TKytBaseGradientThemeRenderer& R);
// The same sheet written as a PNG file.
void KytSaveThemeGallery(TKytBaseGradientThemeRenderer& R, const TKytString& FileName);

}  // namespace kyt
