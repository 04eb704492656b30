// TKytObject: the pack's base for owned sub-objects streamed as properties of
// a control (bevels, gradients, fill and effect objects). It carries the
// uniform change notification: Change calls OnChange unless updates are
// suspended. Suspension is a single-level flag, not a counter.
#pragma once

#include "platform/rtl/object.h"
#include "platform/vcl/classes.h"

namespace kyt {

class TKytObject : public TPersistent {
 public:
  explicit TKytObject(TPersistent* Owner);

  TPersistent* Owner() const { return FOwner; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

  void BeginUpdate() { FUpdate = 1; }
  // Resumes notification; with aValue true, notifies once.
  void EndUpdate(bool aValue);
  bool IsUpdating() const { return FUpdate == 1; }

  // Notification point; subclasses add work before or after the inherited one.
  virtual void Change();
  // A ready-made callback that calls Change: handed to sub-objects so that a
  // change deep inside propagates outward.
  void GetChange(TObject* Sender);
  TNotifyEvent ChangeEvent() {
    return [this](TObject* Sender) { GetChange(Sender); };
  }
  // Short textual summary for property editors; empty here.
  virtual TKytString GetSetStr();

 private:
  TPersistent* FOwner;  // not owned; never changes
  TNotifyEvent FOnChange;
  Byte FUpdate = 0;
};

}  // namespace kyt
