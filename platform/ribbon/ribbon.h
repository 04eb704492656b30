// The ribbon: a band at the top of a form with a caption bar (application
// button, quick access toolbar, centred caption), a row of tabs and the page
// of the selected tab, whose groups hold large and small buttons, split
// buttons and drop-downs with their menus, check and radio items, gallery
// drop-downs, text items, separators and hosted controls.
//
// Content is read from a form description:
//
//   object Ribbon1: TRibbon
//     Caption = 'Demo'
//     StyleName = 'Ribbon - Luna'
//     TabIndex = 0
//     ActionManager = ActionManager1       (its image lists and style name
//     ApplicationMenu = AppMenu1            serve when the ribbon has none)
//     QuickAccessToolbar = Qat1
//     Tabs = <
//       item
//         Caption = 'Home'
//         KeyTip = 'H'
//         Page = RibbonPage1
//       end>
//     object SpinEdit1: TSpinEdit          (hosted controls lie on the ribbon)
//     end
//   end
//   object RibbonPage1: TRibbonPage
//     Groups = <
//       item
//         Caption = 'Clipboard'
//         KeyTip = 'C'
//         Rows = 3
//         DialogAction = FontDialog1
//         Items = <
//           item
//             Action = EditPaste1
//             KeyTip = 'V'
//             ButtonSize = bsLarge
//             ButtonType = btSplit
//             Items = < item Caption = 'Paste Special' end >
//           end
//           item
//             Caption = '&Left:'
//             CommandStyle = csControl
//             Control = SpinEdit1
//             LabelWidth = 70
//             Width = 120
//           end>
//       end>
//   end
//
// The application menu (TRibbonApplicationMenuBar: Items, OptionItems) and
// the quick access toolbar (TRibbonQuickAccessToolbar: Items) hold items
// of the same kind.
//
// The ribbon paints only from the skin bitmap and the color map of its style
// (platform/ribbon/ribbon_skin.h lists the slots it reads). It paints the
// whole band into a back buffer of its own and copies that to the screen.
//
// Theme changes: on WM_THEMECHANGED the ribbon asks its color map to update
// its colors and repaints, so that tab, group and caption fonts follow the
// look that is active now; a skin loaded again shows at the next paint.
//
// Keys: the ribbon chains itself in front of its form's window procedure
// and sees the keys that reach the form (nothing focused, or keys a focused
// control passes on, such as Alt with a letter); while key tips show, the
// ribbon holds the focus and takes the keys itself.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/ribbon/ribbon_styles.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/popups.h"
#include "platform/vcl/shortcuts.h"

namespace kyt {

class TRibbon;
class TRibbonItem;
class TRibbonGroup;
class TRibbonPage;
class TRibbonPopup;
class TRibbonItemActionLink;
class TActionManager;

// The command styles of the action manager's items, in its order and with
// its names (a stored form writes CommandStyle = csButton): csButton,
// csText, csSeparator, csControl, csGallery, csCheckBox and csRadioButton
// are shown as such; csMenu is a button, csComboBox and csCustom host their
// control as csControl does. A scoped enumeration, so that its members meet
// no other enumeration's of the same names.
enum class TRibbonCommandStyle : unsigned char {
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
enum TRibbonButtonSize { bsSmall, bsLarge };
enum TRibbonButtonType { btNormal, btDropDown, btSplit };
// How far a group is reduced to fit the ribbon's width: as described, large
// items shown small, small items without captions, the whole group one
// drop-down button that opens it in a popup.
enum TRibbonGroupStage { gsFull, gsSmallItems, gsNoCaptions, gsCollapsed };

// Told when the content below it changed (layout and paint again).
class TRibbonContentOwner {
 public:
  virtual ~TRibbonContentOwner() = default;
  virtual void RibbonContentChanged() = 0;
};

// A collection of ribbon content that tells its owner of every change.
class TRibbonCollection : public TCollection {
 public:
  TRibbonCollection(TPersistent* Owner, TItemFactory Factory) : TCollection(Owner, std::move(Factory)) {}

 protected:
  void Update(TCollectionItem* Item) override;
};

// [SECTION] Items
class TRibbonItem : public TCollectionItem, public TRibbonContentOwner {
  KYT_PUBLISHED(TRibbonItem, TCollectionItem)

 public:
  explicit TRibbonItem(TCollection* Collection);
  ~TRibbonItem() override;

