// TKytThemeRenderer: the interface every pack theme renderer implements and
// theme services route native-mode requests to.
//
// The virtual operations keep the order of the renderer's slot table. Most of
// them are abstract: this base answers them with EAbstractError, so a
// descendant that leaves one out fails loudly when it is asked. Controller,
// Init and GetThemeRendererName are class-level operations: their answer does
// not depend on the instance, but they are reached through one so that
// theme services can ask any registered renderer for its name.
#pragma once

#include <memory>

#include "platform/gdi/gdiobj.h"
#include "platform/gdi/objects.h"
#include "platform/rtl/object.h"
#include "platform/vcl/themeservices.h"
#include "themes/theme_types.h"

namespace kyt {

class TKytThemesControllerBase;

class TKytThemeRenderer : public TObject {
 public:
  TKytThemeRenderer() = default;
  // Leaves theme services' registry (a renderer that goes away while still
  // registered must not stay current).
  ~TKytThemeRenderer() override;

  // Slots 0-7.
  virtual bool GetEnabled();
  virtual void SetEnabled(bool Value);
  virtual TKytString GetActiveThemeName();
  virtual TKytString GetActiveColorSchemeName();
  // The empty set.
  virtual TKytFormThemeProviderOptions GetFormThemeProviderOptions();
  // False.
  virtual bool GetFormThemeProvidersEnabled();
  // Do nothing.
  virtual void SetFormThemeProviderOptions(TKytFormThemeProviderOptions Value);
  virtual void SetFormThemeProvidersEnabled(bool Value);

  // Slots 8-10, class-level.
  // Raise "TKytThemesRenderer.Controller method is not implemented!" and
  // "TKytThemesRenderer.Init method is not implemented!".
  virtual TKytThemesControllerBase* Controller() const;
  virtual void Init() const;
  // The name the renderer is registered and selected under; empty here.
  virtual TKytString GetThemeRendererName() const;

  // Slots 11-14.
  virtual bool ActivateColorScheme(const TKytString& AColorScheme, bool ADoApply);
  virtual bool ActivateTheme(const TKytString& AFileName, const TKytString& AColorScheme);
  virtual bool ActivateDefaultTheme(const TKytString& AColorScheme, bool aDoApply);
  virtual void DeactivateTheme();

  // Slot 15: the virtual constructor, a new renderer of the same class.
  virtual std::unique_ptr<TKytThemeRenderer> NewInstance() const;

  // Slots 16-23: metrics.
  virtual TRect ContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect);
  virtual bool GetThemeBackgroundExtent(HDC DC, TThemedElement Detail, Integer iPartID, Integer iStateID,
                                        const TRect& ContentRect, TRect* ExtentRect);
  virtual TColor GetThemeColor(TThemedElement AElement, Integer iPartId, Integer iStateId, Integer iPropId);
  virtual bool GetThemeFont(HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId, Integer iPropId,
                            LOGFONTW* font);
  virtual bool GetThemePartSize(HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId, TSize& size);
  virtual TColor GetThemeSysColor(TThemedElement Detail, Integer ColorID);
  virtual Integer GetThemeSysSize(TThemedElement Detail, Integer iSizeId);
  virtual bool GetThemeTextExtent(HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId,
                                  const TKytString& Text, Integer CharCount, Cardinal dwTextFlags,
                                  const TRect* BoundingRect, TRect* ExtentRect);

  // Slots 24-26.
  // 1 while the renderer is enabled, else 0.
  virtual HTHEME GetCurrentThemeHandle();
  // Do nothing.
  virtual void RegisterFormThemeProvider(TObject* Value);
  virtual void UnregisterFormThemeProvider(TObject* Value);

  // Slots 27-58: per element enumeration, without and with clip rectangle.
  virtual void DrawElement(HDC DC, TThemedButton Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedButton Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedComboBox Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedComboBox Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedEdit Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedEdit Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedExplorerBar Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedExplorerBar Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedProgress Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedProgress Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedScrollBar Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedScrollBar Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedSpin Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedSpin Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedStatus Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedStatus Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedTab Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedTab Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedToolBar Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedToolBar Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedToolTip Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedToolTip Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedTrackBar Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedTrackBar Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedWindow Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedWindow Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedListview Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedListview Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedHeader Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedHeader Detail, const TRect& R, const TRect* ClipRect);
  virtual void DrawElement(HDC DC, TThemedTreeview Detail, const TRect& R);
  virtual void DrawElement(HDC DC, TThemedTreeview Detail, const TRect& R, const TRect* ClipRect);
  // Slot 59: any element by its details record.
  virtual void DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect);

  // Slots 60-62.
  virtual void DrawThemeParentBackground(HWND Wnd, HDC DC, const TRect* ARect);
  virtual bool DrawThemeEdge(HDC DC, TThemedElement aElement, Integer iPartId, Integer iStateId,
                             const TRect* pDestRect, UINT uEdge, UINT uFlags, TRect* pContentRect);
  virtual bool DrawThemeText(HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId,
                             const TKytString& Text, Integer CharCount, Cardinal dwTextFlags, Cardinal dwTextFlags2,
                             const TRect& ARect);

  // Read-only properties over slots 0-7.
  bool Enabled() { return GetEnabled(); }
  TKytString ActiveThemeName() { return GetActiveThemeName(); }
  TKytString ActiveColorSchemeName() { return GetActiveColorSchemeName(); }
  bool FormThemeProvidersEnabled() { return GetFormThemeProvidersEnabled(); }
  TKytFormThemeProviderOptions FormThemeProviderOptions() { return GetFormThemeProviderOptions(); }
};

}  // namespace kyt
