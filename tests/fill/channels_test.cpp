// Channels: interpolation along the value list, the value of every gradient
// kind at chosen points, container channels, degenerate axes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "fill/channels.h"
#include "fill/figures.h"
#include "fill/fillers.h"
#include "fill_test_util.h"
#include "platform/rtl/arith.h"

namespace kyt {
namespace {

// A plain channel with the given stops.
template <typename C = TKytColorChannel>
std::unique_ptr<C> WithStops(std::initializer_list<Byte> stops) {
  auto c = std::make_unique<C>();
  c->SetValueCount(static_cast<Integer>(stops.size()));
  Integer i = 0;
  for (Byte v : stops) c->SetFixedValues(i++, v);
  return c;
}

std::vector<Byte> ValuesOf(const TKytColorChannel& c) { return {c.Values().begin(), c.Values().end()}; }

TEST(ValueList, NewChannelAndCountChanges) {
  TKytColorChannel c;
  EXPECT_EQ(c.ValueCount(), 2);
  EXPECT_EQ(ValuesOf(c), (std::vector<Byte>{255, 255}));
  EXPECT_EQ(c.BasePoint(), (TPoint{0, 0}));
  c.SetFixedValues(0, 10);
  c.SetFixedValues(1, 20);
  c.SetValueCount(1);  // ignored
  EXPECT_EQ(ValuesOf(c), (std::vector<Byte>{10, 20}));
  c.SetValueCount(2);  // the current count: nothing
  EXPECT_EQ(ValuesOf(c), (std::vector<Byte>{10, 20}));
  c.SetValueCount(3);  // the former last value becomes 255 too
  EXPECT_EQ(ValuesOf(c), (std::vector<Byte>{10, 255, 255}));
  c.SetFixedValues(1, 7);
  c.SetValueCount(2);  // shrinking keeps the leading values
  EXPECT_EQ(ValuesOf(c), (std::vector<Byte>{10, 7}));
  EXPECT_EQ(c.GetFixedValues(-1), 255);
  EXPECT_EQ(c.GetFixedValues(2), 255);
  c.SetFixedValues(2, 1);  // outside: ignored
  c.SetFixedValues(-1, 1);
  EXPECT_EQ(ValuesOf(c), (std::vector<Byte>{10, 7}));
  EXPECT_EQ(c.StartValue(), 10);
  EXPECT_EQ(c.EndValue(), 7);
}

// Long stop lists leave the channel's inline storage and keep their values
// across every move.
TEST(ValueList, LongListsGrowAndShrink) {
  TKytColorChannel c;
  c.SetFixedValues(0, 1);
  c.SetValueCount(20);
  for (Integer i = 0; i < 19; ++i) c.SetFixedValues(i, static_cast<Byte>(i + 1));
  c.SetValueCount(30);  // from heap storage to a larger one
  EXPECT_EQ(c.ValueCount(), 30);
  for (Integer i = 0; i < 19; ++i) EXPECT_EQ(c.GetFixedValues(i), i + 1) << i;
  for (Integer i = 19; i < 30; ++i) EXPECT_EQ(c.GetFixedValues(i), 255) << i;
  c.SetValueCount(3);
  EXPECT_EQ(ValuesOf(c), (std::vector<Byte>{1, 2, 3}));
  c.SetValueCount(12);  // within the storage it already has
  EXPECT_EQ(c.GetFixedValues(1), 2);
  EXPECT_EQ(c.GetFixedValues(2), 255);
  EXPECT_EQ(c.GetFixedValues(11), 255);
  EXPECT_EQ(c.GetValueByPosAndDist(11, 0), 1);
}

TEST(ValueList, VectorsKeepRoundedLengths) {
  TKytColorChannel c;
  c.SetVectorN({3, 4});
  c.SetVectorT({1, 1});  // sqrt 2 rounds to 1
  EXPECT_EQ(c.LengthN(), 5);
  EXPECT_EQ(c.LengthT(), 1);
  c.SetVectorT({5, 5});  // 7.07 -> 7
  EXPECT_EQ(c.LengthT(), 7);
  c.BoundRect({2, 3, 12, 23});
  EXPECT_EQ(c.BasePoint(), (TPoint{2, 3}));
  EXPECT_EQ(c.VectorN(), (TPoint{10, 0}));
  EXPECT_EQ(c.VectorT(), (TPoint{0, 20}));
}

// Lengths along an axis are the coordinate's magnitude, as the rounded
// root of the double square gives it, up to the 32-bit limits (where the
// square is itself rounded, and 2^31 wraps to the lowest value).
TEST(ValueList, AxisVectorLengthsAreTheRootOfTheSquare) {
  const Integer coords[] = {0, 1, -1, 7, -40, 94906265, 94906267, (1 << 30) + 1, INT32_MAX, -INT32_MAX, INT32_MIN};
  TKytColorChannel c;
  for (const Integer v : coords) {
    const double d = v;
    const Integer expected = static_cast<Integer>(static_cast<uint32_t>(Round(std::sqrt(d * d))));
    c.SetVectorN({v, 0});
    c.SetVectorT({0, v});
    EXPECT_EQ(c.LengthN(), expected) << v;
    EXPECT_EQ(c.LengthT(), expected) << v;
  }
}

struct InterpolationCase {
  std::vector<Byte> stops;
  Integer dist, pos;
  Byte expected;
};

TEST(ValueList, GetValueByPosAndDist) {
  const InterpolationCase cases[] = {
      {{0, 255}, 100, 0, 0},
      {{0, 255}, 100, 50, 128},  // 127.5 rounds away from zero
      {{0, 255}, 100, 100, 255},
      {{10, 20, 30}, 100, 75, 25},
      {{10, 20, 30}, 100, 100, 30},
      {{10, 20, 30}, 101, 101, 35},  // the remainder beyond the last stop runs toward 255
      {{0, 100}, 10, 15, 178},       // two stops: past the end toward 255 over one segment
      {{0, 100}, 10, 20, 255},       // stop index past the list reads 255
      {{0, 100}, 10, 1000, 255},
      {{40, 100}, 0, 7, 40},         // zero distance: the first value
      {{40, 100, 200}, 1, 0, 40},    // segment 0: the first value
      {{40, 100, 200}, 1, 1, 40},
      {{200, 100}, 4, 1, 175},       // falling gradient
  };
  for (const auto& k : cases) {
    TKytColorChannel c;
    c.SetValueCount(static_cast<Integer>(k.stops.size()));
    for (size_t i = 0; i < k.stops.size(); ++i) c.SetFixedValues(static_cast<Integer>(i), k.stops[i]);
    EXPECT_EQ(c.GetValueByPosAndDist(k.dist, k.pos), k.expected) << "dist " << k.dist << " pos " << k.pos;
  }
}

TEST(GradientChannels, ValuesAtPoints) {
  auto solid = WithStops<TKytSolidColorChannel>({77, 3});
  EXPECT_EQ(solid->Value({-500, 900}), 77);

  // Vertical: mirrored about the base row.
  auto v = WithStops<TKytVerticalColorChannel>({0, 200});
  v->SetVectorT({0, 100});
  EXPECT_EQ(v->Value({7, 40}), 80);
  EXPECT_EQ(v->Value({7, -40}), 80);
  EXPECT_EQ(v->Value({-1000, 100}), 200);
  v->SetBasePoint({0, 10});
  EXPECT_EQ(v->Value({0, 50}), 80);
  EXPECT_EQ(v->Value({0, -30}), 80);

  // Horizontal: mirrored about the base column; the sign of N.X is ignored.
  auto h = WithStops<TKytHorizontalColorChannel>({0, 200});
  h->SetVectorN({-50, 0});
  EXPECT_EQ(h->Value({25, 99}), 100);
  EXPECT_EQ(h->Value({-25, -99}), 100);

  // Line: along N, the end value one vector length from the base point.
  auto l = WithStops<TKytLineColorChannel>({0, 100});
  l->SetVectorN({10, 0});
  EXPECT_EQ(l->Value({5, 33}), 50);
  EXPECT_EQ(l->Value({-5, 33}), 50);
  EXPECT_EQ(l->Value({10, 0}), 100);
  l->SetVectorN({3, 4});  // d = 3*dx + 4*dy against 25
  EXPECT_EQ(l->Value({3, 4}), 100);
  EXPECT_EQ(l->Value({4, -3}), 0);  // perpendicular to N through the base point
}

TEST(GradientChannels, RectangleTieTakesTheSecondAxis) {
  // Stops (0, 255, 0): along N (length 10) the third stop sits at 10; along
  // T (length 21, segment 10) position 21 lies one past the third stop.
  auto r = WithStops<TKytRectangleColorChannel>({0, 255, 0});
  r->SetVectorN({10, 0});
  r->SetVectorT({0, 21});
  EXPECT_EQ(r->Value({10, 21}), 26);   // x*LT = y*LN = 210: the T axis, MulDiv(255, 1, 10)
  EXPECT_EQ(r->Value({10, 20}), 0);    // 210 > 200: the N axis
  EXPECT_EQ(r->Value({-10, -21}), 26); // concentric: signs do not matter
  EXPECT_EQ(r->Value({0, 0}), 0);
  EXPECT_EQ(r->Value({5, 0}), 255);
}

TEST(GradientChannels, EllipseAxesAndValues) {
  auto e = WithStops<TKytEllipseColorChannel>({0, 250});
  e->SetAxis1(10);  // nothing yet: the second axis and the direction are 0
  EXPECT_EQ(e->VectorN(), (TPoint{0, 0}));
  e->SetAxis2(5);
  e->SetFirstAxisDirection({2, 0});
  EXPECT_EQ(e->VectorN(), (TPoint{10, 0}));
  EXPECT_EQ(e->VectorT(), (TPoint{0, -5}));
  EXPECT_EQ(e->LengthNt(), 50);
  EXPECT_EQ(e->Value({0, 0}), 0);
  EXPECT_EQ(e->Value({10, 0}), 250);  // on the ellipse
  EXPECT_EQ(e->Value({0, 5}), 250);
  EXPECT_EQ(e->Value({0, -5}), 250);
  EXPECT_EQ(e->Value({5, 0}), 125);
  // A turned first axis: (3, 4) with axes 10 and 5.
  e->SetFirstAxisDirection({3, 4});
  EXPECT_EQ(e->VectorN(), (TPoint{6, 8}));
  EXPECT_EQ(e->VectorT(), (TPoint{4, -3}));
  EXPECT_EQ(e->Value({6, 8}), 250);
  EXPECT_EQ(e->Value({4, -3}), 250);
}

TEST(GradientChannels, ZeroLengthAxesAnswerDefinedValues) {
  // Rectangle: a zero axis contributes a projection of 0, so the other axis
  // decides; with both zero, the start value.
  auto r = WithStops<TKytRectangleColorChannel>({10, 110});
  r->SetVectorT({0, 10});
  EXPECT_EQ(r->Value({1000, 5}), 60);
  EXPECT_EQ(r->Value({-3, 10}), 110);
  r->SetVectorT({0, 0});
  EXPECT_EQ(r->Value({7, 7}), 10);
  r->SetVectorN({10, 0});  // a zero T axis: the start value everywhere
  EXPECT_EQ(r->Value({7, 7}), 10);
  EXPECT_EQ(r->Value({-30, 2}), 10);
  // Elliptic: a zero axis makes FLengthNt 0: the start value everywhere.
  auto e = WithStops<TKytEllipseColorChannel>({10, 110});
  e->SetVectorN({10, 0});
  EXPECT_EQ(e->Value({5, 5}), 10);
  e->SetVectorN({0, 0});
  e->SetVectorT({0, 10});
  EXPECT_EQ(e->Value({5, 5}), 10);
  // Line with a zero vector: distance 0, the start value.
  auto l = WithStops<TKytLineColorChannel>({10, 110});
  EXPECT_EQ(l->Value({5, 5}), 10);
  // Vertical with T.Y = 0.
  auto v = WithStops<TKytVerticalColorChannel>({10, 110});
  EXPECT_EQ(v->Value({5, 5}), 10);
}

TEST(GradientChannels, CoordinatesFarOutsideDoNotOverflow) {
  auto l = WithStops<TKytLineColorChannel>({10, 110});
  l->SetVectorN({2000000000, 2000000000});
  (void)l->Value({-2000000000, 2000000000});
  auto r = WithStops<TKytRectangleColorChannel>({10, 110});
  r->SetVectorN({2000000000, -2000000000});
  r->SetVectorT({2000000000, 2000000000});
  (void)r->Value({-2000000000, 2000000000});
  auto e = WithStops<TKytEllipseColorChannel>({10, 110});
  e->SetVectorN({2000000000, -2000000000});
  e->SetVectorT({2000000000, 2000000000});
  (void)e->Value({-2000000000, 2000000000});
  SUCCEED();  // the sanitized build fails this test on any overflow
}

// A point about 2^31 from the base point, one unit per stop: the stop index
// is the largest 32-bit integer; past the end every kind answers 255, through
// Value and through the per-pixel drawing alike.
TEST(GradientChannels, StopIndexNearTheLimitReadsPastTheEnd) {
  constexpr Integer kFar = -2147483647;
  struct TCase {
    const char* kind;
    std::function<TKytFiller*()> make;
    TPoint base;
  } cases[] = {
      {"vertical", [] { return new TKytVerticalGradient; }, {0, kFar}},
      {"horizontal", [] { return new TKytHorizontalGradient; }, {kFar, 0}},
      {"line", [] { return new TKytLineFiller; }, {kFar, 0}},
      {"rectangle", [] { return new TKytRectangleFiller; }, {kFar, 0}},
      {"elliptic", [] { return new TKytEllipseFiller; }, {kFar, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<TKytFiller> f(c.make());
    f->SetFixedColors(0, 0x0A0A0A);
    f->SetFixedColors(1, 0x141414);
    for (TKytColorChannel* ch : {f->RedChannel(), f->GreenChannel(), f->BlueChannel(), f->AlphaChannel()}) {
      ch->SetBasePoint(c.base);
      ch->SetVectorN({1, 0});
      ch->SetVectorT({0, 1});
    }
    EXPECT_EQ(f->RedChannel()->Value({0, 0}), 255);
    TKytRectangle r;
    r.SetAutoBoundFill(false);
    r.Rectangle(0, 0, 2, 2);
    r.SetFiller(f.get());
    TBitmap slow, fast;
    for (TBitmap* b : {&slow, &fast}) {
      b->SetPixelFormat(pf24bit);
      b->SetSize(2, 2);
    }
    r.DrawPerPixel(&slow, pf24bit, false);
    r.Draw(&fast, pf24bit, false);
    EXPECT_EQ(filltest::PixelAt(slow, 0, 0), (filltest::Px{255, 255, 255, 255}));
    EXPECT_TRUE(filltest::SamePixels(slow, fast));
  }
}

TEST(ContainerChannels, ReadsFromItemZeroWritesToAll) {
  auto a = WithStops<TKytVerticalColorChannel>({1, 2});
  auto b = WithStops<TKytVerticalColorChannel>({3, 4});
  TKytCompositeColorChannel c;
  EXPECT_EQ(c.ValueCount(), 0);
  EXPECT_EQ(c.StartValue(), 0);  // no items
  EXPECT_EQ(c.BasePoint(), (TPoint{0, 0}));
  c.Add(a.get());
  c.Add(b.get());
  EXPECT_EQ(c.StartValue(), 1);
  EXPECT_EQ(c.EndValue(), 2);
  c.SetStartValue(9);
  c.SetVectorT({0, 8});
  c.SetBasePoint({4, 5});
  for (auto* item : {a.get(), b.get()}) {
    EXPECT_EQ(item->StartValue(), 9);
    EXPECT_EQ(item->VectorT(), (TPoint{0, 8}));
    EXPECT_EQ(item->LengthT(), 8);
    EXPECT_EQ(item->BasePoint(), (TPoint{4, 5}));
  }
  EXPECT_EQ(c.GetItem(2), nullptr);
  EXPECT_EQ(c.GetItem(-1), nullptr);
  c.Delete(a.get());
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(c.GetItem(0), b.get());
  c.Delete(b.get());
  EXPECT_EQ(c.Count(), 0);  // the items stay with their owners (not freed)
}

TEST(ContainerChannels, DestroyedContainerFreesWhatItHolds) {
  auto* c = new TKytMixedColorChannel;
  c->Add(new TKytSolidColorChannel);
  c->Add(new TKytSolidColorChannel);
  delete c;  // the leak checker of the sanitized build sees any item left
}

}  // namespace
}  // namespace kyt
