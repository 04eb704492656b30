/*
 * Keeps a tree of bars, items and nested items that present actions, plus a manager that is itself
 * an action list. An item stores little of what it shows: caption, image, enabled, checked and
 * visible state are read from its action on demand, with its own caption or image taking
 * precedence. A change of an item or its action goes from the item to its collection, and from
 * there to the manager's Change. Bars, action lists and image lists are referenced without being
 * owned, so setters ask for a free notification and the manager's Notification clears the
 * pointers. The manager also passes shortcuts on to the linked action lists.
 */
#include "platform/vcl/actnman.h"

#include "platform/rtl/strings.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] TActionClientLink

TActionClientLink::TActionClientLink(TActionClientItem* AClient) : TActionLink(AClient), FItem(AClient) {}

// An item without a caption or image of its own shows the action's, so the
// values follow the action by themselves; the item only repaints.
bool TActionClientLink::IsCaptionLinked() const { return TActionLink::IsCaptionLinked() && !FItem->FHasCaption; }
// False once the item has an image index of its own, because the action's image is then not what
// the item shows.
bool TActionClientLink::IsImageIndexLinked() const {
  return TActionLink::IsImageIndexLinked() && !FItem->FHasImageIndex;
}
// The action calls these setters before it takes the new value, so a repaint from here would still
// read the old one. The item reacts in Change instead.
void TActionClientLink::SetCaption(const TKytString&) {}
void TActionClientLink::SetImageIndex(Integer) {}
void TActionClientLink::SetChecked(bool) {}
void TActionClientLink::SetEnabled(bool) {}
void TActionClientLink::SetVisible(bool) {}

// Runs after the action has its new value, so whoever repaints because of Changed reads the
// current state through the item's getters.
void TActionClientLink::Change() {
  TActionLink::Change();
  FItem->Changed();
}

// [SECTION] TActionClients

TActionClients::TActionClients(TPersistent* Owner, TActionManager* Manager)
    : TCollection(Owner, FactoryOf<TActionClientItem>()), FManager(Manager) {}

// The cast needs no check because the constructor gives the collection a factory that makes
// TActionClientItem objects.
TActionClientItem* TActionClients::Items(Integer Index) const {
  return static_cast<TActionClientItem*>(TCollection::Items(Index));
}

TActionClientItem* TActionClients::Add() { return static_cast<TActionClientItem*>(TCollection::Add()); }

// Nested collections report straight to the manager, not through their parent items, since each
// got the manager pointer when it was built. The pointer is null when the owning item was created
// outside a managed collection.
void TActionClients::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (FManager) FManager->ItemsChanged();
}

// [SECTION] TActionClientItem

TActionClientItem::TActionClientItem(TCollection* Collection)
    : TCollectionItem(Collection),
      FLink(std::make_unique<TActionClientLink>(this)),
      FItems(std::make_unique<TActionClients>(this, ActionManager())) {}

TActionClientItem::~TActionClientItem() = default;

TActionManager* TActionClientItem::ActionManager() const {
  auto* c = dynamic_cast<TActionClients*>(Collection());
  return c ? c->ActionManager() : nullptr;
}

// A nested collection is owned by an item, a top-level one by a TActionBarItem. The cast therefore
// fails at the top of the tree, and nullptr ends an upward walk.
TActionClientItem* TActionClientItem::ParentItem() const {
  return Collection() ? dynamic_cast<TActionClientItem*>(Collection()->Owner()) : nullptr;
}

TContainedAction* TActionClientItem::Action() const { return dynamic_cast<TContainedAction*>(FLink->Action()); }

// The flags for an own caption and image are left alone: an item captioned "Open" by itself still
// shows "Open" under the new action.
void TActionClientItem::SetAction(TContainedAction* Value) {
  if (Value == Action()) return;
  FLink->SetAction(Value);
  Changed();
}

