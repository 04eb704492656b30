// Figures: coverage, include rectangles, the pixel rules of 24-bit and
// 32-bit drawing, positioning of fillers, drawing onto a device context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "fill/figures.h"
#include "fill/fillers.h"
#include "fill_test_util.h"
#include "graphics/color_utils.h"
#include "platform/gdi/dc.h"
#include "platform/rtl/arith.h"

namespace kyt {
namespace {

using filltest::Background;
using filltest::FillBackground;
using filltest::PixelAt;
using filltest::Px;
using filltest::Rgb;

std::unique_ptr<TKytSolidFiller> Solid(Integer color, Byte alpha = 255) {
  auto f = std::make_unique<TKytSolidFiller>();
  f->SetColor(color);
  f->SetStartAlpha(alpha);
  f->SetEndAlpha(alpha);
  return f;
}

std::unique_ptr<TBitmap> Canvas(TPixelFormat pf, Integer w = 24, Integer h = 24) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf);
  b->SetSize(w, h);
  FillBackground(*b);
  return b;
}

struct PixelCase {
  TPoint p;
  Px expected;  // 24-bit: alpha ignored
};

void ExpectPixels24(TBitmap& bmp, std::initializer_list<PixelCase> cases) {
  for (const auto& k : cases)
    EXPECT_EQ(Rgb(PixelAt(bmp, k.p.X, k.p.Y)), Rgb(k.expected)) << "at " << k.p.X << "," << k.p.Y;
}

Px Bg(Integer x, Integer y) { return Background(x, y); }

Px Blend(const Px& from, const Px& to, Integer dist) {
  return {KytCalcProportion(from.r, to.r, 255, dist), KytCalcProportion(from.g, to.g, 255, dist),
          KytCalcProportion(from.b, to.b, 255, dist), 255};
}

const Px kRed{255, 0, 0, 255};
const Px kBlue{0, 0, 255, 255};

TEST(Rectangle, CoversBothEdgesInclusive) {
  auto red = Solid(0x0000FF);
  TKytRectangle r(red.get());
  r.Rectangle(0, 0, 10, 10);
  EXPECT_EQ(r.IncludeRect(), (TRect{-1, -1, 11, 11}));
  auto bmp = Canvas(pf24bit);
  r.Draw24(bmp.get());
  ExpectPixels24(*bmp, {{{0, 0}, kRed}, {{10, 10}, kRed}, {{10, 0}, kRed}, {{11, 5}, Bg(11, 5)}, {{5, 11}, Bg(5, 11)}});
  Integer bw;
  EXPECT_EQ(r.IsInside({11, 5}, bw), 0.0);
  EXPECT_EQ(bw, -1);
}

TEST(Rectangle, HardBorderBandAndMissingSide) {
  auto red = Solid(0x0000FF);
  TKytRectangle r(red.get());
  r.Rectangle(5, 5, 15, 15);
  r.SetBorderWidth(2);
  r.SetBorderColor(0xFF0000);
  EXPECT_EQ(r.IncludeRect(), (TRect{2, 2, 18, 18}));
  auto bmp = Canvas(pf24bit);
  r.Draw24(bmp.get());
  ExpectPixels24(*bmp, {{{4, 10}, kBlue}, {{3, 10}, kBlue}, {{2, 10}, Bg(2, 10)}, {{5, 10}, kRed},
                        {{16, 10}, kBlue}, {{17, 10}, kBlue}, {{10, 3}, kBlue}, {{3, 3}, kBlue}});
  r.SetBorderSides(KytAllBorderSides - TKytBorderSides{ebsLeft});
  auto bmp2 = Canvas(pf24bit);
  r.Draw24(bmp2.get());
  ExpectPixels24(*bmp2, {{{4, 10}, Bg(4, 10)}, {{3, 10}, Bg(3, 10)}, {{16, 10}, kBlue}, {{5, 10}, kRed}});
}

