// The span path of figure drawing. Draw24 and Draw32 walk the same pixels
// with the same formulas as the per-pixel walk (DrawPerPixel), organised by
// rows:
//  - coverage a row at a time: rectangles and cut rectangles of the
//    engine's own classes compute the row's vertical coverage once and fill
//    the run between the corner regions with one value (rounded corners
//    skip the pixels well beyond their radius); circles and lines find the
//    row's interior run (coverage exactly 1) and the columns beyond the
//    border band (coverage 0) with integer tests that are exact for the
//    sizes they are used on, and take the coverage formula only between;
//    subtraction figures combine the rows of their items (a ring of two
//    rectangles reads its outer one where the ring needs it); other
//    figures ask IsInside pixel by pixel;
//  - the pixels of a row that may be written (coverage rounds above 0) form
//    runs; for each run the filler's channels fill value spans
//    (channel_spans.h) and the pixels are mixed with the shared per-pixel
//    step (compose.h).
// A filler with a channel of a foreign class has no span fetcher; such a
// drawing takes the per-pixel walk. The buffers are kept between drawings,
// the small fetchers made in a block of the drawing's own, never per pixel.
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <memory>
#include <typeinfo>
#include <vector>

#include "fill/channel_spans_internal.h"
#include "fill/compose_internal.h"
#include "fill/coverage_math_internal.h"
#include "fill/draw_area_internal.h"
#include "fill/figures.h"
#include "fill/fillers.h"
#include "fill/type_match.h"
#include "graphics/color_utils.h"

namespace kyt {

namespace fill_detail {
namespace {

// KytCalcProportion, inline.
// Over 255 (nearly every blend) the quotient of the byte product is never
// a half, so MulDiv's rounding is MulDiv255's, with the sign put back.
inline Byte Proportion(Byte bv, Byte ev, Integer dist, Integer pos) {
  if (pos < 0 || dist == 0) return bv;
  if (pos >= dist) return ev;
  if (dist == 255) {
    const Integer d = ev - bv;
    const Integer q = MulDiv255(static_cast<Byte>(d < 0 ? -d : d), static_cast<Byte>(pos));
    return static_cast<Byte>(bv + (d < 0 ? -q : q));
  }
  return static_cast<Byte>(bv + MulDiv(ev - bv, pos, dist));
}

// Storage kept between the drawings of a thread (T has a busy flag): the
// shared one, or one of its own while the shared one is in use (a drawing
// inside another, or a subtraction inside another).
template <typename T>
struct TKeptStorage {
  static T& Shared() {
    thread_local T storage;
    return storage;
  }
  static T* Acquire() {
    T& s = Shared();
    if (s.busy) return new T;
    s.busy = true;
    return &s;
  }
  static void Release(T* aStorage) {
    if (!aStorage) return;
    if (aStorage == &Shared())
      aStorage->busy = false;
    else
      delete aStorage;
  }
};

// Coverage of one row of the drawing area.
class TCoverageRows {
 public:
  // aReuseRows: the caller passes the same buffers for every row and
  // changes nothing in them outside a row's interior run, so that a frame
  // ring row equal to the one before it can keep what that one wrote.
  TCoverageRows(TKytFigure* F, const TDrawArea& area, bool aReuseRows = false)
      : FFigure(F),
        FX0(area.x0),
        FN(area.Width()),
        FGeom(F->GetBasePoint(), F->GetVectorN(), F->GetVectorT(), F->GetBorderWidth(), F->BorderSides()) {
    FReuseRows = aReuseRows;
    // Which of the classes with a row path the figure is exactly.
    enum { fkRectangle, fkCustomCut, fkRound, fkSubtraction, fkCircle, fkLine };
    const int t = KytExactTypeIndex<TKytRectangle, TKytCustomCutRectangle, TKytRoundRectangle, TKytSubtractionFigure,
                                    TKytCircle, TKytLine>(typeid(*F));
    if (t == fkRectangle) {
      FKind = kRect;
    } else if (t == fkCustomCut || t == fkRound) {
      FKind = kCut;
      auto* c = static_cast<TKytCutBaseRectangle*>(F);
      FCuts = c->CornerCuts();
      FXCut = c->XCut();
      FYCut = c->YCut();
      // A rounded corner's radius at any angle is at most the larger cut
      // (up to rounding far below the margin), so a point farther than that
      // plus the border band plus a margin has a corner coverage of 0 or less.
      constexpr Integer kBig = 1 << 20;
      const Integer bw = F->GetBorderWidth();
      if (FXCut > 0 && FYCut > 0 && FXCut <= kBig && FYCut <= kBig && bw >= 0 && bw <= kBig) {
        const double t = static_cast<double>(Max(FXCut, FYCut)) + bw + 1.0 + 1e-3;
        FFar2 = t * t;
        FSkipFar = true;
      }
      constexpr Integer kRunCut = 1 << 15;
      FCornerRuns = FXCut >= 1 && FYCut >= 1 && FXCut <= kRunCut && FYCut <= kRunCut && bw >= 0 && bw <= kRunCut;
      // Offsets into a corner region reach the cut plus the border band and
      // the include rectangle's margin.
      const Int64 span = static_cast<Int64>(Max(FXCut, FYCut)) + Max<Integer>(bw, 0) + 2;
      if (FXCut > 0 && FYCut > 0 && bw >= 0 && span <= kMemoMax) {
        FMemoW = static_cast<Integer>(span);
        FMemo = KeptCornerValues(FXCut, FYCut, bw, FMemoW);
        if (!FMemo) {
          FOwnMemo.Init(FMemoW);
          FMemo = &FOwnMemo;
        }
      }
    }
    if (t == fkSubtraction) {
      // Each item's rows are computed with its own fast path and combined
      // pixel by pixel as IsInside combines them.
      FKind = kSub;
      auto* c = static_cast<TKytSubtractionFigure*>(F);
      for (Integer i = 0; i < c->Count(); ++i) {
        TKytFigure* item = c->Item(i);
        FItems.push_back(item ? std::make_unique<TCoverageRows>(item, area) : nullptr);
      }
      // A frame ring (two rectangles or cut rectangles) reads its items
      // pixel by pixel; other subtractions fill rows of their items.
      FRectRing = FItems.size() == 2 && FItems[0] && FItems[1] && FItems[0]->IsRectKind() && FItems[1]->IsRectKind();
      if (!FRectRing) {
        // The items' row buffers: one block, kept between the drawings of a
        // thread (a subtraction inside another one takes a block of its own).
        FScratch = TKeptStorage<TItemScratch>::Acquire();
        const size_t n = static_cast<size_t>(FN), need = FItems.size() * n;
        if (FScratch->frac.size() < need) FScratch->frac.resize(need);
        if (FScratch->bw.size() < n) FScratch->bw.resize(n);
      }
    }
    FB = F->GetBasePoint();
    FNv = F->GetVectorN();
    FT = F->GetVectorT();
    FBW = F->GetBorderWidth();
    if (t == fkCircle) {
      FKind = kCircle;
      FRadius = static_cast<TKytCircle*>(F)->Radius();
      // Integer tests of the inner and outer radius below are exact while
      // the squares stay far inside what a double holds.
      FRoundExact = FRadius >= 0 && FRadius < kExact && FBW >= 0 && static_cast<Int64>(FRadius) + FBW + 1 < kExact;
    } else if (t == fkLine) {
      auto* l = static_cast<TKytLine*>(F);
      FKind = kLine;
      FFrom = l->PointFrom();
      FLine = {FNv, FT, l->LengthN(), l->WidthLeft(), l->WidthRight(), FBW, F->BorderSides()};
      auto small = [](Int64 v) { return v >= -kExact && v <= kExact; };
      FRoundExact = FLine.LN > 0 && small(FLine.LN) && small(FLine.WidthLeft) && small(FLine.WidthRight) &&
                    small(FNv.X) && small(FNv.Y) && small(FT.X) && small(FT.Y) &&
                    small(static_cast<Int64>(area.x0) - FFrom.X) && small(static_cast<Int64>(area.x1) - FFrom.X) &&
                    small(static_cast<Int64>(area.y0) - FFrom.Y) && small(static_cast<Int64>(area.y1) - FFrom.Y);
    }
  }

