/*
 * Publishes the base component's properties and funnels its change notifications through Change,
 * which holds them back while updating.
 */
#include "core/kyt_component.h"

#include "platform/vcl/published.h"

namespace kyt {

KYT_DEFINE_CLASS(TKytCustomComponent)
void TKytCustomComponent::DefinePublished(TClassBuilder<TKytCustomComponent>& B) {
  using C = TKytCustomComponent;
  B.Prop(u"About", &C::About, &C::SetAbout).Prop(u"OnChange", &C::OnChange, &C::SetOnChange);
}

TKytCustomComponent::TKytCustomComponent(TComponent* AOwner) : TComponent(AOwner) {}

// Surplus calls leave the counter at 0 but still notify when aValue is true.
void TKytCustomComponent::EndUpdate(bool aValue) {
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0 && aValue) Change();
}

void TKytCustomComponent::Change() {
  if (!IsUpdating() && FOnChange) FOnChange(this);
}

void TKytCustomComponent::GetChange(TObject*) { Change(); }

}  // namespace kyt
