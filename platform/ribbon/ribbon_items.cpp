// The content of the ribbon: items, groups, pages, tabs, the application
// menu and the quick access toolbar, with their published properties.
#include <algorithm>

#include "platform/ribbon/ribbon.h"
#include "platform/vcl/actnman.h"
#include "platform/vcl/published.h"

namespace kyt {

// Holds the ribbon's content as a tree of collections and carries changes in it up to the ribbon
// that shows it. A setter that affects the display calls Changed, the collection's Update hands
// that to its owner's RibbonContentChanged, and an item or group that owns a collection calls
// Changed in turn. So a change climbs from sub-item to item, group and page, and the page tells
// its ribbons; the application menu and quick access toolbar tell theirs directly. An owner that
// is not a TRibbonContentOwner hears nothing. Actions feed items through TRibbonItemActionLink,
// which writes into the item until the item's own value differs.
void TRibbonCollection::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (auto* owner = dynamic_cast<TRibbonContentOwner*>(Owner())) owner->RibbonContentChanged();
}

// [SECTION] TRibbonItem
KYT_DEFINE_CLASS(TRibbonItem)
void TRibbonItem::DefinePublished(TClassBuilder<TRibbonItem>& B) {
  using C = TRibbonItem;
  B.Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"KeyTip", &C::KeyTip, &C::SetKeyTip)
      .Prop(u"ShortCut", &C::ShortCut, &C::SetShortCut)
      .Prop(u"Hint", &C::Hint, &C::SetHint)
      .Prop(u"CommandStyle", &C::CommandStyle, &C::SetCommandStyle)
      .Prop(u"ButtonSize", &C::ButtonSize, &C::SetButtonSize)
      .Prop(u"ButtonType", &C::ButtonType, &C::SetButtonType)
      .Prop(u"Width", &C::Width, &C::SetWidth)
      .Prop(u"LabelWidth", &C::LabelWidth, &C::SetLabelWidth)
      .Prop(u"InRibbonColumns", &C::InRibbonColumns, &C::SetInRibbonColumns)
      .ColorProp(u"FontColor", &C::FontColor, &C::SetFontColor)
      .Prop(u"ShowCaption", &C::ShowCaption, &C::SetShowCaption)
      .Prop(u"NewRow", &C::NewRow, &C::SetNewRow)
      .Prop(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex)
      .Prop(u"Checked", &C::Checked, &C::SetChecked)
      .Prop(u"Enabled", &C::Enabled, &C::SetEnabled)
      .Prop(u"Visible", &C::Visible, &C::SetVisible)
      .Prop(u"GroupIndex", &C::GroupIndex, &C::SetGroupIndex)
      .Prop(u"AutoCheck", &C::AutoCheck, &C::SetAutoCheck)
      .Prop(u"Items", &C::Items, nullptr)
      .Prop(u"Control", &C::Control, &C::SetControl)
      .Prop(u"Action", &C::Action, &C::SetAction)
      .Prop(u"OnExecute", &C::OnExecute, &C::SetOnExecute);
}

// An item's sub-items are TRibbonItems too, so menus can nest. Passing this as the owner is what
// lets a change in a sub-item find its way back here.
TRibbonItem::TRibbonItem(TCollection* Collection)
    : TCollectionItem(Collection),
      FItems(std::make_unique<TRibbonCollection>(this, TCollection::FactoryOf<TRibbonItem>())) {}

TRibbonItem::~TRibbonItem() = default;

void TRibbonItem::SetCaption(const TKytString& v) {
  if (FCaption == v) return;
  FCaption = v;
  Changed();
}
// No Changed call: the key tip code reads KeyTip afresh whenever it builds its targets, so nothing
// has to be laid out again.
void TRibbonItem::SetKeyTip(const TKytString& v) { FKeyTip = v; }
void TRibbonItem::SetCommandStyle(TRibbonCommandStyle v) {
  FCommandStyle = v;
  Changed();
}
void TRibbonItem::SetButtonSize(TRibbonButtonSize v) {
  FButtonSize = v;
  Changed();
}
void TRibbonItem::SetButtonType(TRibbonButtonType v) {
  FButtonType = v;
  Changed();
}
void TRibbonItem::SetWidth(Integer v) {
  FWidth = std::max<Integer>(v, 0);
  Changed();
}
void TRibbonItem::SetLabelWidth(Integer v) {
  FLabelWidth = std::max<Integer>(v, 0);
  Changed();
}
void TRibbonItem::SetInRibbonColumns(Integer v) {
  // Out-of-range values are pulled in, not refused: -3 becomes 0 and 25 becomes 20. Since 0 is
  // allowed, code that divides by the column count has to guard against it, as GalleryCellKey
  // does.
  FInRibbonColumns = std::clamp<Integer>(v, 0, 20);
  Changed();
}