  ~TCoverageRows() { TKeptStorage<TItemScratch>::Release(FScratch); }
  TCoverageRows(const TCoverageRows&) = delete;
  TCoverageRows& operator=(const TCoverageRows&) = delete;

  // The coverage of row y: the run ia..ib (empty when ia > ib) where every
  // pixel has coverage mid and border width -1, and frac[i], bw[i] for the
  // pixels (x0 + i, y) outside it. False when no pixel of the row is covered
  // at all (nothing is filled then).
  bool Row(Integer y, double* frac, Integer* bw, Integer& ia, Integer& ib, double& mid) const {
    if (FKind == kVirtual) {
      for (Integer i = 0; i < FN; ++i) frac[i] = FFigure->IsInside({FX0 + i, y}, bw[i]);
      ia = FN;
      ib = FN - 1;
      return true;
    }
    if (FKind == kSub) return SubtractionRow(y, frac, bw, ia, ib, mid);
    if (FKind == kCircle) return CircleRow(y, frac, bw, ia, ib, mid);
    if (FKind == kLine) return LineRow(y, frac, bw, ia, ib, mid);
    TRectRun run;
    if (!RectRun(y, run)) return false;
    ia = run.ia;
    ib = run.ib;
    mid = run.mid;
    for (Integer i = 0; i < ia; ++i) {
      frac[i] = RectPixel(i, y, run);
      bw[i] = -1;
    }
    for (Integer i = ib + 1; i < FN; ++i) {
      frac[i] = RectPixel(i, y, run);
      bw[i] = -1;
    }
    return true;
  }

  // Whether the rows of this figure come from RectRun and RectPixel.
  bool IsRectKind() const { return FKind == kRect || FKind == kCut; }

  // A rectangle or cut rectangle: narrows [a, b) to the columns x0 + i
  // where RectPixel can be above 0, within x1..x2 and the border band on
  // the sides that have one (a cut corner only lowers the coverage).
  void Reach(Integer& a, Integer& b) const {
    if (FGeom.x1 > FGeom.x2) return;  // a mirrored rectangle: every column is asked
    const Int64 band = Max<Integer>(FGeom.BW, 0);
    const Int64 lo = FGeom.x1 - (FGeom.left ? band : 0) - FX0, hi = FGeom.x2 + (FGeom.right ? band : 0) - FX0;
    a = static_cast<Integer>(Min<Int64>(Max<Int64>(lo, a), b));
    b = static_cast<Integer>(Max<Int64>(Min<Int64>(hi + 1, b), a));
  }

 private:
  // The row of a rectangle or cut rectangle: the run ia..ib of coverage
  // mid, and the columns before za and after zb that lie far outside a
  // rounded corner (coverage 0).
  struct TRectRun {
    Integer ia = 0, ib = -1;
    double mid = 0;
    double fy = 0;  // the row's vertical coverage
    Int64 za = 0, zb = 0;
  };

  // False when no pixel of row y is covered.
  bool RectRun(Integer y, TRectRun& run) const {
    const double fy = FGeom.Fy(y);
    if (fy <= 0) return false;
    // The run where every pixel's coverage is min(1, fy): inside x1..x2 and,
    // in a corner row of a cut rectangle, clear of both corner regions.
    Int64 ma = FGeom.x1, mb = FGeom.x2;
    // Columns before za and after zb lie far outside a rounded corner.
    Int64& za = run.za;
    Int64& zb = run.zb;
    za = std::numeric_limits<Int64>::min();
    zb = std::numeric_limits<Int64>::max();
    Int64 la, lb, oa, ob;
    bool farBound = false;
    if (FKind == kCut && CornerColumns(y, la, lb, oa, ob, farBound)) {
      // The run in local columns (counted inward from B along N), then in
      // the bitmap's.
      Int64 ca, cb;
      if (FNv.X >= 0) {
        ca = static_cast<Int64>(FB.X) + la;
        cb = static_cast<Int64>(FB.X) + lb;
      } else {
        ca = static_cast<Int64>(FB.X) - lb;
        cb = static_cast<Int64>(FB.X) - la;
      }
      ma = Max(ma, ca);
      mb = Min(mb, cb);
      if (farBound) {
        if (FNv.X >= 0) {
          za = static_cast<Int64>(FB.X) + oa + 1;
          zb = static_cast<Int64>(FB.X) + ob - 1;
        } else {
          za = static_cast<Int64>(FB.X) - ob + 1;
          zb = static_cast<Int64>(FB.X) - oa - 1;
        }
      }
    }
    const Int64 xe = static_cast<Int64>(FX0) + FN - 1;
    ma = Max<Int64>(ma, FX0);
    mb = Min(mb, xe);
    if (ma > mb) {  // no such run in this row
      ma = xe + 1;
      mb = xe;
    }
    run.ia = static_cast<Integer>(ma - FX0);
    run.ib = static_cast<Integer>(mb - FX0);
    run.mid = MinD(1.0, fy);
    run.fy = fy;
    return true;
  }

  // The coverage of pixel (x0 + i, y) outside the run of RectRun.
  double RectPixel(Integer i, Integer y, const TRectRun& run) const {
    const Int64 x = static_cast<Int64>(FX0) + i;
    return x < run.za || x > run.zb ? 0.0 : Pixel(x, y, run.fy);
  }

  enum TKind { kVirtual, kRect, kCut, kCircle, kLine, kSub };

  static constexpr Int64 kExact = Int64{1} << 24;

  // floor(sqrt(v)) for 0 <= v < 2^52.
  static Int64 ISqrt(Int64 v) {
    Int64 r = static_cast<Int64>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
  }

  // The columns x0 + i, i in [a, b), not in the interior run.
  template <typename F>
  void Outside(Int64 a, Int64 b, Integer ia, Integer ib, F f) const {
    for (Int64 i = a; i < b; ++i)
      if (i < ia || i > ib) f(static_cast<Integer>(i));
  }

  // Stores the interior run [ma, mb] (absolute columns, clipped; empty when
  // ma > mb) as ia, ib.
  void SetRun(Int64 ma, Int64 mb, Integer& ia, Integer& ib) const {
    const Int64 xe = static_cast<Int64>(FX0) + FN - 1;
    ma = Max<Int64>(ma, FX0);
    mb = Min(mb, xe);
    if (ma > mb) {
      ma = xe + 1;
      mb = xe;
    }
    ia = static_cast<Integer>(ma - FX0);
    ib = static_cast<Integer>(mb - FX0);
  }

