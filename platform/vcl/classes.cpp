/*
 * Keeps the ownership tree of components and the item lists of collections, and takes both apart
 * in a fixed order. A component joins its owner's list in AfterConstruction and leaves it in
 * BeforeDestruction, after telling the components linked to it by FreeNotification. A collection
 * owns its items, makes them with its factory and reports changes through Changed to Update,
 * except while an update count is held. Its FClearing flag tells an item's destructor that the
 * collection is already handling the list.
 */
#include "platform/vcl/classes.h"

#include <algorithm>

#include "platform/rtl/strings.h"
#include "platform/vcl/filer.h"

namespace kyt {

// [SECTION] TPersistent

void TPersistent::Assign(TPersistent* Source) {
  // A class that does not override Assign leaves the copy to the source, whose AssignTo may know
  // how to write to this object.
  if (Source) Source->AssignTo(this);
  else AssignError(nullptr);
}

// Reached when neither side can copy. The error is raised on the destination, so the text names
// the source first and the destination second.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  TKytString source = Source ? Source->ClassName() : TKytString(u"nil");
  throw EConvertError(Format(u"Cannot assign a %s to a %s", {source, ClassName()}));
}

void TPersistent::DefineProperties(TFiler*) {}

// [SECTION] TComponent

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {}

TComponent::~TComponent() {
  // Deleted without Free: tell the others now, as far as this base can.
  TComponent::BeforeDestruction();
  DestroyComponents();
}

void TComponent::AfterConstruction() {
  // The constructor only records the owner. Joining waits until the object is complete, because
  // insertion sends virtual Notification calls that reach the new component too.
  if (FOwner && !FInserted) FOwner->InsertComponent(this);
}

void TComponent::BeforeDestruction() {
  // Free runs this and the destructor runs it again; FRemoved makes the second pass do nothing.
  if (FRemoved) return;
  FComponentState |= csDestroying;
  // Only direct children are marked here; deeper ones are marked when their own owner goes.
  for (TComponent* c : FComponents) c->FComponentState |= csDestroying;
  // Those who asked to hear of this component's end hear it while it is whole.
  for (TComponent* c : std::vector<TComponent*>(FFreeNotifies)) RemoveNotification(c);
  // The owner comes second: RemoveComponent tells its whole tree, then drops this component from
  // the list.
  if (FOwner && FInserted) FOwner->RemoveComponent(this);
  FRemoved = true;
}

void TComponent::RemoveNotification(TComponent* other) {
  // Unlink both ways first so that the notified component may free itself.
  std::erase(FFreeNotifies, other);
  std::erase(other->FFreeNotifies, this);
  other->Notification(this, TOperation::opRemove);
}

void TComponent::Free() {
  // Called before delete so that overrides in derived classes run. Inside ~TComponent the derived
  // part is gone and only the base version would be reached.
  BeforeDestruction();
  delete this;
}

// The last child is looked up anew each time, since freeing one may take others with it. The loop
// ends because a freed child removes itself from the list.
void TComponent::DestroyComponents() {
  // Reverse order of creation; each child is removed with its notifications.
  while (!FComponents.empty()) FComponents.back()->Free();
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  AComponent->FInserted = true;
}

void TComponent::Remove(TComponent* AComponent) {
  std::erase(FComponents, AComponent);
  AComponent->FOwner = nullptr;
  AComponent->FInserted = false;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // The name is checked before anything changes, so a clash leaves the component with its old
  // owner.
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
    throw EComponentError(Format(u"A component named %s already exists", {AComponent->FName}));
  if (AComponent->FInserted && AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  if (HasState(csDesigning)) AComponent->SetDesigning(true);
  // The component is already in the list, so it hears of its own insertion as well.
  Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent->FInserted || AComponent->FOwner != this) return;
  // Sent while the component is still listed and owned, so the receivers, itself included, can
  // still see where it belongs.
  Notification(AComponent, TOperation::opRemove);
  Remove(AComponent);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove && AComponent) {
    std::erase(FFreeNotifies, AComponent);
  }
  // Reverse order, tolerating components that leave the list meanwhile.
  for (size_t i = FComponents.size(); i-- > 0;) {
    // A handler may free several siblings. With 5 children, if handling index 4 leaves only 2, the
    // next index 3 is out of range and becomes 1.
    if (i >= FComponents.size()) {
      if (FComponents.empty()) break;
      i = FComponents.size() - 1;
    }
    FComponents[i]->Notification(AComponent, Operation);
  }
}

// The link is stored on both sides, so whichever component goes first tells the other and is taken
// off its list. A pair is stored once however often this is called.
void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
    FFreeNotifies.push_back(AComponent);
  if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
      AComponent->FFreeNotifies.end())
    AComponent->FFreeNotifies.push_back(this);
  FComponentState |= csFreeNotification;
  AComponent->FComponentState |= csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  std::erase(FFreeNotifies, AComponent);
  if (AComponent) std::erase(AComponent->FFreeNotifies, this);
}

