#include "fill/channel_spans_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "fill/int_math_internal.h"
#include "fill/type_match.h"
#include "graphics/color_utils.h"
#include "platform/rtl/arith.h"

namespace kyt::fill_detail {

namespace {

// GetValueByPosAndDist of a plain channel for one fixed distance, its two
// divisions by the segment length done with the segment's reciprocal.
class TRamp {
 public:
  TRamp(std::span<const Byte> values, Integer ADist)
      : FValues(values),
        FDist(ADist),
        FCount(static_cast<Integer>(values.size())),
        FSeg(Seg(FCount, ADist)),
        FInv(FSeg != 0 ? 1.0 / FSeg : 0) {}

  Byte At(Integer APos) const {
    if (FCount < 2) return FCount ? FValues[0] : 255;
    if (FDist <= 0 || APos < 0 || FSeg == 0) return FValues[0];  // FSeg 0: KytCalcProportion's distance 0
    // idx = APos div seg and rem = APos mod seg: the reciprocal's estimate
    // is at most one off and is put right exactly.
    Int64 idx = static_cast<Int64>(static_cast<double>(APos) * FInv);
    Int64 rem = APos - idx * FSeg;
    idx += static_cast<Int64>(rem >= FSeg) - static_cast<Int64>(rem < 0);
    rem = APos - idx * FSeg;
    const Byte bv = Stop(idx), ev = Stop(idx + 1);
    // bv + MulDiv(ev - bv, rem, seg): k = the rounded |p| / seg, corrected
    // so that 2|p| - 2k*seg lies in [-seg, seg) (halves away from zero).
    const Int64 p = static_cast<Int64>(ev - bv) * rem;
    const Int64 ap = p < 0 ? -p : p;
    Int64 k = static_cast<Int64>(static_cast<double>(ap) * FInv + 0.5);
    const Int64 t = 2 * ap - 2 * k * FSeg;
    k += static_cast<Int64>(t >= FSeg) - static_cast<Int64>(t < -FSeg);
    return static_cast<Byte>(bv + (p < 0 ? -k : k));
  }

  // True when every stop has the same value.
  bool StopsAgree() const {
    for (const Byte v : FValues)
      if (v != FValues[0]) return false;
    return true;
  }

  // True when the value is the same at every position (no stops to run
  // between).
  bool Flat() const { return FCount < 2 || FDist <= 0 || FSeg == 0; }

  // out[k * stride] := At(p + k * step) for 0 <= k < n, for positions that
  // all lie in 0..2^31 - 1 and step >= 0. Segment by segment: on entering
  // one the stop index and the rounded MulDiv quotient are set up with
  // divisions, then the quotient is carried from one position to the next
  // with its remainder, so each position in the segment costs a few
  // additions.
  void Walk(Int64 p, Int64 step, Integer n, Byte* out, std::ptrdiff_t stride) const {
    if (n <= 0) return;
    if (Flat()) {
      const Byte v = At(0);
      for (Integer k = 0; k < n; ++k, out += stride) *out = v;
      return;
    }
    const Int64 seg = FSeg, seg2 = 2 * seg;
    Int64 left = n;
    while (left > 0) {
      // A segment from bv to ev: the value is bv +- k with
      // k = (2|ev - bv| * rem + seg) div (2 seg), MulDiv's rounding of
      // |ev - bv| * rem / seg (halves away from zero); kr is the remainder.
      const Int64 idx = p / seg, rem = p % seg;
      const Byte bv = Stop(idx);
      const Int64 delta = static_cast<Int64>(Stop(idx + 1)) - bv;
      const Int64 sgn = delta < 0 ? -1 : 1, ad = delta < 0 ? -delta : delta;
      const Int64 num = 2 * ad * rem + seg;
      Int64 v = bv + sgn * (num / seg2), kr = num % seg2;
      // The positions still in this segment, this one included.
      Int64 cnt = step == 0 ? left : Min(left, (seg - 1 - rem) / step + 1);
      left -= cnt;
      p += cnt * step;
      const Int64 inc = 2 * ad * step;
      const Int64 dv = sgn * (inc / seg2), incr = inc % seg2;
      for (; cnt > 0; --cnt, out += stride) {
        *out = static_cast<Byte>(v);
        v += dv;
        kr += incr;
        const bool carry = kr >= seg2;
        kr -= carry ? seg2 : 0;
        v += carry ? sgn : 0;
      }
    }
  }

  // out[a..b) := v, 0 <= a < b <= n. The runs of a table are mostly a few
  // bytes: with room left before n, sixteen bytes are stored at once (the
  // bytes past b are written again by the runs that follow, which Fill
  // stores in increasing order).
  static void FillRun(Byte* out, Int64 a, Int64 b, Int64 n, Byte v) {
#if defined(__SSE2__)
    if (b - a <= 16 && n - a >= 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + a), _mm_set1_epi8(static_cast<char>(v)));
      return;
    }
#endif
    std::memset(out + a, v, static_cast<size_t>(b - a));
  }

  // out[p] := At(p) for 0 <= p < n < 2^31: within a segment the value
  // steps by one at the positions where MulDiv's rounded quotient does, so
  // the table is filled a run of equal values at a time.
  void Fill(Byte* out, Integer n) const {
    if (n <= 0) return;
    if (Flat()) {
      std::memset(out, At(0), static_cast<size_t>(n));
      return;
    }
    const Int64 seg = FSeg;
    for (Int64 idx = 0, start = 0; start < n; ++idx, start += seg) {
      const Byte bv = Stop(idx), ev = Stop(idx + 1);
      if (idx >= FCount) {  // past the last stop: 255 from here on
        std::memset(out + start, 255, static_cast<size_t>(n - start));
        return;
      }
      const Int64 end = Min<Int64>(n, start + seg);  // exclusive
      const Int64 delta = static_cast<Int64>(ev) - bv, ad = delta < 0 ? -delta : delta;
      // The quotient is k from rem = ceil((2k - 1) * seg / (2 ad)) on.
      Int64 lo = 0;
      for (Int64 k = 0; k <= ad && start + lo < end; ++k) {
        const Int64 hi = k < ad ? ((2 * (k + 1) - 1) * seg + 2 * ad - 1) / (2 * ad) : seg;  // next k's start
        const Int64 a = start + lo, b = Min(end, start + hi);
        if (b > a) FillRun(out, a, b, n, static_cast<Byte>(delta < 0 ? bv - k : bv + k));
        lo = hi;
      }
    }
  }