  const TKytString& Caption() const { return FCaption; }
  void SetCaption(const TKytString& v);
  const TKytString& KeyTip() const { return FKeyTip; }
  void SetKeyTip(const TKytString& v);
  Integer ShortCut() const { return FShortCut; }
  void SetShortCut(Integer v) { FShortCut = v; }
  // The item's screen tip ("short|long" as control hints); empty: the
  // caption and the shortcut.
  const TKytString& Hint() const { return FHint; }
  void SetHint(const TKytString& v) { FHint = v; }
  // What the ribbon shows as the item's hint.
  TKytString HintText() const;
  TRibbonCommandStyle CommandStyle() const { return FCommandStyle; }
  void SetCommandStyle(TRibbonCommandStyle v);
  TRibbonButtonSize ButtonSize() const { return FButtonSize; }
  void SetButtonSize(TRibbonButtonSize v);
  TRibbonButtonType ButtonType() const { return FButtonType; }
  void SetButtonType(TRibbonButtonType v);
  // 0: as wide as the content needs.
  Integer Width() const { return FWidth; }
  void SetWidth(Integer v);
  // Width of the caption beside a hosted control (0: as the text needs).
  Integer LabelWidth() const { return FLabelWidth; }
  void SetLabelWidth(Integer v);
  // A gallery item with InRibbonColumns > 0 shows a row of that many of its
  // pictures in the group, with scroll arrows and a drop-down arrow that
  // opens the whole gallery; 0: a button that opens it.
  Integer InRibbonColumns() const { return FInRibbonColumns; }
  void SetInRibbonColumns(Integer v);
  bool IsInRibbonGallery() const {
    return FCommandStyle == TRibbonCommandStyle::csGallery && FInRibbonColumns > 0;
  }
  // The first row of pictures an in-ribbon gallery shows.
  Integer GalleryRow() const { return FGalleryRow; }
  // The color of the item's text; clDefault takes the color map's.
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor v);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool v);
  // In a group laid out in rows: this item starts the next row.
  bool NewRow() const { return FNewRow; }
  void SetNewRow(bool v);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer v);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // Items of one group index (not 0) in one collection are radio items:
  // checking one unchecks the others.
  Integer GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer v) { FGroupIndex = v; }
  // Executing the item toggles (or, in a radio group, sets) Checked.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool v) { FAutoCheck = v; }
  // The sub-items of a drop-down, split or gallery item.
  TRibbonCollection* Items() const { return FItems.get(); }
  // The hosted control of a control item (not owned); the ribbon becomes
  // its parent and places it.
  TControl* Control() const { return FControl; }
  void SetControl(TControl* v);
  const TNotifyEvent& OnExecute() const { return FOnExecute; }
  void SetOnExecute(TNotifyEvent v) { FOnExecute = std::move(v); }
  // The action the item shows and runs (not owned): its caption, check
  // state, enabled state, image, shortcut, visibility, group index and
  // AutoCheck become the item's, and follow the action's changes.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* v);

  // Runs the item: its action when it has one (which checks itself and its
  // group as the action says); otherwise AutoCheck and radio groups, then
  // OnExecute.
  virtual void Execute();
  bool HasSubItems() const { return FItems->Count() > 0; }
  // csControl, csComboBox and csCustom items host their Control.
  bool HostsControl() const {
    return FCommandStyle == TRibbonCommandStyle::csControl || FCommandStyle == TRibbonCommandStyle::csComboBox ||
           FCommandStyle == TRibbonCommandStyle::csCustom;
  }
  bool IsButtonLike() const;

  // Layout (ribbon client coordinates); empty while not on the shown page.
  const TRect& Bounds() const { return FBounds; }
  // The drop-down part of a split button; empty for other items.
  const TRect& DropRect() const { return FDropRect; }
  // As the layout shows the item now: large, and with its caption (a group
  // reduced to fit the width shows large items small and small ones bare).
  bool ShownLarge() const { return FShownLarge; }
  bool ShownCaption() const { return FShownCaption; }
  // The item's collection owner: a group, an item, a menu bar; or nullptr.
  TPersistent* ContentOwner() const;

  void RibbonContentChanged() override;

 private:
  friend class TRibbon;
  friend class TRibbonPopup;
  friend class TRibbonItemActionLink;
  class TActionManager;
  void Changed() { TCollectionItem::Changed(false); }
  TKytString FCaption, FKeyTip, FHint;
  Integer FShortCut = 0;
  TRibbonCommandStyle FCommandStyle = TRibbonCommandStyle::csButton;
  TRibbonButtonSize FButtonSize = bsSmall;
  TRibbonButtonType FButtonType = btNormal;
  Integer FWidth = 0, FLabelWidth = 0, FInRibbonColumns = 0, FGalleryRow = 0;
  TColor FFontColor = clDefault;
  bool FShowCaption = true, FNewRow = false, FChecked = false, FEnabled = true, FVisible = true, FAutoCheck = false;
  Integer FImageIndex = -1, FGroupIndex = 0;
  std::unique_ptr<TRibbonCollection> FItems;
  TControl* FControl = nullptr;  // not owned
  TNotifyEvent FOnExecute;
  std::unique_ptr<TRibbonItemActionLink> FActionLink;
  TRect FBounds{}, FDropRect{};
  bool FShownLarge = false, FShownCaption = true;
  // A quick access toolbar item made from an item without an action: that
  // item (compared, never followed; it may be gone).
  const TRibbonItem* FQuickAccessSource = nullptr;
};

