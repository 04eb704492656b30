/*
 * Streams and stores untyped pointers in linked nodes. Saving and loading use only the virtual
 * iteration methods and Put, so both containers share one format. The doubly linked list works
 * around a cursor, on which Get, Delete and Insert act, and remembers the last position sought; a
 * change of links must keep that position valid or drop it. The LIFO buffer links from newest to
 * oldest and, in circle mode, discards its oldest entry to make room.
 */
#include "controls/kyt_list.h"

#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace kyt {

// [SECTION] TKytBuffer

TKytBuffer::TKytBuffer() : TKytObject(nullptr) {}

// A limit of 0 makes the buffer full even when empty; only -1 lifts the limit.
bool TKytBuffer::IsFull() { return FMaxEntries != -1 && FCount >= FMaxEntries; }

// Without OnGetItemSize the size is 0, so SaveToStream writes a zero length and no bytes for the
// item.
Integer TKytBuffer::GetItemSize(TKytBufferNode Node) {
  Integer size = 0;
  if (FOnGetItemSize) FOnGetItemSize(this, GetItem(Node), size);
  return size;
}

namespace {
constexpr Cardinal kBufferSignature = 0x4B594242;  // "BBYK"
// Guards loading against absurd sizes in damaged streams.
constexpr Integer kMaxItemSize = 64 * 1024 * 1024;
}  // namespace

// Nodes go out in iteration order. The LIFO buffer iterates from its oldest entry, so loading with
// Put rebuilds the same stack order.
void TKytBuffer::SaveToStream(TStream& Stream) {
  Stream.WriteValue<Cardinal>(kBufferSignature);
  Stream.WriteValue<Integer>(FCount);
  TKytBufferNode node;
  for (FirstNode(node); !EOFBuffer(node); NextNode(node)) {
    Integer size = GetItemSize(node);
    Stream.WriteValue<Integer>(size);
    if (size > 0) Stream.WriteBuffer(GetItem(node), size);
  }
}

// Appends to what the buffer already holds; it does not clear first. Items loaded before a read
// error stay in the buffer.
void TKytBuffer::LoadFromStream(TStream& Stream) {
  if (Stream.ReadValue<Cardinal>() != kBufferSignature) throw EReadError("Invalid buffer stream");
  Integer count = Stream.ReadValue<Integer>();
  if (count < 0) throw EReadError("Invalid buffer stream");
  for (Integer i = 0; i < count; ++i) {
    Integer size = Stream.ReadValue<Integer>();
    if (size < 0 || size > kMaxItemSize) throw EReadError("Invalid buffer stream");
    // A zero-sized item still gets a one-byte block, so it has a distinct non-null pointer that
    // can be released like the others.
    void* item = ::operator new(static_cast<size_t>(size > 0 ? size : 1));
    try {
      if (size > 0) Stream.ReadBuffer(item, size);
    } catch (...) {
      ::operator delete(item);
      throw;
    }
    Put(item);
  }
}

// [SECTION] TKytList

TKytList::TKytList() = default;

// Clear is called here because the base destructor cannot reach this class's override.
TKytList::~TKytList() { Clear(); }

TKytBiDynNode* TKytList::AllocNode() { return new TKytBiDynNode; }

void TKytList::FreeNode(TKytBiDynNode* Node) { delete Node; }

void TKytList::FirstNode(TKytBufferNode& Node) { Node = FRoot; }

void TKytList::NextNode(TKytBufferNode& Node) {
  if (Node) Node = static_cast<TKytBiDynNode*>(Node)->next;
}

void* TKytList::GetItem(TKytBufferNode Node) { return Node ? static_cast<TKytBiDynNode*>(Node)->item : nullptr; }

bool TKytList::EOFBuffer(TKytBufferNode Node) { return Node == nullptr; }