  // out[i] := At(|d0 + i * s|) for 0 <= i < n, where every |d0 + i * s|
  // lies below 2^31: the run is split where the sign of d changes, and the
  // part where |d| falls is walked backwards.
  void WalkAbs(Int64 d0, Int64 s, Integer n, Byte* out) const {
    if (n <= 0) return;
    if (s == 0) {
      std::memset(out, At(static_cast<Integer>(d0 < 0 ? -d0 : d0)), static_cast<size_t>(n));
      return;
    }
    // m: the number of leading pixels on the falling side (d < 0 while d
    // rises, d >= 0 while it falls).
    Int64 m;
    if (s > 0)
      m = d0 >= 0 ? 0 : (-d0 + s - 1) / s;
    else
      m = d0 < 0 ? 0 : d0 / -s + 1;
    if (m > n) m = n;
    const Int64 as = s < 0 ? -s : s;
    if (m > 0) {
      const Int64 last = d0 + (m - 1) * s;
      Walk(last < 0 ? -last : last, as, static_cast<Integer>(m), out + (m - 1), -1);
    }
    if (m < n) {
      const Int64 first = d0 + m * s;
      Walk(first < 0 ? -first : first, as, static_cast<Integer>(n - m), out + m, 1);
    }
  }

 private:
  static Integer Seg(Integer count, Integer dist) { return count >= 2 && dist > 0 ? dist / (count - 1) : 0; }
  Byte Stop(Int64 i) const { return i < FCount ? FValues[static_cast<size_t>(i)] : 255; }

  std::span<const Byte> FValues;  // the channel's stops, unchanged while it draws
  Integer FDist;
  Integer FCount;
  Integer FSeg;
  double FInv;
};

class TConstSpan final : public TChannelSpan {
 public:
  explicit TConstSpan(Byte v) : FValue(v) {}
  void Fetch(Integer, Integer, Integer n, Byte* out) override { std::memset(out, FValue, static_cast<size_t>(n)); }
  bool Constant(Integer, Integer, Integer, Byte& v) override {
    v = FValue;
    return true;
  }
  bool Uniform(Byte& v) override {
    v = FValue;
    return true;
  }

 private:
  Byte FValue;
};

class TVerticalSpan final : public TChannelSpan {
 public:
  // The values of a short area's rows are walked once when the rows'
  // distances from the base row do not wrap (a few additions per row);
  // otherwise each row's value is found when it is first asked for.
  TVerticalSpan(TKytColorChannel* c, const TDrawArea& area)
      : FRamp(c->Values(), Low32(Abs64(c->GetVectorT().Y))), FBaseY(c->GetBasePoint().Y), FY0(area.y0) {
    constexpr Int64 kMax = (Int64{1} << 31) - 1;
    const Int64 d0 = static_cast<Int64>(area.y0) - FBaseY, d1 = static_cast<Int64>(area.y1) - FBaseY;
    const Int64 rows = static_cast<Int64>(area.y1) - area.y0 + 1;
    if (rows >= 1 && rows <= static_cast<Int64>(sizeof(FRows)) && d0 >= -kMax && d1 <= kMax) {
      FRowCount = static_cast<Integer>(rows);
      FRamp.WalkAbs(d0, 1, FRowCount, FRows);
    }
  }
  void Fetch(Integer y, Integer, Integer n, Byte* out) override {
    std::memset(out, RowValue(y), static_cast<size_t>(n));
  }
  bool Constant(Integer y, Integer, Integer, Byte& v) override {
    v = RowValue(y);
    return true;
  }

 private:
  // The row's value, kept for the row last asked: a row drawn as several
  // runs (the two sides of a ring) asks for it once per run.
  Byte RowValue(Integer y) {
    const Int64 k = static_cast<Int64>(y) - FY0;
    if (k >= 0 && k < FRowCount) return FRows[k];
    if (!FHasRow || y != FRowY) {
      FRowValue = FRamp.At(Low32(Abs64(Diff32(y, FBaseY))));
      FRowY = y;
      FHasRow = true;
    }
    return FRowValue;
  }

  TRamp FRamp;
  Integer FBaseY;
  Integer FY0;
  Integer FRowCount = 0;  // rows walked, from FY0 on
  Byte FRows[64];
  Integer FRowY = 0;
  Byte FRowValue = 0;
  bool FHasRow = false;
};

// Depends on the column only: one table for the drawing's columns.
class THorizontalSpan final : public TChannelSpan {
 public:
  THorizontalSpan(TKytColorChannel* c, Integer xmin, Integer xmax) : FXMin(xmin) {
    const TRamp ramp(c->Values(), Low32(Abs64(c->GetVectorN().X)));
    const Integer bx = c->GetBasePoint().X;
    FTable.resize(static_cast<size_t>(xmax - xmin + 1));
    for (Integer x = xmin; x <= xmax; ++x) FTable[static_cast<size_t>(x - xmin)] = ramp.At(Low32(Abs64(Diff32(x, bx))));
  }
  void Fetch(Integer, Integer x0, Integer n, Byte* out) override {
    std::memcpy(out, FTable.data() + (x0 - FXMin), static_cast<size_t>(n));
  }

