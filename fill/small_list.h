// A list of trivially copyable values that holds its first N entries inside
// the object and moves to the heap only beyond them: the item lists of
// container channels, which hold two to four entries, cost no allocation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

namespace kyt {

template <typename T, size_t N>
class TKytSmallList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);

 public:
  TKytSmallList() = default;
  TKytSmallList(const TKytSmallList&) = delete;
  TKytSmallList& operator=(const TKytSmallList&) = delete;

  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  T* data() { return FData; }
  const T* data() const { return FData; }
  T& operator[](size_t i) { return FData[i]; }
  const T& operator[](size_t i) const { return FData[i]; }
  T* begin() { return FData; }
  T* end() { return FData + FSize; }
  const T* begin() const { return FData; }
  const T* end() const { return FData + FSize; }
  std::span<const T> Span() const { return {FData, FSize}; }

  void push_back(const T& v) {
    if (FSize == FCapacity) {
      const size_t capacity = 2 * FCapacity;
      auto heap = std::make_unique<T[]>(capacity);
      std::copy(FData, FData + FSize, heap.get());
      FHeap = std::move(heap);
      FData = FHeap.get();
      FCapacity = capacity;
    }
    FData[FSize++] = v;
  }
  void Clear() { FSize = 0; }
  // Removes entry i (which must exist), keeping the order of the others.
  void EraseAt(size_t i) {
    std::copy(FData + i + 1, FData + FSize, FData + i);
    --FSize;
  }

 private:
  T FInline[N] = {};
  std::unique_ptr<T[]> FHeap;
  T* FData = FInline;
  size_t FSize = 0;
  size_t FCapacity = N;
};

}  // namespace kyt
