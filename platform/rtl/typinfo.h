// Enumeration type information: the type's name, its bounds and member
// names, as the platform's run-time type information gives them. An
// enumeration gets its info with KYT_ENUM_TYPEINFO next to its declaration.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/rtl/types.h"

namespace kyt {

struct TEnumTypeInfo {
  const char* Name;
  int MinValue;
  int MaxValue;
  const char* const* Names;  // MaxValue - MinValue + 1 entries
};

// Member name of value, empty when out of range.
TKytString GetEnumName(const TEnumTypeInfo& info, int value);
// Value of a member name (case-insensitive, as the platform), -1 if none.
int GetEnumValue(const TEnumTypeInfo& info, const TKytString& name);

// "kyt::TName" -> "TName": type names are reported without their scope.
constexpr const char* KytStripScope(const char* name) {
  const char* last = name;
  for (const char* p = name; *p; ++p)
    if (p[0] == ':' && p[1] == ':') last = p + 2;
  return last;
}

template <typename E>
struct TEnumTraits;  // specialised by KYT_ENUM_TYPEINFO

template <typename E>
const TEnumTypeInfo& TypeInfo() {
  return TEnumTraits<E>::Info();
}

template <typename E>
TKytString GetEnumName(E value) {
  return GetEnumName(TypeInfo<E>(), static_cast<int>(value));
}

}  // namespace kyt

// Declares the type info of enumeration E (declared in namespace kyt) whose
// members run from 0 in the order of the names given.
#define KYT_ENUM_TYPEINFO(E, ...)                                                          \
  namespace kyt {                                                                          \
  template <>                                                                              \
  struct TEnumTraits<E> {                                                                  \
    static const TEnumTypeInfo& Info() {                                                   \
      static const char* const names[] = {__VA_ARGS__};                                    \
      static const TEnumTypeInfo info{KytStripScope(#E), 0, int(sizeof names / sizeof names[0]) - 1, names}; \
      return info;                                                                         \
    }                                                                                      \
  };                                                                                       \
  }