TEST(Rectangle, AntiAliasingOffPaintsTheBandWithTheBorderColor) {
  auto red = Solid(0x0000FF);
  TKytRectangle r(red.get());
  r.Rectangle(5, 5, 15, 15);
  r.SetBorderWidth(2);
  r.SetBorderColor(0xFF0000);
  r.SetAntiAliasing(false);
  auto bmp = Canvas(pf24bit);
  r.Draw24(bmp.get());
  ExpectPixels24(*bmp, {{{4, 10}, kBlue}, {{3, 10}, kBlue}, {{5, 10}, kRed}, {{2, 10}, Bg(2, 10)}});
}

TEST(Rectangle, SoftBorderBlendsBothSidesOfTheBand) {
  auto red = Solid(0x0000FF);
  TKytRectangle r(red.get());
  r.Rectangle(5, 5, 15, 15);
  r.SetBorderWidth(2);
  r.SetBorderColor(0xFF0000);
  r.SetSoftBorder(true);
  auto bmp = Canvas(pf24bit);
  r.Draw24(bmp.get());
  // d = 1: coverage 2/3, dist 170 > 127: from the border color toward the
  // filler by 43/127; d = 2: dist 85: from the background toward the border
  // color by 85/127.
  const Px d1{KytCalcProportion(0, 255, 127, 43), 0, KytCalcProportion(255, 0, 127, 43), 255};
  const Px b2 = Bg(3, 10);
  const Px d2{KytCalcProportion(b2.r, 0, 127, 85), KytCalcProportion(b2.g, 0, 127, 85), KytCalcProportion(b2.b, 255, 127, 85), 255};
  ExpectPixels24(*bmp, {{{4, 10}, d1}, {{3, 10}, d2}, {{5, 10}, kRed}});
}

TEST(Circle, RadiusFiveCoverageAndBlend) {
  auto red = Solid(0x0000FF);
  TKytCircle c(red.get());
  c.SetCenter({10, 10});
  c.SetRadius(5);
  EXPECT_EQ(c.VectorN(), (TPoint{0, 5}));
  EXPECT_EQ(c.VectorT(), (TPoint{5, 0}));
  EXPECT_EQ(c.IncludeRect(), (TRect{4, 4, 16, 16}));
  Integer bw;
  EXPECT_EQ(c.IsInside({13, 14}, bw), 1.0);
  EXPECT_NEAR(c.IsInside({14, 14}, bw), 0.343, 0.0005);
  EXPECT_LE(c.IsInside({10, 4}, bw), 0.0);
  auto bmp = Canvas(pf24bit);
  c.Draw24(bmp.get());
  ExpectPixels24(*bmp, {{{13, 14}, kRed}, {{14, 14}, Blend(Bg(14, 14), kRed, 88)}, {{10, 4}, Bg(10, 4)}});
  c.SetAntiAliasing(false);
  EXPECT_EQ(c.IncludeRect(), (TRect{5, 5, 15, 15}));
}

TEST(Subtraction, RingLeavesTheCentreUntouched) {
  auto red = Solid(0x0000FF);
  auto* outer = new TKytCircle;
  outer->SetCenter({10, 10});
  outer->SetRadius(6);
  auto* inner = new TKytCircle;
  inner->SetCenter({10, 10});
  inner->SetRadius(3);
  TKytSubtractionFigure ring;
  ring.Add(outer);
  ring.Add(inner);
  ring.SetFiller(red.get());
  EXPECT_EQ(ring.IncludeRect(), outer->IncludeRect());
  auto bmp = Canvas(pf24bit);
  ring.Draw24(bmp.get());
  ExpectPixels24(*bmp, {{{10, 10}, Bg(10, 10)}, {{12, 10}, Bg(12, 10)}, {{13, 10}, Bg(13, 10)}, {{14, 10}, kRed},
                        {{15, 10}, kRed}, {{16, 10}, kRed}, {{17, 10}, Bg(17, 10)}});
  ring.Clear(true);
  EXPECT_EQ(ring.Count(), 0);
  EXPECT_EQ(ring.IncludeRect(), (TRect{}));
  Integer bw;
  EXPECT_EQ(ring.IsInside({10, 10}, bw), 0.0);
}

