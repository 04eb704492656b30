// Fillers: defaults, fixed colors and alphas, container fillers and their
// channels kept in step, brightness, copying and cloning.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "fill/fillers.h"
#include "graphics/color_utils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace kyt {
namespace {

// Checks that fillers keep their color stops, alphas and geometry in step with the four channels
// that compute red, green, blue and alpha at a point. Plain fillers mostly come from WithStops;
// container fillers take such items, and ExpectValues reads the channels back at chosen points.
// Items travel as raw pointers: Add and SetItem receive released ones, while an item dropped by
// Delete or replaced by SetItem is left to the test to free. The copying tests go through
// AssignTo, Clone, SetGeometry and CopyColorsAndAlphaFrom, whose flags decide whether colors go
// along or run in reverse.
struct FillerKind {
  const char* name;
  // Returns a new object that the caller must own; each lambda's concrete pointer converts to
  // TKytFiller*.
  std::function<TKytFiller*()> make;
};

// Only kinds with stops of their own belong here: a composite reports a ColorCount of 0 and would
// fail the default checks that run over this table.
const FillerKind kPlainKinds[] = {
    {"TKytSolidFiller", [] { return new TKytSolidFiller; }},
    {"TKytVerticalGradient", [] { return new TKytVerticalGradient; }},
    {"TKytHorizontalGradient", [] { return new TKytHorizontalGradient; }},
    {"TKytLineFiller", [] { return new TKytLineFiller; }},
    {"TKytRectangleFiller", [] { return new TKytRectangleFiller; }},
    {"TKytEllipseFiller", [] { return new TKytEllipseFiller; }},
    {"TKytRoundFiller", [] { return new TKytRoundFiller; }},
};

// A filler with stops given as (color, alpha) pairs.
template <typename F>
std::unique_ptr<F> WithStops(std::initializer_list<std::pair<Integer, Byte>> stops) {
  auto f = std::make_unique<F>();
  // The count has to grow first, because the setters ignore an index at or past ColorCount; a
  // third stop would otherwise be lost.
  f->SetColorCount(static_cast<Integer>(stops.size()));
  Integer i = 0;
  for (auto [c, a] : stops) {
    f->SetFixedColors(i, c);
    // The index advances only here, after the color call, so that color and alpha land on the same
    // stop.
    f->SetFixedAlpha(i++, a);
  }
  return f;
}

TEST(Fillers, NewPlainFillersHaveTwoOpaqueWhiteStops) {
  for (const auto& k : kPlainKinds) {
    // Takes ownership before the first check, so the filler is freed at the end of each round.
    std::unique_ptr<TKytFiller> f(k.make());
    SCOPED_TRACE(k.name);
    EXPECT_EQ(KytToUtf8(f->ClassName()), k.name);  // theme files store fillers by class name
    EXPECT_EQ(f->ColorCount(), 2);
    EXPECT_EQ(f->FixedColors(0), 0xFFFFFF);
    EXPECT_EQ(f->FixedAlpha(1), 255);
    // StartColor carries the alpha of stop 0 in its high byte above the color, hence eight F
    // digits for opaque white.
    EXPECT_EQ(static_cast<std::uint32_t>(f->StartColor()), 0xFFFFFFFFu);
    EXPECT_FALSE(f->UseRelativeUnits());
    // Out of range: 0 at or past ColorCount; -1 reads the channels' 255s.
    EXPECT_EQ(f->FixedColors(2), 0);
    EXPECT_EQ(f->FixedAlpha(2), 0);
    EXPECT_EQ(f->FixedColors(-1), 0xFFFFFF);
    // NewInstance makes a fresh object of the same class, which the caller has to free.
    std::unique_ptr<TKytFiller> fresh(f->NewInstance());
    EXPECT_EQ(fresh->ClassName(), f->ClassName());
  }
}

TEST(Fillers, FixedColorsAreRawBitsAndLeaveAlpha) {
  TKytVerticalGradient f;
  f.SetFixedAlpha(0, 40);
  f.SetFixedColors(0, static_cast<Integer>(0xFF123456u));  // high byte ignored, no system-color translation
  EXPECT_EQ(f.FixedColors(0), 0x123456);
  // Red is the low byte and blue the third one: 0x123456 splits into red 0x56, green 0x34 and blue
  // 0x12.
  EXPECT_EQ(f.RedChannel()->GetFixedValues(0), 0x56);
  EXPECT_EQ(f.BlueChannel()->GetFixedValues(0), 0x12);
  EXPECT_EQ(f.FixedAlpha(0), 40);
  // Two stops exist, so index 2 is one past the end; the write must neither fail nor add a stop.
  f.SetFixedColors(2, 0);  // ignored
  f.SetFixedAlpha(2, 0);
  EXPECT_EQ(f.ColorCount(), 2);
  f.SetEndColor(0x0000FF);
  f.SetEndAlpha(7);
  // With two stops the end is index 1: alpha 7 goes above 0x0000FF, and the start below combines
  // alpha 40 (0x28) with 0x123456.
  EXPECT_EQ(static_cast<std::uint32_t>(f.EndColor()), 0x070000FFu);
  EXPECT_EQ(static_cast<std::uint32_t>(f.StartColor()), 0x28123456u);
  f.SetColorCount(4);
  EXPECT_EQ(f.FixedColors(1), 0xFFFFFF);  // the former end stop is reset to 255s
  EXPECT_EQ(f.FixedAlpha(3), 255);
}

// Each channel holds its own copy of the geometry, so a setter that missed one would shift a
// single color component against the others.
TEST(Fillers, GeometrySettersReachAllFourChannels) {
  TKytLineFiller f;
  f.SetBasePoint({3, 4});
  f.SetVectorN({6, 8});
  f.SetVectorT({0, 2});
  for (TKytColorChannel* c : {f.RedChannel(), f.GreenChannel(), f.BlueChannel(), f.AlphaChannel()}) {
    EXPECT_EQ(c->BasePoint(), (TPoint{3, 4}));
    EXPECT_EQ(c->VectorN(), (TPoint{6, 8}));
    // The lengths are derived from the vectors: (6, 8) gives the root of 36 + 64 = 10, and (0, 2)
    // gives 2.
    EXPECT_EQ(c->LengthN(), 10);
    EXPECT_EQ(c->LengthT(), 2);
  }
  TKytVerticalGradient v;
  v.SetHeight(30);
  // One height sets both vectors, at right angles and equally long.
  EXPECT_EQ(v.VectorN(), (TPoint{30, 0}));
  EXPECT_EQ(v.VectorT(), (TPoint{0, 30}));
  TKytRoundFiller r;
  r.SetRadius(12);
  EXPECT_EQ(r.Radius(), 12);
  // The radius also becomes the length of the T vector, and the first axis points along x.
  EXPECT_EQ(r.VectorT(), (TPoint{12, 0}));
  EXPECT_EQ(r.FirstAxisDirection(), (TPoint{12, 0}));
  TKytSolidFiller s;
  s.SetColor(0x00FF00);
  EXPECT_EQ(s.Color(), 0x00FF00);
}

// A composite of two vertical gradients with rectangles (0,0,10,10) and
// (5,5,20,20), overlapping.
std::unique_ptr<TKytCompositeFiller> TwoBandComposite() {
  auto c = std::make_unique<TKytCompositeFiller>();
  // Both stops of each item are equal, so every point inside a rectangle has one expected value.
  // release() keeps the temporary unique_ptr from destroying the item the container now points to.
  c->Add(WithStops<TKytSolidFiller>({{0x0000AA, 10}, {0x0000AA, 10}}).release());
  c->Add(WithStops<TKytSolidFiller>({{0x00BB00, 20}, {0x00BB00, 20}}).release());
  // Rectangles are addressed by item index, so they are set once the items are in the list.
  c->SetFillerRect(0, {0, 0, 10, 10});
  c->SetFillerRect(1, {5, 5, 20, 20});
  return c;
}

// A point and the four channel values expected there.
struct PointValues {
  TPoint p;
  Byte r, g, b, a;
};

void ExpectValues(TKytFiller& f, std::initializer_list<PointValues> cases) {
  for (const auto& k : cases) {
    // Names the point in a failure message, since the four checks below look the same for every
    // case.
    SCOPED_TRACE(testing::Message() << "point " << k.p.X << "," << k.p.Y);
    EXPECT_EQ(f.RedChannel()->Value(k.p), k.r);
    EXPECT_EQ(f.GreenChannel()->Value(k.p), k.g);
    EXPECT_EQ(f.BlueChannel()->Value(k.p), k.b);
    EXPECT_EQ(f.AlphaChannel()->Value(k.p), k.a);
  }
}

// Items are searched in list order with inclusive edges. At (11, 10) x is past the first
// rectangle's 10, so the second item, covering 5 to 20, answers; a point that no rectangle holds
// gives transparent black.
TEST(CompositeFiller, FirstContainingRectangleWins) {
  auto c = TwoBandComposite();
  EXPECT_EQ(c->ColorCount(), 0);  // its colors live in its items
  ExpectValues(*c, {
                       {{0, 0}, 0xAA, 0, 0, 10},
                       {{7, 7}, 0xAA, 0, 0, 10},    // overlap: the earlier item
                       {{10, 10}, 0xAA, 0, 0, 10},  // right and bottom edges are inside
                       {{11, 10}, 0, 0xBB, 0, 20},
                       {{20, 20}, 0, 0xBB, 0, 20},
                       {{21, 20}, 0, 0, 0, 0},  // outside every rectangle
                       {{-1, 0}, 0, 0, 0, 0},
                   });
}

TEST(MixedFiller, WeightedMeanOfItems) {
  TKytMixedFiller m;
  m.Add(WithStops<TKytSolidFiller>({{0x000000, 0}, {0, 0}}).release());
  // The second stop is 0 on purpose: the 150 expected below can only come from stop 0, the one a
  // solid filler reads.
  m.Add(WithStops<TKytSolidFiller>({{0xC8C8C8, 200}, {0, 0}}).release());
  ExpectValues(m, {{{3, 3}, 0, 0, 0, 0}});  // all weights 0: transparent black
  m.SetWeight(0, 1);
  m.SetWeight(1, 3);
  ExpectValues(m, {{{3, 3}, 150, 150, 150, 150}});  // (0*1 + 200*3) div 4
  m.Add(WithStops<TKytSolidFiller>({{0xFFFFFF, 255}, {0, 0}}).release());
  EXPECT_EQ(m.Weight(2), 0);  // a new item takes no part until weighted
  ExpectValues(m, {{{3, 3}, 150, 150, 150, 150}});
  // Weight 1 brings the white item in, so both the sum and the divisor grow: 855 div 5 = 171 in
  // all four channels.
  m.SetWeight(2, 1);
  ExpectValues(m, {{{3, 3}, 171, 171, 171, 171}});  // (0 + 600 + 255) div 5
}

TEST(ContainerFillers, DeletingAnItemKeepsTheOthersWithTheirWeightsAndRectangles) {
  TKytMixedFiller m;
  TKytFiller* items[3];
  for (int i = 0; i < 3; ++i) {
    // The items get gray 10, 20 and 30 with weights 1, 2 and 3, so a weight that slipped to a
    // neighbour would change the mean.
    items[i] = WithStops<TKytSolidFiller>({{0x0A0A0A * (i + 1), 255}, {0, 0}}).release();
    m.Add(items[i]);
    m.SetWeight(i, static_cast<Byte>(i + 1));
  }
  m.Delete(0);  // not freed
  ASSERT_EQ(m.Count(), 2);
  EXPECT_EQ(m.GetItem(0), items[1]);
  EXPECT_EQ(m.Weight(0), 2);
  EXPECT_EQ(m.Weight(1), 3);
  // The container's channels keep lists of their own, pointing to the items' channels; after a
  // deletion index 0 must mean the same item in both.
  EXPECT_EQ(static_cast<TKytContainerColorChannel*>(m.AlphaChannel())->GetItem(0), items[1]->AlphaChannel());
  ExpectValues(m, {{{0, 0}, 26, 26, 26, 255}});  // (20*2 + 30*3) div 5
  // Delete only takes the item out of the list, so the test has to free it.
  delete items[0];
  m.Delete(items[2]);
  m.Delete(items[0]);  // not in the list: ignored
  EXPECT_EQ(m.Count(), 1);
  delete items[2];

  auto c = TwoBandComposite();
  c->Add(new TKytSolidFiller);
  c->SetFillerRect(2, {1, 2, 3, 4});
  // The pointer is fetched before the deletion, since afterwards the container no longer gives
  // access to it.
  TKytFiller* first = c->GetItem(0);
  c->Delete(first);
  delete first;
  ASSERT_EQ(c->Count(), 2);
  EXPECT_EQ(c->FillerRect(0), (TRect{5, 5, 20, 20}));
  EXPECT_EQ(c->FillerRect(1), (TRect{1, 2, 3, 4}));
  // Before the deletion (7, 7) belonged to the first item; now the green one, moved up to index 0
  // with its rectangle, covers it.
  ExpectValues(*c, {{{7, 7}, 0, 0xBB, 0, 20}});
}

// Containers keep their first few items inside the object; longer lists
// move out and keep items, rectangles and weights in step.
TEST(ContainerFillers, LongItemListsStayInStep) {
  TKytCompositeFiller c;
  TKytMixedFiller m;
  for (Integer i = 0; i < 9; ++i) {
    c.Add(WithStops<TKytSolidFiller>({{0x010101 * (10 * i + 10), 255}, {0, 0}}).release());
    // Edges are inclusive, so {i, 0, i, 0} is exactly one pixel, and each point on row 0
    // identifies one item.
    c.SetFillerRect(i, {i, 0, i, 0});
    m.Add(WithStops<TKytSolidFiller>({{0x010101 * (10 * i + 10), 255}, {0, 0}}).release());
    // Only item 7 has a weight, so the mean is its gray alone: 10 * 7 + 10 = 80.
    m.SetWeight(i, static_cast<Byte>(i == 7 ? 1 : 0));
  }
  TKytFiller* third = c.GetItem(2);
  c.Delete(2);
  delete third;
  ASSERT_EQ(c.Count(), 8);
  // Item 3 has moved to index 2 and brought its rectangle along.
  EXPECT_EQ(c.FillerRect(2), (TRect{3, 0, 3, 0}));
  EXPECT_EQ(c.FillerRect(7), (TRect{8, 0, 8, 0}));
  // Values follow the items, not the new indexes: x = 3 still reads 10 * 3 + 10 = 40, and x = 2 is
  // now empty.
  ExpectValues(c, {{{3, 0}, 40, 40, 40, 255}, {{8, 0}, 90, 90, 90, 255}, {{2, 0}, 0, 0, 0, 0}});
  std::unique_ptr<TKytFiller> copy(c.Clone(true));
  ExpectValues(*copy, {{{3, 0}, 40, 40, 40, 255}, {{8, 0}, 90, 90, 90, 255}});
  ExpectValues(m, {{{0, 0}, 80, 80, 80, 255}});
  TKytFiller* first = m.GetItem(0);
  m.Delete(first);
  delete first;
  // With item 0 gone, the single weight moves from index 7 to 6, and the mean stays 80.
  EXPECT_EQ(m.Weight(6), 1);
  ExpectValues(m, {{{0, 0}, 80, 80, 80, 255}});
}

TEST(ContainerFillers, ItemAccessAndNilItems) {
  auto c = TwoBandComposite();
  // Unlike the stop getters, which answer 0 past the end, item access throws on a bad index at
  // either end.
  EXPECT_THROW(c->GetItem(2), EListError);
  EXPECT_THROW(c->GetItem(-1), EListError);
  // SetItem does not free the previous item; a nil item drops out of the
  // channels as well, so the container never reads a filler it let go.
  std::unique_ptr<TKytFiller> old(c->GetItem(0));
  // The slot is cleared before the old item is freed, so no channel still points to it when the
  // values are read.
  c->SetItem(0, nullptr);
  old.reset();
  // A nil item is passed over: (7, 7) falls through to item 1, while (1, 1), held by rectangle 0
  // alone, becomes transparent black.
  ExpectValues(*c, {{{7, 7}, 0, 0xBB, 0, 20}, {{1, 1}, 0, 0, 0, 0}});
  std::unique_ptr<TKytCompositeFiller> copy(static_cast<TKytCompositeFiller*>(c->Clone(true)));
  // The nil slot is copied as well, because dropping it would move the second rectangle to index
  // 0.
  EXPECT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->GetItem(0), nullptr);
  EXPECT_EQ(copy->FillerRect(1), (TRect{5, 5, 20, 20}));
  c->SetItem(0, new TKytSolidFiller);
  // Rectangle 0 outlived the nil item, so the new white filler shows at (1, 1) without another
  // SetFillerRect.
  ExpectValues(*c, {{{1, 1}, 255, 255, 255, 255}});
}