  // Inside the radius (dx^2 + dy^2 <= R^2 in integers) the square root is
  // at most R, so the coverage is 1; at or beyond R + BW + 1 it is 0. Only
  // the ring between takes the formula.
  bool CircleRow(Integer y, double* frac, Integer* bw, Integer& ia, Integer& ib, double& mid) const {
    const double fdy = static_cast<double>(y) - FB.Y;
    auto pixel = [&](Integer i) {
      frac[i] = CircleCoverage(static_cast<double>(FX0 + i) - FB.X, fdy, FRadius, FBW);
      bw[i] = -1;
    };
    mid = 1.0;
    if (!FRoundExact) {
      ia = FN;
      ib = FN - 1;
      for (Integer i = 0; i < FN; ++i) pixel(i);
      return true;
    }
    const Int64 dy = static_cast<Int64>(y) - FB.Y, dy2 = dy * dy;
    const Int64 ro = static_cast<Int64>(FRadius) + FBW + 1;
    if (dy2 >= ro * ro) return false;  // the whole row lies at or beyond the outer radius
    const Int64 r2 = static_cast<Int64>(FRadius) * FRadius;
    if (dy2 <= r2) {
      const Int64 k = ISqrt(r2 - dy2);
      SetRun(static_cast<Int64>(FB.X) - k, static_cast<Int64>(FB.X) + k, ia, ib);
    } else {
      SetRun(1, 0, ia, ib);
    }
    // |dx| >= kk: dx^2 + dy^2 >= ro^2.
    Int64 kk = ISqrt(ro * ro - dy2);
    if (kk * kk < ro * ro - dy2) ++kk;
    const Int64 a = Max<Int64>(0, static_cast<Int64>(FB.X) - kk + 1 - FX0);
    const Int64 b = Min<Int64>(FN, static_cast<Int64>(FB.X) + kk - FX0);
    for (Integer i = 0; i < FN; ++i) {
      frac[i] = 0;
      bw[i] = -1;
    }
    Outside(a, b, ia, ib, pixel);
    return true;
  }

  // Columns where lo <= u + dx * s <= hi (dx = x - x0 of the line's start),
  // as absolute columns [xa, xb]; empty when xa > xb.
  static void Solve(Int64 u, Int64 s, Int64 lo, Int64 hi, Int64 from, Int64& xa, Int64& xb) {
    if (s == 0) {
      if (u < lo || u > hi) {
        xa = 1;
        xb = 0;
      } else {
        xa = INT64_MIN / 4;
        xb = INT64_MAX / 4;
      }
      return;
    }
    if (s < 0) {
      s = -s;
      u = -u;
      const Int64 t = -lo;
      lo = -hi;
      hi = t;
    }
    xa = from + CeilDiv(lo - u, s);
    xb = from + FloorDiv(hi - u, s);
  }
  static Int64 FloorDiv(Int64 a, Int64 b) {
    Int64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
  }
  static Int64 CeilDiv(Int64 a, Int64 b) { return -FloorDiv(-a, b); }

  // Where 0 <= e <= LN^2 and the projection across lies within the widths
  // (integer tests, exact for the sizes FRoundExact admits) both coverage
  // terms are 1, so the pixel's coverage is 1.
  bool LineRow(Integer y, double* frac, Integer* bw, Integer& ia, Integer& ib, double& mid) const {
    const Int64 dy = static_cast<Int64>(y) - FFrom.Y;
    auto pixel = [&](Integer i) {
      if (FLine.LN == 0) {  // no direction, covers nothing
        bw[i] = FBW;
        frac[i] = 0;
        return;
      }
      frac[i] = FLine.Coverage(static_cast<Int64>(FX0 + i) - FFrom.X, dy, bw[i]);
    };
    mid = 1.0;
    ia = FN;
    ib = FN - 1;
    if (!FRoundExact) {
      Outside(0, FN, ia, ib, pixel);
      return true;
    }
    const Int64 LN = FLine.LN;
    const Int64 lo = FLine.WidthRight >= 0 ? -static_cast<Int64>(FLine.WidthRight) * LN : 1;
    const Int64 hi = FLine.WidthLeft > 0 ? static_cast<Int64>(FLine.WidthLeft) * LN : 0;
    Int64 ea, eb, aa, ab;
    Solve(dy * FNv.Y, FNv.X, 0, LN * LN, FFrom.X, ea, eb);
    Solve(dy * FT.Y, FT.X, lo, hi, FFrom.X, aa, ab);
    const Int64 ma = Max(ea, aa), mb = Min(eb, ab);
    if (lo <= hi && ma <= mb) SetRun(ma, mb, ia, ib);
    // Beyond the border band of either axis a coverage term is 0, and so is
    // the coverage: along, h >= BW + 1 (e <= -(BW + 1) * LN or
    // e >= (LN + BW + 1) * LN); across, m >= BW + 1 (a > 0 and
    // a >= (WL + BW + 1) * LN, or a <= 0 and -a >= (WR + BW + 1) * LN); BW
    // counted as at least 0, the larger of the band widths that can apply.
    // What is left of a: the a <= 0 part (-(WR + BW + 1) * LN, 0] and the
    // a > 0 part (0, (WL + BW + 1) * LN), either of them possibly empty.
    const Int64 bwm = Max<Int64>(FBW, 0) + 1;
    const Int64 negLimit = (FLine.WidthRight + bwm) * LN, posLimit = (FLine.WidthLeft + bwm) * LN;
    const Int64 clo = negLimit >= 1 ? -negLimit + 1 : 1, chi = posLimit >= 2 ? posLimit - 1 : 0;
    Int64 ca, cb, da, db;
    Solve(dy * FNv.Y, FNv.X, -bwm * LN + 1, (LN + bwm) * LN - 1, FFrom.X, ca, cb);
    Solve(dy * FT.Y, FT.X, clo, chi, FFrom.X, da, db);
    Int64 xa = Max(ca, da), xb = Min(cb, db);
    if (clo > chi) {
      xa = 1;
      xb = 0;
    }
    if (xa > xb && ia > ib) return false;  // nothing of the row is covered
    for (Integer i = 0; i < FN; ++i) {
      frac[i] = 0;
      bw[i] = FBW;
    }
    const Int64 a = Max<Int64>(0, xa - FX0), b = Min<Int64>(FN, xb - FX0 + 1);
    Outside(a, b, ia, ib, pixel);
    return true;
  }

  // An item's row: its interior run [ia, ib] of coverage mid, the other
  // pixels' coverage in the k-th block of FScratch; false when the item covers nothing
  // there (every pixel's coverage is 0 or less).
  struct TItemRow {
    bool Covered = false;
    Integer ia = 0, ib = -1;
    double mid = 0;
    const double* frac = nullptr;
    double At(Integer i) const { return i >= ia && i <= ib ? mid : frac[i]; }
  };
  TItemRow ItemRow(size_t k, Integer y) const {
    TItemRow r;
    if (!FItems[k]) return r;
    double* frac = FScratch->frac.data() + k * static_cast<size_t>(FN);
    r.Covered = FItems[k]->Row(y, frac, FScratch->bw.data(), r.ia, r.ib, r.mid);
    r.frac = frac;
    return r;
  }