// The link between an item and its action.
class TRibbonItemActionLink : public TActionLink {
 public:
  explicit TRibbonItemActionLink(TRibbonItem* Item) : TActionLink(Item), FItem(Item) {}
  bool IsCaptionLinked() const override;
  bool IsCheckedLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsImageIndexLinked() const override;
  bool IsVisibleLinked() const override;
  void SetCaption(const TKytString& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetGroupIndex(Integer Value) override;
  void SetHint(const TKytString& Value) override;
  void SetImageIndex(Integer Value) override;
  void SetShortCut(TShortCut Value) override;
  void SetVisible(bool Value) override;
  void SetAutoCheck(bool Value) override;

 private:
  TRibbonItem* FItem;  // not owned
};

// [SECTION] Groups, pages, tabs
class TRibbonGroup : public TCollectionItem, public TRibbonContentOwner {
  KYT_PUBLISHED(TRibbonGroup, TCollectionItem)

 public:
  explicit TRibbonGroup(TCollection* Collection);
  ~TRibbonGroup() override;

  const TKytString& Caption() const { return FCaption; }
  void SetCaption(const TKytString& v);
  const TKytString& KeyTip() const { return FKeyTip; }
  void SetKeyTip(const TKytString& v) { FKeyTip = v; }
  // Rows of small items: 2 or 3.
  Integer Rows() const { return FRows; }
  void SetRows(Integer v);
  TRibbonCollection* Items() const { return FItems.get(); }
  // The dialog launcher: shown when the group has a dialog action or an
  // OnDialogLaunch handler; a click runs the action (not owned), else the
  // handler.
  TBasicAction* DialogAction() const { return FDialogLink.Action(); }
  void SetDialogAction(TBasicAction* v);
  const TNotifyEvent& OnDialogLaunch() const { return FOnDialogLaunch; }
  void SetOnDialogLaunch(TNotifyEvent v);
  void LaunchDialog();
  const TKytString& DialogKeyTip() const { return FDialogKeyTip; }
  void SetDialogKeyTip(const TKytString& v) { FDialogKeyTip = v; }
  bool HasDialogLauncher() const { return FDialogLink.Action() || FOnDialogLaunch; }

  const TRect& Bounds() const { return FBounds; }
  const TRect& LauncherRect() const { return FLauncherRect; }
  // How far the layout reduced the group to fit the ribbon's width.
  TRibbonGroupStage Stage() const { return FStage; }
  void RibbonContentChanged() override;

 private:
  friend class TRibbon;
  friend class TRibbonPopup;
  TRibbonGroupStage FStage = gsFull;
  TKytString FCaption, FKeyTip, FDialogKeyTip;
  Integer FRows = 3;
  std::unique_ptr<TRibbonCollection> FItems;
  TNotifyEvent FOnDialogLaunch;
  TBasicActionLink FDialogLink{this};
  TRect FBounds{}, FLauncherRect{};
};

// The content of one tab: its groups. Not visual by itself.
class TRibbonPage : public TComponent, public TRibbonContentOwner {
  KYT_PUBLISHED(TRibbonPage, TComponent)

 public:
  explicit TRibbonPage(TComponent* AOwner);
  ~TRibbonPage() override;
  TRibbonCollection* Groups() const { return FGroups.get(); }
  TRibbonGroup* Group(Integer i) const { return static_cast<TRibbonGroup*>(FGroups->Items(i)); }
  void RibbonContentChanged() override;

 private:
  friend class TRibbon;
  std::unique_ptr<TRibbonCollection> FGroups;
  std::vector<TRibbon*> FRibbons;  // the ribbons showing this page, not owned
};

class TRibbonTabItem : public TCollectionItem {
  KYT_PUBLISHED(TRibbonTabItem, TCollectionItem)

 public:
  explicit TRibbonTabItem(TCollection* Collection) : TCollectionItem(Collection) {}
  const TKytString& Caption() const { return FCaption; }
  void SetCaption(const TKytString& v);
  const TKytString& KeyTip() const { return FKeyTip; }
  void SetKeyTip(const TKytString& v) { FKeyTip = v; }
  TRibbonPage* Page() const { return FPage; }
  void SetPage(TRibbonPage* v);
  const TRect& Bounds() const { return FBounds; }

 private:
  friend class TRibbon;
  TKytString FCaption, FKeyTip;
  TRibbonPage* FPage = nullptr;  // not owned
  TRect FBounds{};
};

// [SECTION] Application menu, quick access toolbar
class TRibbonApplicationMenuBar : public TComponent, public TRibbonContentOwner {
  KYT_PUBLISHED(TRibbonApplicationMenuBar, TComponent)

