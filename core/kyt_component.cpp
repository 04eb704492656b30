#include "core/kyt_component.h"

namespace kyt {

TKytCustomComponent::TKytCustomComponent(TComponent* AOwner) : TComponent(AOwner) {}

void TKytCustomComponent::EndUpdate(bool aValue) {
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0 && aValue) Change();
}

void TKytCustomComponent::Change() {
  if (!IsUpdating() && FOnChange) FOnChange(this);
}

void TKytCustomComponent::GetChange(TObject*) { Change(); }

}  // namespace kyt
