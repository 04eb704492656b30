// Glyphs of the gradient renderer: exact pixels of the arrows and signs,
// the marks of check boxes and radio buttons, the thumb gripper, and the
// events each glyph raises first.
#include <string>
#include <vector>

#include "tests/themes/draw_test_support.h"

namespace kyt::test {
namespace {

// COLORREF stores blue, green, red from the high byte down, so kArrow is red 0x12, green 0x34,
// blue 0x56. Each color has three different channel bytes, so swapped channels fail the
// comparison.
constexpr COLORREF kArrow = 0x563412, kShadow = 0xA0B0C0;

// The color arrays are indexed by the enabled flag: entry 0 is the disabled color, entry 1 the
// enabled one. GoogleTest builds a new fixture for each test, so fillers, handlers and circle
// settings changed on R do not carry over.
class Glyphs : public ::testing::Test {
 protected:
  Glyphs() {
    R.FSimpleArrowColors = {0x111111, kArrow};
    R.FSimpleArrowShadowColors = {0x222222, kShadow};
  }
  TOpenRenderer R;
};

// Both ends are inclusive: Span(3, 7, 3, 3) is one row of five pixels. Reversed bounds give an
// empty set.
TPixelSet Span(Integer x1, Integer x2, Integer y1, Integer y2) {
  TPixelSet s;
  for (Integer y = y1; y <= y2; ++y)
    for (Integer x = x1; x <= x2; ++x) s.insert({x, y});
  return s;
}

// Being a set, the result holds a pixel shared by several parts once, so outlines may be listed
// with overlapping corners.
TPixelSet Union(std::initializer_list<TPixelSet> parts) {
  TPixelSet s;
  for (const auto& p : parts) s.insert(p.begin(), p.end());
  return s;
}

TEST_F(Glyphs, ArrowDownOnNineByNinePaintsItsThreeRows) {
  TTestSurface s(12, 12);
  // The last two arguments are the shadow flag and the enabled flag, in that order.
  R.DrawArrow(s.DC(), {0, 0, 9, 9}, tdDown, false, true);
  // The rectangle becomes (0, 0, 10, 10): x = 5, y = 4.
  EXPECT_EQ(s.Differing(kWhite), Union({Span(3, 7, 3, 3), Span(4, 6, 4, 4), Span(5, 5, 5, 5)}));
  // Differing only tells which pixels are no longer white. The color has to be sampled separately,
  // here at the left end of the base and at the tip.
  EXPECT_EQ(s.At(3, 3), kArrow);
  EXPECT_EQ(s.At(5, 5), kArrow);
}

TEST_F(Glyphs, ArrowShapesPerDirectionAndTheirShadows) {
  // Around (x, y) = (5, 4): a five-pixel base, a three-pixel middle, the tip.
  struct Case {
    TKytDirection Dir;
    TPixelSet Shape;
    // The offset of the shadow from the arrow, one pixel in the direction the arrow points.
    TPoint ShadowShift;
  };
  const Case cases[] = {
      {tdDown, Union({Span(3, 7, 3, 3), Span(4, 6, 4, 4), Span(5, 5, 5, 5)}), {0, 1}},
      {tdUp, Union({Span(3, 7, 5, 5), Span(4, 6, 4, 4), Span(5, 5, 3, 3)}), {0, -1}},
      {tdLeft, Union({Span(6, 6, 2, 6), Span(5, 5, 3, 5), Span(4, 4, 4, 4)}), {-1, 0}},
      {tdRight, Union({Span(4, 4, 2, 6), Span(5, 5, 3, 5), Span(6, 6, 4, 4)}), {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Dir);
    TTestSurface plain(12, 12);
    R.DrawArrow(plain.DC(), {0, 0, 9, 9}, c.Dir, false, true);
    EXPECT_EQ(plain.Differing(kWhite), c.Shape);

    TTestSurface shadowed(12, 12);
    R.DrawArrow(shadowed.DC(), {0, 0, 9, 9}, c.Dir, true, true);
    TPixelSet shadow;
    // For tdDown the shadow's rows lie at y = 4, 5 and 6, so its tip falls on (5, 6).
    for (auto [x, y] : c.Shape) shadow.insert({x + c.ShadowShift.X, y + c.ShadowShift.Y});
    // The shadow is painted first: the arrow covers it where they overlap.
    for (auto [x, y] : c.Shape) EXPECT_EQ(shadowed.At(x, y), kArrow) << x << "," << y;
    for (auto [x, y] : shadow) {
      // Pixels shared with the arrow were checked above as kArrow. For tdDown this leaves (3, 4),
      // (7, 4), (4, 5), (6, 5) and (5, 6) to show the shadow color.
      if (!c.Shape.count({x, y})) {
        EXPECT_EQ(shadowed.At(x, y), kShadow) << x << "," << y;
      }
    }
    // Comparing the whole set also rules out stray pixels outside the arrow and its shadow.
    EXPECT_EQ(shadowed.Differing(kWhite), Union({c.Shape, shadow}));
  }
}

TEST_F(Glyphs, DisabledArrowUsesTheDisabledColors) {
  TTestSurface s(12, 12);
  R.DrawArrow(s.DC(), {0, 0, 9, 9}, tdDown, true, false);
  // The shadow starts one row lower, at y = 4, so the base row at y = 3 holds the arrow color
  // alone.
  EXPECT_EQ(s.At(3, 3), 0x111111u);
  EXPECT_EQ(s.At(5, 6), 0x222222u);  // the shadow's tip, one lower
}

TEST_F(Glyphs, GradientArrowPaintsAWedgeOnlyForStatesWithAFiller) {
  // The table is indexed by direction, then by button state. Only the normal state gets a filler,
  // so the hot state below finds none and must leave the surface white.
  R.FGradientArrowFiller[tdDown][btnsNormal] = Gradient(new TKytVerticalGradient, 0x0000FF, 0x00FF00);
  TTestSurface hot(16, 16);
  R.DrawGradientArrow(hot.DC(), {2, 2, 12, 8}, tdDown, btnsHot);
  EXPECT_TRUE(hot.Differing(kWhite).empty());

  TTestSurface normal(16, 16);
  R.DrawGradientArrow(normal.DC(), {2, 2, 12, 8}, tdDown, btnsNormal);
  // Pointing down: the top row is whole, the bottom corners are cut away.
  EXPECT_NE(normal.At(2, 2), kWhite);
  // The right edge x = 12 belongs to the wedge while x = 13, sampled last, does not: the figure
  // includes its right coordinate.
  EXPECT_NE(normal.At(12, 2), kWhite);
  EXPECT_EQ(normal.At(2, 8), kWhite);
  EXPECT_EQ(normal.At(12, 8), kWhite);
  // The centre column is x = (2 + 12) / 2 = 7. It stays filled one row above the bottom, where the
  // corners are already cut away.
  EXPECT_NE(normal.At(7, 7), kWhite);
  EXPECT_EQ(normal.At(13, 2), kWhite);
}

TEST_F(Glyphs, PlusStaysInsideItsTwelvePixelSquare) {
  TTestSurface s(40, 40);
  // The rectangle is 20 pixels wide and high, but the glyph has a fixed size and starts at the
  // left top corner: 5 + 12 - 1 = 16 is the last column and row it may touch.
  R.DrawPlus(s.DC(), {5, 5, 25, 25}, 0x0000FF, 0x00FF00, 0x008000, 0x808080, true);
  const TPixelSet painted = s.Differing(kWhite);
  // An empty set would let the loop below pass without checking a single pixel.
  ASSERT_FALSE(painted.empty());
  for (auto [x, y] : painted) {
    EXPECT_GE(x, 5);
    EXPECT_LE(x, 16);
    EXPECT_GE(y, 5);
    EXPECT_LE(y, 16);
  }
  // Outline from (L, T + 4), the upper bar's fill at (L + 1, T + 5), the
  // lower one beneath, and the shadow's bottom-right end.
  EXPECT_EQ(s.At(5, 9), 0x0000FFu);
  EXPECT_EQ(s.At(8, 6), 0x0000FFu);
  EXPECT_EQ(s.At(6, 10), 0x00FF00u);
  EXPECT_EQ(s.At(6, 11), 0x008000u);
  // With T = 5 this is row T + 11, the last of the twelve. The shadow counts towards the square.
  EXPECT_EQ(s.At(12, 16), 0x808080u);
}

TEST_F(Glyphs, MinusIsATenByFourOutlineWithTwoBars) {
  TTestSurface s(20, 20);
  // The rectangle reaches past the 20 by 20 surface, which does not matter to a glyph of fixed
  // size. With T = 2 the outline runs from T + 4 = 6 to T + 7 = 9.
  R.DrawMinus(s.DC(), {2, 2, 30, 30}, 0x0000FF, 0x00FF00, 0x008000, 0x808080, false);
  const TPixelSet outline = Union({Span(2, 11, 6, 6), Span(2, 11, 9, 9), Span(2, 2, 6, 9), Span(11, 11, 6, 9)});
  const TPixelSet bars = Union({Span(3, 10, 7, 7), Span(3, 10, 8, 8)});
  // The shadow flag is false, so an exact match also proves that no shadow pixel was painted.
  EXPECT_EQ(s.Differing(kWhite), Union({outline, bars}));
  for (auto [x, y] : outline) EXPECT_EQ(s.At(x, y), 0x0000FFu);
  EXPECT_EQ(s.At(3, 7), 0x00FF00u);
  EXPECT_EQ(s.At(10, 8), 0x008000u);
}

TEST_F(Glyphs, EachGlyphRaisesItsOwnEventAndAnExitSuppressesIt) {
  std::vector<std::string> log;
  bool take = false;
  // The lambda captures take by reference, so the test switches the same handler from letting the
  // renderer draw to suppressing it without assigning it again.
  R.SetOnDrawPlus([&](TObject* Sender, HDC, const TRect& r, bool shadow, bool& exit) {
    EXPECT_EQ(Sender, &R);
    EXPECT_EQ(r, (TRect{1, 2, 21, 22}));
    log.push_back(std::string("plus") + (shadow ? "+" : "-"));
    exit = take;
  });
  R.SetOnDrawCross([&](TObject*, HDC, const TRect&, bool, bool& exit) {
    log.push_back("cross");
    exit = true;  // nothing of the renderer's to suppress
  });
  TTestSurface s(30, 30);
  // All four colors are 0, black, which differs from the white surface. An empty difference
  // therefore means that nothing was drawn.
  R.DrawPlus(s.DC(), {1, 2, 21, 22}, 0, 0, 0, 0, true);
  EXPECT_FALSE(s.Differing(kWhite).empty());
  s.Fill(kWhite);
  take = true;
  R.DrawPlus(s.DC(), {1, 2, 21, 22}, 0, 0, 0, 0, false);
  EXPECT_TRUE(s.Differing(kWhite).empty());
  // The plus handler is still assigned and still asks for exit, yet the minus is drawn and the log
  // gains no entry: the events do not stand in for one another.
  R.DrawMinus(s.DC(), {1, 2, 21, 22}, 0, 0, 0, 0, false);  // no minus handler
  EXPECT_FALSE(s.Differing(kWhite).empty());
  s.Fill(kWhite);
  R.DrawCross(s.DC(), {0, 0, 9, 9}, true);
  EXPECT_TRUE(s.Differing(kWhite).empty());
  EXPECT_EQ(log, (std::vector<std::string>{"plus+", "plus-", "cross"}));

  std::vector<TKytDirection> dirs;
  R.SetOnDrawArrow([&](TObject*, HDC, const TRect&, TKytDirection d, bool, bool, bool& exit) {
    dirs.push_back(d);
    exit = true;
  });
  R.DrawArrow(s.DC(), {0, 0, 9, 9}, tdLeft, true, true);
  // One entry means the event was raised once, although the shadow was asked for as well.
  EXPECT_EQ(dirs, (std::vector<TKytDirection>{tdLeft}));
  EXPECT_TRUE(s.Differing(kWhite).empty());
}

TEST_F(Glyphs, CheckMarksByDetail) {
  // These tables are indexed by the enabled flag. FCheckMarkFill[false] stays empty on purpose of
  // the disabled case below.
  R.FCheckMarkFill[true].Fillers[gfpMain] = Solid(0x0000C0);
  R.FMixedMarkFill[true].Fillers[gfpMain] = Solid(0x00C000);
  R.FMixedMarkFill[false].Fillers[gfpMain] = Solid(0x808080);
  R.FRadioBtnCheckMarkFill[true].Fillers[gfpMain] = Solid(0xC00000);
  std::vector<TThemedButton> raised;
  // The handler leaves the exit flag alone, so the renderer goes on to draw its own mark.
  R.SetOnDrawCheckMark([&](TObject*, HDC, const TRect&, TThemedButton b, bool&) { raised.push_back(b); });
  const TRect box{4, 4, 12, 12};

  TTestSurface none(16, 16);
  R.DrawCheckMark(none.DC(), box, tbCheckBoxUncheckedNormal);
  EXPECT_TRUE(none.Differing(kWhite).empty());

  TTestSurface mixed(16, 16);
  R.DrawCheckMark(mixed.DC(), box, tbCheckBoxMixedHot);
  EXPECT_EQ(mixed.Differing(kWhite), Span(4, 12, 4, 12));  // the rectangle figure is inclusive
  EXPECT_EQ(mixed.At(8, 8), 0x00C000u);
  // Drawn over the previous mark on the same surface, so the centre must change from the enabled
  // color to the disabled one.
  R.DrawCheckMark(mixed.DC(), box, tbCheckBoxMixedDisabled);
  EXPECT_EQ(mixed.At(8, 8), 0x808080u);

  TTestSurface check(16, 16);
  R.DrawCheckMark(check.DC(), box, tbCheckBoxCheckedNormal);
  EXPECT_EQ(check.At(9, 8), 0x0000C0u);  // on the long stroke, fully covered
  EXPECT_EQ(check.At(4, 4), kWhite);
  TTestSurface noFiller(16, 16);
  R.DrawCheckMark(noFiller.DC(), box, tbCheckBoxCheckedDisabled);  // no disabled check filler
  EXPECT_TRUE(noFiller.Differing(kWhite).empty());

  TTestSurface radio(16, 16);
  R.DrawCheckMark(radio.DC(), box, tbRadioButtonCheckedHot);
  EXPECT_EQ(radio.At(8, 8), 0xC00000u);  // centre (8, 8), radius 4
  // The corner (4, 4) is about 5.7 pixels from the centre and (14, 8) is 6 away, both outside the
  // radius of 4.
  EXPECT_EQ(radio.At(4, 4), kWhite);
  EXPECT_EQ(radio.At(14, 8), kWhite);

  // The event comes before the decision whether there is anything to draw: the unchecked box and
  // the check mark without a filler are listed although they painted nothing.
  EXPECT_EQ(raised, (std::vector<TThemedButton>{tbCheckBoxUncheckedNormal, tbCheckBoxMixedHot,
                                                tbCheckBoxMixedDisabled, tbCheckBoxCheckedNormal,
                                                tbCheckBoxCheckedDisabled, tbRadioButtonCheckedHot}));
}

TEST_F(Glyphs, RadioMarkDoesNotDependOnWhatTheCircleDrewBefore) {
  R.FRadioBtnCheckMarkFill[true].Fillers[gfpMain] = Solid(0xC00000);
  TTestSurface first(20, 20);
  R.DrawCheckMark(first.DC(), {3, 3, 14, 14}, tbRadioButtonCheckedNormal);
  // Circle() is the renderer's shared figure. Drawing the mark must set each property it relies
  // on, or the values left here would show in the second surface.
  R.Circle()->SetAntiAliasing(false);
  R.Circle()->SetBorderWidth(3);
  TTestSurface second(20, 20);
  R.DrawCheckMark(second.DC(), {3, 3, 14, 14}, tbRadioButtonCheckedNormal);
  EXPECT_EQ(first.Pixels({0, 0, 20, 20}), second.Pixels({0, 0, 20, 20}));
}

TEST_F(Glyphs, MarksWithAlphaZeroAreOpaqueIn32BitDrawing) {
  // The check and mixed marks of the built-in theme have alpha 0: 24-bit
  // drawing ignores it, and 32-bit drawing shows the same opaque colors.
  R.FMixedMarkFill[true].Fillers[gfpMain] = Solid(0x496A95, 0);
  // Kept to check at the end that drawing as opaque did not write the new alpha into the theme's
  // own filler.
  TKytFiller* own = R.FMixedMarkFill[true].Fillers[gfpMain];
  TTestSurface s24(16, 16);
  R.DrawCheckMark(s24.DC(), {4, 4, 12, 12}, tbCheckBoxMixedNormal);
  // Suppression comes first, so that the format change is only stored, with no broadcast to the
  // application.
  R.SetSuppressUpdate(true);
  R.SetPixelFormat(pf32bit);
  TTestSurface s32(16, 16, pf32bit);
  R.DrawCheckMark(s32.DC(), {4, 4, 12, 12}, tbCheckBoxMixedNormal);
  EXPECT_EQ(s24.At(8, 8), 0x496A95u);
  EXPECT_EQ(s32.At(8, 8), 0x496A95u);
  EXPECT_EQ(s32.Alpha(8, 8), 255);
  EXPECT_EQ(own->FixedAlpha(0), 0);  // the descriptor's own filler keeps its alpha
}

TEST_F(Glyphs, ThumbGripperDrawsFourRidgesOnlyForThumbs) {
  std::vector<TThemedScrollBar> raised;
  R.SetOnDrawScrollThumbGripper([&](TObject*, HDC, const TRect&, TThemedScrollBar d, bool&) { raised.push_back(d); });
  TTestSurface arrow(30, 30);
  R.DrawScrollThumbGripper(arrow.DC(), {0, 0, 30, 30}, tsArrowBtnUpNormal);
  EXPECT_TRUE(arrow.Differing(kWhite).empty());

  TTestSurface horz(30, 30);
  // The dark lines stand at x = 11, 13, 15, 17 and cover y = 12 to 18, three pixels either side of
  // p. Each light line is one to the right and one lower.
  R.DrawScrollThumbGripper(horz.DC(), {0, 0, 30, 30}, tsThumbBtnHorzHot);  // p = (15, 15)
  TPixelSet ridges;
  for (Integer i = 0; i < 4; ++i) {
    for (Integer y = 12; y < 19; ++y) {
      EXPECT_EQ(horz.At(11 + 2 * i, y), 0x908781u) << i << "," << y;
      ridges.insert({11 + 2 * i, y});
    }
    for (Integer y = 13; y < 20; ++y) {
      EXPECT_EQ(horz.At(12 + 2 * i, y), 0xE5DAD0u) << i << "," << y;
      ridges.insert({12 + 2 * i, y});
    }
  }
  EXPECT_EQ(horz.Differing(kWhite), ridges);

  // The vertical thumb has the same pattern with x and y exchanged: the fourth dark ridge is row
  // 17 and ends at x = 18, so (19, 17) stays white.
  TTestSurface vert(30, 30);
  R.DrawScrollThumbGripper(vert.DC(), {0, 0, 30, 30}, tsThumbBtnVertNormal);
  EXPECT_EQ(vert.At(12, 11), 0x908781u);
  EXPECT_EQ(vert.At(13, 12), 0xE5DAD0u);
  EXPECT_EQ(vert.At(18, 17), 0x908781u);
  EXPECT_EQ(vert.At(19, 17), kWhite);
  // The arrow button raised the event too, though it has no gripper to draw.
  EXPECT_EQ(raised, (std::vector<TThemedScrollBar>{tsArrowBtnUpNormal, tsThumbBtnHorzHot, tsThumbBtnVertNormal}));
}

}  // namespace
}  // namespace kyt::test
