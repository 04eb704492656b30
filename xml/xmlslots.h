// Compact arrays of the document model: the attributes of a node and the
// items of a node list. A parsed document holds millions of them, most with
// one or two entries, so each is kept as small as its use allows.
//
// TKytXmlAttrArray is one pointer; its block starts with the count, and its
// capacity follows from the count (exact for one and two attributes, the
// next power of two beyond), so that a block holds no spare room for the
// common cases and needs no capacity field.
//
// TKytXmlValueBox is an element's direct value kept out of the element:
// elements of a parsed document never have one, so they carry a pointer
// instead of a whole variant.
//
// TKytXmlNodeSlots holds up to two items in place and more in a block of
// their own, led by its capacity. It is 4-byte aligned so that a node list
// can keep it in the room its counted base leaves after the count; the
// inline slots then fall on an 8-byte boundary. It lives only inside
// TKytXmlNodeList.
#pragma once

#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/rtl/variants.h"

namespace kyt {

class TKytXmlNode;

struct TKytXmlAttrData {
  Integer NameID;
  Variant Value;
};
static_assert(sizeof(TKytXmlAttrData) == 28 && alignof(TKytXmlAttrData) == 4);

class TKytXmlAttrArray {
 public:
  TKytXmlAttrArray() noexcept = default;
  TKytXmlAttrArray(const TKytXmlAttrArray& anOther) { CopyFrom(anOther); }
  TKytXmlAttrArray& operator=(const TKytXmlAttrArray& anOther) {
    if (this != &anOther) {
      TKytXmlAttrArray copy(anOther);
      swap(copy);
    }
    return *this;
  }
  ~TKytXmlAttrArray() { clear(); }

  size_t size() const noexcept { return FBlock ? *reinterpret_cast<const Cardinal*>(FBlock) : 0; }
  bool empty() const noexcept { return size() == 0; }
  size_t capacity() const noexcept { return CapacityFor(size()); }
  TKytXmlAttrData* data() noexcept { return FBlock ? Items() : nullptr; }
  const TKytXmlAttrData* data() const noexcept { return FBlock ? Items() : nullptr; }
  TKytXmlAttrData* begin() noexcept { return data(); }
  TKytXmlAttrData* end() noexcept { return data() + size(); }
  const TKytXmlAttrData* begin() const noexcept { return data(); }
  const TKytXmlAttrData* end() const noexcept { return data() + size(); }
  TKytXmlAttrData& operator[](size_t anIndex) noexcept { return Items()[anIndex]; }
  const TKytXmlAttrData& operator[](size_t anIndex) const noexcept { return Items()[anIndex]; }
  const TKytXmlAttrData& at(size_t anIndex) const {
    if (anIndex >= size()) throw std::out_of_range("attribute index");
    return Items()[anIndex];
  }
  // The block and its size, for the document's account of its memory.
  void* StorageBlock() const noexcept { return FBlock; }
  size_t StorageSize() const noexcept { return FBlock ? BlockSize(capacity()) : 0; }

  // The capacity is derived from the count, so there is nothing to reserve.
  void reserve(size_t) noexcept {}
  void push_back(TKytXmlAttrData&& aData) {
    const size_t n = size();
    if (CapacityFor(n + 1) != CapacityFor(n)) Resize(n, CapacityFor(n), CapacityFor(n + 1));
    new (Items() + n) TKytXmlAttrData(std::move(aData));
    SetCount(n + 1);
  }
  void push_back(const TKytXmlAttrData& aData) { push_back(TKytXmlAttrData(aData)); }
  // Appends aCount entries moved from aFirst with at most one new block.
  void AppendMoved(TKytXmlAttrData* aFirst, size_t aCount) {
    if (aCount == 0) return;
    const size_t n = size();
    if (CapacityFor(n + aCount) != CapacityFor(n)) Resize(n, CapacityFor(n), CapacityFor(n + aCount));
    TKytXmlAttrData* to = Items() + n;
    for (size_t i = 0; i < aCount; ++i) new (to + i) TKytXmlAttrData(std::move(aFirst[i]));
    SetCount(n + aCount);
  }
  // Removes the entry at aPos, keeping the order of the rest.
  void erase(TKytXmlAttrData* aPos) {
    TKytXmlAttrData* items = Items();
    const size_t n = size();
    for (TKytXmlAttrData* p = aPos; p + 1 < items + n; ++p) *p = std::move(p[1]);
    std::destroy_at(items + n - 1);
    SetCount(n - 1);
    if (n == 1)
      FreeBlock(1);
    else if (CapacityFor(n - 1) != CapacityFor(n))
      Resize(n - 1, CapacityFor(n), CapacityFor(n - 1));
  }
  // Fills an emptied array with a known number of entries in one block,
  // each built in place; when fewer arrive (an error ends the reading),
  // the block is fitted to those that did.
  class TFiller {
   public:
    TFiller(TKytXmlAttrArray& anArray, size_t aTotal) : FArray(anArray), FCapacity(CapacityFor(aTotal)) {
      FArray.clear();
      if (FCapacity) FArray.Resize(0, 0, FCapacity);
    }
    TFiller(const TFiller&) = delete;
    TFiller& operator=(const TFiller&) = delete;
    // At most aTotal times.
    void Add(Integer aNameID, Variant&& aValue) {
      const size_t n = FArray.size();
      new (FArray.Items() + n) TKytXmlAttrData{aNameID, std::move(aValue)};
      FArray.SetCount(n + 1);
    }
    // The same with the value made by aMake straight in its place.
    template <class F>
    void AddMade(Integer aNameID, F&& aMake) {
      const size_t n = FArray.size();
      new (FArray.Items() + n) TKytXmlAttrData{aNameID, aMake()};
      FArray.SetCount(n + 1);
    }
    ~TFiller() {
      if (!FArray.FBlock) return;
      const size_t n = FArray.size();
      if (n == 0) {
        FArray.FreeBlock(FCapacity);
      } else if (CapacityFor(n) != FCapacity) {
        try {
          FArray.Resize(n, FCapacity, CapacityFor(n));
        } catch (...) {  // no room for a smaller block: the partial entries go
          std::destroy_n(FArray.Items(), n);
          FArray.FreeBlock(FCapacity);
        }
      }
    }