TEST(ContainerFillers, ColorWritesDoNothingAlphaWritesReachItems) {
  auto c = TwoBandComposite();
  c->SetStartColor(0x123456);
  c->SetEndColor(0x123456);
  EXPECT_EQ(c->GetItem(0)->FixedColors(0), 0x0000AA);
  EXPECT_EQ(c->GetItem(1)->FixedColors(1), 0x00BB00);
  EXPECT_EQ(static_cast<std::uint32_t>(c->StartColor()), 0x0A0000AAu);  // read from item 0
  // The alpha goes to stop 0 of every item; the end alpha of item 1 stays at 20.
  c->SetStartAlpha(99);
  EXPECT_EQ(c->GetItem(0)->FixedAlpha(0), 99);
  EXPECT_EQ(c->GetItem(1)->FixedAlpha(0), 99);
  EXPECT_EQ(c->GetItem(1)->FixedAlpha(1), 20);
  c->SetBasePoint({4, 4});
  EXPECT_EQ(c->GetItem(1)->BasePoint(), (TPoint{4, 4}));
}

TEST(Brightness, IndexesPercentagesAndContainers) {
  auto f = WithStops<TKytVerticalGradient>({{0x808080, 1}, {0x000000, 2}, {0xF0F0F0, 3}});
  f->ChangeColorBrightness(10, 300);  // index out of range: nothing
  f->ChangeColorBrightness(10, -2);
  EXPECT_EQ(f->FixedColors(0), 0x808080);
  // The arguments are percentage, then index. Half way from 0 to 255 is 127.5, which ends up as
  // 128, 0x80, and only stop 1 changes.
  f->ChangeColorBrightness(50, 1);
  EXPECT_EQ(f->FixedColors(1), 0x808080);
  EXPECT_EQ(f->FixedColors(0), 0x808080);
  f->ChangeColorBrightness(256 + 30, 0);  // the percentage arrives as its low byte: 30
  // 128 plus 30 % of the remaining 127 is about 166, which is 0xA6.
  EXPECT_EQ(f->FixedColors(0), 0xA6A6A6);
  f->ChangeColorBrightness(10, 3);  // past ColorCount: no effect
  EXPECT_EQ(f->ColorCount(), 3);

  auto c = TwoBandComposite();
  // Gives this item two different stops, so the checks show that each is darkened from its own
  // color.
  c->GetItem(1)->SetFixedColors(1, 0x808080);
  // A negative percentage darkens, and index -1 stands for all stops, here in all items.
  c->ChangeColorBrightness(-20, -1);
  EXPECT_EQ(c->GetItem(0)->FixedColors(0), KytColorDarker(0x0000AA, 20));
  EXPECT_EQ(c->GetItem(0)->FixedColors(1), KytColorDarker(0x0000AA, 20));
  EXPECT_EQ(c->GetItem(1)->FixedColors(0), KytColorDarker(0x00BB00, 20));
  EXPECT_EQ(c->GetItem(1)->FixedColors(1), KytColorDarker(0x808080, 20));
  EXPECT_EQ(c->GetItem(1)->FixedAlpha(1), 20);  // alphas stay
  EXPECT_EQ(c->GetItem(0)->FixedAlpha(0), 10);
}

