// TKytThemeServices: the process-wide switchboard between controls that ask
// for themed drawing and the renderers that provide it.
//
// It keeps a registry of named renderers (references only) and the current
// one, decides per request whether it is served unthemed, by the operating
// system's visual styles (platform mode) or by the current renderer (native
// mode), routes the request accordingly, and starts the theme-change
// broadcast of the application object. A hidden utility window receives the
// system's theme-changed message.
//
// One instance exists per process: KytThemeServices() creates it on first
// use; it is freed at exit (or by FreeKytThemeServices).
#pragma once

#include <memory>

#include "platform/gdi/colors.h"
#include "platform/gdi/gdiobj.h"
#include "platform/rtl/object.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/themeservices.h"
#include "platform/vcl/windows.h"
#include "themes/theme_types.h"

namespace kyt {

// The window part of the small close button, the only window part that
// detail records reach a renderer with.
constexpr Integer kWindowSmallCloseButtonPart = 19;

class TKytThemeRenderer;

class TKytThemeServices : public TObject {
 public:
  TKytThemeServices();
  ~TKytThemeServices() override;

  // The hidden utility window.
  HWND Handle() const { return FHWND; }
  bool SystemThemeIsChanging() const { return FSystemThemeIsChanging; }
  TKytThemeRenderer* CurrentRenderer() const { return FCurrentRenderer; }
  // Renderer names, each with its renderer (a TKytThemeRenderer*) attached.
  const TStringList& AvailableRenderers() const { return FAvailableRenderers; }
  bool SubstToolBarToButton() const { return FSubstToolBarToButton; }
  void SetSubstToolBarToButton(bool Value) { FSubstToolBarToButton = Value; }

  // Adds the renderer under its class-level name; the first one registered
  // becomes current at once. Duplicates are not checked.
  void RegisterThemeRenderer(TKytThemeRenderer* aThemeRenderer);
  // Makes the first renderer of that name (without case) current, activates
  // its default theme and color scheme and broadcasts a theme change. An
  // unknown name changes nothing.
  void SelectThemeRenderer(const TKytString& aRendererName);

  bool ThemesEnabled(TKytThemeMode Value) const;
  // The mode a request for Value is served in.
  TKytThemeMode UseTheme(TKytThemeMode Value) const;
  void ApplyThemeChange();
  virtual void DoOnThemeChange();
  // Window procedure of the utility window.
  void WndProc(TMessage& Message);

  // The ordinal of the per-element enumeration member that Details name.
  static Integer GetDetailOrd(const TThemedElementDetails& Details);

  // [SECTION] Routed requests
  void DrawElement(TKytThemeMode Theme, HDC DC, TThemedButton Detail, const TRect& R, const TRect* ClipRect);
  void DrawElement(TKytThemeMode Theme, HDC DC, TThemedWindow Detail, const TRect& R, const TRect* ClipRect);
  void DrawElement(TKytThemeMode Theme, HDC DC, const TThemedElementDetails& Details, const TRect& R,
                   const TRect* ClipRect);
  void DrawThemeText(TKytThemeMode Theme, HDC DC, const TThemedElementDetails& Details, const TKytString& Text,
                     Integer CharCount, Cardinal Flags, Cardinal Flags2, const TRect& R);
  bool DrawThemeEdge(TKytThemeMode Theme, HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId,
                     const TRect* pDestRect, UINT uEdge, UINT uFlags, TRect* pContentRect);
  TColor GetThemeSysColor(TKytThemeMode Theme, TThemedElement Detail, Integer ColorID);
  // A color property of an element detail; none mode answers clNone, as
  // does platform mode when the visual styles have no such property.
  TColor GetThemeColor(TKytThemeMode Theme, TThemedElement Detail, Integer iPartId, Integer iStateId,
                       Integer iPropId);
  // A size of the theme; -1 when it is not provided (none and platform mode:
  // the platform's visual styles give no theme sizes).
  Integer GetThemeSysSize(TKytThemeMode Theme, TThemedElement Detail, Integer iSizeId);
  bool GetThemeTextExtent(TKytThemeMode Theme, HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId,
                          const TKytString& Text, Integer CharCount, Cardinal dwTextFlags, const TRect* BoundingRect,
                          TRect* ExtentRect);
  bool GetThemePartSize(TKytThemeMode Theme, HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId,
                        TSize& size);
  bool GetThemePartSize(TKytThemeMode Theme, HDC DC, const TThemedElementDetails& Details, TSize& size);

  // Called by a renderer that goes away: its entries leave the registry and,
  // when it was current, no renderer is current any more.
  static void RendererDestroyed(TKytThemeRenderer* aRenderer);

 private:
  HWND FHWND = 0;
  bool FSystemThemeIsChanging = false;
  bool FUseThemes = false;
  TKytThemeRenderer* FCurrentRenderer = nullptr;  // not owned
  TStringList FAvailableRenderers;                // renderers attached, not owned
  bool FSubstToolBarToButton = true;
};

// The theme services object, created on the first call.
TKytThemeServices* KytThemeServices();
// The theme services object if it exists, without creating it.
TKytThemeServices* KytThemeServicesIfExists();
// Frees the theme services object now; the next KytThemeServices() call
// creates a new one.
void FreeKytThemeServices();

}  // namespace kyt
