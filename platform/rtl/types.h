// Basic types of the runtime: fixed-size integers under the platform's names,
// the wide string, and the point and rectangle records.
#pragma once

#include <cstdint>
#include <string>

namespace kyt {

using Byte = std::uint8_t;
using ShortInt = std::int8_t;
using Word = std::uint16_t;
using SmallInt = std::int16_t;
using Integer = std::int32_t;
using Longint = std::int32_t;
using Cardinal = std::uint32_t;
using LongWord = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using NativeInt = std::intptr_t;
using NativeUInt = std::uintptr_t;

// UTF-16 text with value semantics; every name, caption and XML text.
using TKytString = std::u16string;
using WideChar = char16_t;
// 8-bit text in the ANSI code page (Windows-1252).
using AnsiString = std::string;

struct TPoint {
  Integer X = 0;
  Integer Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Half-open on the right and bottom unless a routine says otherwise.
struct TRect {
  Integer Left = 0;
  Integer Top = 0;
  Integer Right = 0;
  Integer Bottom = 0;

  Integer Width() const { return Right - Left; }
  Integer Height() const { return Bottom - Top; }
  TPoint TopLeft() const { return {Left, Top}; }
  TPoint BottomRight() const { return {Right, Bottom}; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
  Integer cx = 0;
  Integer cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

inline TPoint Point(Integer x, Integer y) { return {x, y}; }
inline TRect Rect(Integer l, Integer t, Integer r, Integer b) { return {l, t, r, b}; }
inline TRect Bounds(Integer l, Integer t, Integer w, Integer h) { return {l, t, l + w, t + h}; }

// Rectangle routines with the platform's semantics.
bool PtInRect(const TRect& r, const TPoint& p);           // left/top inclusive, right/bottom exclusive
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b);  // false and empty dst when disjoint
bool UnionRect(TRect& dst, const TRect& a, const TRect& b);
void OffsetRect(TRect& r, Integer dx, Integer dy);
void InflateRect(TRect& r, Integer dx, Integer dy);
bool IsRectEmpty(const TRect& r);

}  // namespace kyt