void TRibbonItem::SetFontColor(TColor v) {
  FFontColor = v;
  Changed();
}
void TRibbonItem::SetShowCaption(bool v) {
  FShowCaption = v;
  Changed();
}
void TRibbonItem::SetNewRow(bool v) {
  FNewRow = v;
  Changed();
}
void TRibbonItem::SetImageIndex(Integer v) {
  FImageIndex = v;
  Changed();
}
void TRibbonItem::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  // Checking a radio item unchecks the others of its group.
  if (v && FGroupIndex != 0 && Collection()) {
    // Only siblings in the same collection are searched, and group 0 means no group. The others
    // are cleared through the field, not SetChecked, so the single Changed below reports the whole
    // switch. With A and B in group 2 and A checked, checking B clears A and then notifies once.
    for (Integer i = 0; i < Collection()->Count(); ++i) {
      auto* other = static_cast<TRibbonItem*>(Collection()->Items(i));
      if (other != this && other->FGroupIndex == FGroupIndex && other->FChecked) {
        other->FChecked = false;
      }
    }
  }
  Changed();
}
void TRibbonItem::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Changed();
}
void TRibbonItem::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  Changed();
}
void TRibbonItem::SetControl(TControl* v) {
  FControl = v;
  Changed();
}

bool TRibbonItem::IsButtonLike() const {
  return FCommandStyle == TRibbonCommandStyle::csButton || FCommandStyle == TRibbonCommandStyle::csGallery ||
         FCommandStyle == TRibbonCommandStyle::csCheckBox || FCommandStyle == TRibbonCommandStyle::csRadioButton;
}

// A hint set by hand is returned as it is, without the shortcut. Otherwise the caption serves:
// "&Save" with Ctrl+S gives "Save (Ctrl+S)".
TKytString TRibbonItem::HintText() const {
  if (!FHint.empty()) return FHint;
  TKytString text = StripHotkey(FCaption);
  if (FShortCut != scNone) text += u" (" + ShortCutToText(static_cast<TShortCut>(FShortCut)) + u")";
  return text;
}

TBasicAction* TRibbonItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TRibbonItem::SetAction(TBasicAction* v) {
  // Clearing the action drops the link but leaves the values last taken from it in the item.
  if (!v) {
    FActionLink.reset();
    Changed();
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TRibbonItemActionLink>(this);
  FActionLink->SetAction(v);
  // Set after SetAction, so a newly made link cannot call back before the copy below. The lambda
  // holds this, which works because the item owns the link.
  FActionLink->OnChange = [this](TObject*) { Changed(); };
  // The item takes the action's properties now; later changes come through
  // the link.
  if (auto* a = dynamic_cast<TCustomAction*>(v)) {
    // The fields are written directly, so there is one Changed at the end instead of one for each
    // property, and FChecked does not uncheck siblings. The copy also makes item and action equal,
    // which the link's Is...Linked tests need in order to pass later changes on. An action that is
    // not a TCustomAction leaves the item's values alone.
    FCaption = a->Caption();
    FChecked = a->Checked();
    FEnabled = a->Enabled();
    FImageIndex = a->ImageIndex();
    FVisible = a->Visible();
    FGroupIndex = a->GroupIndex();
    FAutoCheck = a->AutoCheck();
    FShortCut = a->ShortCut();
    FHint = a->Hint();
  }
  Changed();
}

void TRibbonItem::Execute() {
  if (!FEnabled) return;
  // With an action, the item neither toggles itself nor calls OnExecute; a new checked state comes
  // back through the link's SetChecked.
  if (FActionLink && FActionLink->Action()) {
    FActionLink->Execute();
    return;
  }
  if (FAutoCheck || FCommandStyle == TRibbonCommandStyle::csCheckBox ||
      FCommandStyle == TRibbonCommandStyle::csRadioButton) {
    // A radio item (or an item of a radio group) is only ever checked by a
    // click; a check item toggles.
    if (FGroupIndex != 0 || FCommandStyle == TRibbonCommandStyle::csRadioButton)
      SetChecked(true);
    else
      SetChecked(!FChecked);
  }
  // Runs after the check state is updated, so the handler sees the new value. It also runs when a
  // radio item that was already checked is clicked again.
  if (FOnExecute) FOnExecute(this);
}

// [SECTION] TRibbonItemActionLink
bool TRibbonItemActionLink::IsCaptionLinked() const {
  // An item follows its action only while both hold the same value. If both say "Open", a new
  // action caption reaches the item; if the item was renamed "Load", it keeps that. The compare
  // must happen while the action still holds its old value, or it would fail on every change. The
  // base test comes first, so the action is read only if it passes.
  return TActionLink::IsCaptionLinked() && FItem->Caption() == CustomAction()->Caption();
}
bool TRibbonItemActionLink::IsCheckedLinked() const {
  return TActionLink::IsCheckedLinked() && FItem->Checked() == CustomAction()->Checked();
}
bool TRibbonItemActionLink::IsEnabledLinked() const {
  return TActionLink::IsEnabledLinked() && FItem->Enabled() == CustomAction()->Enabled();
}
bool TRibbonItemActionLink::IsImageIndexLinked() const {
  return TActionLink::IsImageIndexLinked() && FItem->ImageIndex() == CustomAction()->ImageIndex();
}
bool TRibbonItemActionLink::IsVisibleLinked() const {
  return TActionLink::IsVisibleLinked() && FItem->Visible() == CustomAction()->Visible();
}
void TRibbonItemActionLink::SetCaption(const TKytString& Value) {
  if (IsCaptionLinked()) FItem->SetCaption(Value);
}
void TRibbonItemActionLink::SetChecked(bool Value) {
  if (!IsCheckedLinked()) return;
  // The action unchecks the rest of its group itself; the item only shows it.
  FItem->FChecked = Value;
  // Needed because writing the field skips the notification SetChecked would have sent.
  FItem->Changed();
}
void TRibbonItemActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FItem->SetEnabled(Value);
}
// There is no compare with the item's own value here, nor in SetShortCut, so a change in the
// action replaces a value set on the item.
void TRibbonItemActionLink::SetGroupIndex(Integer Value) {
  if (IsGroupIndexLinked()) FItem->SetGroupIndex(Value);
}
// The own-value compare stands here because IsHintLinked has no override among the tests above.
void TRibbonItemActionLink::SetHint(const TKytString& Value) {
  if (IsHintLinked() && FItem->Hint() == CustomAction()->Hint()) FItem->SetHint(Value);
}
void TRibbonItemActionLink::SetImageIndex(Integer Value) {
  if (IsImageIndexLinked()) FItem->SetImageIndex(Value);
}
void TRibbonItemActionLink::SetShortCut(TShortCut Value) {
  if (IsShortCutLinked()) FItem->SetShortCut(Value);
}
void TRibbonItemActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FItem->SetVisible(Value);
}
// Passed on without any link test.
void TRibbonItemActionLink::SetAutoCheck(bool Value) { FItem->SetAutoCheck(Value); }