  // The first item minus the largest coverage of the others, with the
  // formula of TKytSubtractionFigure::IsInside. A row the first item does
  // not cover is left alone whatever the others cover; where the second
  // item covers fully (its interior run of coverage 1) nothing is drawn,
  // which the row reports as an interior run of coverage 0; a row no other
  // item covers is the first item's row.
  bool SubtractionRow(Integer y, double* frac, Integer* bw, Integer& ia, Integer& ib, double& mid) const {
    ia = FN;
    ib = FN - 1;
    mid = 0;
    if (FItems.empty()) return false;
    if (FRectRing) return FrameRingRow(y, frac, bw, ia, ib, mid);
    const TItemRow first = ItemRow(0, y);
    if (!first.Covered) return false;
    if (FItems.size() == 2 && FItems[1] && FItems[1]->IsRectKind())
      return RingRow(first, y, frac, bw, ia, ib, mid);
    FRows.clear();
    Integer ha = FN, hb = FN - 1;
    for (size_t k = 1; k < FItems.size(); ++k) {
      const TItemRow r = ItemRow(k, y);
      if (!r.Covered) continue;
      if (FRows.empty() && r.mid == 1 && r.ia <= r.ib) {
        ha = r.ia;
        hb = r.ib;
      }
      FRows.push_back(r);
    }
    if (FRows.empty()) {
      // Nothing to subtract in this row: the first item's row as it is.
      for (Integer i = 0; i < FN; ++i) {
        if (i == first.ia) i = first.ib + 1;
        if (i >= FN) break;
        frac[i] = first.frac[i];
        bw[i] = -1;
      }
      ia = first.ia;
      ib = first.ib;
      mid = first.mid;
      return true;
    }
    for (Integer i = 0; i < FN; ++i) {
      if (i == ha) i = hb + 1;
      if (i >= FN) break;
      const double a = first.At(i);
      double s = 0;
      for (const TItemRow& r : FRows) {
        const double c = r.At(i);
        if (c > s) s = c;
      }
      double v = a;
      if (a > 0 && a < 1)
        v = s == 1 ? 0 : s > 0.5 ? 1 - s : a;
      else if (a == 1)
        v = s == 1 ? 0 : 1 - s;
      frac[i] = v;
      bw[i] = -1;
    }
    ia = ha;
    ib = hb;
    return true;
  }

  // A frame ring: the outer rectangle's coverage is taken pixel by pixel
  // where the ring needs it, not as a row of its own first. A row where
  // neither rectangle crosses a corner region depends on the rectangles'
  // vertical coverages alone: when they are those of the row before, that
  // row's result still stands in the buffers (with FReuseRows).
  bool FrameRingRow(Integer y, double* frac, Integer* bw, Integer& ia, Integer& ib, double& mid) const {
    const bool plain = FReuseRows && FItems[0]->PlainRow(y) && FItems[1]->PlainRow(y);
    const double fy0 = plain ? FItems[0]->FGeom.Fy(y) : 0, fy1 = plain ? FItems[1]->FGeom.Fy(y) : 0;
    if (plain && FLast.Valid && FLast.Frac == frac && FLast.Bw == bw && FLast.Fy0 == fy0 && FLast.Fy1 == fy1) {
      ia = FLast.ia;
      ib = FLast.ib;
      mid = FLast.mid;
      return true;
    }
    FLast.Valid = false;
    TRectItemRow first{FItems[0].get(), y, {}};
    if (!FItems[0]->RectRun(y, first.run)) return false;
    const bool covered = RingRow(first, y, frac, bw, ia, ib, mid);
    if (plain && covered) FLast = {true, frac, bw, fy0, fy1, ia, ib, mid};
    return covered;
  }

  // Whether row y of a rectangle or cut rectangle crosses no corner region
  // (nor needs the corner formula of CutPixel): its RectRun and RectPixel
  // then depend on the row's vertical coverage alone.
  bool PlainRow(Integer y) const {
    if (FKind == kRect) return true;
    if (FKind != kCut || FMemoW == 0) return false;
    Int64 ly = static_cast<Int64>(y) - FB.Y, H = FT.Y;
    if (FT.Y < 0) {
      ly = -ly;
      H = -H;
    }
    return !(ly < FYCut || ly > H - FYCut);
  }

  // A ring, the first item minus one rectangle or cut rectangle, as
  // SubtractionRow combines them: the inner figure's coverage is taken
  // only where the outer one covers (elsewhere the result is the outer
  // coverage whatever the inner one is), and not at all within the inner
  // run, which is the hole when its coverage is 1.
  // The row of a rectangle or cut rectangle item read pixel by pixel, as
  // its Row would give it: the run of RectRun, RectPixel outside it.
  struct TRectItemRow {
    const TCoverageRows* Item;
    Integer y;
    TRectRun run;
    double At(Integer i) const { return i >= run.ia && i <= run.ib ? run.mid : Item->RectPixel(i, y, run); }
  };
  static Integer RunStart(const TItemRow& r) { return r.ia; }
  static Integer RunEnd(const TItemRow& r) { return r.ib; }
  static double RunMid(const TItemRow& r) { return r.mid; }
  static Integer RunStart(const TRectItemRow& r) { return r.run.ia; }
  static Integer RunEnd(const TRectItemRow& r) { return r.run.ib; }
  static double RunMid(const TRectItemRow& r) { return r.run.mid; }

  template <typename First>
  bool RingRow(const First& first, Integer y, double* frac, Integer* bw, Integer& ia, Integer& ib,
               double& mid) const {
    auto copyFirst = [&](Integer from, Integer to) {
      for (Integer i = from; i < to; ++i) {
        frac[i] = first.At(i);
        bw[i] = -1;
      }
    };
    TRectRun in;
    if (!FItems[1]->RectRun(y, in)) {
      // Nothing to subtract in this row: the first item's row as it is.
      copyFirst(0, Min(RunStart(first), FN));
      copyFirst(RunEnd(first) + 1, FN);
      ia = RunStart(first);
      ib = RunEnd(first);
      mid = RunMid(first);
      return true;
    }
    const bool hole = in.mid == 1 && in.ia <= in.ib;
    // Beyond the columns the inner figure reaches (its border band
    // included) its coverage is 0 or less, which leaves the first item's.
    Integer reachA = 0, reachB = FN;
    FItems[1]->Reach(reachA, reachB);
    auto combineAll = [&](Integer from, Integer to) {
      for (Integer i = from; i < to; ++i) {
        const double a = first.At(i);
        double v = a;
        if (a > 0) {
          const double c = i >= in.ia && i <= in.ib ? in.mid : FItems[1]->RectPixel(i, y, in);
          const double s = c > 0 ? c : 0;
          if (a < 1)
            v = s == 1 ? 0 : s > 0.5 ? 1 - s : a;
          else if (a == 1)
            v = s == 1 ? 0 : 1 - s;
        }
        frac[i] = v;
        bw[i] = -1;
      }
    };
    auto combine = [&](Integer from, Integer to) {
      const Integer a = Min(Max(from, reachA), to), b = Max(Min(to, reachB), a);
      copyFirst(from, a);
      combineAll(a, b);
      copyFirst(b, to);
    };
    if (hole) {
      combine(0, in.ia);
      combine(in.ib + 1, FN);
      ia = in.ia;
      ib = in.ib;
    } else {
      combine(0, FN);
      ia = FN;
      ib = FN - 1;
    }
    mid = 0;
    return true;
  }

  // The local columns la..lb of a corner row where no corner lowers the
  // coverage: clear of the corner regions (XCut..W - XCut) and, where the
  // cuts allow it, the columns of the corner regions whose points the
  // row's corners hold entirely (a corner coverage of exactly 1), found
  // once per row and corner, so that only the pixels of the corners'
  // edges take the coverage formula. And the local columns that lie far
  // outside one of the row's rounded corners (coverage 0, as Pixel finds
  // them): up to oa in the left corner regions and from ob on in the right
  // ones, when farBound says the row has such a bound. False, with nothing
  // set, when the row crosses no corner region.
  bool CornerColumns(Integer y, Int64& la, Int64& lb, Int64& oa, Int64& ob, bool& farBound) const {
    Int64 ly = static_cast<Int64>(y) - FB.Y, H = FT.Y;
    if (FT.Y < 0) {
      ly = -ly;
      H = -H;
    }
    if (!(ly < FYCut || ly > H - FYCut)) return false;
    const Int64 W = FNv.X < 0 ? -static_cast<Int64>(FNv.X) : FNv.X;
    la = FXCut;
    lb = W - FXCut;
    farBound = false;
    if (!FCornerRuns) return true;
    // The columns held, counted from the corner's inner point, and the
    // first far offset AX.
    Int64 left = kNoLimit, right = kNoLimit, farLeft = kNoLimit, farRight = kNoLimit;
    auto take = [&](Int64 ay, TKytRectangleCorner l, TKytRectangleCorner r) {
      const Int64 held = KeptHeldColumns(ay, FCuts[l]);
      left = Min(left, held);
      right = Min(right, FCuts[r] == FCuts[l] ? held : KeptHeldColumns(ay, FCuts[r]));  // alike corners: one search
      if (!FSkipFar || (FCuts[l] != ctRound && FCuts[r] != ctRound)) return;
      const Int64 far = KeptFirstFarColumn(ay);  // the same for both corners of the row
      if (FCuts[l] == ctRound) farLeft = Min(farLeft, far);
      if (FCuts[r] == ctRound) farRight = Min(farRight, far);
    };
    if (ly < FYCut) take(FYCut - ly, rcTopLeft, rcTopRight);
    if (ly > H - FYCut) take(ly - (H - FYCut), rcBottomLeft, rcBottomRight);
    la = FXCut - left;
    lb = W - FXCut + right;
    oa = FXCut - farLeft;
    ob = W - FXCut + farRight;
    farBound = FSkipFar;
    return true;
  }

