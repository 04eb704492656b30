// The action manager: an action list that also describes how its actions
// are laid out on action bars (ribbon groups, toolbars, menus), with four
// image lists, linked action lists and a style chosen by name.
//
// Action bars are a collection; each names the control that shows it
// (ActionBar) and holds a tree of items. An item shows an action (through a
// TActionClientLink, so that its caption, image and state follow the
// action's) or stands alone (a separator, a text); items nest:
//
//   object ActionManager1: TActionManager
//     ActionBars = <
//       item
//         ActionBar = RibbonGroup1
//         Items = <
//           item
//             Action = EditPaste1
//             KeyTip = 'V'
//             Items = <
//               item
//                 Action = PasteSpecial1
//               end>
//           end>
//       end>
//     LinkedActionLists = <
//       item
//         ActionList = alBulletNumberGallery
//       end>
//     Images = ilGFX16
//     LargeImages = ilGFX32
//     StyleName = 'Ribbon - Kyt'
//     object EditPaste1: TEditPaste
//     end
//   end
//
// The style is kept by name; the control family that registers styles
// (platform/ribbon) resolves it and hears of a change through
// OnStyleChanged.
#pragma once

#include <memory>

#include "platform/vcl/actions.h"

namespace kyt {

class TActionManager;
class TActionClientItem;

// Scoped: the pack's own enumerations use some of the same member names.
enum class TCommandStyle {
  csButton,
  csMenu,
  csSeparator,
  csText,
  csGallery,
  csComboBox,
  csCheckBox,
  csRadioButton,
  csControl,
  csCustom
};

// The link of an action-bar item: caption, image index, shortcut, checked,
// enabled and visible follow the action unless the item has its own.
class TActionClientLink : public TActionLink {
 public:
  explicit TActionClientLink(TActionClientItem* AClient);
  bool IsCaptionLinked() const override;
  bool IsImageIndexLinked() const override;
  void SetCaption(const TKytString& Value) override;
  void SetImageIndex(Integer Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetVisible(bool Value) override;

 protected:
  void Change() override;

 private:
  TActionClientItem* FItem;  // not owned
};

// A collection of items (the items of a bar, or the sub-items of an item).
class TActionClients : public TCollection {
  KYT_PUBLISHED(TActionClients, TCollection)

 public:
  TActionClients(TPersistent* Owner, TActionManager* Manager);
  TActionClientItem* Items(Integer Index) const;
  TActionClientItem* Add();
  TActionManager* ActionManager() const { return FManager; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TActionManager* FManager;  // not owned
};

class TActionClientItem : public TCollectionItem {
  KYT_PUBLISHED(TActionClientItem, TCollectionItem)

 public:
  explicit TActionClientItem(TCollection* Collection);
  ~TActionClientItem() override;

  TContainedAction* Action() const;
  void SetAction(TContainedAction* Value);
  // The item's own caption, or the action's while the item has none.
  TKytString Caption() const;
  void SetCaption(const TKytString& Value);
  Integer ImageIndex() const;
  void SetImageIndex(Integer Value);
  const TKytString& KeyTip() const { return FKeyTip; }
  void SetKeyTip(const TKytString& Value);
  TCommandStyle CommandStyle() const { return FCommandStyle; }
  void SetCommandStyle(TCommandStyle Value);
  bool Visible() const;
  void SetVisible(bool Value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  bool ShowShortCut() const { return FShowShortCut; }
  void SetShowShortCut(bool Value);
  NativeInt Tag() const { return FTag; }
  void SetTag(NativeInt Value) { FTag = Value; }
  // The action's state (enabled, checked) as the item shows it.
  bool Enabled() const;
  bool Checked() const;

  TActionClients* Items() const { return FItems.get(); }
  bool HasItems() const { return FItems->Count() > 0; }
  // The item this one is a sub-item of, or nullptr.
  TActionClientItem* ParentItem() const;
  TActionManager* ActionManager() const;
  // Executes the action for the item's bar control; false without one.
  bool Execute();

  TKytString DisplayName() const override;
  void Assign(TPersistent* Source) override;

 private:
  friend class TActionClientLink;
  void Changed() { TCollectionItem::Changed(false); }
  std::unique_ptr<TActionClientLink> FLink;
  std::unique_ptr<TActionClients> FItems;
  TKytString FCaption;
  bool FHasCaption = false;
  Integer FImageIndex = -1;
  bool FHasImageIndex = false;
  TKytString FKeyTip;
  TCommandStyle FCommandStyle = TCommandStyle::csButton;
  bool FVisible = true;
  bool FShowCaption = true;
  bool FShowShortCut = true;
  NativeInt FTag = 0;
};

class TActionBarItem : public TCollectionItem {
  KYT_PUBLISHED(TActionBarItem, TCollectionItem)

