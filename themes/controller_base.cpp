/*
 * Supplies the shared part of a theme controller: the published properties, the stored settings
 * and the moments when a controller registers and unregisters. Component notifications drive
 * registration, while setting Enabled passes the flag to the renderer and may select it with theme
 * services. A concrete descendant has to override RegisterController, UnregisterController and
 * GetThemeRenderer, since the versions here raise.
 */
#include "themes/controller_base.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/published.h"
#include "themes/theme_renderer.h"
#include "themes/theme_services.h"

namespace kyt {

KYT_DEFINE_CLASS(TKytThemesControllerBase)
void TKytThemesControllerBase::DefinePublished(TClassBuilder<TKytThemesControllerBase>& B) {
  // The two form provider properties go through plain wrappers to virtual accessors, so a
  // descendant's overrides also apply to access through the published properties.
  B.Prop(u"About", &TKytThemesControllerBase::About, &TKytThemesControllerBase::SetAbout)
      .Prop(u"Enabled", &TKytThemesControllerBase::Enabled, &TKytThemesControllerBase::SetEnabledProp)
      .Prop(u"FormThemeProvidersEnabled", &TKytThemesControllerBase::FormThemeProvidersEnabled,
            &TKytThemesControllerBase::SetFormThemeProvidersEnabledProp)
      .Prop(u"FormThemeProviderOptions", &TKytThemesControllerBase::FormThemeProviderOptions,
            &TKytThemesControllerBase::SetFormThemeProviderOptionsProp);
}

TKytThemesControllerBase::TKytThemesControllerBase(TComponent* AOwner) : TKytCustomComponent(AOwner) {
  FEnabled = true;
}

void TKytThemesControllerBase::SetEnabled(bool Value) {
  // Stored before the renderer is looked up, so the choice is kept when there is none yet. There
  // is no test for an unchanged value: setting true again selects the renderer again.
  FEnabled = Value;
  TKytThemeRenderer* renderer = GetThemeRenderer();
  if (!renderer) return;
  renderer->SetEnabled(FEnabled);
  if (FEnabled && !HasState(csDesigning)) KytThemeServices()->SelectThemeRenderer(renderer->GetThemeRendererName());
}

void TKytThemesControllerBase::RegisterController() {
  throw Exception(ClassName() + u".RegisterController method undefined!");
}

void TKytThemesControllerBase::UnregisterController() {
  throw Exception(ClassName() + u".UnregisterController method undefined!");
}

TKytThemeRenderer* TKytThemesControllerBase::GetThemeRenderer() const {
  throw Exception(u"TKytThemesControllerBase.GetThemeRenderer method is not implemented!");
}

TKytFormThemeProviderOptions TKytThemesControllerBase::GetFormThemeProviderOptions() const {
  return FFormThemeProviderOptions;
}

bool TKytThemesControllerBase::GetFormThemeProvidersEnabled() const { return FFormThemeProvidersEnabled; }

void TKytThemesControllerBase::SetFormThemeProviderOptions(TKytFormThemeProviderOptions Value) {
  FFormThemeProviderOptions = Value;
}

void TKytThemesControllerBase::SetFormThemeProvidersEnabled(bool Value) { FFormThemeProvidersEnabled = Value; }

void TKytThemesControllerBase::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == this) UnregisterController();
  // AComponent is not compared here, so registration repeats with later insertions and an override
  // must bear repeated calls.
  if (Operation == TOperation::opInsert) RegisterController();
}

}  // namespace kyt