  // HeldColumns and FirstFarColumn, taken from the kept tables once found.
  Int64 KeptHeldColumns(Int64 ay, TKytCutType t) const {
    if (!FMemo || (t != ctLine && t != ctRound) || ay < 0 || ay >= FMemoW) return HeldColumns(ay, t);
    Int64& v = (t == ctLine ? FMemo->HeldLine : FMemo->HeldRound)[static_cast<size_t>(ay)];
    if (v < 0) v = HeldColumns(ay, t);
    return v;
  }
  Int64 KeptFirstFarColumn(Int64 ay) const {
    if (!FMemo || ay < 0 || ay >= FMemoW) return FirstFarColumn(ay);
    Int64& v = FMemo->Far[static_cast<size_t>(ay)];
    if (v < 0) v = FirstFarColumn(ay);
    return v;
  }

  // The smallest offset AX >= 1 at which a point of offset ay is far from
  // a rounded corner, by the far test itself (which grows with AX).
  Int64 FirstFarColumn(Int64 ay) const {
    auto far = [&](Int64 ax) { return static_cast<double>(ax) * ax + static_cast<double>(ay) * ay >= FFar2; };
    const double need = FFar2 - static_cast<double>(ay) * ay;
    Int64 k = need > 1 ? static_cast<Int64>(std::ceil(std::sqrt(need))) : 1;
    while (k > 1 && far(k - 1)) --k;
    while (!far(k)) ++k;
    return k;
  }

  // How many offsets AX = 1, 2, ... of a corner row at offset ay a corner
  // holds with coverage exactly 1: all of them without a cut; for a chamfer
  // those on the body's side of it (an integer test, as the formula's);
  // for a quarter ellipse those inside it with a margin of 2^-16 in the
  // squared ratio, far beyond the rounding of the formula's trigonometry
  // for the cut sizes taken here (both at most 2^15), so that its radius
  // test answers 1 for every one of them.
  Int64 HeldColumns(Int64 ay, TKytCutType t) const {
    const Int64 xc = FXCut, yc = FYCut;
    if (t == ctLine) {
      const Int64 num = (yc - ay) * xc;  // (AY - YCut) * XCut + YCut * AX <= 0
      return num <= 0 ? 0 : num / yc;
    }
    if (t != ctRound) return kNoLimit;
    if (ay >= yc) return 0;
    using I128 = __int128;
    const I128 xy2 = static_cast<I128>(xc * yc) * (xc * yc);
    auto held = [&](Int64 ax) {
      const I128 lhs = static_cast<I128>(ax * yc) * (ax * yc) + static_cast<I128>(ay * xc) * (ay * xc);
      return lhs * 65536 < xy2 * 65535;
    };
    const double room = (1.0 - 1.0 / 65536) * static_cast<double>(xc) * xc - static_cast<double>(ay) * ay * xc * xc / (static_cast<double>(yc) * yc);
    Int64 k = room > 0 ? static_cast<Int64>(std::sqrt(room)) : 0;
    while (k > 0 && !held(k)) --k;
    while (held(k + 1)) ++k;
    return k;
  }

  // fy: the row's vertical coverage, FGeom.Fy(y).
  double Pixel(Int64 x, Int64 y, double fy) const {
    double r = MinD(FGeom.Fx(x), fy);
    if (FKind != kCut || r <= 0) return r;
    // The corner regions the pixel lies in, as CutCoverage finds them, its
    // local coordinates taken once for the far test and the corners.
    Int64 lx = x - FB.X, W = FNv.X, ly = y - FB.Y, H = FT.Y;
    if (FNv.X < 0) {
      lx = -lx;
      W = -W;
    }
    if (FT.Y < 0) {
      ly = -ly;
      H = -H;
    }
    struct TAt {
      Int64 ax, ay;
      TKytCutType t;
    } at[4];
    int n = 0;
    if (lx < FXCut) {
      if (ly < FYCut) at[n++] = {FXCut - lx, FYCut - ly, FCuts[rcTopLeft]};
      if (ly > H - FYCut) at[n++] = {FXCut - lx, ly - (H - FYCut), FCuts[rcBottomLeft]};
    }
    if (lx > W - FXCut) {
      if (ly < FYCut) at[n++] = {lx - (W - FXCut), FYCut - ly, FCuts[rcTopRight]};
      if (ly > H - FYCut) at[n++] = {lx - (W - FXCut), ly - (H - FYCut), FCuts[rcBottomRight]};
    }
    // Coverage 0 instead of the corner's value of 0 or less when the pixel
    // lies far outside a rounded corner: either way the pixel is left alone.
    if (FSkipFar)
      for (int k = 0; k < n; ++k)
        if (at[k].t == ctRound &&
            static_cast<double>(at[k].ax) * at[k].ax + static_cast<double>(at[k].ay) * at[k].ay >= FFar2)
          return 0;
    if (FMemoW == 0) return CutPixel(r, x, y);
    // CutCoverage, with the rounded corners' values kept: all four corners
    // of a drawing share one table of offsets.
    for (int k = 0; k < n; ++k) r = MinD(r, Corner(at[k].ax, at[k].ay, at[k].t));
    return r;
  }

  // CornerCoverage, the rounded corners' values taken from the table once
  // computed (the same computation, so the same values).
  double Corner(Int64 ax, Int64 ay, TKytCutType t) const {
    if (t != ctRound || ax < 0 || ay < 0 || ax >= FMemoW || ay >= FMemoW) return CornerValue(ax, ay, t);
    double& v = FMemo->Values[static_cast<size_t>(ay * FMemoW + ax)];
    if (std::isnan(v)) v = CornerValue(ax, ay, t);
    return v;
  }

  // The formulas themselves, kept out of line: the per-pixel paths that
  // call them stay small (the trigonometry of a rounded corner runs once
  // per offset, a chamfer's arithmetic per pixel).
  [[gnu::noinline]] double CornerValue(Int64 ax, Int64 ay, TKytCutType t) const {
    return CornerCoverage(ax, ay, t, FXCut, FYCut, FBW);
  }
  [[gnu::noinline]] double CutPixel(double r, Int64 x, Int64 y) const {
    return CutCoverage(r, x, y, FB, FNv, FT, FCuts, FXCut, FYCut, FBW);
  }