TEST(Subtraction, CoverageRules) {
  // A figure whose coverage is whatever the test sets.
  struct Fixed : TKytFigure {
    double v = 0;
    double IsInside(const TPoint&, Integer& bw) override {
      bw = 3;
      return v;
    }
  };
  struct Case {
    double a, s, expected;
  } cases[] = {
      {0.4, 1.0, 0.0}, {0.4, 0.7, 0.3}, {0.4, 0.5, 0.4}, {0.4, 0.0, 0.4},
      {1.0, 1.0, 0.0}, {1.0, 0.25, 0.75}, {1.0, 0.0, 1.0}, {0.0, 0.5, 0.0}, {-0.5, 0.0, -0.5},
  };
  for (const auto& k : cases) {
    Fixed first, other;
    first.v = k.a;
    other.v = k.s;
    TKytSubtractionFigure sub;
    sub.Add(&first);
    sub.Add(&other);
    Integer bw = 0;
    EXPECT_DOUBLE_EQ(sub.IsInside({0, 0}, bw), k.expected) << k.a << " minus " << k.s;
    EXPECT_EQ(bw, -1);
    TKytUnionFigure uni;
    uni.Add(&first);
    uni.Add(&other);
    EXPECT_DOUBLE_EQ(uni.IsInside({0, 0}, bw), std::max({0.0, k.a, k.s}));
  }
}

TEST(CutRectangle, LineCutCorner) {
  auto red = Solid(0x0000FF);
  TKytCustomCutRectangle r(red.get());
  r.Rectangle(4, 4, 20, 20);
  r.SetCutX(4);
  r.SetCutY(4);
  r.SetCornerCut(rcTopLeft, ctLine);
  auto bmp = Canvas(pf24bit);
  r.Draw24(bmp.get());
  ExpectPixels24(*bmp, {{{4, 4}, Bg(4, 4)}, {{8, 4}, kRed}, {{4, 8}, kRed}, {{20, 4}, kRed}, {{4, 20}, kRed}});
  Integer bw;
  EXPECT_LT(r.IsInside({4, 4}, bw), 0.0);
  EXPECT_DOUBLE_EQ(r.CornerInclude(1, 4, ctLine), 1 - 4 / std::sqrt(32.0));
  EXPECT_EQ(r.CornerInclude(4, 0, ctLine), 1.0);  // on the body's side of the chamfer
  EXPECT_EQ(r.CornerInclude(9, 9, ctNone), 1.0);
}

TEST(CutRectangle, RoundCornersFollowTheQuarterEllipse) {
  TKytCustomCutRectangle r;
  r.Rectangle(0, 0, 40, 20);
  r.SetCutX(10);
  r.SetCutY(5);
  for (auto corner : {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight}) r.SetCornerCut(corner, ctRound);
  Integer bw;
  // The corner point itself lies outside the quarter ellipse, the point on
  // its edge along an axis is inside.
  EXPECT_LT(r.IsInside({0, 0}, bw), 0.0);
  EXPECT_LT(r.IsInside({40, 20}, bw), 0.0);
  EXPECT_LT(r.IsInside({40, 0}, bw), 0.0);
  EXPECT_EQ(r.IsInside({10, 0}, bw), 1.0);
  EXPECT_EQ(r.IsInside({0, 5}, bw), 1.0);
  EXPECT_EQ(r.IsInside({20, 10}, bw), 1.0);
  // Across the quarter ellipse's edge: (3, 1) is 7, 4 from the region's
  // inner point (10, 5), where the ellipse radius is 7.584 and the distance
  // 8.062; (1, 1) lies well outside.
  EXPECT_NEAR(r.IsInside({3, 1}, bw), 0.5221, 0.0001);
  EXPECT_LT(r.IsInside({1, 1}, bw), -0.6);
  EXPECT_NEAR(r.IsInside({37, 19}, bw), 0.5221, 0.0001);  // the same point mirrored into the bottom-right corner
  EXPECT_DOUBLE_EQ(r.CornerInclude(0, 7, ctRound), 1 - (7 - 5));  // AX = 0: the angle is a right angle, g = FYCut
  // Degenerate cuts answer numbers, not NaN.
  r.SetCutY(0);
  EXPECT_FALSE(std::isnan(r.CornerInclude(0, 0, ctRound)));
  EXPECT_FALSE(std::isnan(r.CornerInclude(3, 0, ctRound)));
  r.SetCutX(0);
  EXPECT_EQ(r.CornerInclude(0, 0, ctLine), 1.0);
}