   private:
    TKytXmlAttrArray& FArray;
    const size_t FCapacity;
  };

  void clear() noexcept {
    if (!FBlock) return;
    const size_t n = size();
    std::destroy_n(Items(), n);
    FreeBlock(CapacityFor(n));
  }
  void swap(TKytXmlAttrArray& anOther) noexcept { std::swap(FBlock, anOther.FBlock); }

 private:
  static constexpr size_t kHeader = sizeof(Cardinal);
  static size_t CapacityFor(size_t aCount) noexcept { return aCount <= 2 ? aCount : std::bit_ceil(aCount); }
  static size_t BlockSize(size_t aCapacity) noexcept { return kHeader + aCapacity * sizeof(TKytXmlAttrData); }
  TKytXmlAttrData* Items() const noexcept { return reinterpret_cast<TKytXmlAttrData*>(FBlock + kHeader); }
  void SetCount(size_t aCount) noexcept { *reinterpret_cast<Cardinal*>(FBlock) = static_cast<Cardinal>(aCount); }
  void FreeBlock(size_t aCapacity) noexcept {
    KytSmallFree(FBlock, BlockSize(aCapacity));
    FBlock = nullptr;
  }
  // Moves the aCount entries from the block of anOldCapacity into one of aCapacity.
  void Resize(size_t aCount, size_t anOldCapacity, size_t aCapacity) {
    if (aCapacity > 0x7FFFFFFF) throw std::bad_alloc();
    Byte* block = static_cast<Byte*>(KytSmallAlloc(BlockSize(aCapacity)));
    *reinterpret_cast<Cardinal*>(block) = static_cast<Cardinal>(aCount);
    if (FBlock) {
      TKytXmlAttrData* from = Items();
      TKytXmlAttrData* to = reinterpret_cast<TKytXmlAttrData*>(block + kHeader);
      for (size_t i = 0; i < aCount; ++i) {
        new (to + i) TKytXmlAttrData(std::move(from[i]));
        std::destroy_at(from + i);
      }
      KytSmallFree(FBlock, BlockSize(anOldCapacity));
    }
    FBlock = block;
  }
  void CopyFrom(const TKytXmlAttrArray& anOther) {
    const size_t n = anOther.size();
    if (n == 0) return;
    Resize(0, 0, CapacityFor(n));
    for (size_t i = 0; i < n; ++i) {
      new (Items() + i) TKytXmlAttrData(anOther.Items()[i]);
      SetCount(i + 1);
    }
  }

  Byte* FBlock = nullptr;
};

class TKytXmlValueBox {
 public:
  TKytXmlValueBox() noexcept = default;
  TKytXmlValueBox(const TKytXmlValueBox&) = delete;
  TKytXmlValueBox& operator=(const TKytXmlValueBox&) = delete;
  ~TKytXmlValueBox() { Reset(); }

  TKytXmlValueBox& operator=(const Variant& aValue) { return *this = Variant(aValue); }
  TKytXmlValueBox& operator=(Variant&& aValue) {
    if (aValue.IsEmpty())
      Reset();
    else if (FValue)
      *FValue = std::move(aValue);
    else
      FValue = new (KytSmallAlloc(sizeof(Variant))) Variant(std::move(aValue));
    return *this;
  }
  // The value; an empty one when there is none.
  const Variant& Get() const noexcept { return FValue ? *FValue : EmptyValue(); }
  operator const Variant&() const noexcept { return Get(); }
  bool IsEmpty() const noexcept { return Get().IsEmpty(); }
  bool IsNull() const noexcept { return Get().IsNull(); }
  TVarType VType() const noexcept { return Get().VType(); }
  // Moves the value out, leaving none.
  Variant Take() noexcept {
    if (!FValue) return {};
    Variant v = std::move(*FValue);
    Reset();
    return v;
  }
  // The boxed variant, for the document's account of its memory.
  Variant* Boxed() const noexcept { return FValue; }
  void Reset() noexcept {
    if (!FValue) return;
    std::destroy_at(FValue);
    KytSmallFree(FValue, sizeof(Variant));
    FValue = nullptr;
  }

