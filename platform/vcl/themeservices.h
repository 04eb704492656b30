// The operating system's visual styles, as this system provides them: theme
// handles per element class, the visual-styles functions (DrawThemeBackground,
// DrawThemeText, GetThemePartSize ...) and TThemeServices, the form
// library's object over them (themes available or not, GetElementDetails,
// DrawElement).
//
// The visual style is this system's own: light gradients with soft borders.
// Themes are available unless the environment variable KYT_THEMES is "0" or
// SetThemesAvailable(false) says otherwise; whether the application uses
// them is a separate switch (SetAppThemed).
#pragma once

#include "platform/gdi/gdiobj.h"
#include "platform/rtl/object.h"
#include "platform/vcl/themedelements.h"
#include "platform/vcl/windows.h"

namespace kyt {

struct TThemedElementDetails {
  TThemedElement Element = teButton;
  Integer Part = 0;
  Integer State = 0;
  friend bool operator==(const TThemedElementDetails&, const TThemedElementDetails&) = default;
};

using HTHEME = NativeUInt;  // 0: no theme
using HRESULT = Integer;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

enum THEMESIZE { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };

// [SECTION] Visual-styles functions
// Theme data for a window class list such as u"BUTTON" (the class names of
// the themed elements); 0 when themes are not active or the class is unknown.
HTHEME OpenThemeData(HWND hwnd, const TKytString& ClassList);
HRESULT CloseThemeData(HTHEME hTheme);
// Themes are available and switched on.
bool IsThemeActive();
// The application draws with themes (IsThemeActive and SetAppThemed).
bool IsAppThemed();
HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, Integer iPartId, Integer iStateId, const TRect* pRect,
                            const TRect* pClipRect);
HRESULT DrawThemeText(HTHEME hTheme, HDC hdc, Integer iPartId, Integer iStateId, const TKytString& Text,
                      Integer CharCount, Cardinal dwTextFlags, Cardinal dwTextFlags2, const TRect* pRect);
HRESULT DrawThemeEdge(HTHEME hTheme, HDC hdc, Integer iPartId, Integer iStateId, const TRect* pDestRect, UINT uEdge,
                      UINT uFlags, TRect* pContentRect);
HRESULT GetThemePartSize(HTHEME hTheme, HDC hdc, Integer iPartId, Integer iStateId, const TRect* prc,
                         THEMESIZE eSize, TSize* psz);
HRESULT GetThemeTextExtent(HTHEME hTheme, HDC hdc, Integer iPartId, Integer iStateId, const TKytString& Text,
                           Integer CharCount, Cardinal dwTextFlags, const TRect* pBoundingRect, TRect* pExtentRect);
HRESULT GetThemeBackgroundContentRect(HTHEME hTheme, HDC hdc, Integer iPartId, Integer iStateId,
                                      const TRect* pBoundingRect, TRect* pContentRect);
// A system color of the theme (the platform's system color of that index).
COLORREF GetThemeSysColor(HTHEME hTheme, Integer iColorId);
// Theme color properties.
enum : Integer { TMT_BORDERCOLOR = 3801, TMT_FILLCOLOR = 3802, TMT_TEXTCOLOR = 3803 };
HRESULT GetThemeColor(HTHEME hTheme, Integer iPartId, Integer iStateId, Integer iPropId, COLORREF* pColor);
// Asks the parent of hwnd to paint its background into hdc (in hwnd's client
// coordinates), limited to prc when given.
HRESULT DrawThemeParentBackground(HWND hwnd, HDC hdc, const TRect* prc);
bool IsThemeBackgroundPartiallyTransparent(HTHEME hTheme, Integer iPartId, Integer iStateId);

// [SECTION] TThemeServices
class TThemeServices {
 public:
  TThemeServices();

  bool ThemesAvailable() const;
  // Available, and the application uses them.
  bool ThemesEnabled() const;
  // Reloads the theme data (after a system theme change) and raises
  // OnThemeChange.
  void ApplyThemeChange();
  void UpdateThemes() { ApplyThemeChange(); }
  TNotifyEvent OnThemeChange;

  HTHEME Theme(TThemedElement Element) const;

  TThemedElementDetails GetElementDetails(TThemedButton Detail) const;
  TThemedElementDetails GetElementDetails(TThemedComboBox Detail) const;
  TThemedElementDetails GetElementDetails(TThemedEdit Detail) const;
  TThemedElementDetails GetElementDetails(TThemedExplorerBar Detail) const;
  TThemedElementDetails GetElementDetails(TThemedHeader Detail) const;
  TThemedElementDetails GetElementDetails(TThemedListview Detail) const;
  TThemedElementDetails GetElementDetails(TThemedProgress Detail) const;
  TThemedElementDetails GetElementDetails(TThemedScrollBar Detail) const;
  TThemedElementDetails GetElementDetails(TThemedSpin Detail) const;
  TThemedElementDetails GetElementDetails(TThemedStatus Detail) const;
  TThemedElementDetails GetElementDetails(TThemedTab Detail) const;
  TThemedElementDetails GetElementDetails(TThemedToolBar Detail) const;
  TThemedElementDetails GetElementDetails(TThemedToolTip Detail) const;
  TThemedElementDetails GetElementDetails(TThemedTrackBar Detail) const;
  TThemedElementDetails GetElementDetails(TThemedTreeview Detail) const;
  TThemedElementDetails GetElementDetails(TThemedWindow Detail) const;

  void DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect = nullptr);
  void DrawText(HDC DC, const TThemedElementDetails& Details, const TKytString& S, TRect R, Cardinal Flags,
                Cardinal Flags2 = 0);
  bool DrawEdge(HDC DC, const TThemedElementDetails& Details, const TRect& R, UINT Edge, UINT Flags,
                TRect* ContentRect = nullptr);
  void DrawParentBackground(HWND Window, HDC Target, const TThemedElementDetails* Details, bool OnlyIfTransparent,
                            const TRect* Bounds = nullptr);
  TRect ContentRect(HDC DC, const TThemedElementDetails& Details, TRect BoundingRect);
  bool HasTransparentParts(const TThemedElementDetails& Details);

 private:
  bool FAvailable;
};

// The form library's theme services object, created at first use.
TThemeServices* ThemeServices();
// Switches the availability of themes (as if the system had themes or not).
void SetThemesAvailable(bool Available);
// Switches whether the application draws with themes.
void SetAppThemed(bool Themed);

// (Part, State) of a detail ordinal of Element's enumeration, and back; used
// by GetElementDetails. An ordinal outside the enumeration gives (0, 0).
TThemedElementDetails ElementDetailsOf(TThemedElement Element, Integer DetailOrdinal);
// The window class name of an element's theme data ("BUTTON", "TAB" ...).
TKytString ThemeClassName(TThemedElement Element);

}  // namespace kyt