 private:
  Integer FXMin;
  std::vector<Byte> FTable;
};

// d = dx * N.X + dy * N.Y is linear along a row: where it stays within 32
// bits over the run (any geometry a bitmap can show) the ramp is walked along
// it; elsewhere each pixel takes the formula. With N.Y = 0 the value depends
// on the column only (one table for the drawing), with N.X = 0 on the row
// only.
class TLineSpan final : public TChannelSpan {
 public:
  TLineSpan(TKytColorChannel* c, Integer xmin, Integer xmax)
      : FRamp(c->Values(), Low32(static_cast<Int64>(c->LengthN()) * c->LengthN())),
        FB(c->GetBasePoint()),
        FN(c->GetVectorN()),
        FXMin(xmin) {
    if (FN.Y == 0 && FN.X != 0) {
      FTable.resize(static_cast<size_t>(xmax - xmin + 1));
      Row(FB.Y, xmin, xmax - xmin + 1, FTable.data());
    }
  }
  void Fetch(Integer y, Integer x0, Integer n, Byte* out) override {
    if (!FTable.empty())
      std::memcpy(out, FTable.data() + (x0 - FXMin), static_cast<size_t>(n));
    else
      Row(y, x0, n, out);
  }
  bool Constant(Integer y, Integer, Integer, Byte& v) override {
    if (FN.X != 0) return false;
    v = FRamp.At(Low32(Abs64(Dot(0, Diff32(y, FB.Y), 0, FN.Y))));
    return true;
  }

 private:
  void Row(Integer y, Integer x0, Integer n, Byte* out) const {
    const Integer dy = Diff32(y, FB.Y);
    const Int64 dxa = static_cast<Int64>(x0) - FB.X, dxb = dxa + n - 1;
    if (Fits32(dxa) && Fits32(dxb)) {
      const Int64 da = Dot(static_cast<Integer>(dxa), dy, FN.X, FN.Y);
      const Int64 db = Dot(static_cast<Integer>(dxb), dy, FN.X, FN.Y);
      if (Abs64(da) <= kMax32 && Abs64(db) <= kMax32) {
        FRamp.WalkAbs(da, FN.X, n, out);
        return;
      }
    }
    for (Integer i = 0; i < n; ++i) {
      const Int64 d = Dot(Diff32(x0 + i, FB.X), dy, FN.X, FN.Y);
      out[i] = FRamp.At(Low32(Abs64(d)));
    }
  }
  static bool Fits32(Int64 v) { return v >= -kMax32 - 1 && v <= kMax32; }
  static constexpr Int64 kMax32 = 0x7FFF'FFFF;

  TRamp FRamp;
  TPoint FB, FN;
  Integer FXMin;
  std::vector<Byte> FTable;
};

class TRectangleSpan final : public TChannelSpan {
 public:
  explicit TRectangleSpan(TKytColorChannel* c)
      : FRampN(c->Values(), c->LengthN()),
        FRampT(c->Values(), c->LengthT()),
        FB(c->GetBasePoint()),
        FN(c->GetVectorN()),
        FT(c->GetVectorT()),
        FLN(c->LengthN()),
        FLT(c->LengthT()),
        FDivN(FLN),
        FDivT(FLT) {}
  void Fetch(Integer y, Integer x0, Integer n, Byte* out) override {
    const Integer dy = Diff32(y, FB.Y);
    for (Integer i = 0; i < n; ++i) {
      const Integer dx = Diff32(x0 + i, FB.X);
      const Int64 x = FLN != 0 ? Abs64(FDivN.Div(Dot(FN.X, FN.Y, dx, dy))) : 0;
      const Int64 yy = FLT != 0 ? Abs64(FDivT.Div(Dot(FT.X, FT.Y, dx, dy))) : 0;
      out[i] = ProductGreater(x, FLT, yy, FLN) ? FRampN.At(Low32(x)) : FRampT.At(Low32(yy));
    }
  }

 private:
  TRamp FRampN, FRampT;
  TPoint FB, FN, FT;
  Integer FLN, FLT;
  TDivider FDivN, FDivT;
};

}  // namespace

// The elliptic channel's rounded distance r for the pixels of a run, shared
// by the channels that have the same geometry: the first channel asking for
// a run computes it, the others read it back.
// A buffer whose values are written before they are read: unlike a
// vector it leaves them unset when it grows, so the rows and tables a
// drawing keeps but mostly does not reach are not cleared first. Resizing
// does not keep the contents.
template <typename T>
class TRawBuffer {
 public:
  void Resize(size_t aSize) {
    if (aSize > FCapacity) {
      FData.reset(new T[aSize]);
      FCapacity = aSize;
    }
    FSize = aSize;
  }
  T* data() const { return FData.get(); }
  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }

 private:
  std::unique_ptr<T[]> FData;
  size_t FSize = 0, FCapacity = 0;
};

class TEllipseGeometry {
 public:
  TEllipseGeometry(TKytEllipseColorChannel* c, const TDrawArea& area)
      : FB(c->GetBasePoint()), FN(c->GetVectorN()), FT(c->GetVectorT()), FLN(c->LengthN()), FLT(c->LengthT()) {
    const auto width = static_cast<size_t>(area.Width());
    FR.resize(width);
    FAx.resize(width);
    FBy.resize(width);
    if (FN.Y == 0 && FT.X == 0 && FLN != 0 && FLT != 0) SetUpAxisAligned(area);
  }

  bool Same(TKytEllipseColorChannel* c) const {
    return c->GetBasePoint() == FB && c->GetVectorN() == FN && c->GetVectorT() == FT && c->LengthN() == FLN &&
           c->LengthT() == FLT;
  }

