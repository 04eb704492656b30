// Menus: TMenuItem (a caption with an "&" mnemonic, a shortcut, check and
// radio marks, an image, sub-items; "-" is a separator), TPopupMenu (a tree
// of items shown in the popup layer) and TMenuWindow, the popup window that
// shows one level of items in the classic flat look.
//
// In a stored form a menu's items are nested objects:
//
//   object PopupMenu1: TPopupMenu
//     object mnuOpen: TMenuItem
//       Caption = '&Open'
//       ShortCut = 16463                 Ctrl+O
//       OnClick = mnuOpenClick
//     end
//   end
//
// and a control names its menu with `PopupMenu = PopupMenu1`; releasing the
// right button over the control opens it at the mouse (the menu key and
// Shift+F10 at the focused control's corner). An item with an
// Action shows the action's caption, checked and enabled states, hint,
// image, shortcut and visibility, and choosing it executes the action (unless
// the item has an OnClick of its own). The shortcuts of the items of the
// focused control's menu (and its parents' menus) work while the menu is
// closed.
//
// Keys of an open menu: Up/Down move the selection (past separators and
// hidden items, wrapping), Right opens the selected item's sub-menu, Left
// and Esc close the sub-menu (Esc closes the top level too), Enter chooses,
// a mnemonic letter chooses its item. Choosing closes every menu first, then
// runs the item's Click (AutoCheck, OnClick).
#pragma once

#include <vector>

#include "platform/vcl/actions.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/popups.h"
#include "platform/vcl/shortcuts.h"

namespace kyt {

class TPopupMenu;
class TMenuWindow;
class TMenuItem;

// The link of a menu item to its action: every property the item shows.
class TMenuActionLink : public TActionLink {
 public:
  explicit TMenuActionLink(TMenuItem* aClient);
  bool IsCaptionLinked() const override;
  bool IsCheckedLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsGroupIndexLinked() const override;
  bool IsHintLinked() const override;
  bool IsImageIndexLinked() const override;
  bool IsShortCutLinked() const override;
  bool IsVisibleLinked() const override;
  void SetCaption(const TKytString& aValue) override;
  void SetChecked(bool aValue) override;
  void SetEnabled(bool Value) override;
  void SetGroupIndex(Integer aValue) override;
  void SetHint(const TKytString& aValue) override;
  void SetImageIndex(Integer aValue) override;
  void SetShortCut(TShortCut aValue) override;
  void SetVisible(bool aValue) override;
  void SetAutoCheck(bool aValue) override;

 private:
  TMenuItem* FItem;  // not owned
};


// [SECTION] TMenuItem
class TMenuItem : public TComponent {
  KYT_PUBLISHED(TMenuItem, TComponent)

 public:
  explicit TMenuItem(TComponent* AOwner);
  void BeforeDestruction() override;

  const TKytString& Caption() const { return FCaption; }
  void SetCaption(const TKytString& aValue) { FCaption = aValue; }
  bool IsLine() const { return FCaption == u"-"; }
  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the other radio items of its group
  // (same parent, same GroupIndex).
  void SetChecked(bool aValue);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool aValue) { FEnabled = aValue; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool aValue) { FVisible = aValue; }
  bool Default() const { return FDefault; }
  void SetDefault(bool aValue) { FDefault = aValue; }
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool aValue) { FRadioItem = aValue; }
  Byte GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Byte aValue) { FGroupIndex = aValue; }
  // Choosing the item toggles Checked (a radio item checks itself).
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool aValue) { FAutoCheck = aValue; }
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer aValue) { FImageIndex = aValue; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut aValue) { FShortCut = aValue; }
  const TKytString& Hint() const { return FHint; }
  void SetHint(const TKytString& aValue) { FHint = aValue; }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent aValue) { FOnClick = std::move(aValue); }
  // The action the item shows and executes; not owned.
  TBasicAction* Action() const { return FActionLink ? FActionLink->Action() : nullptr; }
  void SetAction(TBasicAction* aValue);

  // Sub-items (not owned: items belong to their owner component).
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TMenuItem* Items(Integer aIndex) const { return FItems.at(static_cast<size_t>(aIndex)); }
  void Add(TMenuItem* Item);
  void Insert(Integer aIndex, TMenuItem* Item);
  void Remove(TMenuItem* aItem);
  Integer IndexOf(const TMenuItem* Item) const;
  TMenuItem* Parent() const { return FParent; }
  // The popup menu the item belongs to (through its parents), or nullptr.
  TPopupMenu* GetParentMenu() const;

  // What choosing the item does: OnClick when assigned (after AutoCheck),
  // else the action's execution.
  virtual void Click();
  // The enabled, visible item (this one or one below it) with that
  // shortcut: clicked, and true.
  bool IsShortCut(TShortCut aShortCut);

  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* aValue) override;

 protected:
  // Takes the action's properties; with aCheckDefaults (while loading) only
  // those the item still has at their defaults.
  virtual void ActionChange(TObject* aSender, bool aCheckDefaults);

 private:
  friend class TPopupMenu;
  std::unique_ptr<TMenuActionLink> FActionLink;
  TKytString FCaption;
  bool FChecked = false, FEnabled = true, FVisible = true, FDefault = false, FRadioItem = false,
       FAutoCheck = false;
  Byte FGroupIndex = 0;
  Integer FImageIndex = -1;
  TShortCut FShortCut = scNone;
  TKytString FHint;
  TNotifyEvent FOnClick;
  std::vector<TMenuItem*> FItems;  // not owned
  TMenuItem* FParent = nullptr;    // not owned
  TPopupMenu* FMenu = nullptr;     // set on the root item of a popup menu
};