TKytString TActionClientItem::Caption() const {
  if (FHasCaption) return FCaption;
  if (auto* a = dynamic_cast<TCustomAction*>(Action())) return a->Caption();
  // Reached without a TCustomAction and without an own caption. The text last set is returned, so
  // an item that followed "Save" and then lost its action still shows "Save" if that was set on
  // it.
  return FCaption;
}

void TActionClientItem::SetCaption(const TKytString& Value) {
  FCaption = Value;
  // Stating the action's own caption keeps the item following it.
  auto* a = dynamic_cast<TCustomAction*>(Action());
  // With an action captioned "Save", setting "Save" clears the flag and a later rename shows
  // through, while setting "Keep" sets it and the item stays at "Keep". Without a TCustomAction
  // the flag is set even for an empty text, and an action assigned later does not supply the
  // caption. There is no early return for an equal value, because the same text can still change
  // the flag.
  FHasCaption = !(a && a->Caption() == Value);
  Changed();
}

Integer TActionClientItem::ImageIndex() const {
  if (FHasImageIndex) return FImageIndex;
  if (auto* a = dynamic_cast<TCustomAction*>(Action())) return a->ImageIndex();
  return FImageIndex;
}

void TActionClientItem::SetImageIndex(Integer Value) {
  FImageIndex = Value;
  auto* a = dynamic_cast<TCustomAction*>(Action());
  // Same rule as for the caption: with an action image of 3, setting 3 follows the action and
  // setting 5 detaches from it. The comparison is made only here, so an action that later changes
  // to 5 does not link the item again.
  FHasImageIndex = !(a && a->ImageIndex() == Value);
  Changed();
}

void TActionClientItem::SetKeyTip(const TKytString& Value) {
  if (Value == FKeyTip) return;
  FKeyTip = Value;
  Changed();
}

void TActionClientItem::SetCommandStyle(TCommandStyle Value) {
  if (Value == FCommandStyle) return;
  FCommandStyle = Value;
  Changed();
}

// Both the item and its action must be visible. Setting the item visible has no visible effect
// while the action is hidden.
bool TActionClientItem::Visible() const {
  auto* a = dynamic_cast<TCustomAction*>(Action());
  return FVisible && (!a || a->Visible());
}

void TActionClientItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TActionClientItem::SetShowCaption(bool Value) {
  if (Value == FShowCaption) return;
  FShowCaption = Value;
  Changed();
}

void TActionClientItem::SetShowShortCut(bool Value) {
  if (Value == FShowShortCut) return;
  FShowShortCut = Value;
  Changed();
}

// An item without a TCustomAction counts as enabled; there is no enabled state of its own.
bool TActionClientItem::Enabled() const {
  auto* a = dynamic_cast<TCustomAction*>(Action());
  return !a || a->Enabled();
}

bool TActionClientItem::Checked() const {
  auto* a = dynamic_cast<TCustomAction*>(Action());
  return a && a->Checked();
}

// Passes the bar control to the link as the component that executes the action, so that the
// action's ActionComponent is the bar and not the item. Outside a bar that component is nullptr
// and the action is executed all the same.
bool TActionClientItem::Execute() {
  TComponent* bar = nullptr;
  const TActionClientItem* top = this;
  while (top->ParentItem()) top = top->ParentItem();
  // Only the outermost collection is owned by a bar item, which is why the walk to the top item
  // comes first.
  if (auto* c = dynamic_cast<TActionClients*>(top->Collection()))
    if (auto* bi = dynamic_cast<TActionBarItem*>(c->Owner())) bar = bi->ActionBar();
  return FLink->Execute(bar);
}

// The separator test comes first, so a separator is named as such even when it or its action has a
// caption.
TKytString TActionClientItem::DisplayName() const {
  if (FCommandStyle == TCommandStyle::csSeparator) return u"Separator";
  TKytString c = Caption();
  return c.empty() ? TCollectionItem::DisplayName() : c;
}

void TActionClientItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TActionClientItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetAction(s->Action());
  // Fields are copied directly because the setters would decide the flags anew: an item following
  // no action, with an empty caption and a clear flag, would come out as having its own empty
  // caption. FVisible is copied rather than Visible(), so a hidden action does not turn into a
  // hidden item.
  FCaption = s->FCaption;
  FHasCaption = s->FHasCaption;
  FImageIndex = s->FImageIndex;
  FHasImageIndex = s->FHasImageIndex;
  FKeyTip = s->FKeyTip;
  FCommandStyle = s->FCommandStyle;
  FVisible = s->FVisible;
  FShowCaption = s->FShowCaption;
  FShowShortCut = s->FShowShortCut;
  FTag = s->FTag;
  FItems->Assign(s->FItems.get());
  Changed();
}

// [SECTION] TActionBarItem, TActionBars

TActionBarItem::TActionBarItem(TCollection* Collection)
    : TCollectionItem(Collection), FItems(std::make_unique<TActionClients>(this, ActionManager())) {}

TActionBarItem::~TActionBarItem() = default;

// The owner of a bar item's collection is the manager itself, whereas a client item has to ask its
// collection for it.
TActionManager* TActionBarItem::ActionManager() const {
  return Collection() ? dynamic_cast<TActionManager*>(Collection()->Owner()) : nullptr;
}

// The former bar's notification is not withdrawn. Notification compares pointers, so a late notice
// from that bar matches nothing here.
void TActionBarItem::SetActionBar(TComponent* Value) {
  if (Value == FActionBar) return;
  FActionBar = Value;
  // The manager hears when the bar control goes.
  if (TActionManager* m = ActionManager(); m && Value) Value->FreeNotification(m);
  Changed(false);
}

void TActionBarItem::SetCaption(const TKytString& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed(false);
}

void TActionBarItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed(false);
}

TKytString TActionBarItem::DisplayName() const {
  if (FActionBar && !FActionBar->Name().empty()) return FActionBar->Name();
  return FCaption.empty() ? TCollectionItem::DisplayName() : FCaption;
}

TActionBars::TActionBars(TActionManager* Manager)
    : TCollection(Manager, FactoryOf<TActionBarItem>()), FManager(Manager) {}

TActionBarItem* TActionBars::Items(Integer Index) const {
  return static_cast<TActionBarItem*>(TCollection::Items(Index));
}

TActionBarItem* TActionBars::Add() { return static_cast<TActionBarItem*>(TCollection::Add()); }

// Compares pointers and returns the first match. Passing nullptr finds the first bar item that has
// no control yet.
TActionBarItem* TActionBars::FindActionBar(const TComponent* ActionBar) const {
  for (Integer i = 0; i < Count(); ++i)
    if (Items(i)->ActionBar() == ActionBar) return Items(i);
  return nullptr;
}

// Needs a manager, without a null test: the manager creates this collection and passes itself.
void TActionBars::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  FManager->ItemsChanged();
}

// [SECTION] Linked action lists

TActionListItem::TActionListItem(TCollection* Collection) : TCollectionItem(Collection) {}

TActionListItem::~TActionListItem() = default;

// The free notification goes to the manager, which clears FActionList when the list is destroyed;
// the item itself stays in the collection.
void TActionListItem::SetActionList(TCustomActionList* Value) {
  if (Value == FActionList) return;
  FActionList = Value;
  auto* c = dynamic_cast<TActionListCollection*>(Collection());
  if (c && Value)
    if (auto* m = dynamic_cast<TActionManager*>(c->Owner())) Value->FreeNotification(m);
  Changed(false);
}

TKytString TActionListItem::DisplayName() const {
  if (FActionList && !FActionList->Name().empty()) return FActionList->Name();
  return FCaption.empty() ? TCollectionItem::DisplayName() : FCaption;
}