 public:
  explicit TRibbonApplicationMenuBar(TComponent* AOwner);
  ~TRibbonApplicationMenuBar() override;
  // The commands of the left column (a split item shows its sub-items on
  // the right when hovered).
  TRibbonCollection* Items() const { return FItems.get(); }
  // The buttons at the bottom ("Exit").
  TRibbonCollection* OptionItems() const { return FOptionItems.get(); }
  // The right pane's list while no split item is hovered, under its header
  // (an application fills it, such as with its recent documents).
  TRibbonCollection* RecentItems() const { return FRecentItems.get(); }
  const TKytString& RecentCaption() const { return FRecentCaption; }
  void SetRecentCaption(const TKytString& v) { FRecentCaption = v; }
  const TKytString& KeyTip() const { return FKeyTip; }
  void SetKeyTip(const TKytString& v) { FKeyTip = v; }
  void RibbonContentChanged() override;

 private:
  friend class TRibbon;
  std::unique_ptr<TRibbonCollection> FItems, FOptionItems, FRecentItems;
  TKytString FKeyTip = u"F";
  TKytString FRecentCaption = u"Recent Documents";
  TRibbon* FRibbon = nullptr;  // not owned
};

class TRibbonQuickAccessToolbar : public TComponent, public TRibbonContentOwner {
  KYT_PUBLISHED(TRibbonQuickAccessToolbar, TComponent)

 public:
  explicit TRibbonQuickAccessToolbar(TComponent* AOwner);
  ~TRibbonQuickAccessToolbar() override;
  TRibbonCollection* Items() const { return FItems.get(); }
  void RibbonContentChanged() override;

 private:
  friend class TRibbon;
  std::unique_ptr<TRibbonCollection> FItems;
  TRibbon* FRibbon = nullptr;  // not owned
};

// [SECTION] The ribbon
// One read of the skin: which slot, painted where (ribbon coordinates).
struct TRibbonSlotRead {
  TRibbonSlotId Slot;
  TRect Dest;
};

// What lies under a point of the ribbon.
// rhCollapsedGroup: the drop-down button of a collapsed group.
enum TRibbonHitKind {
  rhNone,
  rhAppButton,
  rhQuickAccess,
  rhTab,
  rhGroup,
  rhLauncher,
  rhItem,
  rhItemDrop,
  rhCollapsedGroup,
  rhQuickAccessMenu,
  rhGalleryUp,   // the scroll arrows of an in-ribbon gallery (Item: the gallery)
  rhGalleryDown
};
struct TRibbonHit {
  TRibbonHitKind Kind = rhNone;
  Integer Index = -1;  // tab index
  TRibbonGroup* Group = nullptr;
  TRibbonItem* Item = nullptr;
  bool operator==(const TRibbonHit& o) const {
    return Kind == o.Kind && Index == o.Index && Group == o.Group && Item == o.Item;
  }
};

// The caption of a large button in one or two lines: a caption wider than
// kLargeWrapWidth with a space is broken at the space that gives the
// narrowest pair of lines.
struct TLargeCaption {
  TKytString Line1, Line2;  // Line2 empty: one line
  Integer Width = 0;        // of the wider line
};
TLargeCaption LargeCaptionLines(TCanvas* Canvas, const TKytString& Text);

// Where the caption bar's title of aTextWidth pixels goes on a band aWidth
// wide whose application button and toolbar end at aLeftEnd: centred on the
// band when it fits there, else centred in the room left; a title wider than
// the room gets all of it (and is cut with an ellipsis).
TRect CaptionBarTitleRect(Integer aTextWidth, Integer aLeftEnd, Integer aWidth);

// Key tip levels: none, the tabs (with the application button and the quick
// access toolbar), the items of the selected page, the items of an open menu.
enum TRibbonKeyTipLevel { klNone, klTabs, klItems, klMenu };
// Keyboard navigation with the arrows: off, on the tab row, on the page.
enum TRibbonKeyFocus { kfNone, kfTabs, kfItems };

class TRibbon : public TCustomControl, public TRibbonContentOwner {
  KYT_PUBLISHED(TRibbon, TCustomControl)

 public:
  explicit TRibbon(TComponent* AOwner);
  ~TRibbon() override;
  void BeforeDestruction() override;