  TKytFigure* FFigure;
  Integer FX0, FN;
  TRectGeom FGeom;
  TKind FKind = kVirtual;
  TKytCornerCut FCuts{};
  Integer FXCut = 0, FYCut = 0;
  TPoint FB, FNv, FT;
  Integer FBW = 0;
  Integer FRadius = 0;
  TPoint FFrom;
  TLineGeom FLine{};
  bool FRoundExact = false;
  bool FSkipFar = false;
  double FFar2 = 0;
  // Corner rows find the columns their corners hold (cuts of 1..2^15 and a
  // border band of at most 2^15).
  bool FCornerRuns = false;
  static constexpr Int64 kNoLimit = Int64{1} << 40;
  // Rounded corners of cut rectangles: kept values, FMemoW x FMemoW, and
  // per corner offset ay the columns a chamfer or a quarter ellipse holds
  // and the first column far outside a rounded corner (-1 where not yet
  // found). All are functions of the cuts, the border width and the
  // offsets alone.
  static constexpr Int64 kMemoMax = 24;
  struct TKeptCorner {
    std::vector<double> Values;
    std::vector<Int64> HeldLine, HeldRound, Far;
    void Init(Integer w) {
      const size_t n = static_cast<size_t>(w);
      Values.assign(n * n, std::numeric_limits<double>::quiet_NaN());
      HeldLine.assign(n, -1);
      HeldRound.assign(n, -1);
      Far.assign(n, -1);
    }
  };
  Integer FMemoW = 0;
  TKeptCorner* FMemo = nullptr;
  TKeptCorner FOwnMemo;  // when the thread's tables are all taken

  // The kept values of rounded corners with these cuts and border width,
  // w x w offsets: shared by the drawings of a thread, since the theme
  // draws the same few corners again and again (a value depends on nothing
  // else). Tables stay where they are once made; beyond 512 of them nil
  // (the figure keeps a table of its own).
  static TKeptCorner* KeptCornerValues(Integer xc, Integer yc, Integer bw, Integer w) {
    thread_local std::map<std::tuple<Integer, Integer, Integer>, TKeptCorner> kept;
    const std::tuple<Integer, Integer, Integer> key{xc, yc, bw};
    auto it = kept.find(key);
    if (it == kept.end()) {
      if (kept.size() >= 512) return nullptr;
      it = kept.emplace(key, TKeptCorner{}).first;
      it->second.Init(w);
    }
    return &it->second;
  }
  // Subtraction figures: the rows of the items, and row buffers.
  std::vector<std::unique_ptr<TCoverageRows>> FItems;
  struct TItemScratch {
    std::vector<double> frac;  // n values per item
    std::vector<Integer> bw;
    bool busy = false;
  };
  TItemScratch* FScratch = nullptr;
  bool FRectRing = false;
  // The last frame ring row kept for reuse (FrameRingRow).
  struct TLastRing {
    bool Valid = false;
    const double* Frac = nullptr;
    const Integer* Bw = nullptr;
    double Fy0 = 0, Fy1 = 0;
    Integer ia = 0, ib = -1;
    double mid = 0;
  };
  bool FReuseRows = false;
  mutable TLastRing FLast;
  mutable std::vector<TItemRow> FRows;
};

// Span fetchers for the channels a drawing reads.
struct TFillerSpans {
  TSpanShared Shared;  // declared first: the fetchers use it until they go
  TSpanPtr R, G, B, A;

  // Whether every channel read has one value over the whole drawing, and
  // those values (blue, green, red, alpha): such rows ask nothing per row.
  bool Uniform = false;
  Byte UniformValue[4] = {0, 0, 0, 0};

  bool Build(TKytFiller* f, const TDrawArea& area, bool needAlpha) {
    R = KytMakeChannelSpan(f->RedChannel(), area, &Shared);
    G = KytMakeChannelSpan(f->GreenChannel(), area, &Shared);
    B = KytMakeChannelSpan(f->BlueChannel(), area, &Shared);
    if (needAlpha) A = KytMakeChannelSpan(f->AlphaChannel(), area, &Shared);
    if (!(R && G && B && (!needAlpha || A))) return false;
    Uniform = B->Uniform(UniformValue[0]) && G->Uniform(UniformValue[1]) && R->Uniform(UniformValue[2]) &&
              (!needAlpha || A->Uniform(UniformValue[3]));
    return true;
  }
};

struct TSpanSource {
  const Byte *b, *g, *r, *a;
  Integer i;
  Byte B() { return b[i]; }
  Byte G() { return g[i]; }
  Byte R() { return r[i]; }
  Byte A() { return a[i]; }
};

// Row buffers of one drawing. Their storage is kept between drawings (one
// set per thread; a drawing does not start another one), so that small
// figures drawn often do not allocate every time.
struct TRowStorage {
  std::vector<double> frac;
  std::vector<Integer> bw, dist;
  std::vector<Byte> r, g, b, a;
  bool busy = false;
};

struct TRowBuffers {
  struct TSpan {
    template <typename T>
    static T* Grow(std::vector<T>& v, size_t n) {
      if (v.size() < n) v.resize(n);
      return v.data();
    }
  };
  template <typename T>
  struct TView {
    T* p;
    T* data() const { return p; }
    T& operator[](size_t i) const { return p[i]; }
  };
  TView<double> frac;
  TView<Integer> bw, dist;
  TView<Byte> r, g, b, a;
  explicit TRowBuffers(Integer n) : FStorage(TKeptStorage<TRowStorage>::Acquire()) {
    const size_t m = static_cast<size_t>(n);
    frac = {TSpan::Grow(FStorage->frac, m)};
    bw = {TSpan::Grow(FStorage->bw, m)};
    dist = {TSpan::Grow(FStorage->dist, m)};
    r = {TSpan::Grow(FStorage->r, m)};
    g = {TSpan::Grow(FStorage->g, m)};
    b = {TSpan::Grow(FStorage->b, m)};
    a = {TSpan::Grow(FStorage->a, m)};
  }
  ~TRowBuffers() { TKeptStorage<TRowStorage>::Release(FStorage); }
  TRowBuffers(const TRowBuffers&) = delete;
  TRowBuffers& operator=(const TRowBuffers&) = delete;