TEST(Line, WidthThreeCoversFourRows) {
  auto red = Solid(0x0000FF);
  TKytLine l(red.get());
  l.SetPointFrom({0, 5});
  l.SetPointTo({10, 5});
  l.SetWidth(3);
  EXPECT_EQ(l.WidthLeft(), 2);
  EXPECT_EQ(l.WidthRight(), 1);
  EXPECT_EQ(l.VectorT(), (TPoint{0, 10}));
  EXPECT_EQ(l.IncludeRect(), (TRect{0, 2, 13, 8}));
  auto bmp = Canvas(pf24bit);
  l.Draw24(bmp.get());
  for (Integer x = 0; x <= 11; ++x)
    for (Integer y = 2; y <= 8; ++y) {
      const bool inside = x <= 10 && y >= 4 && y <= 7;
      EXPECT_EQ(Rgb(PixelAt(*bmp, x, y)), inside ? kRed : Rgb(Bg(x, y))) << x << "," << y;
    }
  Integer bw;
  EXPECT_EQ(l.IsInside({-1, 5}, bw), 0.0);
  // A line of zero length covers nothing.
  TKytLine dot(red.get());
  dot.SetPointFrom({5, 5});
  dot.SetPointTo({5, 5});
  dot.SetWidth(4);
  EXPECT_EQ(dot.IsInside({5, 5}, bw), 0.0);
}

TEST(Line, BorderWidthAppliesPerSide) {
  TKytLine l;
  l.SetPointFrom({0, 5});
  l.SetPointTo({10, 5});
  l.SetWidth(1);
  l.SetBorderWidth(2);
  l.SetBorderSides(TKytBorderSides{ebsRight, ebsTop});
  Integer bw;
  EXPECT_DOUBLE_EQ(l.IsInside({11, 5}, bw), 2.0 / 3);  // beyond the end, right side has the border
  EXPECT_EQ(bw, 2);
  EXPECT_EQ(l.IsInside({-1, 5}, bw), 0.0);  // behind the start, no left border
  EXPECT_EQ(bw, 0);
  EXPECT_DOUBLE_EQ(l.IsInside({5, 7}, bw), 2.0 / 3);  // the side T points to: top
  EXPECT_EQ(bw, 2);
  EXPECT_EQ(l.IsInside({5, 4}, bw), 0.0);  // the other side: bottom, no border
  EXPECT_EQ(l.IsInside({5, 5}, bw), 1.0);
  EXPECT_EQ(bw, 0);
}

TEST(Draw32, PremultiplicationAndAntiAliasedAlpha) {
  auto f = Solid(0x0000FF, 128);
  TKytRectangle r(f.get());
  r.Rectangle(2, 2, 6, 6);
  auto bmp = Canvas(pf32bit);
  r.Draw32(bmp.get(), true);
  EXPECT_EQ(PixelAt(*bmp, 3, 3), (Px{128, 0, 0, 128}));
  auto straight = Canvas(pf32bit);
  r.Draw32(straight.get(), false);
  EXPECT_EQ(PixelAt(*straight, 3, 3), (Px{255, 0, 0, 128}));
  EXPECT_EQ(PixelAt(*straight, 7, 3), Bg(7, 3));

  // Partial coverage scales alpha only; the colors are stored unscaled.
  auto g = Solid(0x00FF00, 200);
  TKytCircle c(g.get());
  c.SetCenter({10, 10});
  c.SetRadius(5);
  auto bmp2 = Canvas(pf32bit);
  c.Draw32(bmp2.get(), false);
  EXPECT_EQ(PixelAt(*bmp2, 14, 14), (Px{0, 255, 0, KytCalcProportion(0, 200, 255, 88)}));
  c.Draw32(bmp2.get(), true);
  const Byte a = KytCalcProportion(0, 200, 255, 88);
  EXPECT_EQ(PixelAt(*bmp2, 14, 14), (Px{0, static_cast<Byte>(MulDiv(255, a, 255)), 0, a}));
  EXPECT_EQ(PixelAt(*bmp2, 10, 4), Bg(10, 4));
  // 32-bit drawing ignores borders, transparency and the border band.
  c.SetBorderWidth(2);
  c.SetTransparent(true);
  auto bmp3 = Canvas(pf32bit);
  c.Draw32(bmp3.get(), false);
  EXPECT_EQ(PixelAt(*bmp3, 10, 10), (Px{0, 255, 0, 200}));
}

