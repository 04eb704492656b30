// TKytApplication: the pack's application object. Besides its options for
// the operating system's visual styles it performs the theme-change
// broadcast that theme services start: every form of the screen hears
// CM_KYTTHEMECHANGED, and the visible ones pass it on to their controls and
// send WM_THEMECHANGED to their windows.
#pragma once

#include "platform/rtl/object.h"
#include "platform/vcl/application.h"

namespace kyt {

class TKytApplication : public TObject {
 public:
  TKytApplication() = default;

  // Effective: the option is set, the platform's theme services report
  // themes available, and the application draws with them.
  bool UseXPThemes() const;
  // The option alone.
  bool UseXPThemesOption() const { return FUseXPThemes; }
  void SetUseXPThemes(bool Value) { FUseXPThemes = Value; }
  // When set, the broadcast leaves WM_THEMECHANGED out for the forms
  // themselves (their windowed descendants still get it).
  bool UseXPThemesKytOnly() const { return FUseXPThemesKytOnly; }
  void SetUseXPThemesKytOnly(bool Value) { FUseXPThemesKytOnly = Value; }

  // The theme-change broadcast over the screen's forms, by index. Every
  // message is sent, so all receivers have reacted when it returns.
  virtual void DoThemeChange();

 private:
  bool FUseXPThemes = true;
  bool FUseXPThemesKytOnly = false;
};

// The application object, created on first use.
TKytApplication* GetKytApplication();
inline constexpr TGlobalRef<TKytApplication, &GetKytApplication> KytApplication{};

}  // namespace kyt