// [SECTION] TPopupMenu
class TPopupMenu : public TComponent {
  KYT_PUBLISHED(TPopupMenu, TComponent)

 public:
  explicit TPopupMenu(TComponent* AOwner);
  void BeforeDestruction() override;

  // The root item; its sub-items are the menu's items (owned by the menu).
  TMenuItem* Items() const { return FItems; }
  // Images of the items by ImageIndex (not owned).
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* aValue);
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool aValue) { FAutoPopup = aValue; }
  // The control the menu was last opened for.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* aValue);
  const TNotifyEvent& OnPopup() const { return FOnPopup; }
  void SetOnPopup(TNotifyEvent aValue) { FOnPopup = std::move(aValue); }

  // Opens the menu with its top-left corner at the screen point, in the form
  // of PopupComponent (or the active form, or the main form). OnPopup runs
  // first; a menu without a visible item does not open.
  virtual void Popup(Integer aX, Integer aY);
  // Closes the menu and its open sub-menus.
  void CloseMenu();
  bool IsOpen() const;
  // The window of the top level (nullptr before the first Popup).
  TMenuWindow* Window() const { return FWindow; }
  // Clicks the enabled, visible item with the shortcut of aKey and aShift.
  bool IsShortCut(Word aKey, TShiftState aShift);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* FItems = nullptr;  // owned as a component
  TCustomImageList* FImages = nullptr;  // not owned
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TMenuWindow* FWindow = nullptr;  // owned as a component
  TComponent* FPopupComponent = nullptr;
  bool FAutoPopup = true;
  TNotifyEvent FOnPopup;
};

// [SECTION] TMenuWindow
class TMenuWindow : public TPopupWindow {
  KYT_PUBLISHED(TMenuWindow, TPopupWindow)

 public:
  TMenuWindow(TComponent* AOwner, TPopupMenu* aMenu);
  // Shows the sub-items of aItem at the point (client coordinates of aForm).
  void ShowItems(TMenuItem* aItem, TCustomForm* aForm, const TPoint& aPos, TMenuWindow* aParentWindow);
  TMenuItem* Item() const { return FItem; }
  // The index of the selected sub-item, -1 for none.
  Integer Selected() const { return FSelected; }
  void Select(Integer aIndex);
  // The open sub-menu's window, or nullptr.
  TMenuWindow* SubMenu() const;
  // The rectangle of sub-item aIndex (client coordinates).
  TRect ItemRect(Integer aIndex);

 protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton aButton, TShiftState aShift, Integer aX, Integer aY) override;
  bool PopupKey(Word aKey, TShiftState aShift) override;
  bool PopupChar(char16_t aCh) override;
  void PopupClosed() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  struct TLayout {
    Integer Top, Height;
  };
  void Measure(TSize& aSize);
  Integer ItemAt(const TPoint& aPt);
  bool Selectable(Integer aIndex) const;
  void MoveSelection(Integer aStep);
  void OpenSubMenu(bool aSelectFirst);
  void Choose(Integer aIndex);

  TPopupMenu* FMenu;  // not owned
  TMenuItem* FItem = nullptr;
  Integer FSelected = -1;
  TMenuWindow* FSub = nullptr;  // owned as a component of the menu
  std::vector<TLayout> FLayout;
  Integer FTextWidth = 0;
};

}  // namespace kyt
