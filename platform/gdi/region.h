// Regions: sets of pixels made of rectangles, used for clipping. A region is
// kept as a list of disjoint rectangles (each half-open on the right and the
// bottom); the operations keep them disjoint.
#pragma once

#include <vector>

#include "platform/gdi/gdiobj.h"

namespace kyt {

// Region complexity results.
enum : Integer { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
// CombineRgn modes.
enum : Integer { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

class TRegionData {
 public:
  TRegionData() = default;
  explicit TRegionData(const TRect& r) { SetRect(r); }

  void SetRect(const TRect& r);
  void Clear() { FRects.clear(); }
  bool Empty() const { return FRects.empty(); }
  const std::vector<TRect>& Rects() const { return FRects; }
  TRect Box() const;
  Integer Complexity() const;
  bool Contains(Integer x, Integer y) const;
  bool Intersects(const TRect& r) const;
  void Offset(Integer dx, Integer dy);

  void Intersect(const TRegionData& other);
  void IntersectRect(const TRect& r);
  void Unite(const TRegionData& other);
  void Subtract(const TRegionData& other);
  void SubtractRect(const TRect& r);
  void Xor(const TRegionData& other);
  bool SameArea(const TRegionData& other) const;

 private:
  std::vector<TRect> FRects;
};

class TGdiRegion : public TGdiObject {
 public:
  TGdiRegion() : TGdiObject(OBJ_REGION) {}
  TRegionData Data;
};

HRGN CreateRectRgn(Integer left, Integer top, Integer right, Integer bottom);
HRGN CreateRectRgnIndirect(const TRect& r);
BOOL SetRectRgn(HRGN rgn, Integer left, Integer top, Integer right, Integer bottom);
// Combines src1 and src2 into dest (which may be one of them); the result's
// complexity, RGN_ERROR for an invalid handle.
Integer CombineRgn(HRGN dest, HRGN src1, HRGN src2, Integer mode);
Integer OffsetRgn(HRGN rgn, Integer dx, Integer dy);
Integer GetRgnBox(HRGN rgn, TRect* box);
BOOL PtInRegion(HRGN rgn, Integer x, Integer y);
BOOL RectInRegion(HRGN rgn, const TRect* r);
BOOL EqualRgn(HRGN a, HRGN b);

}  // namespace kyt