TEST(Draw24, TransparentFigureUsesTheFillerAlpha) {
  struct Case {
    Byte alpha;
  } cases[] = {{255}, {0}, {100}};
  for (const auto& k : cases) {
    auto f = Solid(0x336699, k.alpha);
    TKytRectangle r(f.get());
    r.Rectangle(2, 2, 6, 6);
    r.SetTransparent(true);
    auto bmp = Canvas(pf24bit);
    r.Draw24(bmp.get());
    const Px fill{0x99, 0x66, 0x33, 255};
    ExpectPixels24(*bmp, {{{3, 3}, Blend(Bg(3, 3), fill, k.alpha)}});
  }
}

TEST(Draw, PixelFormatsAndUnusableInput) {
  auto f = Solid(0x0000FF);
  TKytRectangle r(f.get());
  r.Rectangle(2, 2, 6, 6);
  auto bmp24 = Canvas(pf24bit);
  r.Draw(bmp24.get(), pf24bit, false);
  EXPECT_EQ(Rgb(PixelAt(*bmp24, 3, 3)), kRed);
  auto other = Canvas(pf24bit);
  r.Draw(other.get(), pf8bit, false);  // another format: nothing
  EXPECT_EQ(Rgb(PixelAt(*other, 3, 3)), Rgb(Bg(3, 3)));
  r.Draw32(other.get(), false);  // a 24-bit bitmap is not written as 32-bit
  EXPECT_EQ(Rgb(PixelAt(*other, 3, 3)), Rgb(Bg(3, 3)));
  r.Draw24(nullptr);
  TKytContainerFiller bare;  // no channels: nothing to paint with
  r.SetFiller(&bare);
  r.Draw24(other.get());
  EXPECT_EQ(Rgb(PixelAt(*other, 3, 3)), Rgb(Bg(3, 3)));
  // Clipped to the bitmap.
  r.SetFiller(f.get());
  r.Rectangle(-50, -50, 500, 2);
  r.Draw24(other.get());
  EXPECT_EQ(Rgb(PixelAt(*other, 23, 2)), kRed);
  EXPECT_EQ(Rgb(PixelAt(*other, 23, 3)), Rgb(Bg(23, 3)));
}

TEST(Positioning, FillersFollowTheFigure) {
  TKytRectangle r;
  r.Rectangle(10, 10, 30, 20);  // include rectangle (9, 9, 31, 21)
  TKytVerticalGradient v;
  r.SetFiller(&v);
  EXPECT_EQ(v.BasePoint(), (TPoint{9, 9}));
  EXPECT_EQ(v.VectorN(), (TPoint{22, 0}));
  EXPECT_EQ(v.VectorT(), (TPoint{0, 12}));
  TKytLineFiller l;
  r.SetFiller(&l);  // a line filler copies the rectangle's own geometry
  EXPECT_EQ(l.BasePoint(), (TPoint{10, 10}));
  EXPECT_EQ(l.VectorN(), (TPoint{20, 0}));
  EXPECT_EQ(l.VectorT(), (TPoint{0, 10}));
  TKytEllipseFiller e;
  r.SetFiller(&e);  // the inscribed ellipse
  EXPECT_EQ(e.BasePoint(), (TPoint{20, 15}));
  EXPECT_EQ(e.VectorN(), (TPoint{10, 0}));
  EXPECT_EQ(e.VectorT(), (TPoint{0, 5}));
  r.Rectangle(0, 0, 40, 10);  // geometry changes reposition the filler
  EXPECT_EQ(e.BasePoint(), (TPoint{20, 5}));

  TKytCircle c;
  c.SetCenter({50, 50});
  c.SetRadius(8);
  c.SetFiller(&l);  // from the topmost point across the diameter
  EXPECT_EQ(l.BasePoint(), (TPoint{50, 42}));
  EXPECT_EQ(l.VectorN(), (TPoint{0, 16}));
  EXPECT_EQ(l.VectorT(), (TPoint{8, 0}));
  c.SetFiller(&e);
  EXPECT_EQ(e.BasePoint(), (TPoint{50, 50}));
  EXPECT_EQ(e.VectorN(), (TPoint{0, 8}));

  TKytLine line;
  line.SetPointFrom({0, 0});
  line.SetPointTo({20, 0});
  line.SetWidth(6);
  line.SetFiller(&e);
  EXPECT_EQ(e.BasePoint(), (TPoint{10, 0}));
  EXPECT_EQ(e.VectorN(), (TPoint{10, 0}));
  EXPECT_EQ(e.VectorT(), (TPoint{0, 3}));

  // A container passes the include rectangle to every item, whatever its class.
  TKytCompositeFiller comp;
  auto* item = new TKytLineFiller;
  comp.Add(item);
  r.SetFiller(&comp);
  EXPECT_EQ(item->BasePoint(), (TPoint{-1, -1}));
  EXPECT_EQ(item->VectorN(), (TPoint{42, 0}));
  EXPECT_EQ(item->VectorT(), (TPoint{0, 12}));

  // Without automatic bounding the filler keeps its geometry.
  TKytVerticalGradient fixed;
  fixed.SetBasePoint({1, 2});
  r.SetAutoBoundFill(false);
  r.SetFiller(&fixed);
  r.Rectangle(5, 5, 9, 9);
  EXPECT_EQ(fixed.BasePoint(), (TPoint{1, 2}));
}