 private:
  TRowStorage* FStorage;
};

// Calls run(start, end) for each maximal run of pixels s..e-1 within
// [from, to) whose dist is above 0, after filling dist from frac there.
template <typename Run>
inline void ForEachCoveredRun(TRowBuffers& buf, Integer from, Integer to, Run run) {
  const double* frac = buf.frac.data();
  Integer* dist = buf.dist.data();
  for (Integer i = from; i < to; ++i) dist[i] = CoverageDist(frac[i]);
  Integer i = from;
  while (i < to) {
    while (i < to && dist[i] <= 0) ++i;
    const Integer s = i;
    while (i < to && dist[i] > 0) ++i;
    if (s < i) run(s, i);
  }
}

// Fills dist from frac outside the interior run [ia, ib] and answers the
// first and last pixel of the row that will be written (lo > hi when none):
// those outside the run whose dist is above 0 and, when interiorDist is
// above 0, the run itself.
inline void CoveredBounds(TRowBuffers& buf, Integer n, Integer ia, Integer ib, Integer interiorDist, Integer& lo,
                          Integer& hi) {
  const double* frac = buf.frac.data();
  Integer* dist = buf.dist.data();
  lo = n;
  hi = -1;
  auto edge = [&](Integer from, Integer to) {
    for (Integer i = from; i < to; ++i) {
      dist[i] = CoverageDist(frac[i]);
      if (dist[i] > 0) {
        lo = Min(lo, i);
        hi = i;
      }
    }
  };
  edge(0, Min(ia, n));
  if (ia <= ib && interiorDist > 0) {
    lo = Min(lo, ia);
    hi = Max(hi, ib);
  }
  edge(ib + 1, n);
}

// The pixels of a row that may be written: lo..hi (none when lo > hi);
// known says whether dist holds their values outside the interior run
// (otherwise they come from frac).
struct TWrittenPart {
  Integer lo = 0, hi = -1;
  bool known = false;
};

// The pixels of a row outside its interior run [ia, ib]: fetched and
// composed run by run.
template <typename Fetch, typename Compose>
inline void ComposeEdgesByRuns(TRowBuffers& buf, Integer n, Integer ia, Integer ib, Fetch fetch, Compose compose) {
  auto edge = [&](Integer s, Integer e) {
    fetch(s, e);
    compose(s, e);
  };
  ForEachCoveredRun(buf, 0, Min(ia, n), edge);
  ForEachCoveredRun(buf, ib + 1, n, edge);
}

// The written part of a row (interior run included when interiorDist is
// above 0) fetched at once, and its pixels outside the run composed; false
// when nothing of the row is written.
template <typename Fetch, typename Compose>
inline bool ComposeEdgesFetchedOnce(TRowBuffers& buf, Integer n, Integer ia, Integer ib, Integer interiorDist,
                                    const TWrittenPart& part, Fetch fetch, Compose compose) {
  if (interiorDist <= 0) {
    // A run that is not written (the hole of a ring): only the pixels on
    // either side of it are fetched, run by run.
    ComposeEdgesByRuns(buf, n, ia, ib, fetch, compose);
    return false;
  }
  Integer lo = part.lo, hi = part.hi;
  if (!part.known) CoveredBounds(buf, n, ia, ib, interiorDist, lo, hi);
  if (lo > hi) return false;
  fetch(lo, hi + 1);
  compose(lo, Min(ia, hi + 1));
  compose(Max(ib + 1, lo), hi + 1);
  return true;
}

// Whether every channel the drawing reads (alpha only when asked) has one
// value over the n pixels from x in row y; the values in v (blue, green,
// red, alpha).
inline bool RowConstant(TFillerSpans& aSpans, Integer y, Integer x, Integer n, bool aAlpha, Byte* v) {
  return aSpans.B->Constant(y, x, n, v[0]) && aSpans.G->Constant(y, x, n, v[1]) && aSpans.R->Constant(y, x, n, v[2]) &&
         (!aAlpha || aSpans.A->Constant(y, x, n, v[3]));
}

// Whether every channel the drawing reads has one value over the written
// pixels of the row (the values in v, as RowConstant): over the whole
// drawing for solid fills, otherwise asked of the written pixels (so that
// a fill whose bands end where the figure does counts); part tells which
// pixels those are and whether dist holds their values.
inline bool RowConstantWhereWritten(TFillerSpans& aSpans, TRowBuffers& buf, Integer y, Integer x0, Integer n,
                                    Integer ia, Integer ib, Integer interiorDist, bool aAlpha, Byte* v,
                                    TWrittenPart& part) {
  part = {0, n - 1, false};
  if (aSpans.Uniform) {
    std::memcpy(v, aSpans.UniformValue, 4);
    return true;
  }
  CoveredBounds(buf, n, ia, ib, interiorDist, part.lo, part.hi);
  part.known = true;
  return part.lo > part.hi || RowConstant(aSpans, y, x0 + part.lo, part.hi - part.lo + 1, aAlpha, v);
}

// Calls compose(i, dist) for each pixel of the written part outside the
// interior run [ia, ib] whose dist is above 0.
template <typename Compose>
inline void ForEachWrittenEdgePixel(const TRowBuffers& buf, const TWrittenPart& part, Integer ia, Integer ib,
                                    Compose compose) {
  const double* frac = buf.frac.data();
  const Integer* dist = buf.dist.data();
  auto edge = [&](Integer from, Integer to) {
    if (part.known) {
      for (Integer i = from; i < to; ++i)
        if (dist[i] > 0) compose(i, dist[i]);
      return;
    }
    for (Integer i = from; i < to; ++i) {
      const Integer d = CoverageDist(frac[i]);
      if (d > 0) compose(i, d);
    }
  };
  edge(part.lo, Min(ia, part.hi + 1));
  edge(Max(ib + 1, part.lo), part.hi + 1);
}

// n copies of the pixel of size bytes at dst (written first at dst itself).
inline void RepeatPixel(Byte* dst, const Byte* pixel, size_t size, Integer n) {
  if (n <= 0) return;
  if (size == 3 || size == 4) {
    // Pixels of 3 and 4 bytes: a block of 24 bytes (8 or 6 pixels) is
    // stored at a time, the last few pixels one by one.
    Byte block[24];
    for (size_t k = 0; k < sizeof(block); k += size) std::memcpy(block + k, pixel, size);
    const size_t total = size * static_cast<size_t>(n);
    size_t done = 0;
    for (; done + sizeof(block) <= total; done += sizeof(block)) std::memcpy(dst + done, block, sizeof(block));
    if (done < total && total >= sizeof(block)) {
      // The rest as one block ending with the run: it starts on a pixel
      // and rewrites pixels already written with the same values.
      std::memcpy(dst + total - sizeof(block), block, sizeof(block));
      return;
    }
    for (; done < total; done += size) std::memcpy(dst + done, pixel, size);
    return;
  }
  std::memcpy(dst, pixel, size);
  size_t done = size, total = size * static_cast<size_t>(n);
  while (done < total) {
    const size_t chunk = done < total - done ? done : total - done;
    std::memcpy(dst + done, dst, chunk);
    done += chunk;
  }
}

}  // namespace
}  // namespace fill_detail

void TKytFigure::Draw24(TBitmap* ABitMap) {
  using namespace fill_detail;
  if (!CanDraw(FFiller, ABitMap, 24)) return;
  const TDrawArea area = ClipToBitmap(IncludeRect(), *ABitMap);
  if (area.Empty()) return;
  TFillerSpans spans;
  if (!spans.Build(FFiller, area, FTransparent)) {
    DrawPixels24(ABitMap);
    return;
  }
  const TColor bc = GetBorderColor();
  const TDrawParams24 params{GetBorderWidth(), FAntiAliasing, FSoftBorder, FTransparent,
                             KytGetRedValue(bc), KytGetGreenValue(bc), KytGetBlueValue(bc)};
  const TCoverageRows coverage(this, area, true);
  const Integer n = area.Width();
  TRowBuffers buf(n);
  // The rows of the area lie within the bitmap.
  TSurfaceData& surface = ABitMap->Surface();
  for (Integer y = area.y0; y <= area.y1; ++y) {
    Integer ia, ib;
    double mid = 0;
    if (!coverage.Row(y, buf.frac.data(), buf.bw.data(), ia, ib, mid)) continue;
    Byte* row = surface.Row(y) + 3 * area.x0;
    auto fetch = [&](Integer s, Integer e) {
      const Integer x = area.x0 + s, len = e - s;
      spans.B->Fetch(y, x, len, buf.b.data() + s);
      spans.G->Fetch(y, x, len, buf.g.data() + s);
      spans.R->Fetch(y, x, len, buf.r.data() + s);
      if (FTransparent) spans.A->Fetch(y, x, len, buf.a.data() + s);
    };
    // Pixels whose channel values are in the buffers; those of dist 0 or
    // less are left alone.
    auto compose = [&](Integer s, Integer e) {
      TSpanSource src{buf.b.data(), buf.g.data(), buf.r.data(), buf.a.data(), 0};
      for (Integer i = s; i < e; ++i) {
        if (buf.dist[static_cast<size_t>(i)] <= 0) continue;
        src.i = i;
        Compose24<Proportion>(row + 3 * i, buf.frac[static_cast<size_t>(i)], buf.bw[static_cast<size_t>(i)],
                              buf.dist[static_cast<size_t>(i)], params, src);
      }
    };
    // The interior run: one coverage for all of it.
    const Integer dist = ia <= ib ? CoverageDist(mid) : 0, x = area.x0 + ia, len = ib - ia + 1;
    Byte cv[4] = {0, 0, 0, 0};
    TWrittenPart part;
    if (RowConstantWhereWritten(spans, buf, y, area.x0, n, ia, ib, dist, FTransparent, cv, part)) {
      if (part.lo > part.hi) continue;  // nothing of the row is written
      // The filler has one color (and alpha) over the written pixels: they
      // are composed from it, nothing is fetched.
      TSpanSource one{&cv[0], &cv[1], &cv[2], &cv[3], 0};
      ForEachWrittenEdgePixel(buf, part, ia, ib, [&](Integer i, Integer d) {
        if (d == 255 && !FTransparent) {  // fully covered and opaque: the color as it is
          std::memcpy(row + 3 * i, cv, 3);
          return;
        }
        Compose24<Proportion>(row + 3 * i, buf.frac[static_cast<size_t>(i)], buf.bw[static_cast<size_t>(i)], d,
                              params, one);
      });
      if (dist <= 0) continue;
      if (dist == 255 && !FTransparent) {
        RepeatPixel(row + 3 * ia, cv, 3, len);
        continue;
      }
      for (Integer i = ia; i <= ib; ++i) Compose24<Proportion>(row + 3 * i, mid, -1, dist, params, one);
      continue;
    }
    Byte px[3];
    if (dist == 255 && !FTransparent && spans.B->Constant(y, x, len, px[0]) && spans.G->Constant(y, x, len, px[1]) &&
        spans.R->Constant(y, x, len, px[2])) {
      // Fully covered, opaque and of one color: the edges' runs fetched on
      // their own, the run repeated.
      ComposeEdgesByRuns(buf, n, ia, ib, fetch, compose);
      RepeatPixel(row + 3 * ia, px, 3, len);
      continue;
    }
    // Otherwise the written part of the row is fetched at once.
    if (!ComposeEdgesFetchedOnce(buf, n, ia, ib, dist, part, fetch, compose) || dist <= 0) continue;
    if (dist == 255 && !FTransparent) {
      // Fully covered and opaque: the filler's colors as they are.
      StoreCoveredRun24(row + 3 * ia, buf.b.data() + ia, buf.g.data() + ia, buf.r.data() + ia, len);
      continue;
    }
    for (Integer i = ia; i <= ib; ++i) {
      buf.frac[static_cast<size_t>(i)] = mid;
      buf.bw[static_cast<size_t>(i)] = -1;
      buf.dist[static_cast<size_t>(i)] = dist;
    }
    compose(ia, ib + 1);
  }
}

void TKytFigure::Draw32(TBitmap* ABitMap, bool aPremult) {
  using namespace fill_detail;
  if (!CanDraw(FFiller, ABitMap, 32)) return;
  const TDrawArea area = ClipToBitmap(IncludeRect(), *ABitMap);
  if (area.Empty()) return;
  TFillerSpans spans;
  if (!spans.Build(FFiller, area, true)) {
    DrawPixels32(ABitMap, aPremult);
    return;
  }
  const TCoverageRows coverage(this, area, true);
  const Integer n = area.Width();
  TRowBuffers buf(n);
  // The rows of the area lie within the bitmap.
  TSurfaceData& surface = ABitMap->Surface();
  for (Integer y = area.y0; y <= area.y1; ++y) {
    Integer ia, ib;
    double mid = 0;
    if (!coverage.Row(y, buf.frac.data(), buf.bw.data(), ia, ib, mid)) continue;
    Byte* row = surface.Row(y) + 4 * area.x0;
    auto fetch = [&](Integer s, Integer e) {
      const Integer x = area.x0 + s, len = e - s;
      spans.A->Fetch(y, x, len, buf.a.data() + s);
      spans.B->Fetch(y, x, len, buf.b.data() + s);
      spans.G->Fetch(y, x, len, buf.g.data() + s);
      spans.R->Fetch(y, x, len, buf.r.data() + s);
    };
    // Pixels whose channel values are in the buffers; those of dist 0 or
    // less are left alone.
    auto compose = [&](Integer s, Integer e) {
      TSpanSource src{buf.b.data(), buf.g.data(), buf.r.data(), buf.a.data(), 0};
      for (Integer i = s; i < e; ++i) {
        if (buf.dist[static_cast<size_t>(i)] <= 0) continue;
        src.i = i;
        Compose32<Proportion>(row + 4 * i, buf.dist[static_cast<size_t>(i)], FAntiAliasing, aPremult, src);
      }
    };
    const Integer dist = ia <= ib ? CoverageDist(mid) : 0, x = area.x0 + ia, len = ib - ia + 1;
    Byte cv[4] = {0, 0, 0, 0};
    TWrittenPart part;
    if (RowConstantWhereWritten(spans, buf, y, area.x0, n, ia, ib, dist, true, cv, part)) {
      if (part.lo > part.hi) continue;  // nothing of the row is written
      // The filler has one color and alpha over the written pixels: they
      // are composed from them, nothing is fetched; the run's pixel is
      // mixed once.
      TSpanSource one{&cv[0], &cv[1], &cv[2], &cv[3], 0};
      // A fully covered pixel does not depend on what it covers: mixed once.
      Byte full[4] = {0, 0, 0, 0};
      Compose32<Proportion>(full, 255, FAntiAliasing, aPremult, one);
      ForEachWrittenEdgePixel(buf, part, ia, ib, [&](Integer i, Integer d) {
        if (d == 255)
          std::memcpy(row + 4 * i, full, 4);
        else
          Compose32<Proportion>(row + 4 * i, d, FAntiAliasing, aPremult, one);
      });
      if (dist <= 0) continue;
      Byte px[4] = {0, 0, 0, 0};
      Compose32<Proportion>(px, dist, FAntiAliasing, aPremult, one);
      if (dist == 255 || FAntiAliasing) RepeatPixel(row + 4 * ia, px, 4, len);
      continue;
    }
    Byte c[4];
    if (dist > 0 && spans.B->Constant(y, x, len, c[0]) && spans.G->Constant(y, x, len, c[1]) &&
        spans.R->Constant(y, x, len, c[2]) && spans.A->Constant(y, x, len, c[3])) {
      // One pixel value for the whole run, mixed once; the edges' runs
      // fetched on their own.
      ComposeEdgesByRuns(buf, n, ia, ib, fetch, compose);
      Byte px[4] = {0, 0, 0, 0};
      TSpanSource src{&c[0], &c[1], &c[2], &c[3], 0};
      Compose32<Proportion>(px, dist, FAntiAliasing, aPremult, src);
      if (dist == 255 || FAntiAliasing) RepeatPixel(row + 4 * ia, px, 4, len);
      continue;
    }
    // Otherwise the written part of the row is fetched at once.
    if (!ComposeEdgesFetchedOnce(buf, n, ia, ib, dist, part, fetch, compose) || dist <= 0) continue;
    if (dist == 255) {
      // Fully covered: Compose32's first branch for every pixel of the run.
      StoreCoveredRun32(row + 4 * ia, buf.b.data() + ia, buf.g.data() + ia, buf.r.data() + ia, buf.a.data() + ia,
                        len, aPremult);
      continue;
    }
    for (Integer i = ia; i <= ib; ++i) buf.dist[static_cast<size_t>(i)] = dist;
    compose(ia, ib + 1);
  }
}

}  // namespace kyt