TEST(Copying, AssignToCopiesColorsFlagAndGeometry) {
  auto src = WithStops<TKytLineFiller>({{0x010203, 4}, {0x050607, 8}, {0x090A0B, 12}});
  src->SetUseRelativeUnits(true);
  src->SetBasePoint({1, 2});
  src->SetVectorN({3, 4});
  src->SetVectorT({-4, 3});
  TKytRectangleFiller dst;  // any class
  // The flag asks for colors too; the geometry is copied either way, as the second target shows.
  src->AssignTo(&dst, true);
  EXPECT_EQ(dst.ColorCount(), 3);
  EXPECT_EQ(dst.FixedColors(2), 0x090A0B);
  EXPECT_EQ(dst.FixedAlpha(1), 8);
  EXPECT_TRUE(dst.UseRelativeUnits());
  EXPECT_EQ(dst.BasePoint(), (TPoint{1, 2}));
  EXPECT_EQ(dst.VectorT(), (TPoint{-4, 3}));
  EXPECT_EQ(dst.AlphaChannel()->LengthN(), 5);

  TKytRectangleFiller geometryOnly;
  src->AssignTo(&geometryOnly, false);
  // Without the colors the target keeps its own two white stops, although the source has three.
  EXPECT_EQ(geometryOnly.ColorCount(), 2);
  EXPECT_EQ(geometryOnly.FixedColors(0), 0xFFFFFF);
  EXPECT_EQ(geometryOnly.VectorN(), (TPoint{3, 4}));

  // To itself or to nil: nothing.
  src->AssignTo(src.get(), true);
  src->AssignTo(nullptr, true);
  EXPECT_EQ(src->ColorCount(), 3);
  EXPECT_EQ(src->FixedColors(1), 0x050607);
}