void TKytList::Put(void* Item) {
  if (IsFull()) return;
  TKytBiDynNode* n = AllocNode();
  n->item = Item;
  n->prev = FLast;
  if (FLast) FLast->next = n;
  else FRoot = n;
  FLast = n;
  // The first item of an empty list becomes current; later appends leave the cursor alone.
  if (!FCurrent && FCount == 0) FCurrent = n;
  ++FCount;
}

void TKytList::Unlink(TKytBiDynNode* Node) {
  // Removing the last node moves no other node's position.
  if (Node == FSeekNode || Node != FLast) FSeekNode = nullptr;
  if (Node->prev) Node->prev->next = Node->next;
  else FRoot = Node->next;
  if (Node->next) Node->next->prev = Node->prev;
  else FLast = Node->prev;
  --FCount;
  FreeNode(Node);
}

// Takes the item at the cursor, not necessarily the first, and hands it to the caller without
// OnDestroyItem. The cursor moves on before Unlink frees the node, and becomes null after the last
// node.
void* TKytList::Get() {
  if (!FCurrent) return nullptr;
  TKytBiDynNode* n = FCurrent;
  void* item = n->item;
  FCurrent = n->next;
  Unlink(n);
  return item;
}

void TKytList::Delete() {
  if (!FCurrent) return;
  void* item = Get();
  if (FOnDestroyItem) FOnDestroyItem(this, item);
}

void TKytList::Clear() {
  TKytBiDynNode* n = FRoot;
  while (n) {
    TKytBiDynNode* next = n->next;
    FreeNode(n);
    n = next;
  }
  FRoot = FLast = FCurrent = nullptr;
  FSeekNode = nullptr;
  FCount = 0;
}

// Links the item after the cursor, which stays where it was; without a cursor the item is
// appended.
void TKytList::Insert(void* Item) {
  if (IsFull()) return;
  if (!FCurrent) {
    Put(Item);
    return;
  }
  TKytBiDynNode* n = AllocNode();
  if (FCurrent->next) FSeekNode = nullptr;  // the nodes after the cursor move
  n->item = Item;
  n->prev = FCurrent;
  n->next = FCurrent->next;
  if (FCurrent->next) FCurrent->next->prev = n;
  else FLast = n;
  FCurrent->next = n;
  ++FCount;
}

void TKytList::Add(void* Item) {
  Last();
  Insert(Item);
}

void TKytList::Prepend(void* Item) {
  if (IsEmpty()) {
    Put(Item);
    return;
  }
  if (IsFull()) return;
  TKytBiDynNode* n = AllocNode();
  n->item = Item;
  n->next = FRoot;
  // The remembered node moves one place back: position 3 becomes 4.
  if (FSeekNode) ++FSeekIndex;
  FRoot->prev = n;
  FRoot = n;
  ++FCount;
}

// The 0-based index equals the 1-based position of the node to insert after: for index 2, Seek(2)
// selects the second node and the item becomes the third.
void TKytList::InsertAt(void* Item, Integer Index) {
  if (Index <= 0) {
    Prepend(Item);
    return;
  }
  Seek(Index);
  Insert(Item);
}

// Stops on the last node instead of running to null, so a loop has to test IsLast to end.
void TKytList::Next() {
  if (!FCurrent) FCurrent = FRoot;
  else if (FCurrent->next) FCurrent = FCurrent->next;
}

void TKytList::Prev() {
  if (FCurrent && FCurrent->prev) FCurrent = FCurrent->prev;
}

void TKytList::Seek(Integer Index) {
  if (Index < 1 || Index > FCount) return;
  TKytBiDynNode* n;
  // INT_MAX makes the next test fail when no position is remembered.
  const Integer fromSeek = FSeekNode ? std::abs(Index - FSeekIndex) : INT_MAX;
  // With 10 nodes and position 6 remembered, Seek(7) takes one step from there; with none
  // remembered, Seek(3) takes two steps from the root and Seek(5) five from the end.
  if (fromSeek < Index - 1 && fromSeek < FCount - Index) {
    n = FSeekNode;
    for (Integer i = FSeekIndex; i < Index; ++i) n = n->next;
    for (Integer i = FSeekIndex; i > Index; --i) n = n->prev;
  } else if (Index < FCount / 2) {
    n = FRoot;
    for (Integer i = 1; i < Index; ++i) n = n->next;
  } else {
    n = FLast;
    for (Integer i = FCount; i > Index; --i) n = n->prev;
  }
  FCurrent = n;
  FSeekNode = n;
  FSeekIndex = Index;
}