  // r for the pixels (x0 + i, y), 0 <= i < n.
  const Integer* Radii(Integer y, Integer x0, Integer n) {
    if (!FValid || y != FY || x0 != FX0 || n != FLen) {
      Compute(y, x0, n);
      FValid = true;
      FY = y;
      FX0 = x0;
      FLen = n;
    }
    return FR.data();
  }

  // Axis-aligned geometry (see SetUpAxisAligned): each column's |x|, r
  // by |x| for a row, the row's |y| and whether rows of that |y| are kept.
  bool Aligned() const { return FAligned; }
  // Each column's |x| less KeyMin(), the index into a row's values.
  const Integer* ColumnKeys(Integer x0) const { return FColKey.data() + (x0 - FAreaX0); }
  // The magnitudes the area's columns take: KeyMin() .. KeyMin() + Keys() - 1.
  Integer Keys() const { return FKeys; }
  Integer KeyMin() const { return FKeyMin; }
  Int64 RowKey(Integer y) const { return Abs64(RowProjection(y)); }
  Int64 KeptRows() const { return static_cast<Int64>(FRowDone.size()); }
  // True when each column's |x| is its distance from Centre().
  bool KeyIsDistance() const { return FKeyIsDistance; }
  Integer Centre() const { return FB.X; }

  // r for every column magnitude in row y, from KeyMin() on.
  const Integer* AlignedRow(Integer y) {
    const Int64 py = RowKey(y);
    Integer* out = FScratch.data();
    if (py < KeptRows()) {
      out = FRows.data() + static_cast<size_t>(py) * static_cast<size_t>(FKeys);
      if (FRowDone[static_cast<size_t>(py)]) return out;
      FRowDone[static_cast<size_t>(py)] = 1;
    }
    const double b = static_cast<double>(py) * FLN, b2 = b * b;
    Integer k = 0;
#if defined(__SSE2__)
    // Two at a time, as Compute does: the packed operations round as the
    // scalar ones, and the packed conversion is Round below 2^31 - 1.
    const __m128d limit = _mm_set1_pd(2147483646.0), lt = _mm_set1_pd(static_cast<double>(FLT)),
                  vb2 = _mm_set1_pd(b2);
    for (; k + 2 <= FKeys; k += 2) {
      const __m128d x = _mm_setr_pd(static_cast<double>(FKeyMin + k), static_cast<double>(FKeyMin + k + 1));
      const __m128d a = _mm_mul_pd(x, lt);
      const __m128d d = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(a, a), vb2));
      if (_mm_movemask_pd(_mm_cmplt_pd(d, limit)) != 3) break;
      const __m128i r = _mm_cvtpd_epi32(d);
      out[k] = _mm_cvtsi128_si32(r);
      out[k + 1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(r, 1));
    }
