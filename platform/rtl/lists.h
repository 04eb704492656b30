// TList: the platform's growable list of untyped pointers. Index errors raise
// EListError "List index out of bounds (%d)".
#pragma once

#include <vector>

#include "platform/rtl/types.h"

namespace kyt {

class TList {
 public:
  TList() = default;
  virtual ~TList() = default;
  TList(const TList&) = default;
  TList& operator=(const TList&) = default;

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  Integer Capacity() const { return static_cast<Integer>(FItems.capacity()); }
  // Room for aCapacity items without reallocation; never shrinks.
  void SetCapacity(Integer aCapacity) {
    if (aCapacity > 0) FItems.reserve(static_cast<size_t>(aCapacity));
  }
  void* Get(Integer index) const;
  void Put(Integer index, void* item);
  void* operator[](Integer index) const { return Get(index); }

  Integer Add(void* item);
  void Insert(Integer index, void* item);
  void Delete(Integer index);
  Integer Remove(void* item);  // index it had, or -1
  Integer IndexOf(const void* item) const;
  void* Extract(void* item);
  void Exchange(Integer a, Integer b);
  void Move(Integer from, Integer to);
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }
  void Clear() { FItems.clear(); }
  void Pack();  // removes nil entries

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  void Check(Integer index) const;
  std::vector<void*> FItems;
};

}  // namespace kyt
