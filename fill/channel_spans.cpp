#include "fill/channel_spans.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "fill/int_math.h"
#include "graphics/color_utils.h"
#include "platform/rtl/arith.h"

namespace kyt::fill_detail {

namespace {

// GetValueByPosAndDist of a plain channel for one fixed distance, its two
// divisions by the segment length done with the segment's reciprocal.
class TRamp {
 public:
  TRamp(const std::vector<Byte>& values, Integer ADist)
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

 private:
  static Integer Seg(Integer count, Integer dist) { return count >= 2 && dist > 0 ? dist / (count - 1) : 0; }
  Byte Stop(Int64 i) const { return i < FCount ? FValues[static_cast<size_t>(i)] : 255; }

  std::vector<Byte> FValues;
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

 private:
  Byte FValue;
};

class TVerticalSpan final : public TChannelSpan {
 public:
  explicit TVerticalSpan(TKytColorChannel* c)
      : FRamp(c->Values(), Low32(Abs64(c->GetVectorT().Y))), FBaseY(c->GetBasePoint().Y) {}
  void Fetch(Integer y, Integer, Integer n, Byte* out) override {
    std::memset(out, FRamp.At(Low32(Abs64(Diff32(y, FBaseY)))), static_cast<size_t>(n));
  }
  bool Constant(Integer y, Integer, Integer, Byte& v) override {
    v = FRamp.At(Low32(Abs64(Diff32(y, FBaseY))));
    return true;
  }

 private:
  TRamp FRamp;
  Integer FBaseY;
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

class TLineSpan final : public TChannelSpan {
 public:
  explicit TLineSpan(TKytColorChannel* c)
      : FRamp(c->Values(), Low32(static_cast<Int64>(c->LengthN()) * c->LengthN())),
        FB(c->GetBasePoint()),
        FN(c->GetVectorN()) {}
  // d moves by N.X from one column to the next; while it stays well inside
  // 64 bits (any geometry a bitmap can show) stepping equals the formula.
  void Fetch(Integer y, Integer x0, Integer n, Byte* out) override {
    const Integer dy = Diff32(y, FB.Y);
    for (Integer i = 0; i < n; ++i) {
      const Int64 d = Dot(Diff32(x0 + i, FB.X), dy, FN.X, FN.Y);
      out[i] = FRamp.At(Low32(Abs64(d)));
    }
  }

 private:
  TRamp FRamp;
  TPoint FB, FN;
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

class TEllipseSpan final : public TChannelSpan {
 public:
  explicit TEllipseSpan(TKytEllipseColorChannel* c)
      : FRamp(c->Values(), c->LengthNt()),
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
      const Int64 x = FLN != 0 ? FDivN.Div(Dot(FN.X, FN.Y, dx, dy)) : 0;
      const Int64 yy = FLT != 0 ? FDivT.Div(Dot(FT.X, FT.Y, dx, dy)) : 0;
      const double a = static_cast<double>(x) * FLT, b = static_cast<double>(yy) * FLN;
      out[i] = FRamp.At(RoundLow32(std::sqrt(a * a + b * b)));
    }
  }

 private:
  TRamp FRamp;
  TPoint FB, FN, FT;
  Integer FLN, FLT;
  TDivider FDivN, FDivT;
};

// The first item (in item order) whose rectangle holds the pixel answers:
// items are fetched from the last to the first so that earlier ones
// overwrite later ones where their rectangles overlap.
class TCompositeSpan final : public TChannelSpan {
 public:
  struct TItem {
    std::unique_ptr<TChannelSpan> Span;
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
    std::unique_ptr<TChannelSpan> Span;
    Integer Weight;
  };
  TMixedSpan(std::vector<TItem> items, Integer width) : FItems(std::move(items)) {
    for (const TItem& it : FItems) FSumW += it.Weight;
    FSum.resize(static_cast<size_t>(width));
    FItemValues.resize(static_cast<size_t>(width));
  }
  void Fetch(Integer y, Integer x0, Integer n, Byte* out) override {
    if (FItems.empty() || FSumW <= 0) {
      std::memset(out, 0, static_cast<size_t>(n));
      return;
    }
    Integer* sum = FSum.data();
    std::memset(sum, 0, sizeof(Integer) * static_cast<size_t>(n));
    for (const TItem& it : FItems) {
      it.Span->Fetch(y, x0, n, FItemValues.data());
      for (Integer i = 0; i < n; ++i) sum[i] += it.Weight * FItemValues[static_cast<size_t>(i)];
    }
    for (Integer i = 0; i < n; ++i) out[i] = static_cast<Byte>(sum[i] / FSumW);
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
    v = static_cast<Byte>(sum / FSumW);
    return true;
  }

 private:
  std::vector<TItem> FItems;  // the items of weight above 0, in item order
  Integer FSumW = 0;
  std::vector<Integer> FSum;
  std::vector<Byte> FItemValues;
};

template <typename C>
bool Is(TKytColorChannel* c) {
  return typeid(*c) == typeid(C);
}

}  // namespace

std::unique_ptr<TChannelSpan> KytMakeChannelSpan(TKytColorChannel* c, Integer xmin, Integer xmax) {
  if (!c || xmax < xmin) return nullptr;
  if (Is<TKytSolidColorChannel>(c)) return std::make_unique<TConstSpan>(c->GetFixedValues(0));
  if (Is<TKytVerticalColorChannel>(c)) return std::make_unique<TVerticalSpan>(c);
  if (Is<TKytHorizontalColorChannel>(c)) return std::make_unique<THorizontalSpan>(c, xmin, xmax);
  if (Is<TKytLineColorChannel>(c)) return std::make_unique<TLineSpan>(c);
  if (Is<TKytRectangleColorChannel>(c)) return std::make_unique<TRectangleSpan>(c);
  if (Is<TKytEllipseColorChannel>(c)) return std::make_unique<TEllipseSpan>(static_cast<TKytEllipseColorChannel*>(c));
  if (Is<TKytCompositeColorChannel>(c)) {
    auto* cc = static_cast<TKytCompositeColorChannel*>(c);
    std::vector<TCompositeSpan::TItem> items;
    for (Integer i = 0; i < cc->Count(); ++i) {
      TKytColorChannel* item = cc->GetItem(i);
      if (!item) continue;  // a nil item answers for no pixel
      auto span = KytMakeChannelSpan(item, xmin, xmax);
      if (!span) return nullptr;
      items.push_back({std::move(span), cc->FillerRect(i)});
    }
    return std::make_unique<TCompositeSpan>(std::move(items));
  }
  if (Is<TKytMixedColorChannel>(c)) {
    auto* mc = static_cast<TKytMixedColorChannel*>(c);
    std::vector<TMixedSpan::TItem> items;
    for (Integer i = 0; i < mc->Count(); ++i) {
      TKytColorChannel* item = mc->GetItem(i);
      if (!item || mc->Weight(i) == 0) continue;
      auto span = KytMakeChannelSpan(item, xmin, xmax);
      if (!span) return nullptr;
      items.push_back({std::move(span), mc->Weight(i)});
    }
    // With no items at all the channel answers 0, like one whose weights
    // are all 0.
    return std::make_unique<TMixedSpan>(std::move(items), xmax - xmin + 1);
  }
  return nullptr;
}

}  // namespace kyt::fill_detail