  const TKytString& StyleName() const { return FStyleName; }
  void SetStyleName(const TKytString& v);
  Integer TabIndex() const { return FTabIndex; }
  void SetTabIndex(Integer v);
  TRibbonCollection* Tabs() const { return FTabs.get(); }
  TRibbonTabItem* Tab(Integer i) const { return static_cast<TRibbonTabItem*>(FTabs->Items(i)); }
  TRibbonApplicationMenuBar* ApplicationMenu() const { return FApplicationMenu; }
  void SetApplicationMenu(TRibbonApplicationMenuBar* v);
  TRibbonQuickAccessToolbar* QuickAccessToolbar() const { return FQuickAccessToolbar; }
  void SetQuickAccessToolbar(TRibbonQuickAccessToolbar* v);
  // The action manager of the items' actions (stored with the form): its
  // Images and LargeImages are the ribbon's when the ribbon has none of its
  // own.
  TActionManager* ActionManager() const { return FActionManager; }
  void SetActionManager(TActionManager* v);
  // Images of small (16 x 16) and large (32 x 32) buttons (not owned).
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* v);
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* v);
  // The lists painted: the ribbon's own, else the action manager's.
  TCustomImageList* SmallImageList() const;
  TCustomImageList* LargeImageList() const;
  // The pictures of aItem: its action list's images when its action's list
  // has them (a gallery's actions), else the ribbon's large or small list.
  TCustomImageList* ItemImages(TRibbonItem* aItem, bool aLarge) const;
  const TNotifyEvent& OnTabChange() const { return FOnTabChange; }
  void SetOnTabChange(TNotifyEvent v) { FOnTabChange = std::move(v); }
  // A minimized ribbon shows its tab row only (the form's client area below
  // grows by the page's height); a click on a tab opens its page in a popup
  // over the form. A double click on a tab and Ctrl+F1 toggle it.
  bool Minimized() const { return FMinimized; }
  void SetMinimized(bool aValue);
  // Opens the page of tab aIndex in a popup below the tab row (a minimized
  // ribbon).
  void ShowPagePopup(Integer aIndex);
  // The quick access toolbar in a row of its own below the ribbon.
  bool QuickAccessBelow() const { return FQuickAccessBelow; }
  void SetQuickAccessBelow(bool aValue);
  // The toolbar's item for aItem (the item itself, or one of the same
  // action), nullptr when it has none.
  TRibbonItem* QuickAccessItemFor(TRibbonItem* aItem) const;
  // Adds a toolbar item for aItem, or removes the one it has; false when
  // nothing changed.
  bool AddToQuickAccess(TRibbonItem* aItem);
  bool RemoveFromQuickAccess(TRibbonItem* aItem);
  // The context menu of the ribbon at aAt (ribbon coordinates), as a right
  // click opens it; the toolbar's customize menu, as its arrow opens it.
  void ShowContextMenu(const TPoint& aAt);
  void ShowQuickAccessMenu();
  TRect QuickAccessMenuRect() const { return FQuickAccessMoreRect; }
  // What the user changed (toolbar items by action name, toolbar position,
  // minimized state) as a small settings document, and back; a load passes
  // over names it does not know.
  TKytString SaveSettings() const;
  void LoadSettings(const TKytString& aText);

  // The style named by StyleName, else by the action manager's StyleName
  // (the default style when neither names a registered one), its skin and
  // the ribbon's color map of that style.
  TRibbonStyleActionBars* Style() const;
  TCustomRibbonSkin* Skin() const;
  TCustomRibbonColorMap* ColorMap();
  // Re-reads the colors of the color map and repaints.
  void UpdateColors();

  TRibbonPage* ActivePage() const;
  // Lays the band out now (the ribbon does it by itself before painting).
  void UpdateLayout();
  // Paints the whole band into the back buffer (when it was marked for
  // repainting, or while a slot trace is on).
  void PaintBand();
  // Marks the back buffer for repainting and invalidates the control.
  void InvalidateBand();
  TBitmap* BackBuffer() const { return FBuffer.get(); }

  // [SECTION] Test hooks (ribbon client coordinates; empty when not found or
  // not shown). Items are found by caption, '&' ignored, on the shown page,
  // in the quick access toolbar and in an open menu: the first of the same
  // caption, else the first of the same caption but for case.
  TRect TabRect(const TKytString& Caption);
  TRect GroupRect(const TKytString& Caption);
  TRect ItemRect(const TKytString& Caption);
  TRibbonItem* FindItem(const TKytString& Caption);
  TRect AppButtonRect() const { return FAppButtonRect; }
  // Every slot read of the next paints is appended to Trace (nullptr: off).
  void SetSlotTrace(std::vector<TRibbonSlotRead>* Trace) { FTrace = Trace; }
  TRibbonHit HitTest(const TPoint& P);
  TRibbonHit HotHit() const { return FHot; }
  // How many times the band was laid out.
  Integer LayoutCount() const { return FLayoutCount; }

  // Runs the item (without an action) whose ShortCut is Key; false when
  // there is none. The form's keys reach it while nothing else took them.
  bool ExecuteShortCut(TShortCut Key);

  // [SECTION] Key tips
  TRibbonKeyTipLevel KeyTipLevel() const { return FKeyTipLevel; }
  // Shows the tab key tips (as Alt pressed and released does).
  void ShowKeyTips();
  void HideKeyTips();
  // Handles a key tip letter; false when no tip starts with the typed text.
  bool KeyTipChar(char16_t Ch);
  // Esc: one level back.
  void KeyTipEscape();
  // The key tips shown now, with their anchors (ribbon coordinates).
  struct TKeyTipInfo {
    TKytString Text;
    TRect Box;
  };
  std::vector<TKeyTipInfo> VisibleKeyTips();

  // [SECTION] Keyboard navigation
  TRibbonKeyFocus KeyFocus() const { return FKeyFocus; }
  // The focused tab is the selected one; the focused item or group:
  TRibbonHit FocusHit() const { return FFocus; }
  // An arrow, Enter, Space or Esc while navigating (or while key tips of
  // tabs or items show); false when the key is not navigation's.
  bool NavigationKey(Word aKey);
  void EndKeyNavigation();

  // [SECTION] Menus
  // The open menu (drop-down, gallery or application menu), nullptr when none.
  // A drop-down or context menu opened from the popup of a collapsed group or
  // of a minimized ribbon's page stacks on it: then this is the drop-down,
  // and HostMenu the popup under it.
  TRibbonPopup* OpenMenu() const { return FPopup; }
  // The open popup of a collapsed group or of a minimized page, whether or
  // not a menu stacks on it; nullptr when none.
  TRibbonPopup* HostMenu() const;
  void ShowApplicationMenu();
  void ShowItemMenu(TRibbonItem* Item);
  // Opens a collapsed group in a popup below its button, laid out in full.
  void ShowGroupPopup(TRibbonGroup* aGroup);
  // Closes every open menu, the popup a menu stacks on included (a command
  // or a click outside them).
  void CloseMenu();
  // Closes the open menu only: a menu stacked on a popup goes back to it
  // (Esc).
  void CloseTopMenu();

  void RibbonContentChanged() override;
  void WndProc(TMessage& Message) override;
  // Invalidating the ribbon from outside (Repaint, Refresh) paints the band
  // anew, so that a skin redrawn in place shows.
  void Invalidate() override;
  void Repaint() override;

 protected:
  // The band is copied over the whole client area at every paint: the
  // window is marked as painting opaque.
  void CreateWnd() override;
  void PaintWindow(HDC DC) override;
  void EraseBackground(HDC) override {}
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseLeave() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void BoundsChanged(bool Moved, bool Resized) override;
  void FontChanged() override;

 public:
  void SetParent(TWinControl* AParent) override;

 private:
  friend class TRibbonPopup;
  void Changed();
  void LayoutTabs(TCanvas* C);
  // Lays G out at Stage from X, its frame from Top to Bottom.
  void LayoutGroup(TCanvas* C, TRibbonGroup* G, Integer X, Integer Top, Integer Bottom, TRibbonGroupStage Stage);
  // Chooses each group's stage so that the page fits the width, and lays
  // the groups out at their stages.
  void LayoutPage(TCanvas* C, TRibbonPage* Page);
  Integer ItemWidth(TCanvas* C, TRibbonItem* I, bool InRows);
  // What lies under aPoint inside aGroup (laid out in full or reduced); in
  // its popup (aInPopup, popup coordinates) a collapsed group is hit as laid
  // out there.
  TRibbonHit GroupHitTest(TRibbonGroup* aGroup, const TPoint& aPoint, bool aInPopup = false);
  // The mouse button went down on, or came up over, what Hit names.
  void PressHit(const TRibbonHit& aHit);
  void ReleaseHit(const TRibbonHit& aHit);
  void PlaceControls();
  void DrawSlot(TRibbonSlotId Id, const TRect& Dest);
  // True when slot Id drawn at Dest covers Area with opaque pixels, so
  // that what lies below there need not be painted first.
  bool SlotHides(TRibbonSlotId Id, const TRect& Dest, const TRect& Area) const;
  void DrawText(const TKytString& Text, const TRect& R, TColor Color, UINT Format);
  void DrawImage(TRibbonItem* I, Integer X, Integer Y, bool Large);
  const TBitmap* CachedImage(const TCustomImageList* List, Integer Index, bool Enabled);
  void PaintCaptionBar();
  void PaintTabs();
  void PaintQuickAccess();
  void PaintPage();
  void PaintGroup(TRibbonGroup* G, bool InPopup);
  void PaintCollapsedGroup(TRibbonGroup* G);
  // Paints G as the popup of a collapsed group shows it, into Target.
  void PaintGroupPopup(TRibbonGroup* G, TBitmap& aInto);
  // Paints the page as the popup of a minimized ribbon shows it: aInto is
  // as large as the full band, in ribbon coordinates.
  void PaintPagePopup(TBitmap& aInto);
  void DrawArrow(const TRect& aRect, bool aEnabled);
  void PaintInRibbonGallery(TRibbonItem* aGallery);
  // The cells of an in-ribbon gallery's shown row: (cell item, bounds).
  std::vector<std::pair<TRibbonItem*, TRect>> GalleryCells(TRibbonItem* aGallery) const;
  // Scrolls an in-ribbon gallery by aRows rows, within its rows.
  void ScrollGallery(TRibbonItem* aGallery, Integer aRows);
  TBitmap& Target() const { return FTarget ? *FTarget : *FBuffer; }
  void PaintItem(TRibbonItem* I, bool InRows);
  void PaintButtonFace(TRibbonItem* I, const TRect& R, bool Large);
  void PaintKeyTips();
  TRibbonSlotId ButtonSlot(bool Large, bool Hover, bool Pressed, bool Checked) const;
  void Activate(const TRibbonHit& Hit);
  void ExecuteItem(TRibbonItem* Item);
  void SelectTab(Integer Index);
  void HookForm();
  void UnhookForm();
  bool FormKeyMessage(TMessage& Message);
  void ToggleKeyTips();
  std::vector<TRibbonItem*> KeyTipItems();
  // What the arrows move between on the shown page, in reading order.
  std::vector<TRibbonHit> NavigationTargets();
  // Where a navigation target lies (a gallery cell: as its row shows it).
  TRect NavigationRect(const TRibbonHit& aHit) const;
  // The target an arrow moves to from aFrom: the nearest one in that
  // direction that shares rows (Left, Right) or columns (Up, Down) with it.
  TRibbonHit NextTarget(const std::vector<TRibbonHit>& aTargets, const TRibbonHit& aFrom, Word aKey) const;
  // Left or Right on a cell of an in-ribbon gallery; false when the key
  // leaves the gallery.
  bool GalleryCellKey(Word aKey);
  void SetKeyFocus(TRibbonKeyFocus aFocus, const TRibbonHit& aHit);
  void FreeClosedMenus();
  void ItemHintChanged();
  void MenuClosed(TRibbonPopup* Popup);
  // Opens Popup at FormPos (form client coordinates), stacked on aHost when
  // given.
  void OpenMenu(TRibbonPopup* Popup, const TPoint& FormPos, TRibbonPopup* aHost = nullptr);
  // The popup of a collapsed group that is open, nullptr when none.
  TRibbonPopup* GroupPopup() const;
  // The open popup of a minimized page, nullptr when none.
  TRibbonPopup* PagePopup() const;
  // Closes the popups stacked on aPopup (on HostMenu when nullptr).
  void CloseStackedMenu(TRibbonPopup* aPopup = nullptr);
  // Repaints every open popup.
  void InvalidateMenus();
  // Opens the context menu for aHit at aFormPos, stacked on aHost when given.
  void ShowContextMenu(const TRibbonHit& aHit, const TPoint& aFormPos, TRibbonPopup* aHost);

  TKytString FStyleName;
  Integer FTabIndex = 0;
  std::unique_ptr<TRibbonCollection> FTabs;
  TRibbonApplicationMenuBar* FApplicationMenu = nullptr;     // not owned
  TRibbonQuickAccessToolbar* FQuickAccessToolbar = nullptr;  // not owned
  TActionManager* FActionManager = nullptr;                  // not owned
  TCustomImageList* FSmallImages = nullptr;                  // not owned
  TCustomImageList* FLargeImages = nullptr;                  // not owned
  TChangeLink FSmallImagesLink, FLargeImagesLink;            // repaint when a list changes
  // Images of the lists as premultiplied bitmaps, by list, index and
  // enabled state, each with the list's stamp it was made at: an image
  // whose list has changed since is made again.
  struct TCachedImage {
    UInt64 Stamp = 0;
    std::unique_ptr<TBitmap> Image;
  };
  std::map<std::tuple<const TCustomImageList*, Integer, bool>, TCachedImage> FImageCache;
  TNotifyEvent FOnTabChange;
  std::unique_ptr<TCustomRibbonColorMap> FColorMap;
  const TActionBarStyleEx* FColorMapStyle = nullptr;
  std::unique_ptr<TBitmap> FBuffer;
  TBitmap* FTarget = nullptr;  // where painting goes instead of FBuffer (a group popup)
  bool FLayoutValid = false;
  Integer FLayoutWidth = -1, FLayoutHeight = -1;  // the size the layout was made for
  Integer FLayoutCount = 0;
  bool FMinimized = false;
  // The band's height as laid out: a minimized ribbon lays its page out as
  // its popup shows it.
  Integer PageHeight() const;
  bool PagePopupOpen() const;
  Integer FRestoredHeight = 0;  // the height before minimizing
  bool FQuickAccessBelow = false;
  TRect FQuickAccessMoreRect{};                 // the toolbar's customize arrow
  std::unique_ptr<TRibbonCollection> FMenuRoots;  // the items of the context and customize menus
  TRibbonItem* MenuRoot(Integer aIndex);
  bool FBufferValid = false;
  Integer FPaintedSkinLoads = -1;     // the skin's LoadCount when the buffer was painted
  TRibbonPage* FShownPage = nullptr;  // the page whose groups are laid out
  TRect FAppButtonRect{}, FQuickAccessRect{}, FCaptionRect{}, FPageRect{};
  TRibbonHit FHot, FPressed;
  bool FAppButtonPressed = false;
  std::vector<TRibbonSlotRead>* FTrace = nullptr;
  TRibbonKeyTipLevel FKeyTipLevel = klNone;
  TKytString FKeyTipTyped;
  TRibbonKeyFocus FKeyFocus = kfNone;
  TRibbonHit FFocus;
  bool FAltDown = false;
  bool FAltUsed = false;
  TRibbonPopup* FPopup = nullptr;                          // a child of the form while open
  std::vector<TComponentPtr<TRibbonPopup>> FClosedPopups;  // hidden, freed at the next chance
  struct TFormHook {
    TRibbon* Ribbon;
    TWndMethod Previous;
  };
  TCustomForm* FHookedForm = nullptr;  // not owned
  std::shared_ptr<TFormHook> FFormHook;
};

