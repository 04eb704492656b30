// The span drawing path (Draw24, Draw32) against the per-pixel walk
// (DrawPerPixel) on many random figures, fillers and drawing options, and
// the fallbacks for classes the span path does not know.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "fill/figures.h"
#include "fill/fillers.h"
#include "fill_test_util.h"
#include "graphics/color_utils.h"

namespace kyt {
namespace {

using filltest::FillBackground;
using filltest::PixelAt;
using filltest::SamePixels;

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

  TKytFigure* Shape(int depth = 0) {
    TKytFigure* fig;
    const int kind = depth < 1 ? Int(0, 6) : Int(0, 4);
    switch (kind) {
      case 0: {
        auto* r = new TKytRectangle;
        r->Rectangle(Int(-10, 50), Int(-10, 40), Int(-10, 70), Int(-10, 55));
        fig = r;
        break;
      }
      case 1:
      case 2: {
        TKytCutBaseRectangle* r;
        if (kind == 1) {
          auto* c = new TKytCustomCutRectangle;
          c->SetCutX(Int(-2, 30));
          c->SetCutY(Int(-2, 30));
          for (auto corner : {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight})
            c->SetCornerCut(corner, static_cast<TKytCutType>(Int(0, 3)));
          r = c;
        } else {
          r = new TKytRoundRectangle;
        }
        const Integer l = Int(-10, 40), t = Int(-10, 30);
        if (Chance(10))
          r->Rectangle(l, t, l - Int(0, 20), t - Int(0, 20));  // reversed vectors
        else
          r->Rectangle(l, t, l + Int(0, 60), t + Int(0, 50));
        fig = r;
        break;
      }
      case 3: {
        auto* c = new TKytCircle;
        c->SetCenter({Int(-5, 70), Int(-5, 50)});
        c->SetRadius(Int(0, 30));
        fig = c;
        break;
      }
      case 4: {
        auto* l = new TKytLine;
        l->SetPointFrom({Int(-5, 70), Int(-5, 50)});
        l->SetPointTo({Int(-5, 70), Int(-5, 50)});
        l->SetWidth(Int(0, 9));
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
    fig->SetBorderWidth(Chance(50) ? 0 : Int(1, 4));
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

 private:
  std::mt19937 FRng;
};

void ClearFigure(TKytFigure* f) {
  if (auto* c = dynamic_cast<TKytContainerFigure*>(f)) {
    for (Integer i = 0; i < c->Count(); ++i) ClearFigure(c->GetItem(i));
    c->Clear(true);
  }
}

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
    TBitmap fast, slow;
    for (TBitmap* b : {&fast, &slow}) {
      b->SetPixelFormat(pf);
      b->SetSize(64, 48);
      FillBackground(*b);
    }
    fig->Draw(&fast, pf, premult);
    fig->DrawPerPixel(&slow, pf, premult);
    ASSERT_TRUE(SamePixels(fast, slow)) << "scene " << seed;
    TBitmap untouched;
    untouched.SetPixelFormat(pf);
    untouched.SetSize(64, 48);
    FillBackground(untouched);
    if (!SamePixels(fast, untouched)) ++written;
    ClearFigure(fig.get());
  }
  EXPECT_GT(written, kScenes / 2);  // the scenes do draw something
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