TEST(Copying, ClonesOfEveryKind) {
  TKytEllipseFiller e;
  e.SetAxis1(10);
  e.SetAxis2(4);
  e.SetFirstAxisDirection({0, 3});
  e.SetFixedColors(1, 0x112233);
  std::unique_ptr<TKytFiller> ec(e.Clone(true));
  auto* ee = dynamic_cast<TKytEllipseFiller*>(ec.get());
  ASSERT_NE(ee, nullptr);
  EXPECT_EQ(ee->Axis1(), 10);
  EXPECT_EQ(ee->FirstAxisDirection(), (TPoint{0, 3}));
  // The axis direction sets only the angle: (0, 3) is stretched to Axis1 for N = (0, 10), and T
  // stands across it with Axis2 as its length.
  EXPECT_EQ(ee->VectorN(), (TPoint{0, 10}));
  EXPECT_EQ(ee->VectorT(), (TPoint{4, 0}));
  EXPECT_EQ(ee->FixedColors(1), 0x112233);
  std::unique_ptr<TKytFiller> plain(e.Clone(false));
  EXPECT_EQ(plain->FixedColors(1), 0xFFFFFF);

  TKytRoundFiller r;
  r.SetRadius(9);
  std::unique_ptr<TKytFiller> rc(r.Clone(false));
  // The radius counts as geometry, so it survives a clone without colors.
  EXPECT_EQ(dynamic_cast<TKytRoundFiller*>(rc.get())->Radius(), 9);

  TKytMixedFiller m;
  m.Add(WithStops<TKytVerticalGradient>({{0x111111, 1}, {0x222222, 2}}).release());
  m.Add(new TKytSolidFiller);
  m.SetWeight(0, 5);
  m.SetWeight(1, 7);
  m.SetUseRelativeUnits(true);
  std::unique_ptr<TKytFiller> mc(m.Clone(true));
  auto* mm = dynamic_cast<TKytMixedFiller*>(mc.get());
  ASSERT_NE(mm, nullptr);
  ASSERT_EQ(mm->Count(), 2);
  // The clone is deep; shared items would be reached from two containers.
  EXPECT_NE(mm->GetItem(0), m.GetItem(0));  // new items
  EXPECT_EQ(mm->GetItem(0)->FixedColors(1), 0x222222);
  EXPECT_EQ(mm->Weight(1), 7);
  EXPECT_TRUE(mm->UseRelativeUnits());
  std::unique_ptr<TKytFiller> mnc(m.Clone(false));
  // Cloning without colors still creates the items, but with default white stops.
  EXPECT_EQ(static_cast<TKytContainerFiller*>(mnc.get())->GetItem(0)->FixedColors(1), 0xFFFFFF);

  // A container assigned to itself keeps its items.
  TKytFiller* keep = m.GetItem(1);
  // Clearing the target before reading the source would lose everything here, as both are the same
  // object.
  m.AssignTo(&m, true);
  ASSERT_EQ(m.Count(), 2);
  EXPECT_EQ(m.GetItem(1), keep);
  // A container assigned to a plain filler does nothing.
  TKytSolidFiller s;
  m.AssignTo(&s, true);
  // The source's flag is true, so a partial copy would show up here.
  EXPECT_FALSE(s.UseRelativeUnits());
}