TActionListCollection::TActionListCollection(TActionManager* Manager)
    : TCollection(Manager, FactoryOf<TActionListItem>()), FManager(Manager) {}

TActionListItem* TActionListCollection::Items(Integer Index) const {
  return static_cast<TActionListItem*>(TCollection::Items(Index));
}

TActionListItem* TActionListCollection::Add() { return static_cast<TActionListItem*>(TCollection::Add()); }

// [SECTION] TActionManager

TActionManager::TActionManager(TComponent* AOwner)
    : TCustomActionList(AOwner),
      FActionBars(std::make_unique<TActionBars>(this)),
      FLinkedActionLists(std::make_unique<TActionListCollection>(this)) {}

TActionManager::~TActionManager() = default;

void TActionManager::BeforeDestruction() {
  TCustomActionList::BeforeDestruction();
  // The items let go of their actions while those may still be alive.
  FActionBars->Clear();
  FLinkedActionLists->Clear();
  SetImageRef(FDisabledImages, nullptr);
  SetImageRef(FLargeImages, nullptr);
  SetImageRef(FLargeDisabledImages, nullptr);
}

// Serves the three image references, each passed as the field to change. One image list may stand
// in several of them, and the notice must still arrive for the others after one is replaced.
void TActionManager::SetImageRef(TCustomImageList*& Field, TCustomImageList* Value) {
  if (Value == Field) return;
  // Another reference may keep the old list's notification.
  Field = Value;
  if (Value) Value->FreeNotification(this);
  Change();
}

void TActionManager::SetStyleName(const TKytString& Value) {
  if (Value == FStyleName) return;
  FStyleName = Value;
  // While a form is being loaded the name is stored without raising the event.
  if (OnStyleChanged && !HasState(csLoading)) OnStyleChanged(this);
}

// Clearing the collections during destruction also ends up here, and the state test keeps Change
// from being called on a manager being destroyed.
void TActionManager::ItemsChanged() {
  if (!HasState(csDestroying)) Change();
}

namespace {
// Searches depth first, an item before its nested items and those before its next sibling. With
// File (Open, Save) followed by a second Save at the top level, the Save inside File is found.
TActionClientItem* FindIn(const TActionClients* Items, const TContainedAction* Action) {
  for (Integer i = 0; i < Items->Count(); ++i) {
    TActionClientItem* it = Items->Items(i);
    if (it->Action() == Action) return it;
    if (TActionClientItem* sub = FindIn(it->Items(), Action)) return sub;
  }
  return nullptr;
}
}  // namespace

TActionClientItem* TActionManager::FindItemByAction(const TContainedAction* Action) const {
  // Items without an action answer nullptr from Action(), so a null argument would otherwise match
  // the first of them, such as a separator.
  if (!Action) return nullptr;
  for (Integer i = 0; i < FActionBars->Count(); ++i)
    if (TActionClientItem* it = FindIn(FActionBars->Items(i)->Items(), Action)) return it;
  return nullptr;
}

// The manager's own actions take precedence, then the linked lists in collection order, and the
// first that handles the key ends the search. A list whose matching action is disabled answers
// false, so a later list with the same shortcut still gets its turn.
bool TActionManager::IsShortCut(Word Key, TShiftState Shift) {
  if (TCustomActionList::IsShortCut(Key, Shift)) return true;
  for (Integer i = 0; i < FLinkedActionLists->Count(); ++i)
    if (TCustomActionList* l = FLinkedActionLists->Items(i)->ActionList(); l && l->IsShortCut(Key, Shift))
      return true;
  return false;
}