 public:
  explicit TActionBarItem(TCollection* Collection);
  ~TActionBarItem() override;
  // The control that shows the bar (a ribbon group, a toolbar); not owned.
  TComponent* ActionBar() const { return FActionBar; }
  void SetActionBar(TComponent* Value);
  TActionClients* Items() const { return FItems.get(); }
  const TKytString& Caption() const { return FCaption; }
  void SetCaption(const TKytString& Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TActionManager* ActionManager() const;
  TKytString DisplayName() const override;

 private:
  friend class TActionManager;
  TComponent* FActionBar = nullptr;
  std::unique_ptr<TActionClients> FItems;
  TKytString FCaption;
  bool FVisible = true;
};

class TActionBars : public TCollection {
  KYT_PUBLISHED(TActionBars, TCollection)

 public:
  explicit TActionBars(TActionManager* Manager);
  TActionBarItem* Items(Integer Index) const;
  TActionBarItem* Add();
  // The bar shown by that control, or nullptr.
  TActionBarItem* FindActionBar(const TComponent* ActionBar) const;

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TActionManager* FManager;
};

class TActionListItem : public TCollectionItem {
  KYT_PUBLISHED(TActionListItem, TCollectionItem)

 public:
  explicit TActionListItem(TCollection* Collection);
  ~TActionListItem() override;
  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* Value);
  const TKytString& Caption() const { return FCaption; }
  void SetCaption(const TKytString& Value) { FCaption = Value; }
  TKytString DisplayName() const override;

 private:
  friend class TActionManager;
  TCustomActionList* FActionList = nullptr;  // not owned
  TKytString FCaption;
};

class TActionListCollection : public TCollection {
  KYT_PUBLISHED(TActionListCollection, TCollection)

 public:
  explicit TActionListCollection(TActionManager* Manager);
  TActionListItem* Items(Integer Index) const;
  TActionListItem* Add();

 private:
  TActionManager* FManager;
};

class TActionManager : public TCustomActionList {
  KYT_PUBLISHED(TActionManager, TCustomActionList)

 public:
  explicit TActionManager(TComponent* AOwner);
  ~TActionManager() override;
  void BeforeDestruction() override;

  TActionBars* ActionBars() const { return FActionBars.get(); }
  TActionListCollection* LinkedActionLists() const { return FLinkedActionLists.get(); }

  // The small images are the list's Images; the other three are kept the
  // same way (not owned, cleared when they go).
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value) { SetImageRef(FDisabledImages, Value); }
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* Value) { SetImageRef(FLargeImages, Value); }
  TCustomImageList* LargeDisabledImages() const { return FLargeDisabledImages; }
  void SetLargeDisabledImages(TCustomImageList* Value) { SetImageRef(FLargeDisabledImages, Value); }

  const TKytString& StyleName() const { return FStyleName; }
  void SetStyleName(const TKytString& Value);
  TNotifyEvent OnStyleChanged;

  // The item showing Action on any bar (depth first), or nullptr.
  TActionClientItem* FindItemByAction(const TContainedAction* Action) const;
  // The shortcut of an own action, then of the linked lists' actions.
  bool IsShortCut(Word Key, TShiftState Shift) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TActionBarItem;
  friend class TActionListItem;
  friend class TActionClients;
  friend class TActionBars;
  void SetImageRef(TCustomImageList*& Field, TCustomImageList* Value);
  void ItemsChanged();

  std::unique_ptr<TActionBars> FActionBars;
  std::unique_ptr<TActionListCollection> FLinkedActionLists;
  TCustomImageList* FDisabledImages = nullptr;
  TCustomImageList* FLargeImages = nullptr;
  TCustomImageList* FLargeDisabledImages = nullptr;
  TKytString FStyleName;
};

// Registers TActionManager by name.
void RegisterActionManagerClasses();

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TCommandStyle, "csButton", "csMenu", "csSeparator", "csText", "csGallery", "csComboBox",
                  "csCheckBox", "csRadioButton", "csControl", "csCustom")