#endif
    for (; k < FKeys; ++k) out[k] = RoundLow32Fast(EllipseRadius(FKeyMin + k, py, FLN, FLT));
    return out;
  }

  // Axis-aligned geometry: r of the largest column magnitude in a row of
  // magnitude py, the largest r of that row before rounding.
  double LargestAlignedRadius(Int64 py) const { return EllipseRadius(FKeyMin + FKeys - 1, py, FLN, FLT); }

  // The largest r any pixel of the area can have, by the corners (each
  // projection's magnitude is largest at one of them); -1 when that is not
  // known (coordinates that wrap).
  Int64 RadiusBound(const TDrawArea& a) const {
    Int64 mx = 0, my = 0;
    for (Integer x : {a.x0, a.x1})
      for (Integer y : {a.y0, a.y1}) {
        const Int64 dx = static_cast<Int64>(x) - FB.X, dy = static_cast<Int64>(y) - FB.Y;
        if (dx != Diff32(x, FB.X) || dy != Diff32(y, FB.Y)) return -1;
        mx = Max(mx, Abs64(ProjDiv(Dot(FN.X, FN.Y, static_cast<Integer>(dx), static_cast<Integer>(dy)), FLN)));
        my = Max(my, Abs64(ProjDiv(Dot(FT.X, FT.Y, static_cast<Integer>(dx), static_cast<Integer>(dy)), FLT)));
      }
    const double r = EllipseRadius(mx, my, FLN, FLT);
    return r < 1e12 ? static_cast<Int64>(r) + 2 : -1;
  }

 private:
  // With N along the x axis and T along the y axis (N.Y = 0, T.X = 0) the
  // projection x depends on the column only and y on the row only, and r
  // on their magnitudes only (the squares of a and -a are the same double).
  // Each column's |x| is found once per drawing, and each row's r once per
  // magnitude |x| it can take and kept per |y|: an ellipse's rows and
  // columns mirrored about its centre read the same values, so a centred
  // one computes a quarter of its radii.
  void SetUpAxisAligned(const TDrawArea& area) {
    const Integer w = area.Width();
    FColKey.resize(static_cast<size_t>(w));
    std::vector<Int64> keys(static_cast<size_t>(w));
    Int64 kmin = std::numeric_limits<Int64>::max(), kmax = 0;
    for (Integer i = 0; i < w; ++i) {
      const Int64 k = Abs64(ProjDiv(Dot(FN.X, FN.Y, Diff32(area.x0 + i, FB.X), 0), FLN));
      keys[static_cast<size_t>(i)] = k;
      kmin = Min(kmin, k);
      kmax = Max(kmax, k);
    }
    if (kmax - kmin > 4 * Int64{w} + 64 || kmax > (Int64{1} << 40)) return;  // too spread for a table
    for (Integer i = 0; i < w; ++i) FColKey[static_cast<size_t>(i)] = static_cast<Integer>(keys[static_cast<size_t>(i)] - kmin);
    FKeyMin = kmin;
    FKeys = static_cast<Integer>(kmax - kmin + 1);
    FAreaX0 = area.x0;
    FAligned = true;
    // With |N.X| = LN the magnitude is the column's distance from B.X.
    FKeyIsDistance = true;
    for (Integer i = 0; i < w && FKeyIsDistance; ++i)
      FKeyIsDistance = keys[static_cast<size_t>(i)] == Abs64(static_cast<Int64>(area.x0) + i - FB.X);
    // Rows are kept by |y| while the magnitudes are few (the largest at the
    // area's top or bottom row, unless the differences wrap: rows beyond
    // the kept ones are computed each time) and the kept values at most a
    // million.
    Int64 ymax = 0;
    for (Integer y : {area.y0, area.y1}) ymax = Max(ymax, Abs64(RowProjection(y)));
    const Int64 h = static_cast<Int64>(area.y1) - area.y0 + 1;
    if (ymax <= 4 * h + 64 && (ymax + 1) * FKeys <= (Int64{1} << 20)) {
      FRowDone.assign(static_cast<size_t>(ymax + 1), 0);
      FRows.Resize(static_cast<size_t>((ymax + 1) * FKeys));
    }
    FScratch.resize(static_cast<size_t>(FKeys));
  }

  Int64 RowProjection(Integer y) const { return ProjDiv(Dot(FT.X, FT.Y, 0, Diff32(y, FB.Y)), FLT); }

  // Truncating quotients of the progression v0, v0 + s, v0 + 2s, ... by d:
  // floor quotient and remainder are carried along, the truncation is read
  // off them.
  struct TSteppedDiv {
    Int64 q = 0, r = 0, sq = 0, sr = 0, ad = 1;
    bool negd = false, zero = true;
    void Init(Int64 v0, Int64 s, Int64 d) {
      zero = d == 0;
      if (zero) return;
      negd = d < 0;
      ad = negd ? -d : d;
      FloorDiv(v0, q, r);
      FloorDiv(s, sq, sr);
    }
    void FloorDiv(Int64 v, Int64& fq, Int64& fr) const {
      fq = v / ad;
      fr = v % ad;
      if (fr < 0) {
        fr += ad;
        --fq;
      }
    }
    Int64 Value() const {
      if (zero) return 0;
      const Int64 t = q + static_cast<Int64>(q < 0 && r != 0);
      return negd ? -t : t;
    }
    void Next() {
      q += sq;
      r += sr;
      if (r >= ad) {
        r -= ad;
        ++q;
      }
    }
  };

  void Compute(Integer y, Integer x0, Integer n) {
    Integer* out = FR.data();
    const Integer dy = Diff32(y, FB.Y);
    const Int64 dxa = static_cast<Int64>(x0) - FB.X, dxb = dxa + n - 1;
    constexpr Int64 kLimit = Int64{1} << 62;
    if (dxa >= INT32_MIN && dxb <= INT32_MAX) {
      const Integer ia = static_cast<Integer>(dxa), ib = static_cast<Integer>(dxb);
      const Int64 na = Dot(FN.X, FN.Y, ia, dy), nb = Dot(FN.X, FN.Y, ib, dy);
      const Int64 ta = Dot(FT.X, FT.Y, ia, dy), tb = Dot(FT.X, FT.Y, ib, dy);
      if (Abs64(na) < kLimit && Abs64(nb) < kLimit && Abs64(ta) < kLimit && Abs64(tb) < kLimit) {
        TSteppedDiv px, py;
        px.Init(na, FN.X, FLN);
        py.Init(ta, FT.X, FLT);
        double* ax = FAx.data();
        double* by = FBy.data();
        for (Integer i = 0; i < n; ++i) {
          // EllipseRadius's a and b.
          ax[i] = static_cast<double>(px.Value()) * FLT;
          by[i] = static_cast<double>(py.Value()) * FLN;
          px.Next();
          py.Next();
        }
        Integer i = 0;
#if defined(__SSE2__)
        // Two pixels at a time: the packed operations round as the scalar
        // ones do, and the packed conversion gives Round's result for
        // distances below 2^31 - 1 (the others take RoundLow32Fast).
        const __m128d limit = _mm_set1_pd(2147483646.0);
        for (; i + 2 <= n; i += 2) {
          const __m128d a = _mm_loadu_pd(ax + i), b = _mm_loadu_pd(by + i);
          const __m128d d = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b)));
          if (_mm_movemask_pd(_mm_cmplt_pd(d, limit)) == 3) {
            const __m128i r = _mm_cvtpd_epi32(d);
            out[i] = _mm_cvtsi128_si32(r);
            out[i + 1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(r, 1));
          } else {
            double v[2];
            _mm_storeu_pd(v, d);
            out[i] = RoundLow32Fast(v[0]);
            out[i + 1] = RoundLow32Fast(v[1]);
          }
        }
#endif
        for (; i < n; ++i) out[i] = RoundLow32Fast(std::sqrt(ax[i] * ax[i] + by[i] * by[i]));
        return;
      }
    }
    for (Integer i = 0; i < n; ++i) {
      const Integer dx = Diff32(x0 + i, FB.X);
      const Int64 px = ProjDiv(Dot(FN.X, FN.Y, dx, dy), FLN);
      const Int64 py = ProjDiv(Dot(FT.X, FT.Y, dx, dy), FLT);
      out[i] = RoundLow32Fast(EllipseRadius(px, py, FLN, FLT));
    }
  }

  TPoint FB, FN, FT;
  Integer FLN, FLT;
  std::vector<Integer> FR;
  std::vector<double> FAx, FBy;  // a and b of the run
  // Axis-aligned geometry: each column's |x|, the number of magnitudes,
  // the rows kept by |y| and a row for magnitudes beyond them.
  bool FAligned = false, FKeyIsDistance = false;
  Integer FAreaX0 = 0, FKeys = 0;
  Int64 FKeyMin = 0;
  std::vector<Integer> FColKey;
  TRawBuffer<Integer> FRows;  // KeptRows() rows of Keys() radii, computed once each
  std::vector<char> FRowDone;
  std::vector<Integer> FScratch;
  bool FValid = false;
  Integer FY = 0, FX0 = 0, FLen = 0;
};