 private:
  static const Variant& EmptyValue() noexcept {
    static const Variant empty;
    return empty;
  }
  Variant* FValue = nullptr;
};

class alignas(4) TKytXmlNodeSlots {
 public:
  static constexpr size_t kInline = 2;

  TKytXmlNodeSlots() noexcept = default;
  TKytXmlNodeSlots(const TKytXmlNodeSlots&) = delete;
  TKytXmlNodeSlots& operator=(const TKytXmlNodeSlots&) = delete;
  ~TKytXmlNodeSlots() { clear(); }

  size_t size() const noexcept { return FCount & kCountMask; }
  bool empty() const noexcept { return size() == 0; }
  size_t capacity() const noexcept { return OnHeap() ? *HeapBlock() : kInline; }
  TKytXmlNode** data() noexcept { return OnHeap() ? HeapItems() : InlineItems(); }
  TKytXmlNode* const* data() const noexcept { return const_cast<TKytXmlNodeSlots*>(this)->data(); }
  TKytXmlNode** begin() noexcept { return data(); }
  TKytXmlNode** end() noexcept { return data() + size(); }
  TKytXmlNode* const* begin() const noexcept { return data(); }
  TKytXmlNode* const* end() const noexcept { return data() + size(); }
  TKytXmlNode*& operator[](size_t anIndex) noexcept { return data()[anIndex]; }
  TKytXmlNode* operator[](size_t anIndex) const noexcept { return data()[anIndex]; }
  // The block of items beyond the inline slots and its size (nothing while
  // they fit in place), for the document's account of its memory.
  void* StorageBlock() const noexcept { return OnHeap() ? HeapBlock() : nullptr; }
  size_t StorageSize() const noexcept { return OnHeap() ? BlockSize(*HeapBlock()) : 0; }

  void reserve(size_t aCapacity) {
    if (aCapacity > capacity()) MoveTo(aCapacity);
  }
  void push_back(TKytXmlNode* aNode) { insert(size(), aNode); }
  void insert(size_t anIndex, TKytXmlNode* aNode) {
    const size_t n = size();
    if (n == capacity()) MoveTo(GrownCapacity(n));
    TKytXmlNode** items = data();
    std::memmove(items + anIndex + 1, items + anIndex, (n - anIndex) * sizeof(TKytXmlNode*));
    items[anIndex] = aNode;
    ++FCount;
  }
  void erase(size_t anIndex) noexcept {
    TKytXmlNode** items = data();
    std::memmove(items + anIndex, items + anIndex + 1, (size() - anIndex - 1) * sizeof(TKytXmlNode*));
    --FCount;
  }
  // Forgets the items (their references are the caller's) and frees the block.
  void clear() noexcept {
    if (OnHeap()) KytSmallFree(HeapBlock(), BlockSize(*HeapBlock()));
    FCount = 0;
  }
  // Moves the items into aItems (emptied first), leaving this empty.
  template <class V>
  void MoveInto(V& aItems) {
    aItems.assign(begin(), end());
    clear();
  }

 private:
  static constexpr Cardinal kOnHeap = 0x80000000u;
  static constexpr Cardinal kCountMask = 0x7FFFFFFFu;
  static size_t BlockSize(size_t aCapacity) noexcept { return (aCapacity + 1) * sizeof(TKytXmlNode*); }
  // The growth rule of child lists: by 4 while at most 8, by 16 while at
  // most 64, by a quarter beyond.
  static size_t GrownCapacity(size_t aCapacity) noexcept {
    return aCapacity + (aCapacity <= 8 ? 4 : aCapacity <= 64 ? 16 : aCapacity / 4);
  }
  bool OnHeap() const noexcept { return (FCount & kOnHeap) != 0; }
  TKytXmlNode** InlineItems() noexcept { return reinterpret_cast<TKytXmlNode**>(FSlots); }
  size_t* HeapBlock() const noexcept {
    size_t* block;
    std::memcpy(&block, FSlots, sizeof block);
    return block;
  }
  TKytXmlNode** HeapItems() const noexcept { return reinterpret_cast<TKytXmlNode**>(HeapBlock() + 1); }
  void MoveTo(size_t aCapacity) {
    if (aCapacity > kCountMask) throw std::bad_alloc();
    size_t* block = static_cast<size_t*>(KytSmallAlloc(BlockSize(aCapacity)));
    *block = aCapacity;
    const size_t n = size();
    std::memcpy(block + 1, data(), n * sizeof(TKytXmlNode*));
    if (OnHeap()) KytSmallFree(HeapBlock(), BlockSize(*HeapBlock()));
    std::memcpy(FSlots, &block, sizeof block);
    FCount = static_cast<Cardinal>(n) | kOnHeap;
  }

  Cardinal FCount = 0;  // the heap bit, then the count
  alignas(4) unsigned char FSlots[kInline * sizeof(TKytXmlNode*)];
};
static_assert(sizeof(TKytXmlNodeSlots) == 20);

}  // namespace kyt