void TActionManager::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomActionList::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // The tests are independent, not alternatives, since one component can be referenced from
  // several places and each reference must go.
  if (AComponent == FDisabledImages) FDisabledImages = nullptr;
  if (AComponent == FLargeImages) FLargeImages = nullptr;
  if (AComponent == FLargeDisabledImages) FLargeDisabledImages = nullptr;
  // The fields are cleared directly rather than through the setters, so no change is reported from
  // here while the component is going away.
  for (Integer i = 0; i < FActionBars->Count(); ++i)
    if (FActionBars->Items(i)->FActionBar == AComponent) FActionBars->Items(i)->FActionBar = nullptr;
  for (Integer i = 0; i < FLinkedActionLists->Count(); ++i)
    if (FLinkedActionLists->Items(i)->FActionList == AComponent) FLinkedActionLists->Items(i)->FActionList = nullptr;
}

// [SECTION] Published properties

KYT_DEFINE_CLASS(TActionClients)
void TActionClients::DefinePublished(TClassBuilder<TActionClients>&) {}

KYT_DEFINE_CLASS(TActionClientItem)
void TActionClientItem::DefinePublished(TClassBuilder<TActionClientItem>& B) {
  using C = TActionClientItem;
  // The Caption and ImageIndex setters compare with the current action, so a value equal to the
  // action's stays linked only if Action is set before it. Items has no setter because the item
  // owns that collection and its contents are edited in place.
  B.Prop(u"Action", &C::Action, &C::SetAction)
      .Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"CommandStyle", &C::CommandStyle, &C::SetCommandStyle)
      .Prop(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex)
      .Prop(u"Items", &C::Items, nullptr)
      .Prop(u"KeyTip", &C::KeyTip, &C::SetKeyTip)
      .Prop(u"ShowCaption", &C::ShowCaption, &C::SetShowCaption)
      .Prop(u"ShowShortCut", &C::ShowShortCut, &C::SetShowShortCut)
      .Prop(u"Tag", &C::Tag, &C::SetTag)
      .Prop(u"Visible", &C::Visible, &C::SetVisible);
}

KYT_DEFINE_CLASS(TActionBarItem)
void TActionBarItem::DefinePublished(TClassBuilder<TActionBarItem>& B) {
  using C = TActionBarItem;
  B.Prop(u"ActionBar", &C::ActionBar, &C::SetActionBar)
      .Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"Items", &C::Items, nullptr)
      .Prop(u"Visible", &C::Visible, &C::SetVisible);
}

KYT_DEFINE_CLASS(TActionBars)
void TActionBars::DefinePublished(TClassBuilder<TActionBars>&) {}

KYT_DEFINE_CLASS(TActionListItem)
void TActionListItem::DefinePublished(TClassBuilder<TActionListItem>& B) {
  B.Prop(u"ActionList", &TActionListItem::ActionList, &TActionListItem::SetActionList)
      .Prop(u"Caption", &TActionListItem::Caption, &TActionListItem::SetCaption);
}

KYT_DEFINE_CLASS(TActionListCollection)
void TActionListCollection::DefinePublished(TClassBuilder<TActionListCollection>&) {}

KYT_DEFINE_CLASS(TActionManager)
void TActionManager::DefinePublished(TClassBuilder<TActionManager>& B) {
  using C = TActionManager;
  // Style and StyleName are two names for the same value; if both are given, the one set last
  // holds.
  B.Prop(u"ActionBars", &C::ActionBars, nullptr)
      .Prop(u"DisabledImages", &C::DisabledImages, &C::SetDisabledImages)
      .Prop(u"LargeDisabledImages", &C::LargeDisabledImages, &C::SetLargeDisabledImages)
      .Prop(u"LargeImages", &C::LargeImages, &C::SetLargeImages)
      .Prop(u"LinkedActionLists", &C::LinkedActionLists, nullptr)
      .Prop(u"StyleName", &C::StyleName, &C::SetStyleName)
      .Prop(u"Style", &C::StyleName, &C::SetStyleName)
      .Prop(u"OnStyleChanged", &C::OnStyleChanged, &C::OnStyleChanged);
}

// Only the manager is registered by class here; the collections create their items through their
// own factories.
void RegisterActionManagerClasses() { RegisterClasses<TActionManager>(); }

}  // namespace kyt
