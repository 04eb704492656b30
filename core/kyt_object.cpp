/*
 * Gates OnChange behind a one-level flag, so one EndUpdate lifts the suspension however many
 * BeginUpdate calls came before it.
 */
#include "core/kyt_object.h"

namespace kyt {

TKytObject::TKytObject(TPersistent* Owner) : FOwner(Owner) {}

void TKytObject::EndUpdate(bool aValue) {
  FUpdate = 0;
  if (aValue) Change();
}

void TKytObject::Change() {
  if (FUpdate != 1 && FOnChange) FOnChange(this);
}

void TKytObject::GetChange(TObject*) { Change(); }

TKytString TKytObject::GetSetStr() { return {}; }

}  // namespace kyt