namespace {

// dst[n - 1 - k] = src[k] for 0 <= k < n (the two do not overlap).
inline void ReverseBytes(const Byte* src, Byte* dst, size_t n) {
  size_t k = 0;
#if defined(__SSE2__)
  // Sixteen at a time: the dwords, the words within them and the bytes
  // within the words swapped.
  for (; k + 16 <= n; k += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
    v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16 - k), v);
  }
#endif
  for (; k + 8 <= n; k += 8) {
    std::uint64_t v;
    std::memcpy(&v, src + k, 8);
    v = __builtin_bswap64(v);
    std::memcpy(dst + n - 8 - k, &v, 8);
  }
  for (; k < n; ++k) dst[n - 1 - k] = src[k];
}

// The ramp is read through a table of its values for every distance the
// drawing can reach, when that is not much larger than the drawing itself;
// distances beyond the table take the ramp's own arithmetic.
class TEllipseSpan final : public TChannelSpan {
 public:
  TEllipseSpan(TKytEllipseColorChannel* c, std::shared_ptr<TEllipseGeometry> geometry, const TDrawArea& area)
      : FRamp(c->Values(), c->LengthNt()), FGeometry(std::move(geometry)) {
    const Int64 bound = FGeometry->RadiusBound(area);
    const Int64 pixels = static_cast<Int64>(area.Width()) * (static_cast<Int64>(area.y1) - area.y0 + 1);
    // At most twice the drawing's pixels and at most a megabyte.
    if (bound >= 0 && bound <= Min<Int64>(Max<Int64>(4096, 2 * pixels), Int64{1} << 20)) {
      FTable.Resize(static_cast<size_t>(bound + 1));
      FRamp.Fill(FTable.data(), static_cast<Integer>(bound + 1));
      if (FGeometry->Aligned()) {
        // r grows with the column's and the row's magnitude: the rows up to
        // the largest |y| of the area have every radius in the table when
        // the one of both largest magnitudes is.
        const Int64 py = Max(FGeometry->RowKey(area.y0), FGeometry->RowKey(area.y1));
        if (FGeometry->LargestAlignedRadius(py) + 1 < static_cast<double>(FTable.size())) FPlainRowKey = py;
        // A ramp of one value over every radius of those rows (a channel
        // whose stops agree, such as an opaque alpha) answers it there.
        // Between stops of one value the ramp keeps it, and past the last
        // stop it only rises toward 255: the last entry tells.
        const Byte* t = FTable.data();
        FOneValue = FPlainRowKey >= 0 && (FRamp.Flat() || (FRamp.StopsAgree() && t[FTable.size() - 1] == t[0]));
      }
    }
  }
  void Fetch(Integer y, Integer x0, Integer n, Byte* out) override {
    if (FGeometry->Aligned()) {
      if (OneValueRow(y)) {
        std::memset(out, FTable.data()[0], static_cast<size_t>(n));
        return;
      }
      const Byte* vals = AlignedValues(y);
      const Integer keys = FGeometry->Keys();
      const Byte* byKey = vals + keys;
      if (FGeometry->KeyIsDistance()) {
        // Left of the centre the values run down the reversed copy, from
        // it on up the forward one.
        const Int64 c = FGeometry->Centre(), kmin = FGeometry->KeyMin();
        const Int64 left = Max<Int64>(0, Min<Int64>(n, c - x0));
        if (left > 0) std::memcpy(out, vals + (keys - 1 - (c - x0 - kmin)), static_cast<size_t>(left));
        if (n > left) std::memcpy(out + left, byKey + (x0 + left - c - kmin), static_cast<size_t>(n - left));
        return;
      }
      const Integer* key = FGeometry->ColumnKeys(x0);
      for (Integer i = 0; i < n; ++i) out[i] = byKey[key[i]];
      return;
    }
    const Integer* r = FGeometry->Radii(y, x0, n);
    const Byte* table = FTable.data();
    const std::uint32_t size = static_cast<std::uint32_t>(FTable.size());
    for (Integer i = 0; i < n; ++i) {
      const auto ri = static_cast<std::uint32_t>(r[i]);
      out[i] = ri < size ? table[ri] : FRamp.At(r[i]);
    }
  }

  bool Constant(Integer y, Integer, Integer, Byte& v) override {
    if (!OneValueRow(y)) return false;
    v = FTable.data()[0];
    return true;
  }
  // The drawing's rows are those FPlainRowKey was found for.
  bool Uniform(Byte& v) override {
    if (!FOneValue) return false;
    v = FTable.data()[0];
    return true;
  }

 private:
  // Axis-aligned geometry: whether every pixel of row y has the table's
  // one value.
  bool OneValueRow(Integer y) const { return FOneValue && FGeometry->RowKey(y) <= FPlainRowKey; }

