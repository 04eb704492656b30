// TPersistent and TComponent: assignment, property streaming hooks,
// ownership by a component, naming, loading state and the insertion,
// removal and free notifications.
//
// Construction and destruction are two-phase so that overridden methods see
// the fully built object, as components of the pack rely on:
//  - create components with Create<T>(owner, ...): after the constructors
//    have run, AfterConstruction inserts the component into its owner, which
//    notifies every component of the owner, the new one included;
//  - destroy them with Free() (or let their owner do it): BeforeDestruction
//    sends the removal notifications while the object is still whole, then
//    the object is deleted. An owner frees its components in reverse order of
//    creation, each with its removal notification.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

// In a class body: declares the run-time class information of TClass, whose
// published members extend those of TParent (see published.h), and the alias
// `inherited` for TParent. Leaves the access at private.
#define KYT_PUBLISHED(TClass, TParent)                                                 \
 public:                                                                               \
  using inherited = TParent;                                                           \
  static const ::kyt::TClassInfo& StaticClassInfo();                                   \
  const ::kyt::TClassInfo& GetClassInfo() const override { return StaticClassInfo(); } \
  static void DefinePublished(::kyt::TClassBuilder<TClass>& B);                        \
                                                                                       \
 private:

namespace kyt {

class TFiler;
class TReader;
class TWriter;
class TClassInfo;
template <typename C>
class TClassBuilder;

KYT_DECLARE_EXCEPTION(EComponentError, Exception);

class TPersistent : public TObject {
 public:
  // Run-time class information (published.h): the root of the chain.
  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo& GetClassInfo() const;

  // Copies Source into this object. The base asks Source to assign itself to
  // this object (AssignTo); if nobody can, EConvertError
  // "Cannot assign a <source class> to a <this class>".
  virtual void Assign(TPersistent* Source);
  // Called by a filer to let the object stream data that is not a published
  // property (DefineProperty).
  virtual void DefineProperties(TFiler* Filer);

 protected:
  virtual void AssignTo(TPersistent* Dest);
  [[noreturn]] void AssignError(TPersistent* Source);
};

enum class TOperation { opInsert, opRemove };

enum TComponentStateFlag : unsigned {
  csLoading = 1u << 0,
  csReading = 1u << 1,
  csWriting = 1u << 2,
  csDestroying = 1u << 3,
  csDesigning = 1u << 4,
  csAncestor = 1u << 5,
  csUpdating = 1u << 6,
  csFixups = 1u << 7,
  csFreeNotification = 1u << 8,
  csInline = 1u << 9,
  csDesignInstance = 1u << 10,
};
using TComponentState = unsigned;

class TComponent : public TPersistent {
  KYT_PUBLISHED(TComponent, TPersistent)

 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  // Two-phase creation: constructs T(AOwner, args...) and inserts it into
  // its owner. An exception from a constructor leaves nothing behind.
  template <typename T, typename... Args>
  static T* Create(TComponent* AOwner, Args&&... args) {
    std::unique_ptr<T> obj(new T(AOwner, std::forward<Args>(args)...));
    obj->AfterConstruction();
    return obj.release();
  }

  // Sends the removal notifications, then deletes the component.
  void Free();

  TComponent* Owner() const { return FOwner; }
  const TKytString& Name() const { return FName; }
  // EComponentError "A component named %s already exists" when the owner
  // already has a component of that name (compared without case).
  virtual void SetName(const TKytString& NewName);
  Integer ComponentCount() const { return static_cast<Integer>(FComponents.size()); }
  TComponent* Components(Integer index) const { return FComponents.at(static_cast<size_t>(index)); }
  Integer ComponentIndex() const;
  TComponent* FindComponent(const TKytString& AName) const;

  // A free integer for the application's use (published).
  NativeInt Tag() const { return FTag; }
  void SetTag(NativeInt value) { FTag = value; }

