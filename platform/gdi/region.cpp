/*
 * Computes unions, differences and intersections of pixel areas and offers them through GDI-style
 * handles. Differences rest on AppendDifference, which cuts one rectangle around another; union,
 * exclusive or and the equality test are in turn built on Subtract. The functions that take a
 * handle look the region up first and return 0 (RGN_ERROR) when that yields nothing, then work on
 * the TRegionData inside. Pieces that touch are not merged, so repeated operations can lengthen
 * the list without changing the area.
 */
#include "platform/gdi/region.h"

#include <algorithm>

namespace kyt {

namespace {
// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
// Appends the parts of a that lie outside b (up to four rectangles).
void AppendDifference(const TRect& a, const TRect& b, std::vector<TRect>& out) {
  if (!Overlap(a, b)) {
    out.push_back(a);
    return;
  }
  // The bands above and below b take the full width of a; the side pieces are then limited to the
  // rows left between them, so no pixel is listed twice. For a = {0, 0, 10, 10} and b = {2, 3, 6,
  // 7} the output is {0, 0, 10, 3}, {0, 7, 10, 10}, {0, 3, 2, 7} and {6, 3, 10, 7}.
  Integer top = a.Top, bottom = a.Bottom;
  if (b.Top > a.Top) {
    out.push_back({a.Left, a.Top, a.Right, b.Top});
    top = b.Top;
  }
  if (b.Bottom < a.Bottom) {
    out.push_back({a.Left, b.Bottom, a.Right, a.Bottom});
    bottom = b.Bottom;
  }
  if (b.Left > a.Left) out.push_back({a.Left, top, b.Left, bottom});
  if (b.Right < a.Right) out.push_back({b.Right, top, a.Right, bottom});
}
}  // namespace

void TRegionData::SetRect(const TRect& r) {
  FRects.clear();
  if (!r.IsEmpty()) FRects.push_back(r);
}

TRect TRegionData::Box() const {
  if (FRects.empty()) return {};
  TRect b = FRects[0];
  for (const TRect& r : FRects) {
    b.Left = std::min(b.Left, r.Left);
    b.Top = std::min(b.Top, r.Top);
    b.Right = std::max(b.Right, r.Right);
    b.Bottom = std::max(b.Bottom, r.Bottom);
  }
  return b;
}

// Counts pieces, not shape: a plain rectangle held as two adjoining pieces reports COMPLEXREGION.
Integer TRegionData::Complexity() const {
  if (FRects.empty()) return NULLREGION;
  return FRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool TRegionData::Contains(Integer x, Integer y) const {
  for (const TRect& r : FRects)
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
  return false;
}

bool TRegionData::Intersects(const TRect& rc) const {
  for (const TRect& r : FRects)
    if (Overlap(r, rc)) return true;
  return false;
}

void TRegionData::Offset(Integer dx, Integer dy) {
  for (TRect& r : FRects) OffsetRect(r, dx, dy);
}

void TRegionData::IntersectRect(const TRect& rc) {
  std::vector<TRect> out;
  for (const TRect& r : FRects) {
    TRect i;
    if (kyt::IntersectRect(i, r, rc)) out.push_back(i);
  }
  FRects = std::move(out);
}

// The pieces within either list are disjoint, so the pairwise intersections are disjoint too and
// can be collected as they come.
void TRegionData::Intersect(const TRegionData& other) {
  std::vector<TRect> out;
  for (const TRect& a : FRects)
    for (const TRect& b : other.FRects) {
      TRect i;
      if (kyt::IntersectRect(i, a, b)) out.push_back(i);
    }
  FRects = std::move(out);
}

void TRegionData::SubtractRect(const TRect& rc) {
  if (rc.IsEmpty()) return;
  std::vector<TRect> out;
  for (const TRect& r : FRects) AppendDifference(r, rc, out);
  FRects = std::move(out);
}

// SubtractRect replaces FRects while other's list is being walked, so other must be a different
// object; the callers here subtract from copies.
void TRegionData::Subtract(const TRegionData& other) {
  for (const TRect& b : other.FRects) SubtractRect(b);
}

void TRegionData::Unite(const TRegionData& other) {
  // Add the parts of other that are not yet covered.
  TRegionData extra = other;
  extra.Subtract(*this);
  FRects.insert(FRects.end(), extra.FRects.begin(), extra.FRects.end());
}

// Subtracts both ways. The two remainders cannot overlap, so they are joined without a further
// check.
void TRegionData::Xor(const TRegionData& other) {
  TRegionData a = *this;
  a.Subtract(other);
  TRegionData b = other;
  b.Subtract(*this);
  a.FRects.insert(a.FRects.end(), b.FRects.begin(), b.FRects.end());
  FRects = std::move(a.FRects);
}

// Compares pixels, not lists: two different splits of the same area leave an empty exclusive or.
bool TRegionData::SameArea(const TRegionData& other) const {
  TRegionData a = *this;
  a.Xor(other);
  return a.Empty();
}

namespace {
std::shared_ptr<TGdiRegion> Rgn(HRGN h) { return gdi_detail::Lookup<TGdiRegion>(h); }
}  // namespace

HRGN CreateRectRgn(Integer left, Integer top, Integer right, Integer bottom) {
  auto r = std::make_shared<TGdiRegion>();
  // Like the platform, a rectangle given with swapped corners is normalised.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  r->Data.SetRect({left, top, right, bottom});
  return static_cast<HRGN>(gdi_detail::RegisterObject(r));
}

HRGN CreateRectRgnIndirect(const TRect& r) { return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom); }

BOOL SetRectRgn(HRGN rgn, Integer left, Integer top, Integer right, Integer bottom) {
  auto r = Rgn(rgn);
  if (!r) return 0;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  r->Data.SetRect({left, top, right, bottom});
  return 1;
}

Integer CombineRgn(HRGN dest, HRGN src1, HRGN src2, Integer mode) {
  auto d = Rgn(dest);
  auto a = Rgn(src1);
  if (!d || !a) return RGN_ERROR;
  // RGN_COPY is settled before src2 is looked up, so src2 may be an invalid handle here.
  if (mode == RGN_COPY) {
    d->Data = a->Data;
    return d->Data.Complexity();
  }
  auto b = Rgn(src2);
  if (!b) return RGN_ERROR;
  // Worked out on a copy, so dest may be a source and keeps its old area when the mode is unknown.
  TRegionData result = a->Data;
  switch (mode) {
    case RGN_AND: result.Intersect(b->Data); break;
    case RGN_OR: result.Unite(b->Data); break;
    case RGN_XOR: result.Xor(b->Data); break;
    case RGN_DIFF: result.Subtract(b->Data); break;
    default: return RGN_ERROR;
  }
  d->Data = std::move(result);
  return d->Data.Complexity();
}

Integer OffsetRgn(HRGN rgn, Integer dx, Integer dy) {
  auto r = Rgn(rgn);
  if (!r) return RGN_ERROR;
  r->Data.Offset(dx, dy);
  return r->Data.Complexity();
}

Integer GetRgnBox(HRGN rgn, TRect* box) {
  auto r = Rgn(rgn);
  if (!r || !box) return RGN_ERROR;
  *box = r->Data.Box();
  return r->Data.Complexity();
}

BOOL PtInRegion(HRGN rgn, Integer x, Integer y) {
  auto r = Rgn(rgn);
  return r && r->Data.Contains(x, y) ? 1 : 0;
}

BOOL RectInRegion(HRGN rgn, const TRect* rc) {
  auto r = Rgn(rgn);
  return r && rc && r->Data.Intersects(*rc) ? 1 : 0;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = Rgn(a);
  auto rb = Rgn(b);
  return ra && rb && ra->Data.SameArea(rb->Data) ? 1 : 0;
}

}  // namespace kyt