  // Axis-aligned geometry: the channel's value for every column magnitude
  // of row y, kept by the row's |y| as the geometry keeps its radii;
  // reversed in the first half, forward in the second (value of magnitude
  // KeyMin() + i at keys + i and at keys - 1 - i).
  const Byte* AlignedValues(Integer y) {
    const Int64 py = FGeometry->RowKey(y);
    const auto keys = static_cast<size_t>(FGeometry->Keys());
    Byte* vals;
    if (py < FGeometry->KeptRows()) {
      if (FRowDone.empty()) {
        FRowDone.assign(static_cast<size_t>(FGeometry->KeptRows()), 0);
        FRows.Resize(static_cast<size_t>(FGeometry->KeptRows()) * 2 * keys);
      }
      vals = FRows.data() + static_cast<size_t>(py) * 2 * keys;
      if (FRowDone[static_cast<size_t>(py)]) return vals;
      FRowDone[static_cast<size_t>(py)] = 1;
    } else {
      FScratch.resize(2 * keys);
      vals = FScratch.data();
    }
    const Integer* r = FGeometry->AlignedRow(y);
    // The table read through locals: the byte stores could otherwise be
    // taken to change the vector's own pointers.
    const Byte* table = FTable.data();
    const std::uint32_t size = static_cast<std::uint32_t>(FTable.size());
    Byte* forward = vals + keys;
    // Rows of the drawing read the table without a test per radius: their
    // radii are at most that of the largest magnitudes, which it holds.
    if (py <= FPlainRowKey) {
      for (size_t k = 0; k < keys; ++k) forward[k] = table[static_cast<std::uint32_t>(r[k])];
    } else {
      for (size_t k = 0; k < keys; ++k) {
        const auto rk = static_cast<std::uint32_t>(r[k]);
        forward[k] = rk < size ? table[rk] : FRamp.At(r[k]);
      }
    }
    ReverseBytes(forward, vals, keys);
    return vals;
  }

  TRamp FRamp;
  std::shared_ptr<TEllipseGeometry> FGeometry;
  TRawBuffer<Byte> FTable;
  Int64 FPlainRowKey = -1;  // rows of |y| up to it have all their radii in FTable
  bool FOneValue = false;   // FTable holds one value and FPlainRowKey is set
  TRawBuffer<Byte> FRows;  // as the geometry keeps its rows, 2 * Keys() values each
  std::vector<char> FRowDone;
  std::vector<Byte> FScratch;
};

// The first item (in item order) whose rectangle holds the pixel answers:
// items are fetched from the last to the first so that earlier ones
// overwrite later ones where their rectangles overlap.
class TCompositeSpan final : public TChannelSpan {
 public:
  struct TItem {
    TSpanPtr Span;
    TRect Rect;
  };
  explicit TCompositeSpan(std::vector<TItem> items) : FItems(std::move(items)) {}
  void Fetch(Integer y, Integer x0, Integer n, Byte* out) override {
    std::memset(out, 0, static_cast<size_t>(n));
    const Int64 xe = static_cast<Int64>(x0) + n - 1;
    for (size_t k = FItems.size(); k-- > 0;) {
      const TItem& it = FItems[k];
      if (y < it.Rect.Top || y > it.Rect.Bottom) continue;
      const Int64 a = Max<Int64>(x0, it.Rect.Left), b = Min<Int64>(xe, it.Rect.Right);
      if (a > b) continue;
      it.Span->Fetch(y, static_cast<Integer>(a), static_cast<Integer>(b - a + 1), out + (a - x0));
    }
  }
  // Constant when the first item reaching into the run covers all of it
  // and is constant there (or when no item reaches into it: 0).
  bool Constant(Integer y, Integer x0, Integer n, Byte& v) override {
    const Int64 xe = static_cast<Int64>(x0) + n - 1;
    for (const TItem& it : FItems) {
      if (y < it.Rect.Top || y > it.Rect.Bottom || it.Rect.Right < x0 || it.Rect.Left > xe) continue;
      if (it.Rect.Left > x0 || it.Rect.Right < xe) return false;
      return it.Span->Constant(y, x0, n, v);
    }
    v = 0;
    return true;
  }

 private:
  std::vector<TItem> FItems;
};

class TMixedSpan final : public TChannelSpan {
 public:
  struct TItem {
    TSpanPtr Span;
    Integer Weight;
  };
  TMixedSpan(std::vector<TItem> items, Integer width) : FItems(std::move(items)), FSumW(SumOfWeights(FItems)), FDiv(FSumW) {
    FSum.resize(static_cast<size_t>(width));
    FItemValues.resize(static_cast<size_t>(width));
    FConstant.resize(FItems.size());
  }
  void Fetch(Integer y, Integer x0, Integer n, Byte* out) override {
    if (FItems.empty() || FSumW <= 0) {
      std::memset(out, 0, static_cast<size_t>(n));
      return;
    }
    // Items of one value over the run (a vertical gradient, a composite
    // band) add to one sum shared by all pixels; the others are fetched.
    Integer base = 0;
    size_t varying = 0;
    for (size_t k = 0; k < FItems.size(); ++k) {
      Byte v;
      FConstant[k] = FItems[k].Span->Constant(y, x0, n, v);
      if (FConstant[k])
        base += FItems[k].Weight * v;
      else
        ++varying;
    }
    if (varying == 0) {
      std::memset(out, FDiv.Div(base), static_cast<size_t>(n));
      return;
    }
    // The first varying item sets the sums, the others add to them. The
    // buffers are the span's own and do not overlap (restrict lets the
    // loops run several pixels at a time).
    Integer* __restrict sum = FSum.data();
    const Byte* __restrict values = FItemValues.data();
    bool first = true;
    for (size_t k = 0; k < FItems.size(); ++k) {
      if (FConstant[k]) continue;
      const Integer w = FItems[k].Weight;
      FItems[k].Span->Fetch(y, x0, n, FItemValues.data());
      AddWeighted(sum, values, n, w, first ? base : 0, first);
      first = false;
    }
    FDiv.DivBytes(sum, n, out);
  }
  bool Constant(Integer y, Integer x0, Integer n, Byte& v) override {
    if (FItems.empty() || FSumW <= 0) {
      v = 0;
      return true;
    }
    Integer sum = 0;
    for (const TItem& it : FItems) {
      Byte iv;
      if (!it.Span->Constant(y, x0, n, iv)) return false;
      sum += it.Weight * iv;
    }
    v = static_cast<Byte>(FDiv.Div(sum));
    return true;
  }