  TComponentState ComponentState() const { return FComponentState; }
  bool HasState(TComponentStateFlag f) const { return (FComponentState & f) != 0; }

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Asks to be told (Notification opRemove) when AComponent goes away.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Loading protocol of the form reader: SetLoading sets csLoading and
  // csReading; Loaded clears them.
  void SetLoading(bool value);
  virtual void Loaded();
  // Marks this component and, recursively, the components it owns as being
  // designed.
  void SetDesigning(bool value, bool setChildren = true);

  // Components that stand inside another one in a stored description (a
  // control on its parent, a menu item in its menu): the reader hands each
  // the component it is nested in.
  virtual bool HasParent() const { return false; }
  virtual void SetParentComponent(TComponent*) {}

  // Called once the constructors of the dynamic class have run.
  virtual void AfterConstruction();
  // Called by Free before the object is deleted.
  virtual void BeforeDestruction();

 protected:
  // Frees the owned components now (reverse order of creation, each with
  // its removal notification), while this object is still whole.
  void DestroyOwnedComponents() { DestroyComponents(); }
  // Told about insertions into and removals from the owner of this component
  // (and about freed components it asked to hear of). The base forwards the
  // notification to every component this one owns.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  void SetComponentState(TComponentState s) { FComponentState = s; }
  void Include(TComponentStateFlag f) { FComponentState |= f; }
  void Exclude(TComponentStateFlag f) { FComponentState &= ~static_cast<unsigned>(f); }

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void DestroyComponents();
  void RemoveNotification(TComponent* AComponent);

  TComponent* FOwner = nullptr;  // not owned
  TKytString FName;
  std::vector<TComponent*> FComponents;       // owned, in creation order
  std::vector<TComponent*> FFreeNotifies;     // not owned
  TComponentState FComponentState = 0;
  NativeInt FTag = 0;
  bool FInserted = false;
  bool FRemoved = false;
};

// [SECTION] Collections
class TCollection;

// An item of a collection: a persistent object with published properties
// that knows its collection and its index.
class TCollectionItem : public TPersistent {
  KYT_PUBLISHED(TCollectionItem, TPersistent)

 public:
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;
  TCollection* Collection() const { return FCollection; }
  Integer Index() const;
  void SetIndex(Integer Value);
  virtual TKytString DisplayName() const { return ClassName(); }

 protected:
  // Tells the collection that this item changed (AllItems: the whole list).
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection;  // not owned
};

// An owned list of items of one class, created by the collection's item
// factory; stored forms write it as `Name = < item ... end >`.
class TCollection : public TPersistent {
  KYT_PUBLISHED(TCollection, TPersistent)

 public:
  using TItemFactory = std::function<TCollectionItem*(TCollection*)>;
  // Owner: the object the collection is a property of (not owned).
  TCollection(TPersistent* Owner, TItemFactory Factory);
  ~TCollection() override;

  template <typename TItem>
  static TItemFactory FactoryOf() {
    return [](TCollection* c) -> TCollectionItem* { return new TItem(c); };
  }

  TPersistent* Owner() const { return FOwner; }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TCollectionItem* Items(Integer Index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(Integer Index);
  void Delete(Integer Index);
  void Clear();
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  // Copies the items of another collection through their Assign.
  void Assign(TPersistent* Source) override;

  // Called after a change (Item nullptr: the list itself changed).
  std::function<void(TCollection* Sender, TCollectionItem* Item)> OnUpdate;

 protected:
  virtual void Update(TCollectionItem* Item);

 private:
  friend class TCollectionItem;
  void Changed(TCollectionItem* Item);
  TPersistent* FOwner;
  TItemFactory FFactory;
  std::vector<std::unique_ptr<TCollectionItem>> FItems;
  Integer FUpdateCount = 0;
  bool FClearing = false;
};

// Deleter for std::unique_ptr of components without owner.
struct TComponentFree {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
template <typename T>
using TComponentPtr = std::unique_ptr<T, TComponentFree>;

template <typename T, typename... Args>
TComponentPtr<T> MakeComponent(Args&&... args) {
  return TComponentPtr<T>(TComponent::Create<T>(nullptr, std::forward<Args>(args)...));
}

}  // namespace kyt