// Gives a TRibbonGroup for an item placed in a group and a TRibbonItem for a sub-item; the
// keyboard and key tip code casts the result to tell the two apart. It is null for an item outside
// a collection.
TPersistent* TRibbonItem::ContentOwner() const { return Collection() ? Collection()->Owner() : nullptr; }

// A change among the sub-items counts as a change of this item, which sends it one level further
// up.
void TRibbonItem::RibbonContentChanged() { Changed(); }

// [SECTION] TRibbonGroup
KYT_DEFINE_CLASS(TRibbonGroup)
void TRibbonGroup::DefinePublished(TClassBuilder<TRibbonGroup>& B) {
  using C = TRibbonGroup;
  B.Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"KeyTip", &C::KeyTip, &C::SetKeyTip)
      .Prop(u"DialogKeyTip", &C::DialogKeyTip, &C::SetDialogKeyTip)
      .Prop(u"Rows", &C::Rows, &C::SetRows)
      .Prop(u"Items", &C::Items, nullptr)
      .Prop(u"DialogAction", &C::DialogAction, &C::SetDialogAction)
      .Prop(u"OnDialogLaunch", &C::OnDialogLaunch, &C::SetOnDialogLaunch);
}

TRibbonGroup::TRibbonGroup(TCollection* Collection)
    : TCollectionItem(Collection),
      FItems(std::make_unique<TRibbonCollection>(this, TCollection::FactoryOf<TRibbonItem>())) {}

TRibbonGroup::~TRibbonGroup() = default;

void TRibbonGroup::SetCaption(const TKytString& v) {
  FCaption = v;
  Changed(false);
}
void TRibbonGroup::SetRows(Integer v) {
  // A group has two or three rows: 0 becomes 2 and 5 becomes 3.
  FRows = v <= 2 ? 2 : 3;
  Changed(false);
}
void TRibbonGroup::SetOnDialogLaunch(TNotifyEvent v) {
  FOnDialogLaunch = std::move(v);
  Changed(false);
}
void TRibbonGroup::SetDialogAction(TBasicAction* v) {
  FDialogLink.SetAction(v);
  FDialogLink.OnChange = [this](TObject*) { Changed(false); };
  Changed(false);
}

