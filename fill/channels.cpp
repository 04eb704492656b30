/*
 * Answers one byte per point for gradients and combinations of gradients. Placement methods store
 * a base point, two axis vectors and their rounded lengths; a gradient's Value then reduces a
 * point to a position and a full distance, and GetValueByPosAndDist looks that pair up among the
 * stops. Geometry must be placed before Value is read, and a vector and its length must change
 * together. Container classes forward geometry to their items, and the mixed and composite ones
 * keep a second list that must match the item list index by index.
 */
#include "fill/channels.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "fill/figures.h"
#include "fill/int_math_internal.h"
#include "fill/type_match.h"
#include "graphics/color_utils.h"
#include "graphics/geometry.h"
#include "platform/rtl/arith.h"

namespace kyt {

using fill_detail::Abs64;
using fill_detail::Diff32;
using fill_detail::Dot;
using fill_detail::Low32;
using fill_detail::ProjDiv;
using fill_detail::RoundLow32;

namespace {

// Round(sqrt(X^2 + Y^2)) with the squares and sum in double precision. Along
// an axis the square root of the rounded square is the coordinate's
// magnitude itself (the rounding of the square moves its root by less than
// half a unit in the last place), so no root is taken there.
inline Integer RoundedLength(const TPoint& V) {
  if (V.Y == 0) return Low32(Abs64(V.X));
  if (V.X == 0) return Low32(Abs64(V.Y));
  const double x = V.X, y = V.Y;
  return fill_detail::RoundLow32Fast(std::sqrt(x * x + y * y));
}

}  // namespace

// ---------------------------------------------------------------------------
// TKytColorChannel

// Two white stops, as SetValueCount(2) gives them.
TKytColorChannel::TKytColorChannel() : FValueCount(2), FInlineValues{255, 255} {}

// Leaves the count at 0, so GetFixedValues reads 255 at any index and SetFixedValues changes
// nothing until SetValueCount makes room.
TKytColorChannel::TKytColorChannel(NoValues) {}

TKytColorChannel::~TKytColorChannel() = default;

TPoint TKytColorChannel::GetBasePoint() { return FBasePoint; }
Byte TKytColorChannel::GetStartValue() { return GetFixedValues(0); }
// With an empty list the index is -1, which reads as 255.
Byte TKytColorChannel::GetEndValue() { return GetFixedValues(GetValueCount() - 1); }
TPoint TKytColorChannel::GetVectorN() { return FVectorN; }
TPoint TKytColorChannel::GetVectorT() { return FVectorT; }
void TKytColorChannel::SetBasePoint(const TPoint& Value) { FBasePoint = Value; }
void TKytColorChannel::SetLengthN(Integer Value) { FLengthN = Value; }
void TKytColorChannel::SetLengthT(Integer Value) { FLengthT = Value; }
void TKytColorChannel::SetStartValue(Byte Value) { SetFixedValues(0, Value); }
void TKytColorChannel::SetEndValue(Byte Value) { SetFixedValues(GetValueCount() - 1, Value); }

// The length goes through the virtual setter, not straight into the field, so that the elliptic
// channel can refresh its stored product of both lengths.
void TKytColorChannel::SetVectorN(const TPoint& Value) {
  FVectorN = Value;
  SetLengthN(RoundedLength(Value));
}

void TKytColorChannel::SetVectorT(const TPoint& Value) {
  FVectorT = Value;
  SetLengthT(RoundedLength(Value));
}

// Works through the virtual setters, so a container passes the rectangle on to its items. Widths
// are taken in 64 bits because Right - Left can exceed 32. The rectangle (10, 20, 110, 70) gives
// base (10, 20), N (100, 0) and T (0, 50).
void TKytColorChannel::BoundRect(const TRect& ARect) {
  SetBasePoint({ARect.Left, ARect.Top});
  SetVectorN({Low32(static_cast<Int64>(ARect.Right) - ARect.Left), 0});
  SetVectorT({0, Low32(static_cast<Int64>(ARect.Bottom) - ARect.Top)});
}

// BoundRect is virtual, so a directed channel that reaches this method still gets its own
// placement at half height.
void TKytColorChannel::SetPosition(TObject* AObject) {
  if (auto* figure = KytFastCast<TKytFigure>(AObject)) BoundRect(figure->IncludeRect());
}

Byte TKytColorChannel::Value(const TPoint&) { return 0; }

namespace {

// The plain channel classes: placed by a bounding rectangle alone, with the
// plain geometry setters.
bool IsPlainChannel(const TKytColorChannel* aChannel) {
  // Matches the object's exact class: a subclass may override a setter, and PlaceOnBounds would
  // bypass it. Line and elliptic channels are left out because they place themselves differently.
  return KytIsOneOfByAddress<TKytColorChannel, TKytSolidColorChannel, TKytVerticalColorChannel,
                             TKytHorizontalColorChannel, TKytRectangleColorChannel>(typeid(*aChannel));
}

// The container channel classes, which pass placement and geometry to their
// items.
bool IsContainerChannel(const TKytColorChannel* aChannel) {
  return KytIsOneOfByAddress<TKytContainerColorChannel, TKytMixedColorChannel, TKytCompositeColorChannel>(
      typeid(*aChannel));
}

}  // namespace

// Nested containers are checked recursively. Nil items do not count against a container, so an
// empty one, or one holding only nil, passes.
bool TKytColorChannel::PlacedByBounds(const TKytColorChannel* aChannel) {
  if (!aChannel) return false;
  if (IsPlainChannel(aChannel)) return true;
  if (!IsContainerChannel(aChannel)) return false;
  for (TKytColorChannel* item : static_cast<const TKytContainerColorChannel*>(aChannel)->Items())
    if (item && !PlacedByBounds(item)) return false;
  return true;
}

// Call only when PlacedByBounds is true for this channel. The fields are written directly, so an
// override such as the elliptic channel's length setters would not run and its stored product
// would go stale.
void TKytColorChannel::PlaceOnBounds(const TRect& aRect) {
  if (IsContainerChannel(this)) {
    for (TKytColorChannel* item : static_cast<TKytContainerColorChannel*>(this)->Items())
      if (item) item->PlaceOnBounds(aRect);
    // A container's own geometry fields are left alone, since its getters read item 0.
    return;
  }
  FBasePoint = {aRect.Left, aRect.Top};
  FVectorN = {Low32(static_cast<Int64>(aRect.Right) - aRect.Left), 0};
  FLengthN = RoundedLength(FVectorN);
  FVectorT = {0, Low32(static_cast<Int64>(aRect.Bottom) - aRect.Top)};
  FLengthT = RoundedLength(FVectorT);
}

void TKytColorChannel::SetPlainGeometry(std::span<TKytColorChannel* const> aChannels, const TPoint& aBase,
                                        const TPoint& aN, const TPoint& aT) {
  // Both roots are taken once and shared by all the channels. No entry of the span may be nil, and
  // an elliptic channel must not be among them, as its length product is not updated here.
  const Integer lengthN = RoundedLength(aN), lengthT = RoundedLength(aT);
  for (TKytColorChannel* c : aChannels) {
    c->FBasePoint = aBase;
    c->FVectorN = aN;
    c->FLengthN = lengthN;
    c->FVectorT = aT;
    c->FLengthT = lengthT;
  }
}

// Finds the segment that holds APos and interpolates inside it. With stops 0, 100, 200 and ADist
// 100, the segment is 50 long; APos 75 gives index 1 and remainder 25, halfway from 100 to 200, so
// 150.
Byte TKytColorChannel::GetValueByPosAndDist(Integer ADist, Integer APos) {
  const Integer count = GetValueCount();
  // Only a container channel has fewer than two values; it has no stops to
  // interpolate and answers what its (empty) list reads as.
  if (count < 2) return GetFixedValues(0);
  // Distances and positions are never negative for the gradient channels;
  // one that is (a coordinate product beyond 32 bits) reads as the start.
  if (ADist <= 0 || APos < 0) return FValues[0];
  // The division truncates, so the last stop can lie slightly before ADist: three stops over 101
  // sit at 0, 50 and 100. A distance shorter than the number of segments gives 0, which the next
  // line must not divide by.
  const Integer seg = ADist / (count - 1);
  const Integer idx = seg != 0 ? APos / seg : 0;
  // idx lies in [0, 2^31 - 1]: the stop after it is looked up without
  // forming idx + 1, which would overflow for the largest positions.
  const Byte bv = GetFixedValues(idx);
  // From the last stop on, the upper neighbour is 255, so the value moves towards 255 over one
  // more segment and stays there. With stops 0, 100, 200 over 100, position 110 lies a fifth of
  // the way from 200 to 255, giving 211.
  const Byte next = idx < count - 1 ? FValues[static_cast<size_t>(idx) + 1] : Byte(255);
  // seg * idx never exceeds APos, so neither the product nor the remainder can overflow.
  return KytCalcProportion(bv, next, seg, APos - seg * idx);
}


// Growing {10, 20} to four entries gives {10, 255, 255, 255}. Shrinking only lowers the count: the
// buffer and its capacity stay, and the last entry kept becomes the end value.
void TKytColorChannel::SetValueCount(Integer NewCount) {
  const Integer old = GetValueCount();
  if (NewCount < 2 || NewCount == old) return;
  if (NewCount > FValueCapacity) {
    auto heap = std::make_unique<Byte[]>(static_cast<size_t>(NewCount));
    // The copy must come before the move below, because FValues may point into the heap block that
    // the move frees.
    std::copy(FValues, FValues + old, heap.get());
    FHeapValues = std::move(heap);
    FValues = FHeapValues.get();
    FValueCapacity = NewCount;
  }
  FValueCount = NewCount;
  if (NewCount > old)
    for (Integer i = old > 0 ? old - 1 : 0; i < NewCount; ++i) FValues[static_cast<size_t>(i)] = 255;
}

// ---------------------------------------------------------------------------
// TKytContainerColorChannel

TKytContainerColorChannel::TKytContainerColorChannel() : TKytColorChannel(NoValues{}) {}

// Deleting a nil item does nothing, but a channel listed twice would be deleted twice. Whoever
// shares or owns the items elsewhere must call ReleaseItems before this runs.
TKytContainerColorChannel::~TKytContainerColorChannel() {
  for (TKytColorChannel* c : FComponentFillerList) delete c;
}

// Only slot 0 is consulted: when it is nil the answer is the zero point, even if later items
// exist. The other getters below follow the same rule, with 0 for the byte values.
TPoint TKytContainerColorChannel::GetBasePoint() {
  TKytColorChannel* c = GetItem(0);
  return c ? c->GetBasePoint() : TPoint{};
}
Byte TKytContainerColorChannel::GetStartValue() {
  TKytColorChannel* c = GetItem(0);
  return c ? c->GetStartValue() : 0;
}
Byte TKytContainerColorChannel::GetEndValue() {
  TKytColorChannel* c = GetItem(0);
  return c ? c->GetEndValue() : 0;
}
TPoint TKytContainerColorChannel::GetVectorN() {
  TKytColorChannel* c = GetItem(0);
  return c ? c->GetVectorN() : TPoint{};
}
TPoint TKytContainerColorChannel::GetVectorT() {
  TKytColorChannel* c = GetItem(0);
  return c ? c->GetVectorT() : TPoint{};
}

// This setter and those below write to the items only. The container's own fields stay as they
// were, so its LengthN() and LengthT() say nothing about the items.
void TKytContainerColorChannel::SetBasePoint(const TPoint& Value) {
  for (TKytColorChannel* c : FComponentFillerList)
    if (c) c->SetBasePoint(Value);
}
void TKytContainerColorChannel::SetLengthN(Integer Value) {
  for (TKytColorChannel* c : FComponentFillerList)
    if (c) c->SetLengthN(Value);
}
void TKytContainerColorChannel::SetLengthT(Integer Value) {
  for (TKytColorChannel* c : FComponentFillerList)
    if (c) c->SetLengthT(Value);
}
void TKytContainerColorChannel::SetStartValue(Byte Value) {
  for (TKytColorChannel* c : FComponentFillerList)
    if (c) c->SetStartValue(Value);
}
void TKytContainerColorChannel::SetEndValue(Byte Value) {
  for (TKytColorChannel* c : FComponentFillerList)
    if (c) c->SetEndValue(Value);
}
void TKytContainerColorChannel::SetVectorN(const TPoint& Value) {
  for (TKytColorChannel* c : FComponentFillerList)
    if (c) c->SetVectorN(Value);
}
void TKytContainerColorChannel::SetVectorT(const TPoint& Value) {
  for (TKytColorChannel* c : FComponentFillerList)
    if (c) c->SetVectorT(Value);
}

// A nil result can mean an index outside the list or a slot that holds nil; compare with Count()
// to tell them apart.
TKytColorChannel* TKytContainerColorChannel::GetItem(Integer Index) {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FComponentFillerList[static_cast<size_t>(Index)];
}

// The former channel is not freed, and the weight or rectangle at this index now applies to the
// new one.
void TKytContainerColorChannel::SetItem(Integer Index, TKytColorChannel* Value) {
  if (Index < 0 || Index >= Count()) return;
  FComponentFillerList[static_cast<size_t>(Index)] = Value;
}

void TKytContainerColorChannel::Add(TKytColorChannel* AComponentFiller) {
  FComponentFillerList.push_back(AComponentFiller);
}

Integer TKytContainerColorChannel::Count() { return static_cast<Integer>(FComponentFillerList.size()); }

// Removal goes through the virtual DeleteAt, so a mixed or composite channel drops the matching
// weight or rectangle too. Passing nil removes the first nil slot.
void TKytContainerColorChannel::Delete(TKytColorChannel* AComponentFiller) {
  for (Integer i = 0; i < Count(); ++i)
    if (FComponentFillerList[static_cast<size_t>(i)] == AComponentFiller) {
      DeleteAt(i);
      return;
    }
}

void TKytContainerColorChannel::ReleaseItems() { FComponentFillerList.Clear(); }

void TKytContainerColorChannel::DeleteAt(Integer Index) {
  if (Index < 0 || Index >= Count()) return;
  FComponentFillerList.EraseAt(static_cast<size_t>(Index));
}

// ---------------------------------------------------------------------------
// TKytMixedColorChannel

TKytMixedColorChannel::~TKytMixedColorChannel() = default;

// Values 100 and 200 with weights 1 and 3 give 700 / 4 = 175. The division truncates, so 1 and 2
// with equal weights give 1. One term is at most 255 * 255 = 65025, which leaves room for about
// 33000 items in the 32-bit sum.
Byte TKytMixedColorChannel::Value(const TPoint& APoint) {
  Integer sumV = 0, sumW = 0;
  for (size_t i = 0; i < FComponentFillerList.size(); ++i) {
    TKytColorChannel* c = FComponentFillerList[i];
    const Byte w = FWeight[i];
    // Nil items add nothing to the weight sum either, so the remaining items still average to
    // their full range.
    if (w == 0 || !c) continue;
    sumV += w * c->Value(APoint);
    sumW += w;
  }
  // Also covers a list whose weights are all 0, as they are right after Add, and keeps the
  // division below from meeting a zero divisor.
  if (FComponentFillerList.empty() || sumW <= 0) return 0;
  return static_cast<Byte>(sumV / sumW);
}

void TKytMixedColorChannel::Add(TKytColorChannel* AComponentFiller) {
  TKytContainerColorChannel::Add(AComponentFiller);
  FWeight.push_back(0);
}

// The weight must not be removed here: the inherited Delete already calls this class's DeleteAt,
// which does it.
void TKytMixedColorChannel::Delete(TKytColorChannel* AComponentFiller) {
  TKytContainerColorChannel::Delete(AComponentFiller);
}

void TKytMixedColorChannel::DeleteAt(Integer Index) {
  // Checked before the inherited call, which shortens the item list; a check made afterwards would
  // refuse the weight of the last item.
  if (Index < 0 || Index >= Count()) return;
  TKytContainerColorChannel::DeleteAt(Index);
  FWeight.EraseAt(static_cast<size_t>(Index));
}

void TKytMixedColorChannel::ReleaseItems() {
  TKytContainerColorChannel::ReleaseItems();
  FWeight.Clear();
}

Byte TKytMixedColorChannel::Weight(Integer Index) const {
  if (Index < 0 || static_cast<size_t>(Index) >= FWeight.size()) return 0;
  return FWeight[static_cast<size_t>(Index)];
}

void TKytMixedColorChannel::SetWeight(Integer Index, Byte Value) {
  if (Index < 0 || static_cast<size_t>(Index) >= FWeight.size()) return;
  FWeight[static_cast<size_t>(Index)] = Value;
}

// ---------------------------------------------------------------------------
// TKytCompositeColorChannel

TKytCompositeColorChannel::~TKytCompositeColorChannel() = default;

// Moves the items' base points only; the rectangles that select an item stay where they are.
void TKytCompositeColorChannel::SetBasePoint(const TPoint& Value) { TKytContainerColorChannel::SetBasePoint(Value); }

// List order is priority where rectangles overlap. A nil item does not end the search, while an
// item that answers 0 does. Because edges are inclusive, the rectangle a new item starts with
// still holds the point (0, 0).
Byte TKytCompositeColorChannel::Value(const TPoint& APoint) {
  for (size_t i = 0; i < FComponentFillerList.size(); ++i) {
    TKytColorChannel* c = FComponentFillerList[i];
    if (c && KytPointInRect(APoint, FFillerRects[i])) return c->Value(APoint);
  }
  return 0;
}

void TKytCompositeColorChannel::Add(TKytColorChannel* AComponentFiller) {
  TKytContainerColorChannel::Add(AComponentFiller);
  FFillerRects.push_back(TRect{});
}

void TKytCompositeColorChannel::Delete(TKytColorChannel* AComponentFiller) {
  TKytContainerColorChannel::Delete(AComponentFiller);
}

// The same order as in the mixed channel: check the index, drop the item, then drop its rectangle,
// so both lists keep equal lengths.
void TKytCompositeColorChannel::DeleteAt(Integer Index) {
  if (Index < 0 || Index >= Count()) return;
  TKytContainerColorChannel::DeleteAt(Index);
  FFillerRects.EraseAt(static_cast<size_t>(Index));
}

void TKytCompositeColorChannel::ReleaseItems() {
  TKytContainerColorChannel::ReleaseItems();
  FFillerRects.Clear();
}

TRect TKytCompositeColorChannel::FillerRect(Integer Index) const {
  if (Index < 0 || static_cast<size_t>(Index) >= FFillerRects.size()) return TRect{};
  return FFillerRects[static_cast<size_t>(Index)];
}

void TKytCompositeColorChannel::SetFillerRect(Integer Index, const TRect& Value) {
  if (Index < 0 || static_cast<size_t>(Index) >= FFillerRects.size()) return;
  FFillerRects[static_cast<size_t>(Index)] = Value;
}

// ---------------------------------------------------------------------------
// Gradient channels

Byte TKytSolidColorChannel::Value(const TPoint&) { return GetFixedValues(0); }

// Only the vertical part of T counts. With base row 20 and T.Y = 50, rows 10 and 30 both read
// position 10 of 50.
Byte TKytVerticalColorChannel::Value(const TPoint& APoint) {
  const Integer dy = Diff32(APoint.Y, GetBasePoint().Y);
  return GetValueByPosAndDist(Low32(Abs64(GetVectorT().Y)), Low32(Abs64(dy)));
}

Byte TKytHorizontalColorChannel::Value(const TPoint& APoint) {
  const Integer dx = Diff32(APoint.X, GetBasePoint().X);
  return GetValueByPosAndDist(Low32(Abs64(GetVectorN().X)), Low32(Abs64(dx)));
}

// The dot product is the projection onto N times the length of N, so it is compared with the
// squared length and no division is needed. For N = (30, 40) and offset (30, 0), the position is
// 900 of 2500, or 36%. The squared length fits 32 bits up to a length of 46340.
Byte TKytLineColorChannel::Value(const TPoint& APoint) {
  const TPoint B = GetBasePoint(), N = GetVectorN();
  const Int64 d = Dot(Diff32(APoint.X, B.X), Diff32(APoint.Y, B.Y), N.X, N.Y);
  return GetValueByPosAndDist(Low32(static_cast<Int64>(FLengthN) * FLengthN), Low32(Abs64(d)));
}

// Projects the offset onto both axes and lets the relatively larger one decide, which gives the
// rectangular contours. With lengths 100 and 50 and projections 40 and 30, the second side wins at
// 30 of 50.
Byte TKytRectangleColorChannel::Value(const TPoint& APoint) {
  const TPoint B = GetBasePoint(), N = GetVectorN(), T = GetVectorT();
  const Integer dx = Diff32(APoint.X, B.X), dy = Diff32(APoint.Y, B.Y);
  const Int64 x = Abs64(ProjDiv(Dot(N.X, N.Y, dx, dy), FLengthN));
  const Int64 y = Abs64(ProjDiv(Dot(T.X, T.Y, dx, dy), FLengthT));
  // Compares x / FLengthN with y / FLengthT by cross-multiplying, which avoids fractions: above,
  // 40 * 50 = 2000 is not greater than 30 * 100 = 3000.
  if (fill_detail::ProductGreater(x, FLengthT, y, FLengthN)) return GetValueByPosAndDist(FLengthN, Low32(x));
  return GetValueByPosAndDist(FLengthT, Low32(y));
}

// ---------------------------------------------------------------------------
// TKytEllipseColorChannel

void TKytEllipseColorChannel::SetLengthN(Integer Value) {
  TKytColorChannel::SetLengthN(Value);
  FLengthNt = Low32(static_cast<Int64>(FLengthN) * FLengthT);
}

void TKytEllipseColorChannel::SetLengthT(Integer Value) {
  TKytColorChannel::SetLengthT(Value);
  FLengthNt = Low32(static_cast<Int64>(FLengthN) * FLengthT);
}

// Scaling each projection by the other axis's length turns the ellipse into a circle of radius
// FLengthNt. With lengths 100 and 50, projections 60 and 40 become 3000 and 4000, radius 5000,
// which is exactly the full distance and reads the end value.
Byte TKytEllipseColorChannel::Value(const TPoint& APoint) {
  const TPoint B = GetBasePoint(), N = GetVectorN(), T = GetVectorT();
  const Integer dx = Diff32(APoint.X, B.X), dy = Diff32(APoint.Y, B.Y);
  const Int64 x = ProjDiv(Dot(N.X, N.Y, dx, dy), FLengthN);
  const Int64 y = ProjDiv(Dot(T.X, T.Y, dx, dy), FLengthT);
  // a = x * LT and b = y * LN are integers; their squares and the sum are
  // taken in double precision.
  return GetValueByPosAndDist(FLengthNt, RoundLow32(fill_detail::EllipseRadius(x, y, FLengthN, FLengthT)));
}

void TKytEllipseColorChannel::SetAxis1(Integer Value) {
  FAxis1 = Value;
  SetParam();
}

void TKytEllipseColorChannel::SetAxis2(Integer Value) {
  FAxis2 = Value;
  SetParam();
}

void TKytEllipseColorChannel::SetFirstAxisDirection(const TPoint& Value) {
  FFirstAxisDirection = Value;
  SetParam();
}

// Only the ratio of the direction's parts matters. Direction (3, 4) with axes 10 and 5 has L = 5
// and gives N = (6, 8) and T = (4, -3), whose dot product is 0.
void TKytEllipseColorChannel::SetParam() {
  const TPoint D = FFirstAxisDirection;
  // The earlier geometry stays in force until all three inputs are set, so they may be set in any
  // order. This also keeps L from being 0.
  if (FAxis1 == 0 || FAxis2 == 0 || (D.X == 0 && D.Y == 0)) return;
  const double L = std::sqrt(static_cast<double>(D.X) * D.X + static_cast<double>(D.Y) * D.Y);
  SetVectorN({RoundLow32(static_cast<double>(D.X) * FAxis1 / L), RoundLow32(static_cast<double>(D.Y) * FAxis1 / L)});
  SetVectorT({RoundLow32(static_cast<double>(D.Y) * FAxis2 / L), RoundLow32(-static_cast<double>(D.X) * FAxis2 / L)});
}

void TKytEllipseColorChannel::SetPosition(TObject* AObject) {
  if (auto* circle = KytFastCast<TKytCircle>(AObject)) {
    SetBasePoint(circle->GetBasePoint());
    SetVectorN(circle->GetVectorN());
    SetVectorT(circle->GetVectorT());
  } else if (auto* line = KytFastCast<TKytLine>(AObject)) {
    const TPoint B = line->GetBasePoint(), N = line->GetVectorN();
    const Integer W = line->Width();
    // The centre is the line's midpoint, and the semi-axes are half its length and half its width.
    // A line from (0, 0) with N = (100, 0) and width 20 gets centre (50, 0), N = (50, 0) and T =
    // (0, 10).
    SetBasePoint({Low32(static_cast<Int64>(B.X) + N.X / 2), Low32(static_cast<Int64>(B.Y) + N.Y / 2)});
    SetVectorN({N.X / 2, N.Y / 2});
    const double L = std::sqrt(static_cast<double>(N.X) * N.X + static_cast<double>(N.Y) * N.Y);
    // A line of zero length has no direction: the ellipse gets no second axis.
    if (L == 0)
      SetVectorT({0, 0});
    else
      SetVectorT({Low32(-static_cast<Int64>(RoundLow32(static_cast<double>(N.Y) * W / L / 2))),
                  RoundLow32(static_cast<double>(N.X) * W / L / 2)});
  } else if (auto* rect = KytFastCast<TKytRectangle>(AObject)) {
    const TPoint B = rect->GetBasePoint(), N = rect->GetVectorN(), T = rect->GetVectorT();
    // Half of each side vector leads from the corner to the centre. The halves are truncated one
    // by one, just as the semi-axes below are, so the corner stays exactly one N and one T away
    // from the centre.
    SetBasePoint({Low32(static_cast<Int64>(B.X) + N.X / 2 + T.X / 2), Low32(static_cast<Int64>(B.Y) + N.Y / 2 + T.Y / 2)});
    SetVectorN({N.X / 2, N.Y / 2});
    SetVectorT({T.X / 2, T.Y / 2});
  } else {
    // For other figures the base point is the top-left corner of the bounding rectangle, and its
    // full width and height become the semi-axes.
    TKytColorChannel::SetPosition(AObject);
  }
}

// ---------------------------------------------------------------------------
// Directed and line channels

void TKytDirectedColorChannel::BoundRect(const TRect& ARect) {
  // T keeps its former value. Half the height is truncated before Top is added, so rows 10 to 25
  // give 7 + 10 = 17.
  SetDirection({Low32(static_cast<Int64>(ARect.Right) - ARect.Left), 0});
  SetBasePoint({ARect.Left, Low32((static_cast<Int64>(ARect.Bottom) - ARect.Top) / 2 + ARect.Top)});
}

void TKytLineColorChannel::SetPosition(TObject* AObject) {
  if (auto* circle = KytFastCast<TKytCircle>(AObject)) {
    const TPoint B = circle->GetBasePoint(), N = circle->GetVectorN();
    // Starts the ramp on the circle's edge and doubles N to span the diameter. Centre (50, 50)
    // with N = (30, 0) gives base (20, 50) and N (60, 0), so the end value falls at x = 80.
    SetBasePoint({Low32(static_cast<Int64>(B.X) - N.X), Low32(static_cast<Int64>(B.Y) - N.Y)});
    SetVectorN({Low32(2 * static_cast<Int64>(N.X)), Low32(2 * static_cast<Int64>(N.Y))});
    SetVectorT(circle->GetVectorT());
  } else if (KytFastCast<TKytLine>(AObject) || KytFastCast<TKytRectangle>(AObject)) {
    auto* figure = static_cast<TKytFigure*>(AObject);
    SetBasePoint(figure->GetBasePoint());
    SetVectorN(figure->GetVectorN());
    SetVectorT(figure->GetVectorT());
  } else {
    TKytDirectedColorChannel::SetPosition(AObject);
  }
}

}  // namespace kyt