// A filler class derived from a built-in one keeps its own geometry setters.
class TCountingGradient : public TKytVerticalGradient {
 public:
  int Calls = 0;
  // Counts the call and passes it on, so the channels still receive the vector.
  void SetVectorN(const TPoint& Value) override {
    ++Calls;
    TKytVerticalGradient::SetVectorN(Value);
  }
};

TEST(Copying, GeometryReachesEveryChannel) {
  TKytLineFiller src;
  src.SetBasePoint({1, 2});
  src.SetVectorN({3, 4});
  src.SetVectorT({-6, 8});
  TKytRectangleFiller plain;
  src.AssignTo(&plain, false);
  for (TKytColorChannel* c : {plain.RedChannel(), plain.GreenChannel(), plain.BlueChannel(), plain.AlphaChannel()}) {
    EXPECT_EQ(c->BasePoint(), (TPoint{1, 2}));
    EXPECT_EQ(c->VectorN(), (TPoint{3, 4}));
    EXPECT_EQ(c->VectorT(), (TPoint{-6, 8}));
    EXPECT_EQ(c->LengthN(), 5);
    EXPECT_EQ(c->LengthT(), 10);
  }
  TCountingGradient derived;
  src.AssignTo(&derived, false);
  // AssignTo has to go through the virtual setter: writing straight to the channels would leave
  // the count at 0, and setting the vector twice would make it 2.
  EXPECT_EQ(derived.Calls, 1);
  EXPECT_EQ(derived.AlphaChannel()->LengthT(), 10);
  derived.SetGeometry({0, 0}, {7, 0}, {0, 7});
  EXPECT_EQ(derived.Calls, 2);
  EXPECT_EQ(derived.VectorN(), (TPoint{7, 0}));
  // A negative component still gives a positive length, and a zero vector is accepted with length
  // 0.
  plain.SetGeometry({5, 5}, {0, -2}, {0, 0});
  EXPECT_EQ(plain.BlueChannel()->LengthN(), 2);
  EXPECT_EQ(plain.BlueChannel()->LengthT(), 0);
  EXPECT_EQ(plain.BasePoint(), (TPoint{5, 5}));
}