 private:
  // sum[i] := (set ? base : sum[i] + base) + w * values[i] for 0 <= i < n,
  // w and the values bytes (each product fits 16 bits unsigned).
  static void AddWeighted(Integer* __restrict sum, const Byte* __restrict values, Integer n, Integer w, Integer base,
                          bool set) {
    Integer i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), vw = _mm_set1_epi16(static_cast<short>(w)), vb = _mm_set1_epi32(base);
    for (; i + 8 <= n; i += 8) {
      const __m128i v16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(values + i)), zero);
      const __m128i p16 = _mm_mullo_epi16(v16, vw);
      __m128i lo = _mm_add_epi32(_mm_unpacklo_epi16(p16, zero), vb);
      __m128i hi = _mm_add_epi32(_mm_unpackhi_epi16(p16, zero), vb);
      auto* at = reinterpret_cast<__m128i*>(sum + i);
      if (!set) {
        lo = _mm_add_epi32(lo, _mm_loadu_si128(at));
        hi = _mm_add_epi32(hi, _mm_loadu_si128(at + 1));
      }
      _mm_storeu_si128(at, lo);
      _mm_storeu_si128(at + 1, hi);
    }
#endif
    for (; i < n; ++i) sum[i] = (set ? base : sum[i] + base) + w * values[i];
  }

  static Integer SumOfWeights(const std::vector<TItem>& items) {
    Integer sum = 0;
    for (const TItem& it : items) sum += it.Weight;
    return sum;
  }
  std::vector<TItem> FItems;  // the items of weight above 0, in item order
  Integer FSumW;
  TWeightDivider FDiv;  // by FSumW
  std::vector<Integer> FSum;
  std::vector<Byte> FItemValues;
  std::vector<char> FConstant;  // per item, for the run being fetched
};

// A T made in the drawing's block when there is one, else on the heap.
template <typename T, typename... A>
TSpanPtr MakeSpanOf(TSpanShared* shared, A&&... args) {
  if (shared) return shared->Make<T>(std::forward<A>(args)...);
  return TSpanPtr(new T(std::forward<A>(args)...), TSpanDelete{false});
}

// The channel classes with a span fetcher, in the order of the tests below.
enum TChannelKind { ckSolid, ckVertical, ckHorizontal, ckLine, ckRectangle, ckEllipse, ckComposite, ckMixed };

int ChannelKind(TKytColorChannel* c) {
  return KytExactTypeIndex<TKytSolidColorChannel, TKytVerticalColorChannel, TKytHorizontalColorChannel,
                           TKytLineColorChannel, TKytRectangleColorChannel, TKytEllipseColorChannel,
                           TKytCompositeColorChannel, TKytMixedColorChannel>(typeid(*c));
}

}  // namespace

TSpanPtr KytMakeChannelSpan(TKytColorChannel* c, const TDrawArea& area, TSpanShared* shared) {
  if (!c || area.x1 < area.x0) return nullptr;
  const Integer xmin = area.x0, xmax = area.x1;
  const int kind = ChannelKind(c);
  if (kind == ckSolid) return MakeSpanOf<TConstSpan>(shared, c->GetFixedValues(0));
  if (kind == ckVertical) return MakeSpanOf<TVerticalSpan>(shared, c, area);
  if (kind == ckHorizontal) return MakeSpanOf<THorizontalSpan>(shared, c, xmin, xmax);
  if (kind == ckLine) return MakeSpanOf<TLineSpan>(shared, c, area.x0, area.x1);
  if (kind == ckRectangle) return MakeSpanOf<TRectangleSpan>(shared, c);
  if (kind == ckEllipse) {
    auto* ec = static_cast<TKytEllipseColorChannel*>(c);
    std::shared_ptr<TEllipseGeometry> geometry;
    if (shared)
      for (const auto& g : shared->Ellipses)
        if (g->Same(ec)) geometry = g;
    if (!geometry) {
      geometry = std::make_shared<TEllipseGeometry>(ec, area);
      if (shared) shared->Ellipses.push_back(geometry);
    }
    return MakeSpanOf<TEllipseSpan>(shared, ec, std::move(geometry), area);
  }
  if (kind == ckComposite) {
    auto* cc = static_cast<TKytCompositeColorChannel*>(c);
    std::vector<TCompositeSpan::TItem> items;
    items.reserve(static_cast<size_t>(cc->Count()));
    for (Integer i = 0; i < cc->Count(); ++i) {
      TKytColorChannel* item = cc->GetItem(i);
      if (!item) continue;  // a nil item answers for no pixel
      // An item is asked only for the rows its rectangle holds: its
      // fetcher is made for those rows of the area (every fetcher answers
      // rows beyond its area too, only without what it prepared for it).
      const TRect rect = cc->FillerRect(i);
      TDrawArea rows = area;
      rows.y0 = Max(area.y0, rect.Top);
      rows.y1 = Min(area.y1, rect.Bottom);
      if (rows.y0 > rows.y1) rows = area;
      auto span = KytMakeChannelSpan(item, rows, shared);
      if (!span) return nullptr;
      items.push_back({std::move(span), cc->FillerRect(i)});
    }
    return MakeSpanOf<TCompositeSpan>(shared, std::move(items));
  }
  if (kind == ckMixed) {
    auto* mc = static_cast<TKytMixedColorChannel*>(c);
    std::vector<TMixedSpan::TItem> items;
    items.reserve(static_cast<size_t>(mc->Count()));
    for (Integer i = 0; i < mc->Count(); ++i) {
      TKytColorChannel* item = mc->GetItem(i);
      if (!item || mc->Weight(i) == 0) continue;
      auto span = KytMakeChannelSpan(item, area, shared);
      if (!span) return nullptr;
      items.push_back({std::move(span), mc->Weight(i)});
    }
    // With no items at all the channel answers 0, like one whose weights
    // are all 0.
    return MakeSpanOf<TMixedSpan>(shared, std::move(items), xmax - xmin + 1);
  }
  return nullptr;
}

}  // namespace kyt::fill_detail
