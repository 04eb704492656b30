// Exact class tests and casts for the drawing paths, which ask "which of these classes
// is this object exactly?" for every channel and figure they draw. Comparing
// type_info objects falls back to comparing the class names whenever the
// addresses differ, i.e. on every mismatch; here each distinct type_info
// address is compared by name once and its answer kept, so that later tests
// are a few pointer comparisons. The answer is exact: a type_info at an
// address already seen is the same type.
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace kyt {

// The index of t among Ts, or -1 when it is none of them exactly.
template <typename... Ts>
int KytExactTypeIndex(const std::type_info& t) {
  static constexpr int kSlots = 16;
  struct TSeen {
    const std::type_info* Type[kSlots] = {};
    int Index[kSlots] = {};
    int Count = 0;
  };
  thread_local TSeen seen;
  for (int i = 0; i < seen.Count; ++i)
    if (seen.Type[i] == &t) return seen.Index[i];
  const std::type_info* const types[] = {&typeid(Ts)...};
  int index = -1;
  for (int i = 0; i < static_cast<int>(sizeof...(Ts)); ++i)
    if (*types[i] == t) {
      index = i;
      break;
    }
  if (seen.Count < kSlots) {
    seen.Type[seen.Count] = &t;
    seen.Index[seen.Count++] = index;
  }
  return index;
}

// dynamic_cast<T*>(p), with the answer for each dynamic type kept: whether
// the cast succeeds and by how much it moves the pointer. Both depend only on
// the dynamic type for the single-inheritance class families of the fill
// engine and the renderer (figures, channels, fillers, frames), which are
// the only ones it is used on.
template <typename T, typename S>
T* KytFastCast(S* p) {
  if (!p) return nullptr;
  static constexpr int kSlots = 16;
  struct TSeen {
    const std::type_info* Type[kSlots] = {};
    std::ptrdiff_t Offset[kSlots] = {};
    bool Ok[kSlots] = {};
    int Count = 0;
  };
  thread_local TSeen seen;
  const std::type_info* t = &typeid(*p);
  char* const from = reinterpret_cast<char*>(const_cast<std::remove_cv_t<S>*>(p));
  for (int i = 0; i < seen.Count; ++i)
    if (seen.Type[i] == t) return seen.Ok[i] ? reinterpret_cast<T*>(from + seen.Offset[i]) : nullptr;
  T* cast = dynamic_cast<T*>(p);
  if (seen.Count < kSlots) {
    seen.Type[seen.Count] = t;
    seen.Ok[seen.Count] = cast != nullptr;
    seen.Offset[seen.Count++] =
        cast ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(cast)) - from : 0;
  }
  return cast;
}

// Whether t is one of Ts, by type_info address only: a few pointer
// comparisons. A true answer is exact; a false one may not be (a type's
// type_info can have a copy in another module), so this suits fast paths
// whose general path is always right.
template <typename... Ts>
bool KytIsOneOfByAddress(const std::type_info& t) {
  return ((&t == &typeid(Ts)) || ...);
}

}  // namespace kyt
