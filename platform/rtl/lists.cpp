/*
 * Implements the list over a vector of raw pointers. Methods that take an index validate it before
 * touching the vector, and searches compare addresses, not what they point to. The list does not
 * own its items: removing an entry never frees the object behind it.
 */
#include "platform/rtl/lists.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace kyt {

void TList::Check(Integer index) const {
  if (index < 0 || index >= Count()) throw EListError(Format(u"List index out of bounds (%d)", {Int64(index)}));
}

void* TList::Get(Integer index) const {
  Check(index);
  return FItems[index];
}

void TList::Put(Integer index, void* item) {
  Check(index);
  FItems[index] = item;
}

Integer TList::Add(void* item) {
  FItems.push_back(item);
  return Count() - 1;
}

// Count() itself is a valid index here and appends, so Check, which rejects it, cannot be used.
void TList::Insert(Integer index, void* item) {
  if (index < 0 || index > Count()) throw EListError(Format(u"List index out of bounds (%d)", {Int64(index)}));
  FItems.insert(FItems.begin() + index, item);
}

void TList::Delete(Integer index) {
  Check(index);
  FItems.erase(FItems.begin() + index);
}

Integer TList::IndexOf(const void* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// Takes out only the first match; further copies of the same pointer stay.
Integer TList::Remove(void* item) {
  Integer i = IndexOf(item);
  if (i >= 0) Delete(i);
  return i;
}

void* TList::Extract(void* item) {
  Integer i = IndexOf(item);
  if (i < 0) return nullptr;
  Delete(i);
  return item;
}

void TList::Exchange(Integer a, Integer b) {
  Check(a);
  Check(b);
  std::swap(FItems[a], FItems[b]);
}

// to is the item's final index, counted after the removal: in A B C D, Move(0, 2) leaves B C D,
// then inserts at 2 for B C A D.
void TList::Move(Integer from, Integer to) {
  if (from == to) return;
  Check(from);
  Check(to);
  void* item = FItems[from];
  FItems.erase(FItems.begin() + from);
  FItems.insert(FItems.begin() + to, item);
}

void TList::Pack() { FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end()); }

}  // namespace kyt