void* TKytList::GetItemByNr(Integer Index) {
  Seek(Index);
  // Seek leaves the cursor alone for an index out of range, so without this check the old current
  // item would be returned.
  return (Index >= 1 && Index <= FCount) ? Item() : nullptr;
}

Integer TKytList::IndexOf(void* Item) {
  Integer i = 0;
  for (TKytBiDynNode* n = FRoot; n; n = n->next, ++i) {
    if (n->item == Item) {
      FCurrent = n;
      FSeekNode = n;
      // The remembered position is 1-based, the result 0-based.
      FSeekIndex = i + 1;
      return i;
    }
  }
  return -1;
}

// [SECTION] TKytDynLIFOBuffer

TKytDynLIFOBuffer::TKytDynLIFOBuffer() = default;

TKytDynLIFOBuffer::~TKytDynLIFOBuffer() { Clear(); }

void TKytDynLIFOBuffer::DisposeItem(void* Item) {
  if (FOnDestroyItem) FOnDestroyItem(this, Item);
  else if (Item) ::operator delete(Item);
}

// Links run only toward older entries, so finding the bottom walks the whole chain. The item is
// disposed of after the node is gone and the count lowered.
void TKytDynLIFOBuffer::RemoveOldest() {
  if (!FTop) return;
  TKytDynNode* prev = nullptr;
  TKytDynNode* n = FTop;
  while (n->next) {
    prev = n;
    n = n->next;
  }
  if (prev) prev->next = nullptr;
  else FTop = nullptr;
  void* item = n->item;
  delete n;
  --FCount;
  DisposeItem(item);
}

// With a limit of 3 and A, B, C stored, putting D drops A in circle mode; otherwise D is not
// stored and stays with the caller.
void TKytDynLIFOBuffer::Put(void* Item) {
  if (IsFull()) {
    if (!FCircleMode) return;
    if (FMaxEntries <= 1) Clear();
    else RemoveOldest();
  }
  TKytDynNode* n = new TKytDynNode;
  n->item = Item;
  n->next = FTop;
  FTop = n;
  ++FCount;
}

void* TKytDynLIFOBuffer::Get() {
  if (!FTop) return nullptr;
  TKytDynNode* n = FTop;
  void* item = n->item;
  FTop = n->next;
  delete n;
  --FCount;
  return item;
}

void TKytDynLIFOBuffer::Clear() {
  while (FTop) {
    TKytDynNode* n = FTop;
    FTop = n->next;
    void* item = n->item;
    delete n;
    DisposeItem(item);
  }
  FCount = 0;
}

void TKytDynLIFOBuffer::FirstNode(TKytBufferNode& Node) {
  TKytDynNode* n = FTop;
  while (n && n->next) n = n->next;
  Node = n;
}

// Rescans from the top for each step, so a full iteration takes quadratic time. From the newest
// node it yields null, which EOFBuffer reports as the end.
void TKytDynLIFOBuffer::NextNode(TKytBufferNode& Node) {
  // The node directly above Node: the one whose next is Node.
  TKytDynNode* target = static_cast<TKytDynNode*>(Node);
  if (!target) return;
  TKytDynNode* above = nullptr;
  for (TKytDynNode* n = FTop; n && n != target; n = n->next) above = n;
  Node = above;
}

void* TKytDynLIFOBuffer::GetItem(TKytBufferNode Node) {
  return Node ? static_cast<TKytDynNode*>(Node)->item : nullptr;
}

bool TKytDynLIFOBuffer::EOFBuffer(TKytBufferNode Node) { return Node == nullptr; }

}  // namespace kyt
