// TDropDownControl, what the drop-down fields (the combo box, the date
// picker) share: a sunken field with a drop-down button at its right, the
// popup it opens below it, and the change, drop-down and close-up events.
#pragma once

#include "platform/vcl/popups.h"

namespace kyt {

class TDropDownControl : public TWinControl {
  KYT_PUBLISHED(TDropDownControl, TWinControl)

 public:
  explicit TDropDownControl(TComponent* AOwner) : TWinControl(AOwner) {}

  virtual void DropDown() = 0;
  void CloseUp();
  bool DroppedDown() const { return FPopup && FPopup->IsOpen(); }
  // The drop-down button, client coordinates.
  TRect ButtonRect() const;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent aValue) { FOnChange = std::move(aValue); }
  const TNotifyEvent& OnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(TNotifyEvent aValue) { FOnDropDown = std::move(aValue); }
  const TNotifyEvent& OnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(TNotifyEvent aValue) { FOnCloseUp = std::move(aValue); }

 protected:
  void EraseBackground(HDC) override {}
  UINT GetDialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The popup, made by the first drop-down (nullptr before it).
  TPopupWindow* Popup() const { return FPopup; }
  // Makes the popup with aMake the first time; afterwards gives the one made.
  template <typename TPopup, typename TMake>
  TPopup* EnsurePopup(TMake&& aMake) {
    if (!FPopup) FPopup = aMake();
    return static_cast<TPopup*>(FPopup);
  }
  // Where a popup aSize big opens in aForm's client coordinates: below the
  // field (its right edges lined up when aAlignRight and there is room at
  // the left), above it when there is no room below.
  TPoint DropDownOrigin(TCustomForm* aForm, TSize aSize, bool aAlignRight) const;
  // Paints the sunken frame, the background and the drop-down button; the
  // result is the area inside the frame.
  TRect PaintField(HDC aDC);
  void Changed() {
    if (FOnChange) FOnChange(this);
  }
  void DroppingDown() {
    if (FOnDropDown) FOnDropDown(this);
  }

 private:
  TPopupWindow* FPopup = nullptr;  // owned as a component
  TNotifyEvent FOnChange, FOnDropDown, FOnCloseUp;
};

}  // namespace kyt