// A channel class derived from a plain one keeps its own placement, also
// when the filler's other channels are plain.
class TShiftedChannel : public TKytVerticalColorChannel {
 public:
  void SetBasePoint(const TPoint& Value) override { TKytVerticalColorChannel::SetBasePoint({Value.X + 1, Value.Y}); }
};

class TShiftedAlphaFiller : public TKytFiller {
 public:
  TShiftedAlphaFiller() {
    SetChannels(new TKytVerticalColorChannel, new TKytVerticalColorChannel, new TKytVerticalColorChannel,
                new TShiftedChannel);
  }
};

TEST(Positioning, EveryChannelIsPlacedOnTheIncludeRectangle) {
  TKytRectangle r;
  r.Rectangle(10, 10, 30, 20);  // include rectangle (9, 9, 31, 21)
  for (TKytFiller* f : std::initializer_list<TKytFiller*>{new TKytSolidFiller, new TKytVerticalGradient,
                                                          new TKytHorizontalGradient, new TKytRectangleFiller}) {
    std::unique_ptr<TKytFiller> owned(f);
    f->SetVectorN({3, 4});
    r.SetFiller(f);
    for (TKytColorChannel* c : {f->RedChannel(), f->GreenChannel(), f->BlueChannel(), f->AlphaChannel()}) {
      EXPECT_EQ(c->BasePoint(), (TPoint{9, 9}));
      EXPECT_EQ(c->VectorN(), (TPoint{22, 0}));
      EXPECT_EQ(c->VectorT(), (TPoint{0, 12}));
      EXPECT_EQ(c->LengthN(), 22);
      EXPECT_EQ(c->LengthT(), 12);
    }
  }
  TShiftedAlphaFiller shifted;
  r.SetFiller(&shifted);
  EXPECT_EQ(shifted.RedChannel()->BasePoint(), (TPoint{9, 9}));
  EXPECT_EQ(shifted.AlphaChannel()->BasePoint(), (TPoint{10, 9}));
  EXPECT_EQ(shifted.AlphaChannel()->LengthN(), 22);
  // Inside a container, too, next to a plain item.
  TKytCompositeFiller comp;
  auto* plain = new TKytVerticalGradient;
  auto* derived = new TShiftedAlphaFiller;
  comp.Add(plain);
  comp.Add(derived);
  r.SetFiller(&comp);
  EXPECT_EQ(plain->AlphaChannel()->BasePoint(), (TPoint{9, 9}));
  EXPECT_EQ(plain->AlphaChannel()->LengthT(), 12);
  EXPECT_EQ(derived->AlphaChannel()->BasePoint(), (TPoint{10, 9}));
  comp.Delete(derived);
  delete derived;
  r.Rectangle(0, 0, 4, 4);
  EXPECT_EQ(plain->AlphaChannel()->BasePoint(), (TPoint{-1, -1}));
  EXPECT_EQ(plain->RedChannel()->LengthN(), 6);
}

