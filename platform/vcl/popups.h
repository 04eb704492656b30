// The popup layer: windows that open above everything else in a form (menus,
// drop-down calendars, the hint window).
//
// A popup window is a top-most child window of the form it opens in
// (WS_EX_TOPMOST): it is painted after every other child and found first
// under the mouse. An input popup (menus, drop-downs) takes the mouse capture
// while it is open and the keyboard: key and character messages of the
// window system go to the top input popup first. Input popups form a chain
// (a sub-menu opens from its menu); a click outside every popup of the chain
// closes them all (and is not passed on), Esc closes the top one, and focus
// loss or a hidden form closes them all. A popup that is not an input popup
// (the hint window) only shows; the mouse passes through it.
#pragma once

#include "platform/vcl/controls.h"

namespace kyt {

class TCustomForm;

class TPopupWindow : public TCustomControl {
  KYT_PUBLISHED(TPopupWindow, TCustomControl)

 public:
  explicit TPopupWindow(TComponent* AOwner);
  void BeforeDestruction() override;

  // Opens the window with Bounds (client coordinates of Form) moved so that
  // it lies inside the form's client area. An input popup opened from another
  // (ParentPopup) closes the popups above that one; opened without one, it
  // closes every open popup first.
  void Popup(TCustomForm* Form, const TRect& Bounds, TPopupWindow* ParentPopup = nullptr);
  // Closes the popups opened from this one, then this one.
  void ClosePopup();
  bool IsOpen() const { return FOpen; }
  TPopupWindow* ParentPopup() const { return FParentPopup; }
  bool TakesInput() const { return FTakesInput; }
  // Raised after the window closed.
  const TNotifyEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent v) { FOnClose = std::move(v); }

  bool CanFocus() const override { return false; }
  void WndProc(TMessage& Message) override;

 protected:
  void CreateParams(TCreateWindowParams& Params) override;
  // Key messages while this is the top input popup; true when handled (the
  // message then goes no further). Esc closes the popup.
  virtual bool PopupKey(Word Key, TShiftState Shift);
  virtual bool PopupChar(char16_t Ch);
  virtual void PopupClosed() {}
  bool FTakesInput = true;

 private:
  void HandlePopupMouse(TMessage& Message);
  void MouseMessage(UINT Msg, WPARAM Keys, const TPoint& Pt);
  friend bool PopupLayerKey(UINT Msg, WPARAM WParam, LPARAM LParam);

  bool FOpen = false;
  TPopupWindow* FParentPopup = nullptr;  // not owned
  TNotifyEvent FOnClose;
};

// The top open input popup, or nullptr.
TPopupWindow* TopPopup();
// Number of open input popups.
Integer OpenPopupCount();
// Closes every open popup (Form: only those in that form).
void CloseAllPopups(TCustomForm* Form = nullptr);
// Offers a key or character message of the window system to the top input
// popup; true when it took it.
bool PopupLayerKey(UINT Msg, WPARAM WParam, LPARAM LParam);

// [SECTION] THintWindow
// The hint: a small window with a one-pixel frame and the info colors.
class THintWindow : public TPopupWindow {
  KYT_PUBLISHED(THintWindow, TPopupWindow)

 public:
  explicit THintWindow(TComponent* AOwner);
  // The size of the window for Hint (a rectangle at 0, 0).
  TRect CalcHintRect(const TKytString& Hint);
  // Shows Hint with its top-left corner at Pos (client coordinates of Form).
  void ActivateHint(TCustomForm* Form, const TPoint& Pos, const TKytString& Hint);
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
};

}  // namespace kyt
