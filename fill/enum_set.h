// TKytSet: a small set of enumeration members held as a bit mask (member
// ordinal n is bit n), the form in which border sides, frame sides and frame
// parts are passed around and stored.
#pragma once

#include <initializer_list>

#include "platform/rtl/types.h"

namespace kyt {

template <typename E>
class TKytSet {
 public:
  constexpr TKytSet() = default;
  constexpr TKytSet(std::initializer_list<E> members) {
    for (E e : members) Include(e);
  }
  // The set whose bit mask is Bits (no member check: callers mask first).
  static constexpr TKytSet FromBits(Byte Bits) {
    TKytSet s;
    s.FBits = Bits;
    return s;
  }

  constexpr bool Contains(E e) const { return (FBits >> static_cast<unsigned>(e)) & 1u; }
  constexpr void Include(E e) { FBits = static_cast<Byte>(FBits | (1u << static_cast<unsigned>(e))); }
  constexpr void Exclude(E e) { FBits = static_cast<Byte>(FBits & ~(1u << static_cast<unsigned>(e))); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr Byte Bits() const { return FBits; }

  friend constexpr bool operator==(TKytSet a, TKytSet b) { return a.FBits == b.FBits; }
  friend constexpr TKytSet operator+(TKytSet a, TKytSet b) { return FromBits(static_cast<Byte>(a.FBits | b.FBits)); }
  friend constexpr TKytSet operator-(TKytSet a, TKytSet b) { return FromBits(static_cast<Byte>(a.FBits & ~b.FBits)); }
  friend constexpr TKytSet operator*(TKytSet a, TKytSet b) { return FromBits(static_cast<Byte>(a.FBits & b.FBits)); }

 private:
  Byte FBits = 0;
};

}  // namespace kyt
