// TKytThemesControllerBase: the component a form carries to own the choice
// of renderer. Descendants register themselves as the one controller when
// they enter their owner, hand out their renderer and switch it on and off
// through Enabled; enabling outside design mode selects the renderer with
// theme services again, which re-activates its default theme and scheme.
#pragma once

#include "core/kyt_component.h"
#include "themes/theme_types.h"

namespace kyt {

class TKytThemeRenderer;

class TKytThemesControllerBase : public TKytCustomComponent {
  KYT_PUBLISHED(TKytThemesControllerBase, TKytCustomComponent)

 public:
  explicit TKytThemesControllerBase(TComponent* AOwner);

  bool Enabled() const { return GetEnabled(); }
  void SetEnabledProp(bool Value) { SetEnabled(Value); }
  bool FormThemeProvidersEnabled() const { return GetFormThemeProvidersEnabled(); }
  void SetFormThemeProvidersEnabledProp(bool Value) { SetFormThemeProvidersEnabled(Value); }
  TKytFormThemeProviderOptions FormThemeProviderOptions() const { return GetFormThemeProviderOptions(); }
  void SetFormThemeProviderOptionsProp(TKytFormThemeProviderOptions Value) { SetFormThemeProviderOptions(Value); }
  TKytThemeRenderer* ThemeRenderer() const { return GetThemeRenderer(); }

  bool GetEnabled() const { return FEnabled; }
  // Stores the flag, passes it to the renderer and, when true outside design
  // mode, selects the renderer with theme services.
  void SetEnabled(bool Value);

  // Raise "<class>.RegisterController method undefined!" and
  // "<class>.UnregisterController method undefined!".
  virtual void RegisterController();
  virtual void UnregisterController();
  // Raises "TKytThemesControllerBase.GetThemeRenderer method is not
  // implemented!".
  virtual TKytThemeRenderer* GetThemeRenderer() const;
  virtual TKytFormThemeProviderOptions GetFormThemeProviderOptions() const;
  virtual bool GetFormThemeProvidersEnabled() const;
  virtual void SetFormThemeProviderOptions(TKytFormThemeProviderOptions Value);
  virtual void SetFormThemeProvidersEnabled(bool Value);

 protected:
  // Removal of the controller itself unregisters it; any insertion into the
  // owner (the controller's own included) registers it.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool FEnabled = true;
  bool FFormThemeProvidersEnabled = false;
  TKytFormThemeProviderOptions FFormThemeProviderOptions;
};

}  // namespace kyt
