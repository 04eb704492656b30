// The pack's containers of untyped pointers: TKytList, a doubly linked list
// with a built-in cursor and 1-based positional access, and TKytStack, a
// last-in-first-out buffer. Both derive from the abstract TKytBuffer. The
// containers own their nodes, never look inside their items, and leave what
// happens to a dropped item to OnDestroyItem.
#pragma once

#include <functional>

#include "core/kyt_object.h"
#include "platform/rtl/streams.h"

namespace kyt {

using TKytBufferItemEvent = std::function<void(TObject* Sender, void* Item)>;
using TKytBufferItemSizeEvent = std::function<void(TObject* Sender, void* Item, Integer& Size)>;

// A node as the iteration protocol hands it out; opaque to callers.
using TKytBufferNode = void*;

class TKytBuffer : public TKytObject {
 public:
  TKytBuffer();
  ~TKytBuffer() override = default;

  Integer Count() const { return FCount; }
  Integer MaxEntries() const { return FMaxEntries; }
  void SetMaxEntries(Integer value) { FMaxEntries = value; }  // -1: unlimited
  const TKytBufferItemEvent& OnDestroyItem() const { return FOnDestroyItem; }
  void SetOnDestroyItem(TKytBufferItemEvent value) { FOnDestroyItem = std::move(value); }
  const TKytBufferItemSizeEvent& OnGetItemSize() const { return FOnGetItemSize; }
  void SetOnGetItemSize(TKytBufferItemSizeEvent value) { FOnGetItemSize = std::move(value); }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
  }

  virtual void FirstNode(TKytBufferNode& Node) = 0;
  virtual void NextNode(TKytBufferNode& Node) = 0;
  virtual void* GetItem(TKytBufferNode Node) = 0;
  virtual bool EOFBuffer(TKytBufferNode Node) = 0;
  virtual bool IsEmpty() = 0;
  virtual bool IsFull();
  virtual void Put(void* Item) = 0;
  virtual void* Get() = 0;
  virtual void Clear() = 0;
  // Items behind a signature header, each preceded by its byte size
  // (OnGetItemSize). Loading without OnGetItemSize reads nothing.
  virtual void LoadFromStream(TStream& Stream);
  virtual void SaveToStream(TStream& Stream);

  Integer GetItemSize(TKytBufferNode Node);

 protected:
  Integer FUpdateCount = 0;
  Integer FMaxEntries = -1;
  Integer FCount = 0;
  TKytBufferItemEvent FOnDestroyItem;
  TKytBufferItemSizeEvent FOnGetItemSize;
};

struct TKytBiDynNode {
  void* item = nullptr;
  TKytBiDynNode* next = nullptr;
  TKytBiDynNode* prev = nullptr;
};

class TKytList : public TKytBuffer {
 public:
  TKytList();
  ~TKytList() override;

  void FirstNode(TKytBufferNode& Node) override;
  void NextNode(TKytBufferNode& Node) override;
  void* GetItem(TKytBufferNode Node) override;
  bool EOFBuffer(TKytBufferNode Node) override;
  bool IsEmpty() override { return FRoot == nullptr; }
  void Put(void* Item) override;
  void* Get() override;
  void Clear() override;

  void Delete();
  void Insert(void* Item);
  void Add(void* Item);
  void Prepend(void* Item);
  void InsertAt(void* Item, Integer Index);  // Index counts from 0
  void First() { FCurrent = FRoot; }
  void Last() { FCurrent = FLast; }
  void Next();
  void Prev();
  bool IsLast() const { return FCurrent != nullptr && FCurrent == FLast; }
  void* Item() const { return FCurrent ? FCurrent->item : nullptr; }
  // 1-based; walks from the nearest of the two ends and the position
  // found last.
  void Seek(Integer Index);
  void* GetItemByNr(Integer Index);       // 1-based; none outside 1..Count
  Integer IndexOf(void* Item);            // 0-based, -1 when absent; moves the cursor
  TKytBiDynNode* LastItem() const { return FLast; }
  TKytBiDynNode* Current() const { return FCurrent; }

  using TCompareItemEvent = std::function<Integer(void* Item1, void* Item2)>;
  const TCompareItemEvent& OnCompareItem() const { return FOnCompareItem; }
  void SetOnCompareItem(TCompareItemEvent value) { FOnCompareItem = std::move(value); }

 protected:
  TKytBiDynNode* AllocNode();
  void FreeNode(TKytBiDynNode* Node);

 private:
  void Unlink(TKytBiDynNode* Node);

  TKytBiDynNode* FCurrent = nullptr;  // the cursor
  TKytBiDynNode* FLast = nullptr;
  TKytBiDynNode* FRoot = nullptr;  // first node
  TCompareItemEvent FOnCompareItem;
  // The node a positional access found last and its 1-based position, so
  // that walking the list by position steps from there (none: unknown).
  // Appending keeps it; other changes of the links drop it.
  TKytBiDynNode* FSeekNode = nullptr;
  Integer FSeekIndex = 0;
};

struct TKytDynNode {
  void* item = nullptr;
  TKytDynNode* next = nullptr;  // toward older entries
};

class TKytDynLIFOBuffer : public TKytBuffer {
 public:
  TKytDynLIFOBuffer();
  ~TKytDynLIFOBuffer() override;

  bool CircleMode() const { return FCircleMode; }
  void SetCircleMode(bool value) { FCircleMode = value; }

  // Iteration runs from the oldest entry (the bottom) to the newest.
  void FirstNode(TKytBufferNode& Node) override;
  void NextNode(TKytBufferNode& Node) override;
  void* GetItem(TKytBufferNode Node) override;
  bool EOFBuffer(TKytBufferNode Node) override;
  bool IsEmpty() override { return FTop == nullptr; }
  void Put(void* Item) override;
  void* Get() override;
  void Clear() override;

 protected:
  // OnDestroyItem when assigned; otherwise the item's memory block is
  // released as a plain block (::operator delete, no destructor runs), so
  // items stored without a callback must come from plain new of a trivially
  // destructible type or ::operator new.
  void DisposeItem(void* Item);
  TKytDynNode* Top() const { return FTop; }

 private:
  void RemoveOldest();

  bool FCircleMode = true;
  [[maybe_unused]] TKytDynNode* FCurrent = nullptr;  // kept empty
  TKytDynNode* FTop = nullptr;      // newest node
};

class TKytStack : public TKytDynLIFOBuffer {
 public:
  void Push(void* Item) { Put(Item); }
  template <typename T>
  void Push(T* Item) {
    Put(static_cast<void*>(Item));
  }
  void* Top() const { return TKytDynLIFOBuffer::Top() ? TKytDynLIFOBuffer::Top()->item : nullptr; }
  void* ExtractTop() { return Get(); }
};

}  // namespace kyt
