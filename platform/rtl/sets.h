// TSet<E>: a set of members of an enumeration with at most 64 members, as
// used for font styles, anchors and option sets. Member ordinal n is bit n
// of the value.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "platform/rtl/types.h"

namespace kyt {

template <typename E>
class TSet {
  static_assert(std::is_enum_v<E>);

 public:
  using Element = E;

  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> members) {
    for (E m : members) FBits |= Bit(m);
  }
  static constexpr TSet FromBits(UInt64 bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }

  constexpr UInt64 Bits() const { return FBits; }
  constexpr bool Contains(E m) const { return (FBits & Bit(m)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E m) {
    FBits |= Bit(m);
    return *this;
  }
  constexpr TSet& Exclude(E m) {
    FBits &= ~Bit(m);
    return *this;
  }

  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
  friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }
  // a <= b: every member of a is in b.
  friend constexpr bool operator<=(TSet a, TSet b) { return (a.FBits & ~b.FBits) == 0; }

 private:
  static constexpr UInt64 Bit(E m) { return UInt64(1) << static_cast<unsigned>(m); }
  UInt64 FBits = 0;
};

template <typename T>
struct IsTSet : std::false_type {};
template <typename E>
struct IsTSet<TSet<E>> : std::true_type {};

}  // namespace kyt