void TRibbonGroup::LaunchDialog() {
  // The action wins; OnDialogLaunch is called only when there is none. With neither, nothing
  // happens.
  if (FDialogLink.Action()) FDialogLink.Execute();
  else if (FOnDialogLaunch) FOnDialogLaunch(this);
}

void TRibbonGroup::RibbonContentChanged() { Changed(false); }

// [SECTION] TRibbonPage
KYT_DEFINE_CLASS(TRibbonPage)
void TRibbonPage::DefinePublished(TClassBuilder<TRibbonPage>& B) { B.Prop(u"Groups", &TRibbonPage::Groups, nullptr); }

TRibbonPage::TRibbonPage(TComponent* AOwner)
    : TComponent(AOwner), FGroups(std::make_unique<TRibbonCollection>(this, TCollection::FactoryOf<TRibbonGroup>())) {}

TRibbonPage::~TRibbonPage() {
  // Loops over a copy, so it holds even if a ribbon changes FRibbons during the call. FGroups
  // still exists at this point, as members are destroyed after the destructor body.
  for (TRibbon* r : std::vector<TRibbon*>(FRibbons)) r->RibbonContentChanged();
}

void TRibbonPage::RibbonContentChanged() {
  // A page can be listed by several ribbons, and each is told. This walks the live list, so the
  // call must not add or remove entries in FRibbons.
  for (TRibbon* r : FRibbons) r->RibbonContentChanged();
}

// [SECTION] TRibbonTabItem
KYT_DEFINE_CLASS(TRibbonTabItem)
void TRibbonTabItem::DefinePublished(TClassBuilder<TRibbonTabItem>& B) {
  using C = TRibbonTabItem;
  B.Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"KeyTip", &C::KeyTip, &C::SetKeyTip)
      .Prop(u"Page", &C::Page, &C::SetPage);
}

void TRibbonTabItem::SetCaption(const TKytString& v) {
  FCaption = v;
  Changed(false);
}
void TRibbonTabItem::SetPage(TRibbonPage* v) {
  // Only the tab's side is stored; the page's FRibbons is not touched here.
  FPage = v;
  Changed(false);
}

// [SECTION] Application menu, quick access toolbar
KYT_DEFINE_CLASS(TRibbonApplicationMenuBar)
void TRibbonApplicationMenuBar::DefinePublished(TClassBuilder<TRibbonApplicationMenuBar>& B) {
  using C = TRibbonApplicationMenuBar;
  B.Prop(u"Items", &C::Items, nullptr)
      .Prop(u"OptionItems", &C::OptionItems, nullptr)
      .Prop(u"RecentItems", &C::RecentItems, nullptr)
      .Prop(u"RecentCaption", &C::RecentCaption, &C::SetRecentCaption)
      .Prop(u"KeyTip", &C::KeyTip, &C::SetKeyTip);
}

// The three lists share one owner, so a change in any of them reaches the same
// RibbonContentChanged. RowKeyTips tells their items apart by comparing each item's Collection
// with these lists.
TRibbonApplicationMenuBar::TRibbonApplicationMenuBar(TComponent* AOwner)
    : TComponent(AOwner),
      FItems(std::make_unique<TRibbonCollection>(this, TCollection::FactoryOf<TRibbonItem>())),
      FOptionItems(std::make_unique<TRibbonCollection>(this, TCollection::FactoryOf<TRibbonItem>())),
      FRecentItems(std::make_unique<TRibbonCollection>(this, TCollection::FactoryOf<TRibbonItem>())) {}

TRibbonApplicationMenuBar::~TRibbonApplicationMenuBar() = default;

void TRibbonApplicationMenuBar::RibbonContentChanged() {
  // Without a ribbon attached the change is simply dropped.
  if (FRibbon) FRibbon->RibbonContentChanged();
}

KYT_DEFINE_CLASS(TRibbonQuickAccessToolbar)
void TRibbonQuickAccessToolbar::DefinePublished(TClassBuilder<TRibbonQuickAccessToolbar>& B) {
  B.Prop(u"Items", &TRibbonQuickAccessToolbar::Items, nullptr);
}

TRibbonQuickAccessToolbar::TRibbonQuickAccessToolbar(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TRibbonCollection>(this, TCollection::FactoryOf<TRibbonItem>())) {}

TRibbonQuickAccessToolbar::~TRibbonQuickAccessToolbar() = default;

void TRibbonQuickAccessToolbar::RibbonContentChanged() {
  if (FRibbon) FRibbon->RibbonContentChanged();
}

void RegisterRibbonClasses() {
  RegisterActionManagerClasses();
  // Only the components are registered here; items and groups are made by the factories handed to
  // their collections.
  RegisterClasses<TRibbon, TRibbonPage, TRibbonApplicationMenuBar, TRibbonQuickAccessToolbar>();
}

}  // namespace kyt
