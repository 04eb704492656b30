// TKytCustomComponent: the pack's base for non-visual components placed on a
// form (theme controllers, the ribbon adapter, hook components), with change
// notification suspended by nested BeginUpdate/EndUpdate pairs.
#pragma once

#include "platform/rtl/object.h"
#include "platform/vcl/classes.h"

namespace kyt {

class TKytCustomComponent : public TComponent {
  KYT_PUBLISHED(TKytCustomComponent, TComponent)

 public:
  explicit TKytCustomComponent(TComponent* AOwner);

  // Informational text with no effect on behaviour.
  const TKytString& About() const { return FAbout; }
  void SetAbout(const TKytString& value) { FAbout = value; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

  void BeginUpdate() { ++FUpdateCount; }
  // Decrements the count when above zero; a call that leaves it at zero with
  // aValue true notifies.
  void EndUpdate(bool aValue);
  bool IsUpdating() const { return FUpdateCount != 0; }
  Word UpdateCount() const { return FUpdateCount; }

  virtual void Change();
  void GetChange(TObject* Sender);
  TNotifyEvent ChangeEvent() {
    return [this](TObject* Sender) { GetChange(Sender); };
  }

 private:
  TKytString FAbout;
  TNotifyEvent FOnChange;
  Word FUpdateCount = 0;
};

}  // namespace kyt