TEST(Positioning, MoveFillerWithFigure) {
  TKytLineFiller l;
  l.SetVectorN({10, 0});
  l.SetVectorT({0, 4});
  TKytRectangle r;
  r.SetAutoBoundFill(false);
  r.SetMoveFillerWithFigure(true);
  r.SetFiller(&l);
  r.SetBasePoint({7, 8});
  r.SetVectorN({0, 30});  // the filler's N keeps its length 10, turns to (0, 1)
  EXPECT_EQ(l.VectorN(), (TPoint{0, 10}));
  EXPECT_EQ(l.VectorT(), (TPoint{0, 4}));  // T of the figure has zero length: left as it was
  EXPECT_EQ(l.BasePoint(), (TPoint{7, 8}));
  r.SetVectorT({-6, 8});
  EXPECT_EQ(l.VectorT(), (TPoint{-2, 3}));  // Round(-6*4/10) = -2, Round(8*4/10) = 3
}

TEST(Containers, BorderSettingsReachItemsAndIncludeRectsUnite) {
  auto* a = new TKytRectangle;
  a->Rectangle(0, 10, 5, 12);
  auto* b = new TKytCircle;
  b->SetCenter({20, 0});
  b->SetRadius(3);
  TKytUnionFigure u;
  EXPECT_EQ(u.IncludeRect(), (TRect{}));
  u.Add(a);
  EXPECT_EQ(u.Add(b), 1);
  EXPECT_EQ(u.GetItem(1), b);
  EXPECT_EQ(u.GetItem(2), nullptr);
  u.SetBorderWidth(1);
  u.SetBorderColor(0x123456);
  EXPECT_EQ(a->BorderWidth(), 1);
  EXPECT_EQ(b->BorderColor(), 0x123456);
  EXPECT_EQ(u.IncludeRect(), (TRect{-2, -5, 25, 14}));
  u.Clear(true);
}

TEST(DeviceContext, FigureLandsAtItsOwnLogicalCoordinates) {
  // The device context's viewport origin (3, 4) stays in force: logical
  // (x, y) is target pixel (x + 3, y + 4), for the figure as for any other
  // drawing on the same device context, and it is restored afterwards.
  constexpr Integer ox = 3, oy = 4;
  for (bool copyBackground : {true, false}) {
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(30, 30);
    FillBackground(target);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target.Handle());
    SetViewportOrgEx(dc, ox, oy, nullptr);
    auto red = Solid(0x0000FF);
    TKytRectangle r(red.get());
    r.Rectangle(10, 10, 14, 14);
    r.Draw(dc, pf24bit, false, copyBackground);
    TPoint origin;
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin, (TPoint{ox, oy}));
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(Rgb(PixelAt(target, 10 + ox, 10 + oy)), kRed);
    EXPECT_EQ(Rgb(PixelAt(target, 14 + ox, 14 + oy)), kRed);
    EXPECT_EQ(Rgb(PixelAt(target, 9 + ox, 10 + oy)), Rgb(copyBackground ? Bg(9 + ox, 10 + oy) : Px{255, 255, 255, 255}));
    // The temporary bitmap spans logical 0..14 (the include rectangle's
    // right and bottom edge): what the figure leaves alone in it is the
    // copied background or the new bitmap's white, and nothing beyond it is
    // touched, not even one column or row more.
    const Px white{255, 255, 255, 255};
    EXPECT_EQ(Rgb(PixelAt(target, ox, oy)), copyBackground ? Rgb(Bg(ox, oy)) : white);
    for (Integer i = 0; i < 30; ++i) {
      EXPECT_EQ(Rgb(PixelAt(target, 15 + ox, i)), Rgb(Bg(15 + ox, i))) << i;
      EXPECT_EQ(Rgb(PixelAt(target, i, 15 + oy)), Rgb(Bg(i, 15 + oy))) << i;
      EXPECT_EQ(Rgb(PixelAt(target, i, 0)), Rgb(Bg(i, 0))) << i;
    }
  }
}

}  // namespace
}  // namespace kyt
