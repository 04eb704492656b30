// The span drawing path (Draw24, Draw32) against the per-pixel walk
// (DrawPerPixel) on many random figures, fillers and drawing options, and
// the fallbacks for classes the span path does not know.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <typeinfo>
#include <utility>
#include <vector>

#include "fill/compose_internal.h"
#include "fill/figures.h"
#include "fill/frames.h"
#include "fill/fillers.h"
#include "fill/type_match.h"
#include "fill_test_util.h"
#include "graphics/color_utils.h"
#include "graphics/geometry.h"

namespace kyt {
namespace {

using filltest::FillBackground;
using filltest::PixelAt;
using filltest::SamePixels;

// a + b wrapped to 32 bits.
Integer Add32(Integer a, Integer b) { return static_cast<Integer>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
Integer Sub32(Integer a, Integer b) { return static_cast<Integer>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

class TRandomScene {
 public:
  explicit TRandomScene(unsigned seed) : FRng(seed) {}

  Integer Int(Integer lo, Integer hi) { return std::uniform_int_distribution<Integer>(lo, hi)(FRng); }
  bool Chance(int percent) { return Int(0, 99) < percent; }
  Byte AnyByte() { return static_cast<Byte>(Int(0, 255)); }

  TKytFiller* PlainFiller() {
    TKytFiller* f;
    switch (Int(0, 6)) {
      case 0: f = new TKytSolidFiller; break;
      case 1: f = new TKytVerticalGradient; break;
      case 2: f = new TKytHorizontalGradient; break;
      case 3: f = new TKytLineFiller; break;
      case 4: f = new TKytRectangleFiller; break;
      case 5: f = new TKytEllipseFiller; break;
      default: f = new TKytRoundFiller; break;
    }
    f->SetColorCount(Int(2, 5));
    for (Integer i = 0; i < f->ColorCount(); ++i) {
      f->SetFixedColors(i, Int(0, 0xFFFFFF));
      f->SetFixedAlpha(i, Chance(30) ? 255 : AnyByte());
    }
    return f;
  }

  TKytFiller* Filler(int depth = 0) {
    const int kind = depth < 2 ? Int(0, 9) : 0;
    if (kind == 8) {
      auto* c = new TKytCompositeFiller;
      const Integer n = Int(1, 3);
      for (Integer i = 0; i < n; ++i) {
        c->Add(Filler(depth + 1));
        const Integer l = Int(-10, 60), t = Int(-10, 40);
        c->SetFillerRect(i, {l, t, l + Int(-5, 50), t + Int(-5, 40)});
      }
      return c;
    }
    if (kind == 9) {
      auto* m = new TKytMixedFiller;
      const Integer n = Int(1, 3);
      for (Integer i = 0; i < n; ++i) {
        m->Add(Filler(depth + 1));
        m->SetWeight(i, Chance(20) ? 0 : AnyByte());
      }
      return m;
    }
    return PlainFiller();
  }

  // Geometry set by hand (when the figure does not position the filler).
  void RandomGeometry(TKytFiller* f) {
    f->SetBasePoint({Int(-20, 80), Int(-20, 60)});
    f->SetVectorN({Int(-60, 60), Int(-60, 60)});
    f->SetVectorT({Int(-60, 60), Int(-60, 60)});
    if (auto* e = dynamic_cast<TKytEllipseFiller*>(f)) {
      e->SetAxis1(Int(0, 40));
      e->SetAxis2(Int(0, 40));
      e->SetFirstAxisDirection({Int(-5, 5), Int(-5, 5)});
    }
  }

  // A coordinate from the ranges that matter to the fast paths: small, 0,
  // large, and near the 32-bit limits (where differences wrap).
  Integer Coord() {
    switch (Int(0, 9)) {
      case 0: return 0;
      case 1: return Int(-3000, 3000);
      case 2: return Int(-(1 << 20), 1 << 20);
      case 3: return Chance(50) ? Int(0x7FFF'FF00, 0x7FFF'FFFF) : Int(INT32_MIN, INT32_MIN + 0xFF);
      case 4: return Int(INT32_MIN, INT32_MAX);
      default: return Int(-90, 90);
    }
  }
  TPoint AnyPoint() { return {Coord(), Coord()}; }

  // Geometry written straight into the channels of a plain filler: the same
  // for all four or, now and then, different per channel; lengths now and
  // then out of step with the vectors (even negative); many stops.
  void ExtremeGeometry(TKytFiller* f) {
    if (Chance(30)) f->SetColorCount(Int(2, 40));
    const bool perChannel = Chance(25);
    TPoint B = AnyPoint(), N = AnyPoint(), T = AnyPoint();
    if (Chance(20)) N.Y = 0;
    if (Chance(20)) N.X = 0;
    if (Chance(10)) T = {0, 0};
    for (TKytColorChannel* c : {f->RedChannel(), f->GreenChannel(), f->BlueChannel(), f->AlphaChannel()}) {
      if (dynamic_cast<TKytContainerColorChannel*>(c)) return;
      if (perChannel && Chance(50)) {
        B = AnyPoint();
        N = AnyPoint();
        T = AnyPoint();
      }
      c->SetBasePoint(B);
      c->SetVectorN(N);
      c->SetVectorT(T);
      if (Chance(5)) c->SetLengthN(Chance(50) ? -Int(1, 100) : Int(0, 5));
      if (Chance(5)) c->SetLengthT(Chance(50) ? -Int(1, 100) : Int(0, 5));
    }
  }

  // A shape coordinate: small, or (in extreme scenes) now and then near the
  // 32-bit limits.
  Integer Pos(Integer lo, Integer hi) { return FExtreme && Chance(40) ? Coord() : Int(lo, hi); }

  TKytFigure* Shape(int depth = 0) {
    TKytFigure* fig;
    const int kind = depth < 1 ? Int(0, 6) : Int(0, 4);
    switch (kind) {
      case 0: {
        auto* r = new TKytRectangle;
        r->Rectangle(Pos(-10, 50), Pos(-10, 40), Pos(-10, 70), Pos(-10, 55));
        fig = r;
        break;
      }
      case 1:
      case 2: {
        TKytCutBaseRectangle* r;
        if (kind == 1) {
          auto* c = new TKytCustomCutRectangle;
          c->SetCutX(Pos(-2, 30));
          c->SetCutY(Pos(-2, 30));
          for (auto corner : {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight})
            c->SetCornerCut(corner, static_cast<TKytCutType>(Int(0, 3)));
          r = c;
        } else {
          r = new TKytRoundRectangle;
        }
        const Integer l = Pos(-10, 40), t = Pos(-10, 30);
        if (Chance(10))
          r->Rectangle(l, t, Sub32(l, Pos(0, 20)), Sub32(t, Pos(0, 20)));  // reversed vectors
        else
          r->Rectangle(l, t, Add32(l, Pos(0, 60)), Add32(t, Pos(0, 50)));
        fig = r;
        break;
      }
      case 3: {
        auto* c = new TKytCircle;
        c->SetCenter({Pos(-5, 70), Pos(-5, 50)});
        c->SetRadius(FWild && Chance(10) ? Int(-3, -1) : Pos(0, 30));
        fig = c;
        break;
      }
      case 4: {
        auto* l = new TKytLine;
        l->SetPointFrom({Pos(-5, 70), Pos(-5, 50)});
        l->SetPointTo({Pos(-5, 70), Pos(-5, 50)});
        l->SetWidth(FWild && Chance(15) ? Int(-4, -1) : Pos(0, 9));
        fig = l;
        break;
      }
      default: {
        auto* c = kind == 5 ? static_cast<TKytContainerFigure*>(new TKytUnionFigure) : new TKytSubtractionFigure;
        c->Add(Shape(depth + 1));
        c->Add(Shape(depth + 1));
        fig = c;
        break;
      }
    }
    fig->SetBorderWidth(FWild && Chance(5) ? Int(-2, -1) : Chance(50) ? 0 : Int(1, 4));
    fig->SetBorderColor(Int(0, 0xFFFFFF));
    TKytBorderSides sides;
    for (auto s : {ebsLeft, ebsRight, ebsTop, ebsBottom})
      if (Chance(75)) sides.Include(s);
    fig->SetBorderSides(sides);
    fig->SetAntiAliasing(Chance(80));
    fig->SetSoftBorder(Chance(30));
    fig->SetTransparent(Chance(40));
    return fig;
  }

  // Shapes with negative widths, radii and border widths as well.
  bool FWild = false;
  // Shape coordinates and sizes near the 32-bit limits as well.
  bool FExtreme = false;

 private:
  std::mt19937 FRng;
};

void ClearFigure(TKytFigure* f) {
  if (auto* c = dynamic_cast<TKytContainerFigure*>(f)) {
    for (Integer i = 0; i < c->Count(); ++i) ClearFigure(c->GetItem(i));
    c->Clear(true);
  }
}

// A bitmap of the given format and size holding the shared background.
void PrepareBitmap(TBitmap& aBitmap, TPixelFormat aFormat, Integer aWidth, Integer aHeight) {
  aBitmap.SetPixelFormat(aFormat);
  aBitmap.SetSize(aWidth, aHeight);
  FillBackground(aBitmap);
}

// The two bitmaps of one scene, alike in size, format and background: the
// span path draws onto Fast, the per-pixel walk onto Slow.
struct TBothPaths {
  TBothPaths(TPixelFormat aFormat, Integer aWidth, Integer aHeight) : Format(aFormat) {
    PrepareBitmap(Fast, aFormat, aWidth, aHeight);
    PrepareBitmap(Slow, aFormat, aWidth, aHeight);
  }
  // Draws aFigure both ways; true when the bitmaps agree pixel for pixel.
  bool Agree(TKytFigure& aFigure, bool aPremult) {
    aFigure.Draw(&Fast, Format, aPremult);
    aFigure.DrawPerPixel(&Slow, Format, aPremult);
    return SamePixels(Fast, Slow);
  }
  TPixelFormat Format;
  TBitmap Fast, Slow;
};

TEST(SpanPath, SameAsPerPixelWalkOnRandomScenes) {
  constexpr int kScenes = 1500;
  int written = 0;
  for (int seed = 1; seed <= kScenes; ++seed) {
    TRandomScene rnd(static_cast<unsigned>(seed));
    std::unique_ptr<TKytFigure> fig(rnd.Shape());
    std::unique_ptr<TKytFiller> filler(rnd.Filler());
    if (rnd.Chance(25)) {
      fig->SetAutoBoundFill(false);
      rnd.RandomGeometry(filler.get());
    }
    fig->SetFiller(filler.get());
    const bool is32 = rnd.Chance(40);
    const bool premult = rnd.Chance(50);
    const TPixelFormat pf = is32 ? pf32bit : pf24bit;
    TBothPaths paths(pf, 64, 48);
    ASSERT_TRUE(paths.Agree(*fig, premult)) << "scene " << seed;
    TBitmap untouched;
    PrepareBitmap(untouched, pf, 64, 48);
    if (!SamePixels(paths.Fast, untouched)) ++written;
    ClearFigure(fig.get());
  }
  EXPECT_GT(written, kScenes / 2);  // the scenes do draw something
}

// Shapes, frames and cut sizes whose coordinates reach the 32-bit limits:
// the layout wraps to 32 bits like the rest of the engine (the sanitized
// build stays quiet) and both drawing paths agree.
TEST(SpanPath, SameAsPerPixelWalkOnExtremeShapeGeometry) {
  constexpr int kScenes = 400;
  for (int seed = 1; seed <= kScenes; ++seed) {
    TRandomScene rnd(static_cast<unsigned>(seed) * 104729u);
    rnd.FExtreme = true;
    std::unique_ptr<TKytFigure> fig(rnd.Shape());
    std::unique_ptr<TKytFiller> filler(rnd.Filler());
    if (rnd.Chance(50)) {
      fig->SetAutoBoundFill(false);
      rnd.ExtremeGeometry(filler.get());
    }
    fig->SetFiller(filler.get());
    const TPixelFormat pf = rnd.Chance(40) ? pf32bit : pf24bit;
    const bool premult = rnd.Chance(50);
    TBothPaths paths(pf, 48, 36);
    ASSERT_TRUE(paths.Agree(*fig, premult)) << "scene " << seed;
    TBitmap& fast = paths.Fast;
    ClearFigure(fig.get());

    // A frame laid out around extreme contents, with extreme cut sizes.
    TKytGradientRectFrame frame;
    TKytSolidFiller a, b, c;
    frame.OuterBorder()->SetFiller(&a);
    frame.InnerSpace()->SetFiller(&b);
    frame.InnerBorder()->SetFiller(&c);
    frame.OuterBorder()->SetWidth(rnd.Pos(0, 4));
    frame.InnerBorder()->SetWidth(rnd.Pos(0, 4));
    frame.SetTopSpaceWidth(rnd.Pos(0, 5));
    frame.SetLeftSpaceWidth(rnd.Pos(0, 5));
    frame.SetRightSpaceWidth(rnd.Pos(0, 5));
    frame.SetBottomSpaceWidth(rnd.Pos(0, 5));
    frame.SetOuterBorderGap(rnd.Pos(0, 3));
    frame.SetInnerBorderGap(rnd.Pos(0, 3));
    for (auto* part : {frame.OuterBorder(), frame.InnerSpace(), frame.InnerBorder()}) {
      part->SetCuts(rnd.Pos(0, 10), rnd.Pos(0, 10), rnd.Pos(0, 10), rnd.Pos(0, 10),
                    rnd.Chance(50) ? vtPercent : vtAbsolute);
      part->SetOuterCutType(KytCornerCut(ctRound, ctLine, ctRound, ctLine));
      part->SetInnerCutType(KytCornerCut(ctLine, ctRound, ctNone, ctRound));
    }
    frame.SetCutValueUsage(static_cast<TKytCutValueUsage>(rnd.Int(0, 5)));
    const Integer l = rnd.Pos(-5, 30), t = rnd.Pos(-5, 20);
    frame.Draw(&fast, {l, t, Add32(l, rnd.Pos(0, 30)), Add32(t, rnd.Pos(0, 20))}, pf);
    TKytGradientCircleFrame circle;
    circle.OuterBorder()->SetFiller(&a);
    circle.InnerSpace()->SetFiller(&b);
    circle.InnerBorder()->SetFiller(&c);
    circle.OuterBorder()->SetWidth(rnd.Pos(0, 4));
    circle.InnerBorder()->SetWidth(rnd.Pos(0, 4));
    circle.SetSpaceWidth(rnd.Pos(0, 5));
    circle.SetOuterBorderGap(rnd.Pos(0, 3));
    circle.SetInnerBorderGap(rnd.Pos(0, 3));
    circle.Draw(&fast, {l, t, Add32(l, rnd.Pos(0, 30)), Add32(t, rnd.Pos(0, 20))}, pf);

    // The cut sizes and the rectangle helpers the layout uses.
    const TRect any{rnd.Coord(), rnd.Coord(), rnd.Coord(), rnd.Coord()};
    Integer cx = 0, cy = 0;
    KytCalcCutValues(cx, cy, rnd.Coord(), rnd.Coord(), vtPercent, vtPercent,
                     static_cast<TKytCutValueUsage>(rnd.Int(0, 5)), any);
    (void)KytRelativeRect(any, {rnd.Coord(), rnd.Coord(), rnd.Coord(), rnd.Coord()});
    (void)KytRelativePoint(any, rnd.AnyPoint());
    (void)KytMiddlePoint(rnd.AnyPoint(), rnd.AnyPoint());
    (void)KytCenterRects(rnd.Coord(), rnd.Coord(), rnd.Coord(), rnd.Coord());
    TRect adjusted = any;
    KytAdjustRect(adjusted, rnd.Coord(), rnd.Coord());
  }
  // The midpoint is exact also where the sum leaves 32 bits.
  EXPECT_EQ(KytMiddlePoint({INT32_MAX, INT32_MIN}, {INT32_MAX - 2, INT32_MIN + 2}), (TPoint{INT32_MAX - 1, INT32_MIN + 1}));
  EXPECT_EQ(KytMiddlePoint({-3, 0}, {0, 0}), (TPoint{-1, 0}));
}

// The same comparison on a larger bitmap with plain fillers whose geometry
// reaches the 32-bit limits, has axes of length 0 or lengths out of step,
// many stops, and channels that do not share one geometry; the shapes now
// and then have negative widths, radii or border widths.
TEST(SpanPath, SameAsPerPixelWalkWithExtremeFillerGeometry) {
  constexpr int kScenes = 600;
  for (int seed = 1; seed <= kScenes; ++seed) {
    TRandomScene rnd(static_cast<unsigned>(seed) * 7919u);
    rnd.FWild = true;
    std::unique_ptr<TKytFigure> fig(rnd.Shape());
    std::unique_ptr<TKytFiller> filler(rnd.PlainFiller());
    fig->SetAutoBoundFill(false);
    rnd.ExtremeGeometry(filler.get());
    fig->SetFiller(filler.get());
    const bool is32 = rnd.Chance(40);
    const bool premult = rnd.Chance(50);
    const TPixelFormat pf = is32 ? pf32bit : pf24bit;
    TBothPaths paths(pf, 96, 72);
    ASSERT_TRUE(paths.Agree(*fig, premult)) << "scene " << seed;
    ClearFigure(fig.get());
  }
}

// Differences of coordinates wrap to 32 bits in the formulas; base points
// just inside the limits make the pixel differences wrap in the middle of a
// row, and lengths set out of step with the vectors make the wrapped and the
// unwrapped positions give different values.
TEST(SpanPath, SameAsPerPixelWalkWhereCoordinateDifferencesWrap) {
  struct TCase {
    bool elliptic;
    TPoint B, N, T;
    Integer LN, LT;
  };
  const TCase cases[] = {
      {false, {INT32_MIN + 40, 0}, {1, 0}, {0, 1}, 40000, 1},
      {false, {INT32_MIN + 40, 5}, {1, 1}, {0, 1}, 40000, 1},
      {false, {3, INT32_MIN + 20}, {0, 1}, {0, 1}, 40000, 1},
      {false, {INT32_MAX - 10, 0}, {-1, 0}, {0, 1}, 40000, 1},
      {true, {INT32_MIN + 40, 0}, {1, 0}, {0, 1}, 1, 1},
      {true, {INT32_MIN + 40, 7}, {3, 0}, {0, 2}, 1, 1},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<TKytFiller> f;
    if (c.elliptic)
      f = std::make_unique<TKytEllipseFiller>();
    else
      f = std::make_unique<TKytLineFiller>();
    f->SetColorCount(3);
    for (Integer i = 0; i < 3; ++i) f->SetFixedColors(i, 0x102030 * (i + 1));
    for (TKytColorChannel* ch : {f->RedChannel(), f->GreenChannel(), f->BlueChannel(), f->AlphaChannel()}) {
      ch->SetBasePoint(c.B);
      ch->SetVectorN(c.N);
      ch->SetVectorT(c.T);
      ch->SetLengthN(c.LN);
      ch->SetLengthT(c.LT);
    }
    TKytRectangle r;
    r.SetAutoBoundFill(false);
    r.Rectangle(0, 0, 95, 40);
    r.SetFiller(f.get());
    TBothPaths paths(pf24bit, 96, 40);
    EXPECT_TRUE(paths.Agree(r, false)) << "base " << c.B.X << ", " << c.B.Y;
  }
}

// Lines whose widths leave only one side (or none) of the centre line, with
// and without a border band: the rows' covered runs against the walk.
TEST(SpanPath, SameAsPerPixelWalkForNarrowAndNegativeLineWidths) {
  TKytSolidFiller solid;
  solid.SetColor(0x3060C0);
  for (Integer width : {-3, -2, -1, 0, 1, 2})
    for (Integer border : {0, 2})
      for (TPoint to : {TPoint{30, 5}, TPoint{2, 30}, TPoint{27, 30}, TPoint{30, 30}, TPoint{25, 12}}) {
        TKytLine line;
        line.SetFiller(&solid);
        line.SetPointFrom({2, 5});
        line.SetPointTo(to);
        line.SetWidth(width);
        line.SetBorderWidth(border);
        line.SetBorderColor(0x00FF00);
        TBothPaths paths(pf24bit, 40, 40);
        EXPECT_TRUE(paths.Agree(line, false)) << "width " << width << ", border " << border << ", to " << to.X << ", "
                                            << to.Y;
      }
}

// The premultiplication of the fully covered runs against MulDiv, for every
// pair of bytes.
TEST(SpanPath, ByteProductRoundingIsMulDivForAllBytes) {
  int mismatches = 0;
  for (int c = 0; c < 256; ++c)
    for (int a = 0; a < 256; ++a)
      if (fill_detail::MulDiv255(static_cast<Byte>(c), static_cast<Byte>(a)) != MulDiv(c, a, 255) ||
          -fill_detail::MulDiv255(static_cast<Byte>(c), static_cast<Byte>(a)) != MulDiv(-c, a, 255))
        ++mismatches;  // negative differences too: blends toward a smaller byte
  EXPECT_EQ(mismatches, 0);
}

// Fully covered 24-bit runs are stored sixteen pixels at a time, each as
// four bytes: every length from 0 to 50 puts the run's colors in place and
// leaves the bytes on either side alone.
TEST(SpanPath, CoveredRunsOf24BitPixelsStayWithinTheRun) {
  for (Integer n = 0; n <= 50; ++n) {
    std::vector<Byte> b(static_cast<size_t>(n) + 1), g(b.size()), r(b.size());
    for (Integer i = 0; i < n; ++i) {
      b[static_cast<size_t>(i)] = static_cast<Byte>(3 * i + 1);
      g[static_cast<size_t>(i)] = static_cast<Byte>(5 * i + 2);
      r[static_cast<size_t>(i)] = static_cast<Byte>(7 * i + 3);
    }
    std::vector<Byte> row(static_cast<size_t>(3 * n + 6), 0xEE);
    fill_detail::StoreCoveredRun24(row.data() + 3, b.data(), g.data(), r.data(), n);
    for (Integer k = 0; k < 3; ++k) {
      EXPECT_EQ(row[static_cast<size_t>(k)], 0xEE) << n;
      EXPECT_EQ(row[static_cast<size_t>(3 * n + 3 + k)], 0xEE) << n;
    }
    for (Integer i = 0; i < n; ++i) {
      const size_t at = static_cast<size_t>(3 * i + 3);
      ASSERT_EQ(row[at], b[static_cast<size_t>(i)]) << n << " " << i;
      ASSERT_EQ(row[at + 1], g[static_cast<size_t>(i)]) << n << " " << i;
      ASSERT_EQ(row[at + 2], r[static_cast<size_t>(i)]) << n << " " << i;
    }
  }
}

// The class dispatch of the drawing paths: exact classes only, the same
// answer every time, and still exact once more classes were seen than it
// keeps answers for.
template <int N>
class TNumberedChannel : public TKytVerticalColorChannel {};

TEST(SpanPath, ExactTypeIndexMatchesOnlyTheClassItself) {
  auto index = [](const TKytColorChannel& c) {
    return KytExactTypeIndex<TKytSolidColorChannel, TKytVerticalColorChannel>(typeid(c));
  };
  const TKytSolidColorChannel solid;
  const TKytVerticalColorChannel vertical;
  const TNumberedChannel<0> derived;
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(index(solid), 0);
    EXPECT_EQ(index(vertical), 1);
    EXPECT_EQ(index(derived), -1);
  }
  [&]<int... N>(std::integer_sequence<int, N...>) {
    const int many[] = {index(TNumberedChannel<N + 1>())...};
    for (int v : many) EXPECT_EQ(v, -1);
  }(std::make_integer_sequence<int, 24>());
  EXPECT_EQ(index(vertical), 1);
  EXPECT_EQ(index(derived), -1);
}

// The kept casts give what dynamic_cast gives, for hits and misses alike.
TEST(SpanPath, FastCastAnswersAsDynamicCast) {
  TKytCircle circle;
  TKytLine line;
  TKytSubtractionFigure sub;
  TKytVerticalColorChannel vertical;
  TNumberedChannel<1> derived;
  for (int pass = 0; pass < 3; ++pass) {
    for (TObject* o : std::initializer_list<TObject*>{&circle, &line, &sub, &vertical, &derived, nullptr}) {
      EXPECT_EQ(KytFastCast<TKytFigure>(o), dynamic_cast<TKytFigure*>(o));
      EXPECT_EQ(KytFastCast<TKytLine>(o), dynamic_cast<TKytLine*>(o));
      EXPECT_EQ(KytFastCast<TKytVerticalColorChannel>(o), dynamic_cast<TKytVerticalColorChannel*>(o));
    }
  }
}

// A channel class of its own: the span path has no fetcher for it.
class TStripeChannel : public TKytColorChannel {
 public:
  Byte Value(const TPoint& P) override { return (P.X / 2) % 2 ? 200 : 10; }
};

class TStripeFiller : public TKytFiller {
 public:
  TStripeFiller() { SetChannels(new TStripeChannel, new TStripeChannel, new TStripeChannel, new TStripeChannel); }
};

// A figure whose own IsInside must be used, not the rectangle rows.
class THalfRectangle : public TKytRectangle {
 public:
  double IsInside(const TPoint&, Integer& bw) override {
    bw = -1;
    return 0.5;
  }
};

TEST(SpanPath, ForeignClassesAreDrawnThroughTheirOwnMethods) {
  TStripeFiller stripes;
  TKytRectangle r;
  r.Rectangle(2, 2, 20, 10);
  r.SetFiller(&stripes);
  TBitmap a, b;
  for (TBitmap* bmp : {&a, &b}) {
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(32, 16);
    FillBackground(*bmp);
  }
  r.Draw24(&a);
  r.DrawPerPixel(&b, pf24bit, false);
  EXPECT_TRUE(SamePixels(a, b));
  EXPECT_EQ(PixelAt(a, 4, 4).r, 10);
  EXPECT_EQ(PixelAt(a, 6, 4).r, 200);

  // A vertical gradient inside a composite next to the foreign filler.
  TKytCompositeFiller comp;
  comp.Add(new TKytVerticalGradient);
  comp.Add(new TStripeFiller);
  comp.SetFillerRect(1, {0, 0, 100, 100});
  r.SetFiller(&comp);
  FillBackground(a);
  r.Draw24(&a);
  EXPECT_EQ(PixelAt(a, 6, 4).g, 200);

  auto solid = std::make_unique<TKytSolidFiller>();
  solid->SetColor(0x0000FF);
  THalfRectangle half;
  half.Rectangle(2, 2, 5, 5);
  half.SetFiller(solid.get());
  FillBackground(a);
  FillBackground(b);
  half.Draw24(&a);
  half.DrawPerPixel(&b, pf24bit, false);
  EXPECT_TRUE(SamePixels(a, b));
  const auto bg = filltest::Background(1, 1);
  EXPECT_EQ(PixelAt(a, 1, 1).r, KytCalcProportion(bg.r, 255, 255, 128));  // every pixel at coverage 0.5
}

}  // namespace
}  // namespace kyt

namespace kyt {
namespace {

// Rings as gradient frames draw them: a cut rectangle minus a smaller one
// (sometimes sharing edges, sometimes with a third figure), in the row
// coverage of subtraction figures against the per-pixel walk.
TEST(SpanPath, SubtractionRingsSameAsPerPixelWalk) {
  constexpr int kScenes = 800;
  for (int seed = 1; seed <= kScenes; ++seed) {
    TRandomScene rnd(static_cast<unsigned>(seed) + 77000u);
    auto cutRect = [&](const TRect& r) {
      auto* c = new TKytCustomCutRectangle;
      c->Rectangle(r);
      for (Byte k = rcTopLeft; k <= rcBottomRight; ++k)
        c->SetCornerCut(static_cast<TKytRectangleCorner>(k), static_cast<TKytCutType>(rnd.Int(0, 2)));
      c->SetCutX(rnd.Int(0, 6));
      c->SetCutY(rnd.Int(0, 6));
      return c;
    };
    const TRect outer{rnd.Int(-4, 10), rnd.Int(-4, 8), rnd.Int(20, 70), rnd.Int(14, 52)};
    TRect inner = outer;
    inner.Left += rnd.Int(0, 4);
    inner.Top += rnd.Int(0, 4);
    inner.Right -= rnd.Int(0, 4);
    inner.Bottom -= rnd.Int(0, 4);
    TKytSubtractionFigure ring;
    ring.Add(cutRect(outer));
    ring.Add(cutRect(inner));
    if (rnd.Chance(20)) ring.Add(cutRect({inner.Left + 3, inner.Top - 2, inner.Right + 4, inner.Bottom - 3}));
    ring.SetBorderWidth(rnd.Chance(60) ? 0 : rnd.Int(1, 2));
    ring.SetBorderColor(rnd.Int(0, 0xFFFFFF));
    ring.SetAntiAliasing(rnd.Chance(70));
    ring.SetSoftBorder(rnd.Chance(30));
    std::unique_ptr<TKytFiller> filler(rnd.Filler());
    ring.SetFiller(filler.get());
    const bool is32 = rnd.Chance(40);
    const TPixelFormat pf = is32 ? pf32bit : pf24bit;
    TBothPaths paths(pf, 72, 56);
    ASSERT_TRUE(paths.Agree(ring, true)) << "scene " << seed;
    ring.Clear(true);
  }
}

// The fillers the ring tests draw with: a vertical gradient with alpha, an
// elliptic fill and a translucent solid color.
struct TRingFillers {
  TKytVerticalGradient Vertical;
  TKytEllipseFiller Ellipse;
  TKytSolidFiller Solid;
  TRingFillers() {
    Vertical.SetFixedColors(0, 0x2040F0);
    Vertical.SetFixedColors(1, 0xF0C020);
    Vertical.SetFixedAlpha(1, 120);
    Ellipse.SetFixedColors(0, 0x10E030);
    Ellipse.SetFixedColors(1, 0x8010C0);
    Solid.SetFixedColors(0, 0x5A9EC3);
    Solid.SetFixedAlpha(0, 90);
  }
};

// Tall frame rings whose straight rows repeat: a row equal to the one before
// keeps that row's coverage, so the rows where that starts and stops matter:
// the outer figure's rows above and below the inner one (nothing
// subtracted), the inner figure's border band (its vertical coverage
// changes from row to row), the corner rows of either figure, and rows of
// other figures drawn in between with the same row buffers.
TEST(SpanPath, FrameRingsWithRepeatedRowsSameAsPerPixelWalk) {
  struct TCase {
    bool RoundOuter, RoundInner;
    Integer Cut, InnerTop, InnerBottom, Border;
  };
  const TCase cases[] = {
      {false, false, 0, 6, 40, 0}, {false, false, 0, 2, 46, 2}, {true, true, 4, 3, 44, 1},
      {true, false, 3, 1, 47, 0},  {false, true, 5, 9, 30, 2},  {true, true, 1, 0, 48, 1},
  };
  TRingFillers fillers;
  TKytFiller* const ringFillers[] = {&fillers.Vertical, &fillers.Ellipse, &fillers.Solid};
  auto rect = [](bool aRound, Integer aCut, const TRect& r) -> TKytFigure* {
    if (!aRound) {
      auto* f = new TKytRectangle;
      f->Rectangle(r);
      return f;
    }
    auto* f = new TKytCustomCutRectangle;
    f->Rectangle(r);
    for (Byte k = rcTopLeft; k <= rcBottomRight; ++k)
      f->SetCornerCut(static_cast<TKytRectangleCorner>(k), k == rcTopRight ? ctLine : ctRound);
    f->SetCutX(aCut);
    f->SetCutY(aCut);
    return f;
  };
  int scene = 0;
  for (const TCase& c : cases)
    for (TKytFiller* filler : ringFillers)
      for (const TPixelFormat pf : {pf24bit, pf32bit})
        for (const bool transparent : {false, true}) {
          ++scene;
          TKytSubtractionFigure ring;
          ring.Add(rect(c.RoundOuter, c.Cut + 2, {3, 2, 60, 50}));
          ring.Add(rect(c.RoundInner, c.Cut, {5, c.InnerTop, 58, c.InnerBottom}));
          ring.SetBorderWidth(c.Border);
          ring.SetBorderColor(0x304050);
          ring.SetAntiAliasing(true);
          ring.SetTransparent(transparent);
          ring.SetFiller(filler);
          TBothPaths paths(pf, 64, 54);
          ASSERT_TRUE(paths.Agree(ring, true)) << "scene " << scene;
          // The same ring again over what it drew, after a figure of its
          // own in the same buffers.
          TKytRectangle other;
          other.Rectangle(10, 8, 30, 20);
          other.SetFiller(&fillers.Ellipse);
          other.Draw(&paths.Fast, pf, true);
          other.DrawPerPixel(&paths.Slow, pf, true);
          ASSERT_TRUE(paths.Agree(ring, true)) << "scene " << scene << " drawn again";
          ring.Clear(true);
        }
}

// Subtractions inside subtractions, as the first item or a later one: each
// level keeps row buffers of its own while the levels are drawn together.
TEST(SpanPath, NestedSubtractionsSameAsPerPixelWalk) {
  for (int seed = 1; seed <= 300; ++seed) {
    TRandomScene rnd(static_cast<unsigned>(seed) + 91000u);
    auto cutRect = [&](Integer l, Integer t, Integer r, Integer b) {
      auto* c = new TKytCustomCutRectangle;
      c->Rectangle(l, t, r, b);
      for (Byte k = rcTopLeft; k <= rcBottomRight; ++k)
        c->SetCornerCut(static_cast<TKytRectangleCorner>(k), static_cast<TKytCutType>(rnd.Int(0, 2)));
      c->SetCutX(rnd.Int(0, 5));
      c->SetCutY(rnd.Int(0, 5));
      return c;
    };
    auto ring = [&](Integer l, Integer t, Integer r, Integer b, Integer w) {
      auto* s = new TKytSubtractionFigure;
      s->Add(cutRect(l, t, r, b));
      s->Add(cutRect(l + w, t + w, r - w, b - w));
      return s;
    };
    TKytSubtractionFigure top;
    const bool nestedFirst = rnd.Chance(50);
    if (nestedFirst) {
      top.Add(ring(rnd.Int(-3, 6), rnd.Int(-3, 6), rnd.Int(40, 66), rnd.Int(30, 46), rnd.Int(1, 6)));
      top.Add(cutRect(rnd.Int(10, 30), rnd.Int(-4, 20), rnd.Int(30, 60), rnd.Int(20, 50)));
    } else {
      top.Add(cutRect(rnd.Int(-3, 6), rnd.Int(-3, 6), rnd.Int(40, 66), rnd.Int(30, 46)));
      top.Add(ring(rnd.Int(8, 20), rnd.Int(6, 14), rnd.Int(30, 56), rnd.Int(24, 40), rnd.Int(1, 4)));
    }
    top.SetBorderWidth(rnd.Chance(60) ? 0 : 1);
    top.SetAntiAliasing(rnd.Chance(70));
    std::unique_ptr<TKytFiller> filler(rnd.Filler());
    top.SetFiller(filler.get());
    const TPixelFormat pf = rnd.Chance(40) ? pf32bit : pf24bit;
    TBothPaths paths(pf, 70, 50);
    ASSERT_TRUE(paths.Agree(top, true)) << "scene " << seed << (nestedFirst ? " (nested first)" : " (nested second)");
    for (Integer i = 0; i < top.Count(); ++i)
      if (auto* s = KytFastCast<TKytSubtractionFigure>(top.Item(i))) s->Clear(true);
    top.Clear(true);
  }
}

// Rings whose inner figure is a rectangle take the inner coverage only
// where the outer figure covers: outer figures of every row kind (cut
// rectangle, circle, line, a foreign class walked pixel by pixel), inner
// rectangles plain and cut, sides missing (the inner edge on the outer
// one), inner border bands (inner rows of coverage below 1, so no hole),
// inner figures reaching past the outer one and rows above and below it.
TEST(SpanPath, RingsWithARectangularInnerFigureSameAsPerPixelWalk) {
  struct TCase {
    int Outer;  // 0 cut rectangle, 1 circle, 2 line, 3 foreign
    TRect Inner;
    Integer InnerCut, Border;
    bool Soft;
  };
  const TCase cases[] = {
      {0, {5, 5, 57, 31}, 3, 0, false},  {0, {4, 4, 58, 32}, 0, 0, false},  {0, {4, 9, 58, 32}, 2, 1, false},
      {0, {9, 4, 58, 40}, 5, 2, true},   {0, {-3, 8, 70, 20}, 4, 0, false}, {0, {12, 10, 20, 14}, 1, 1, false},
      {1, {22, 14, 42, 30}, 0, 0, false}, {1, {18, 10, 46, 34}, 4, 1, true}, {2, {10, 14, 50, 22}, 2, 0, false},
      {2, {0, 0, 60, 40}, 6, 2, false},  {3, {8, 8, 50, 30}, 3, 1, false},
  };
  // A vertical gradient, an elliptic fill, one color over the whole row
  // (the drawers then fetch nothing), and a composite whose left band ends
  // inside the ring, so that rows of one value over the interior are not so
  // over the whole row.
  TRingFillers fillers;
  TKytVerticalGradient& vertical = fillers.Vertical;
  TKytEllipseFiller& ellipse = fillers.Ellipse;
  TKytSolidFiller& solid = fillers.Solid;
  TKytCompositeFiller bands;
  for (const Integer color : {0x3070A0, 0xC05020}) {
    auto* band = new TKytVerticalGradient;
    band->SetFixedColors(0, color);
    band->SetFixedColors(1, color ^ 0x00FF00);
    bands.Add(band);
  }
  bands.SetFillerRect(0, {0, 0, 8, 44});
  bands.SetFillerRect(1, {9, 0, 66, 44});
  int scene = 0;
  for (const TCase& c : cases)
    for (TKytFiller* filler : {static_cast<TKytFiller*>(&vertical), static_cast<TKytFiller*>(&ellipse),
                               static_cast<TKytFiller*>(&solid), static_cast<TKytFiller*>(&bands)})
      for (const TPixelFormat pf : {pf24bit, pf32bit})
        for (const bool transparent : {false, true}) {
          ++scene;
          TKytSubtractionFigure ring;
          if (c.Outer == 0) {
            auto* o = new TKytCustomCutRectangle;
            o->Rectangle(4, 4, 58, 32);
            for (Byte k = rcTopLeft; k <= rcBottomRight; ++k)
              o->SetCornerCut(static_cast<TKytRectangleCorner>(k), k == rcBottomLeft ? ctLine : ctRound);
            o->SetCutX(5);
            o->SetCutY(4);
            ring.Add(o);
          } else if (c.Outer == 1) {
            auto* o = new TKytCircle;
            o->SetCenter({32, 22});
            o->SetRadius(17);
            ring.Add(o);
          } else if (c.Outer == 2) {
            auto* o = new TKytLine;
            o->SetPointFrom({6, 30});
            o->SetPointTo({56, 8});
            o->SetWidth(14);
            ring.Add(o);
          } else {
            ring.Add(new TKytUnionFigure);
            auto* part = new TKytCircle;
            part->SetCenter({28, 18});
            part->SetRadius(15);
            static_cast<TKytUnionFigure*>(ring.Item(0))->Add(part);
          }
          auto* in = new TKytCustomCutRectangle;
          in->Rectangle(c.Inner);
          for (Byte k = rcTopLeft; k <= rcBottomRight; ++k) in->SetCornerCut(static_cast<TKytRectangleCorner>(k), ctRound);
          in->SetCutX(c.InnerCut);
          in->SetCutY(c.InnerCut);
          ring.Add(in);
          ring.SetBorderWidth(c.Border);
          ring.SetBorderColor(0x304050);
          ring.SetSoftBorder(c.Soft);
          ring.SetTransparent(transparent);
          ring.SetFiller(filler);
          ASSERT_TRUE(TBothPaths(pf, 66, 44).Agree(ring, !transparent)) << "scene " << scene;
          if (auto* u = KytFastCast<TKytUnionFigure>(ring.Item(0))) u->Clear(true);
          ring.Clear(true);
        }
}

// Corner rows of cut rectangles fill the columns their corners hold as one
// run and take the coverage formula only on the corners' edges: cuts where
// that starts (1 pixel) and stops (above 2^15), cuts wider than half the
// shape so that the corners of a row meet, lopsided quarter ellipses,
// border bands, mirrored axes and every corner type, against the walk.
TEST(SpanPath, CutCornerRowsSameAsPerPixelWalk) {
  struct TCase {
    TRect R;
    Integer CutX, CutY, Border;
  };
  const TCase cases[] = {
      {{2, 2, 60, 40}, 1, 1, 0},        {{2, 2, 60, 40}, 2, 3, 1},      {{3, 1, 61, 45}, 12, 12, 0},
      {{3, 1, 61, 45}, 12, 12, 3},      {{1, 2, 50, 44}, 40, 3, 0},     {{1, 2, 50, 44}, 3, 40, 2},
      {{4, 4, 30, 28}, 20, 18, 0},      {{4, 4, 30, 28}, 20, 18, 1},    {{60, 44, 2, 3}, 9, 7, 1},
      {{60, 3, 2, 44}, 17, 5, 0},       {{-32700, -32700, 50, 40}, 32768, 32768, 0},
      {{-32700, -32700, 50, 40}, 32769, 32769, 0},                      {{-40000, 5, 50, 40}, 32768, 7, 2},
      {{5, 5, 55, 42}, 0, 9, 0},        {{5, 5, 55, 42}, 30000, 1, 1},
  };
  const TKytCutType kinds[][4] = {{ctRound, ctRound, ctRound, ctRound},
                                  {ctLine, ctLine, ctLine, ctLine},
                                  {ctRound, ctLine, ctNone, ctRound},
                                  {ctNone, ctRound, ctLine, ctNone}};
  TKytVerticalGradient filler;
  filler.SetFixedColors(0, 0x2040F0);
  filler.SetFixedColors(1, 0xF0C020);
  filler.SetFixedAlpha(1, 90);
  int scene = 0;
  for (const TCase& c : cases)
    for (const auto& k : kinds)
      for (const TPixelFormat pf : {pf24bit, pf32bit}) {
        ++scene;
        TKytCustomCutRectangle r;
        r.Rectangle(c.R.Left, c.R.Top, c.R.Right, c.R.Bottom);
        for (Byte i = rcTopLeft; i <= rcBottomRight; ++i) r.SetCornerCut(static_cast<TKytRectangleCorner>(i), k[i]);
        r.SetCutX(c.CutX);
        r.SetCutY(c.CutY);
        r.SetBorderWidth(c.Border);
        r.SetBorderColor(0x102030);
        r.SetFiller(&filler);
        ASSERT_TRUE(TBothPaths(pf, 66, 50).Agree(r, true)) << "scene " << scene;
      }
}

// A fill of one value over the pixels a row writes, though not over the
// whole drawing area (bands that end where the figure does), is composed
// without fetching: bands that end exactly on the figure's first and last
// columns, one column inside or outside them, border bands that widen the
// written part past the bands, corner rows that narrow it, and rings whose
// hole splits it, against the walk.
TEST(SpanPath, RowsOfOneValueWhereWrittenSameAsPerPixelWalk) {
  struct TCase {
    Integer Left, Right;  // the bands' columns
    Integer Cut, Border;
    bool Ring;
  };
  const TCase cases[] = {
      {4, 50, 0, 0, false}, {5, 50, 0, 0, false}, {4, 49, 0, 0, false}, {3, 51, 0, 0, false},
      {4, 50, 0, 2, false}, {2, 52, 0, 2, false}, {4, 50, 6, 0, false}, {6, 48, 6, 0, false},
      {7, 47, 6, 1, false}, {4, 50, 6, 0, true},  {5, 49, 3, 1, true},  {4, 50, 0, 0, true},
  };
  int scene = 0;
  for (const TCase& c : cases)
    for (const TPixelFormat pf : {pf24bit, pf32bit})
      for (const bool transparent : {false, true}) {
        ++scene;
        TKytCompositeFiller bands;
        const Integer colors[] = {0x3070A0, 0xC05020};
        for (Integer k = 0; k < 2; ++k) {
          auto* band = new TKytVerticalGradient;
          band->SetFixedColors(0, colors[k]);
          band->SetFixedColors(1, colors[k] ^ 0x00FF00);
          band->SetFixedAlpha(1, 140);
          bands.Add(band);
        }
        bands.SetFillerRect(0, {c.Left, 0, c.Right, 16});
        bands.SetFillerRect(1, {c.Left, 17, c.Right, 40});
        auto* outer = new TKytCustomCutRectangle;
        outer->Rectangle(4, 4, 50, 30);
        for (Byte k = rcTopLeft; k <= rcBottomRight; ++k)
          outer->SetCornerCut(static_cast<TKytRectangleCorner>(k), k == rcTopRight ? ctLine : ctRound);
        outer->SetCutX(c.Cut);
        outer->SetCutY(c.Cut);
        TKytSubtractionFigure ring;
        std::unique_ptr<TKytFigure> single;
        TKytFigure* fig = outer;
        if (c.Ring) {
          ring.Add(outer);
          auto* in = new TKytCustomCutRectangle;
          in->Rectangle(6, 6, 48, 28);
          for (Byte k = rcTopLeft; k <= rcBottomRight; ++k) in->SetCornerCut(static_cast<TKytRectangleCorner>(k), ctRound);
          in->SetCutX(Max(c.Cut - 2, 0));
          in->SetCutY(Max(c.Cut - 2, 0));
          ring.Add(in);
          fig = &ring;
        } else {
          single.reset(outer);
        }
        fig->SetBorderWidth(c.Border);
        fig->SetBorderColor(0x304050);
        fig->SetTransparent(transparent);
        fig->SetFiller(&bands);
        ASSERT_TRUE(TBothPaths(pf, 56, 36).Agree(*fig, !transparent)) << "scene " << scene;
        if (c.Ring) ring.Clear(true);
      }
}

// Vertical gradients walk the values of a short drawing's rows once and
// find those of a taller one row by row: drawings just below and above
// the walked height, with the gradient's base row above, inside and below
// them, and three stops (values past the last stop), against the walk.
TEST(SpanPath, VerticalRowsWalkedOrFoundSameAsPerPixelWalk) {
  int scene = 0;
  for (const Integer height : {60, 62, 63, 64, 66, 90})
    for (const Integer base : {-30, 0, 17, 40, 120})
      for (const TPixelFormat pf : {pf24bit, pf32bit}) {
        ++scene;
        TKytVerticalGradient filler;
        filler.SetColorCount(3);
        filler.SetFixedColors(0, 0x2040F0);
        filler.SetFixedColors(1, 0xF0C020);
        filler.SetFixedColors(2, 0x10A0B0);
        filler.SetFixedAlpha(1, 90);
        TKytRectangle r;
        r.Rectangle(3, 1, 30, height - 2);
        r.SetAutoBoundFill(false);
        r.SetFiller(&filler);
        filler.SetBasePoint({0, base});
        filler.SetHeight(37);
        ASSERT_TRUE(TBothPaths(pf, 36, height).Agree(r, true)) << "scene " << scene;
      }
}

// Elliptic fillers with axes along x and y read their rows by magnitude:
// centres left of, on and right of the drawn columns (so that the columns
// take magnitudes from 0 or from further out, on one side or on both),
// mirrored axes and rows above, across and below the centre.
TEST(SpanPath, AxisAlignedEllipseRowsSameAsPerPixelWalk) {
  struct TCase {
    TPoint Base;
    TPoint N, T;
  };
  const TCase cases[] = {
      {{-40, 20}, {150, 0}, {0, 40}},  {{-1, 20}, {90, 0}, {0, 30}},   {{0, -5}, {70, 0}, {0, -60}},
      {{31, 24}, {20, 0}, {0, 15}},    {{31, 24}, {-20, 0}, {0, -15}}, {{65, 60}, {80, 0}, {0, 70}},
      {{66, 10}, {-90, 0}, {0, 70}},   {{120, 25}, {160, 0}, {0, 30}}, {{33, 100}, {40, 0}, {0, 200}},
  };
  int scene = 0;
  for (const TCase& c : cases)
    for (const bool round : {false, true})
      for (const TPixelFormat pf : {pf24bit, pf32bit}) {
        ++scene;
        std::unique_ptr<TKytFiller> f;
        if (round)
          f = std::make_unique<TKytRoundFiller>();
        else
          f = std::make_unique<TKytEllipseFiller>();
        f->SetColorCount(3);
        f->SetFixedColors(0, 0x10E040);
        f->SetFixedColors(1, 0xA02080);
        f->SetFixedColors(2, 0x3060F0);
        f->SetFixedAlpha(1, 140);
        f->SetBasePoint(c.Base);
        f->SetVectorN(c.N);
        f->SetVectorT(c.T);
        TKytRoundRectangle r;
        r.SetAutoBoundFill(false);
        r.Rectangle(-3, 2, 70, 47);
        r.SetFiller(f.get());
        ASSERT_TRUE(TBothPaths(pf, 66, 50).Agree(r, true)) << "scene " << scene;
      }
}

// Axis-aligned ellipses whose row tables hold from one magnitude to a few
// dozen (reversed sixteen, eight and one at a time), whose value tables
// have runs from one byte to far beyond sixteen and end a few bytes after
// the last radius, and channels whose stops agree (one value while the
// drawing stays within the ellipse, rising toward 255 beyond it); drawn as
// a composite item over a part of the rows.
TEST(SpanPath, EllipseTablesOfEveryLengthSameAsPerPixelWalk) {
  int scene = 0;
  for (const Integer colors : {2, 9})
    for (const bool agree : {false, true})
      for (const Integer scale : {1, 4})
        for (const Integer width : {1, 2, 7, 8, 9, 15, 16, 17, 24, 31, 33, 47})
          for (const Integer shift : {0, 3, -5})
            for (const TPixelFormat pf : {pf24bit, pf32bit}) {
              ++scene;
              auto* e = new TKytEllipseFiller;
              e->SetColorCount(colors);
              for (Integer i = 0; i < colors; ++i) {
                // Stops that agree in alpha and blue, the other channels too
                // in every other scene.
                const TColor varying = static_cast<TColor>(0x0F3A71 * (i + 1) & 0xFFFFFF);
                e->SetFixedColors(i, agree ? (scene % 2 ? 0xC08040 : (varying & 0xFFFF) | 0xC00000) : varying);
                e->SetFixedAlpha(i, static_cast<Byte>(agree ? 200 : 255 - 23 * i));
              }
              e->SetBasePoint({width / 2 + shift, 12 + shift});
              e->SetVectorN({scale * (width / 2 + 1), 0});
              e->SetVectorT({0, scale * (6 + width / 3)});
              TKytCompositeFiller c;
              c.Add(e);
              c.SetFillerRect(0, {0, 4, width + 2, 14});
              c.Add(new TKytSolidFiller);
              c.SetFillerRect(1, {-5, -5, 80, 60});
              TKytRectangle r;
              r.SetAutoBoundFill(false);
              r.Rectangle(0, 0, width + 3, 30);
              r.SetFiller(&c);
              ASSERT_TRUE(TBothPaths(pf, width + 6, 34).Agree(r, scene % 3 == 0)) << "scene " << scene;
              // The elliptic filler alone, so that a drawing all of whose
              // channels have one value takes it as the whole drawing's.
              TKytFiller* alone = c.Item(0);
              r.SetFiller(alone);
              ASSERT_TRUE(TBothPaths(pf, width + 6, 34).Agree(r, scene % 3 == 0)) << "alone, scene " << scene;
            }
}

// Frame rings whose inner rectangle's reach (its columns and the border
// band of the sides that have one) starts and stops at every place within
// the outer figure's row: bands of 0 to 3 pixels on some sides only, inner
// rectangles at the outer edge or beyond it, mirrored inner axes, and a
// border width of -1.
TEST(SpanPath, RingsWhereTheInnerReachEndsSameAsPerPixelWalk) {
  TKytHorizontalGradient filler;
  filler.SetFixedColors(0, 0x20A0F0);
  filler.SetFixedColors(1, 0xF04010);
  filler.SetFixedAlpha(0, 170);
  const TRect inners[] = {{6, 5, 40, 24}, {3, 3, 43, 26}, {1, 5, 46, 24}, {12, 9, 14, 20}, {40, 24, 6, 5}};
  const TKytBorderSides sides[] = {KytAllBorderSides, {ebsLeft}, {ebsRight, ebsTop}, {}};
  int scene = 0;
  for (const TRect& inner : inners)
    for (const TKytBorderSides s : sides)
      for (const Integer border : {-1, 0, 1, 3})
        for (const bool cut : {false, true})
          for (const TPixelFormat pf : {pf24bit, pf32bit}) {
            ++scene;
            TKytSubtractionFigure ring;
            auto* o = new TKytRoundRectangle;
            o->Rectangle(3, 3, 43, 26);
            ring.Add(o);
            TKytFigure* in;
            if (cut) {
              auto* c = new TKytRoundRectangle;
              c->Rectangle(inner);
              in = c;
            } else {
              auto* r = new TKytRectangle;
              r->Rectangle(inner);
              in = r;
            }
            ring.Add(in);
            ring.SetBorderWidth(border);
            in->SetBorderSides(s);
            ring.SetAntiAliasing(scene % 3 != 0);
            ring.SetFiller(&filler);
            ASSERT_TRUE(TBothPaths(pf, 50, 30).Agree(ring, scene % 2 == 0)) << "scene " << scene;
            ring.Clear(true);
          }
}

}  // namespace
}  // namespace kyt