// [SECTION] Menus
// A drop-down menu of an item's sub-items, a gallery of them, or the
// application menu: an input popup of the form (platform/vcl/popups.h),
// painted from the skin.
class TRibbonPopup : public TPopupWindow {
 public:
  // pkGroup: a collapsed group, shown in full; pkPage: the page of a
  // minimized ribbon.
  enum TKind { pkMenu, pkGallery, pkApplicationMenu, pkGroup, pkPage };
  TRibbonPopup(TComponent* AOwner, TRibbon* Ribbon, TKind Kind, TRibbonItem* Item);
  TKind Kind() const { return FKind; }
  TRibbonItem* Item() const { return FItem; }
  TRibbonGroup* Group() const { return FGroup; }
  // The popup this one was opened from and stacks on, nullptr when none.
  TRibbonPopup* Under() const { return dynamic_cast<TRibbonPopup*>(ParentPopup()); }
  // The rows of the menu (ribbon client coordinates are not used here:
  // popup client coordinates).
  struct TRow {
    TRibbonItem* Item;
    TRect Bounds;
    bool Option;  // an option button of the application menu
  };
  const std::vector<TRow>& Rows() const { return FRows; }
  TRibbonItem* HotItem() const { return FHotItem; }
  // The split item whose sub-items the application menu's right pane
  // shows (nullptr: the recent items).
  TRibbonItem* SubMenuOwner() const { return FSubOwner; }
  // The application menu's right pane and its header (popup coordinates).
  const TRect& RightPane() const { return FRightPane; }
  TKytString RightPaneCaption() const;
  void Layout();
  // Makes the first row that can run the hot one (a menu opened by key).
  void HotFirstRow();
  // The key tip of each row (upper case; empty for a row without one):
  // its own, or one made from its caption that clashes with no other.
  std::vector<TKytString> RowKeyTips() const;
  void WndProc(TMessage& Message) override;