void TComponent::SetName(const TKytString& NewName) {
  if (NewName == FName) return;
  if (FOwner && FInserted && !NewName.empty()) {
    TComponent* other = FOwner->FindComponent(NewName);
    // The lookup ignores case and may find this component itself, which allows a rename from edit1
    // to Edit1.
    if (other && other != this) throw EComponentError(Format(u"A component named %s already exists", {NewName}));
  }
  FName = NewName;
}

Integer TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& v = FOwner->FComponents;
  auto it = std::find(v.begin(), v.end(), this);
  // An owner that is recorded but has not yet inserted this component also gives -1.
  return it == v.end() ? -1 : static_cast<Integer>(it - v.begin());
}

TComponent* TComponent::FindComponent(const TKytString& AName) const {
  // Several children may be unnamed; without this test an empty name would match the first of
  // them.
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::SetLoading(bool value) {
  if (value) FComponentState |= csLoading | csReading;
  else FComponentState &= ~static_cast<unsigned>(csLoading | csReading);
}

void TComponent::Loaded() { FComponentState &= ~static_cast<unsigned>(csLoading | csReading); }

void TComponent::SetDesigning(bool value, bool setChildren) {
  if (value) FComponentState |= csDesigning;
  else FComponentState &= ~static_cast<unsigned>(csDesigning);
  if (setChildren)
    for (TComponent* c : FComponents) c->SetDesigning(value, true);
}

}  // namespace kyt

namespace kyt {

// [SECTION] Collections

TCollectionItem::TCollectionItem(TCollection* Collection) : FCollection(Collection) {}

TCollectionItem::~TCollectionItem() {
  // For an item deleted directly. The list's unique_ptr still owns it and must release it, or it
  // would be deleted twice; the emptied entry is then dropped.
  if (FCollection && !FCollection->FClearing) {
    auto& v = FCollection->FItems;
    for (auto& p : v)
      if (p.get() == this) (void)p.release();
    std::erase_if(v, [](const std::unique_ptr<TCollectionItem>& p) { return !p; });
  }
}

Integer TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& v = FCollection->FItems;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return static_cast<Integer>(i);
  return -1;
}

void TCollectionItem::SetIndex(Integer Value) {
  Integer cur = Index();
  if (cur < 0 || Value == cur) return;
  auto& v = FCollection->FItems;
  if (Value < 0) Value = 0;
  if (Value >= static_cast<Integer>(v.size())) Value = static_cast<Integer>(v.size()) - 1;
  // Value is the final position, after removal. Moving A from 0 to 2 in A B C D leaves B C D, and
  // inserting at 2 gives B C A D.
  auto item = std::move(v[static_cast<size_t>(cur)]);
  v.erase(v.begin() + cur);
  v.insert(v.begin() + Value, std::move(item));
  FCollection->Changed(nullptr);
}

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection) FCollection->Changed(AllItems ? nullptr : this);
}

TCollection::TCollection(TPersistent* Owner, TItemFactory Factory) : FOwner(Owner), FFactory(std::move(Factory)) {}

TCollection::~TCollection() {
  // Without the flag each item's destructor would search and change the vector while it is being
  // cleared.
  FClearing = true;
  FItems.clear();
}

TCollectionItem* TCollection::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format(u"List index out of bounds (%d)", {Int64(Index)}));
  return FItems[static_cast<size_t>(Index)].get();
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(Integer Index) {
  if (!FFactory) throw EInvalidOperation(u"Collection has no item class");
  // Unlike Items, this accepts an index equal to Count, which appends.
  if (Index < 0 || Index > Count()) throw EListError(Format(u"List index out of bounds (%d)", {Int64(Index)}));
  std::unique_ptr<TCollectionItem> item(FFactory(this));
  item->FCollection = this;
  TCollectionItem* raw = item.get();
  FItems.insert(FItems.begin() + Index, std::move(item));
  Changed(nullptr);
  return raw;
}

void TCollection::Delete(Integer Index) {
  // The lookup is here for its range check, which throws before the list is touched.
  TCollectionItem* item = Items(Index);
  FClearing = true;
  std::unique_ptr<TCollectionItem> keep = std::move(FItems[static_cast<size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  // The item is destroyed only after leaving the list, so its destructor sees the remaining items
  // in their new places.
  keep.reset();
  FClearing = false;
  (void)item;
  Changed(nullptr);
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  FClearing = true;
  FItems.clear();
  FClearing = false;
  Changed(nullptr);
}

void TCollection::EndUpdate() {
  // With the count at 2, the first call lowers it to 1 silently and the second reaches 0 and sends
  // one report. A call with the count at 0 does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed(nullptr);
}

void TCollection::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TCollection*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  // Clearing and adding would each send a report; holding the count turns them into one at the
  // end.
  BeginUpdate();
  Clear();
  for (Integer i = 0; i < src->Count(); ++i) Add()->Assign(src->Items(i));
  EndUpdate();
}

void TCollection::Changed(TCollectionItem* Item) {
  // A report held back is not remembered: EndUpdate sends null, meaning the whole collection,
  // whatever item changed.
  if (FUpdateCount == 0) Update(Item);
}

void TCollection::Update(TCollectionItem* Item) {
  if (OnUpdate) OnUpdate(this, Item);
}

}  // namespace kyt