TEST(Copying, CopyColorsAndAlphaFrom) {
  auto src = WithStops<TKytVerticalGradient>({{0x0000AA, 1}, {0x00BB00, 2}, {0xCC0000, 3}});
  TKytHorizontalGradient dst;
  // The flag reverses the order of the stops. The target grows from two to three, and each alpha
  // moves with its color.
  dst.CopyColorsAndAlphaFrom(src.get(), true);
  ASSERT_EQ(dst.ColorCount(), 3);
  EXPECT_EQ(dst.FixedColors(0), 0xCC0000);
  EXPECT_EQ(dst.FixedColors(1), 0x00BB00);
  EXPECT_EQ(dst.FixedColors(2), 0x0000AA);
  EXPECT_EQ(dst.FixedAlpha(0), 3);
  EXPECT_EQ(dst.FixedAlpha(2), 1);
  // A nil source leaves the stops from the previous call in place.
  dst.CopyColorsAndAlphaFrom(nullptr, false);
  EXPECT_EQ(dst.FixedColors(0), 0xCC0000);
  // From a container: the count stays, every stop becomes black, alpha 0.
  auto c = TwoBandComposite();
  dst.CopyColorsAndAlphaFrom(c.get(), false);
  ASSERT_EQ(dst.ColorCount(), 3);
  for (Integer i = 0; i < 3; ++i) {
    EXPECT_EQ(dst.FixedColors(i), 0);
    EXPECT_EQ(dst.FixedAlpha(i), 0);
  }
}

}  // namespace
}  // namespace kyt