 protected:
  void PaintWindow(HDC DC) override;
  void EraseBackground(HDC) override {}
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool PopupKey(Word Key, TShiftState Shift) override;
  bool PopupChar(char16_t Ch) override;
  void PopupClosed() override;

 private:
  friend class TRibbon;
  TRibbonItem* RowAt(const TPoint& P) const;
  // What lies under aPoint in a group or page popup, as the ribbon names it.
  TRibbonHit HostHitTest(const TPoint& aPoint) const;
  void LayoutColumn(TRibbonCollection* Items, Integer X, Integer Y, Integer W, bool Option);
  TRibbon* FRibbon;  // not owned
  TKind FKind;
  TRibbonItem* FItem;  // not owned; nullptr for the application menu
  TRibbonGroup* FGroup = nullptr;  // not owned; the group of a pkGroup popup
  TRect FGroupRect{};              // where that group lies in the popup
  TRect FRightPane{};              // the application menu's right pane
  std::unique_ptr<TBitmap> FPageBuffer;  // a pkPage popup: the full band, in ribbon coordinates
  std::vector<TRow> FRows;
  TRibbonItem* FHotItem = nullptr;
  TRibbonItem* FSubOwner = nullptr;
  // A drop-down opened by the arrows from a popup's item: where the focus
  // goes back to when Esc closes it.
  TRibbonHit FReturnFocus;
  bool FArmed = false;  // a press or a move happened inside since opening
  TPoint FOpenedAt{};   // the mouse when the menu opened
  std::unique_ptr<TBitmap> FBuffer;
};

// The index of the caption in aCaptions that names aWanted ('&' ignored on
// both sides): the first equal one, else the first equal but for case; -1
// when none, so that "a. b. c." finds itself before "A. B. C.".
Integer BestCaptionMatch(const std::vector<TKytString>& aCaptions, const TKytString& aWanted);

// Registers TRibbon, TRibbonPage, TRibbonApplicationMenuBar and
// TRibbonQuickAccessToolbar by name, and the action manager (idempotent).
void RegisterRibbonClasses();

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TRibbonCommandStyle, "csButton", "csMenu", "csSeparator", "csText", "csGallery", "csComboBox",
                  "csCheckBox", "csRadioButton", "csControl", "csCustom")
KYT_ENUM_TYPEINFO(kyt::TRibbonButtonSize, "bsSmall", "bsLarge")
KYT_ENUM_TYPEINFO(kyt::TRibbonButtonType, "btNormal", "btDropDown", "btSplit")
