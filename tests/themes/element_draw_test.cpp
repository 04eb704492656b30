// Element drawing of the gradient renderer: where each element lands in its
// rectangle, the framed figure on device contexts and bitmaps, the tab
// cache, the drawing event, the unsupported elements, text, colors and
// metrics.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/drawtext.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "tests/themes/draw_test_support.h"
#include "themes/theme_services.h"

namespace kyt::test {
namespace {

// As COLORREF is 0x00BBGGRR, these are a blue, a green and a red. Each uses one channel, so a
// pixel tells at once which part of the figure painted it.
constexpr COLORREF kOuter = 0x800000, kInner = 0x008000, kFill = 0x0000C0;

// Each test gets a renderer of its own, so changed tables, the event handler and cached tabs do
// not carry over. Entries beyond the two filled here keep their initial state until a test sets
// them.
class ElementDraw : public ::testing::Test {
 protected:
  // A push button, a check box and a top tab item with square frames and a
  // solid fill.
  ElementDraw() {
    // SolidFill and SquareFrame allocate new fillers on each pass. The renderer frees the fillers
    // of its entries, so two entries must not share one.
    for (TThemedButton d : {tbPushButtonNormal, tbCheckBoxUncheckedNormal}) {
      R.FButtonFill[d] = SolidFill(kFill);
      R.FButtonFrame[d] = SquareFrame(kOuter, kInner);
    }
  }
  TOpenRenderer R;
};

TEST_F(ElementDraw, PushButtonTwentyByTenIsDrawnIntoOneOneToEighteenEight) {
  TTestSurface s(20, 10);
  R.DrawElement(s.DC(), tbPushButtonNormal, TRect{0, 0, 20, 10});
  // Shrunk by 1, right and bottom in by 1: (1, 1)-(18, 8), both inclusive.
  for (Integer x = 0; x < 20; ++x) {
    EXPECT_EQ(s.At(x, 0), kWhite) << x;
    EXPECT_EQ(s.At(x, 9), kWhite) << x;
  }
  for (Integer y = 0; y < 10; ++y) {
    EXPECT_EQ(s.At(0, y), kWhite) << y;
    EXPECT_EQ(s.At(19, y), kWhite) << y;
  }
  for (Integer x = 1; x <= 18; ++x) {
    EXPECT_EQ(s.At(x, 1), kOuter) << x;
    EXPECT_EQ(s.At(x, 8), kOuter) << x;
  }
  for (Integer y = 1; y <= 8; ++y) {
    EXPECT_EQ(s.At(1, y), kOuter) << y;
    EXPECT_EQ(s.At(18, y), kOuter) << y;
  }
  // Both borders are one pixel wide: the inner one runs from (2, 2) to (17, 7) and the fill from
  // (3, 3) to (16, 6). Two opposite corners of each are enough to fix their position.
  EXPECT_EQ(s.At(2, 2), kInner);
  EXPECT_EQ(s.At(17, 7), kInner);
  EXPECT_EQ(s.At(3, 3), kFill);
  EXPECT_EQ(s.At(16, 6), kFill);
}

TEST_F(ElementDraw, EmptyButtonRectangleDrawsNothingAndRaisesNoEvent) {
  Integer events = 0;
  R.SetOnDrawElement([&](TObject*, HDC, const TEnumTypeInfo*, const TEnumTypeInfo*, Integer, Integer, const TRect&,
                         const TRect*, bool&) { ++events; });
  TTestSurface s(20, 10);
  // The width is 5 - 5 = 0 while the height is 4, so one empty dimension is enough to skip both
  // the event and the drawing.
  R.DrawElement(s.DC(), tbPushButtonNormal, TRect{5, 5, 5, 9});
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(s.Differing(kWhite).empty());
}

TEST_F(ElementDraw, DrawingEventNamesElementAndDetailAndCanTakeOver) {
  std::vector<std::string> seen;
  bool take = true;
  // The two type infos turn the plain integers back into names, and r.Right tells the calls apart.
  // Setting exit makes the renderer leave the drawing to the handler, which here paints nothing.
  R.SetOnDrawElement([&](TObject* Sender, HDC, const TEnumTypeInfo* e, const TEnumTypeInfo* d, Integer element,
                         Integer detail, const TRect& r, const TRect* clip, bool& exit) {
    EXPECT_EQ(Sender, &R);
    seen.push_back(KytToUtf8(GetEnumName(*e, element)) + " " + KytToUtf8(GetEnumName(*d, detail)) + " " +
                   std::to_string(r.Right) + (clip ? " clip" : ""));
    exit = take;
  });
  TTestSurface s(20, 10);
  const TRect clip{0, 0, 5, 5};
  R.DrawElement(s.DC(), tbPushButtonNormal, TRect{0, 0, 20, 10}, &clip);
  R.DrawElement(s.DC(), twSmallCloseButtonNormal, TRect{0, 0, 7, 7});
  // Both calls so far were taken over by the handler, so the surface must still be blank.
  EXPECT_TRUE(s.Differing(kWhite).empty());
  take = false;
  // The overload with a details record reaches the same event: part 1, state 1 of teButton is
  // reported as tbPushButtonNormal. With take now false the renderer goes on and paints.
  R.DrawElement(s.DC(), TThemedElementDetails{teButton, 1, 1}, TRect{0, 0, 20, 10}, nullptr);
  EXPECT_FALSE(s.Differing(kWhite).empty());
  // Tree views raise no event.
  R.DrawElement(s.DC(), ttGlyphClosed, TRect{0, 0, 9, 9});
  EXPECT_EQ(seen, (std::vector<std::string>{"teButton tbPushButtonNormal 20 clip", "teWindow twSmallCloseButtonNormal 7",
                                            "teButton tbPushButtonNormal 20"}));
}

TEST_F(ElementDraw, ClipRectangleLimitsTheDrawingAndIsRestored) {
  TTestSurface s(20, 10);
  const TRect clip{0, 0, 10, 10};
  R.DrawElement(s.DC(), tbPushButtonNormal, TRect{0, 0, 20, 10}, &clip);
  EXPECT_EQ(s.At(9, 1), kOuter);
  // The right edge of the clip rectangle is exclusive, so column 9 is the last one painted.
  EXPECT_EQ(s.At(10, 1), kWhite);
  // Drawn on the same device context without a clip rectangle. Column 12 lies outside the earlier
  // clip and gets painted only if that clip is no longer in force.
  R.DrawElement(s.DC(), tbPushButtonNormal, TRect{0, 0, 20, 10});
  EXPECT_EQ(s.At(12, 1), kOuter);
}

TEST_F(ElementDraw, DeviceContextWithAViewportOriginGetsTheSamePixelsShifted) {
  // Figure and frame both keep to the caller's logical coordinates.
  TKytBaseGradientThemeRenderer::ClearDescriptorFillers(R.FButtonFrame[tbPushButtonNormal]);
  // This must follow the clearing above: assigning over the entry would lose the pointers to the
  // fillers that SquareFrame allocated.
  R.FButtonFrame[tbPushButtonNormal] = KytDefaultGradientFrame();  // round corners, anti-aliased
  R.FButtonFrame[tbPushButtonNormal].Fillers[sfpOuterBorder] = Solid(kOuter);
  R.FButtonFrame[tbPushButtonNormal].Fillers[sfpInnerBorder] = Gradient(new TKytVerticalGradient, kInner, 0xC0C0C0);
  TTestSurface plain(40, 30), shifted(40, 30);
  // Round corners blend with what lies beneath them, so both surfaces need the same pattern for
  // their pixels to be comparable.
  plain.Pattern(3);
  shifted.Pattern(3);
  R.DrawElement(plain.DC(), tbPushButtonNormal, TRect{7, 9, 31, 25});
  SetViewportOrgEx(shifted.DC(), 5, 7, nullptr);
  // The origin (5, 7) moves this rectangle onto the one drawn above: 2 + 5 = 7, 2 + 7 = 9, 26 + 5
  // = 31 and 18 + 7 = 25. A step that ignored the origin would paint 5 to the left and 7 too high.
  R.DrawElement(shifted.DC(), tbPushButtonNormal, TRect{2, 2, 26, 18});
  SetViewportOrgEx(shifted.DC(), 0, 0, nullptr);
  EXPECT_EQ(plain.Pixels({0, 0, 40, 30}), shifted.Pixels({0, 0, 40, 30}));
}

TEST_F(ElementDraw, FramedFigureIntoABitmapMatchesTheDeviceContextPath) {
  TRect bounds{3, 2, 27, 19}, viaDC, viaBmp;
  TTestSurface a(30, 22), b(30, 22);
  a.Pattern(1);
  b.Pattern(1);
  // One target is given and the other is null: first a device context, then a bitmap. The contents
  // rectangle comes back through the fourth argument.
  R.DrawGradientFramedFigure(a.DC(), nullptr, bounds, viaDC, nullptr, R.FButtonFrame[tbPushButtonNormal],
                             R.FButtonFill[tbPushButtonNormal], R.RFrame(), R.CCRectangle(), pf24bit);
  R.DrawGradientFramedFigure(nullptr, &b.Bitmap(), bounds, viaBmp, nullptr, R.FButtonFrame[tbPushButtonNormal],
                             R.FButtonFill[tbPushButtonNormal], R.RFrame(), R.CCRectangle(), pf24bit);
  // The contents lie 2 inside the bounds on each side, as much as the two one-pixel borders take:
  // 3 + 2, 2 + 2, 27 - 2 and 19 - 2.
  EXPECT_EQ(viaDC, (TRect{5, 4, 25, 17}));
  EXPECT_EQ(viaBmp, viaDC);
  EXPECT_EQ(a.Pixels({0, 0, 30, 22}), b.Pixels({0, 0, 30, 22}));
}

TEST_F(ElementDraw, CheckedAndMixedCheckBoxesDrawTheUncheckedBoxAndAMark) {
  for (TThemedButton d : {tbCheckBoxCheckedNormal, tbCheckBoxMixedNormal}) {
    // Cloning gives each entry fillers of its own. A plain assignment would copy the pointers and
    // leave two entries owning the same objects.
    TKytBaseGradientThemeRenderer::CloneDescriptor(R.FButtonFill[d], R.FButtonFill[tbCheckBoxUncheckedNormal]);
    TKytBaseGradientThemeRenderer::CloneDescriptor(R.FButtonFrame[d], R.FButtonFrame[tbCheckBoxUncheckedNormal]);
  }
  TTestSurface unchecked(13, 13);
  R.DrawElement(unchecked.DC(), tbCheckBoxUncheckedNormal, TRect{0, 0, 13, 13});
  // Without mark fillers the checked and mixed boxes look exactly unchecked.
  for (TThemedButton d : {tbCheckBoxCheckedNormal, tbCheckBoxMixedNormal}) {
    TTestSurface s(13, 13);
    R.DrawElement(s.DC(), d, TRect{0, 0, 13, 13});
    EXPECT_EQ(s.Pixels({0, 0, 13, 13}), unchecked.Pixels({0, 0, 13, 13})) << d;
  }
  // With them, the mark is added inside the contents rectangle (2, 2)-(10, 10).
  R.FMixedMarkFill[true].Fillers[gfpMain] = Solid(0x00FFFF);
  TTestSurface mixed(13, 13);
  R.DrawElement(mixed.DC(), tbCheckBoxMixedNormal, TRect{0, 0, 13, 13});
  for (Integer y = 0; y < 13; ++y)
    for (Integer x = 0; x < 13; ++x) {
      // Unlike the push button, the box is not shrunk: of its 13 columns the borders take 0, 1, 11
      // and 12, which leaves 2 to 10. Outside that square the mark must not change a pixel.
      const bool inMark = x >= 2 && x <= 10 && y >= 2 && y <= 10;
      EXPECT_EQ(mixed.At(x, y), inMark ? 0x00FFFFu : unchecked.At(x, y)) << x << "," << y;
    }
}

// A tab whose rounded, anti-aliased corners show the background.
class TabCache : public ElementDraw {
 protected:
  TabCache() {
    R.FTabFill[ttTopTabItemHot].Params[gflpRenderMode] = cStandardFillRenderMode;
    // The gradient makes the rows of the tab differ, so a cached picture copied back at the wrong
    // height would not match.
    R.FTabFill[ttTopTabItemHot].Fillers[gfpMain] = Gradient(new TKytVerticalGradient, 0xF0D0B0, 0x406080);
    R.FTabFrame[ttTopTabItemHot] = KytDefaultGradientFrame();
    R.FTabFrame[ttTopTabItemHot].Fillers[sfpOuterBorder] = Solid(kOuter);
    R.FTabFrame[ttTopTabItemHot].Fillers[sfpInnerBorder] = Solid(kInner);
  }
  static constexpr TRect kTab{2, 3, 32, 21};
  // One row more than kTab: rows 3 to 20 belong to the tab and row 21 is the extra one. Right and
  // Bottom are exclusive, so the block is 30 by 19 pixels.
  static constexpr TRect kBlock{kTab.Left, kTab.Top, kTab.Right, kTab.Bottom + 1};
};

TEST_F(TabCache, HitGivesThePixelsOfTheMissIncludingTheCapturedBackground) {
  // The seeds differ on purpose. The cached picture includes the background found by the first
  // drawing, so equal blocks on unequal backgrounds prove that the second tab was copied and not
  // drawn.
  TTestSurface first(40, 30), second(40, 30);
  first.Pattern(1);
  second.Pattern(2);
  const std::vector<COLORREF> before = first.Pixels({0, 0, 40, 30});
  R.DrawElement(first.DC(), ttTopTabItemHot, kTab);
  EXPECT_EQ(R.CachedBitmapCount(), 1);
  R.DrawElement(second.DC(), ttTopTabItemHot, kTab);
  // Still one bitmap: the second call found the entry made by the first instead of adding its own.
  EXPECT_EQ(R.CachedBitmapCount(), 1);
  EXPECT_EQ(second.Pixels(kBlock), first.Pixels(kBlock));
  // Only the block the tab paints without the cache is written (its
  // rectangle and the row below it), miss and hit alike.
  TTestSurface untouched(40, 30);
  untouched.Pattern(2);
  for (TTestSurface* s : {&first, &second}) {
    const bool isFirst = s == &first;
    for (Integer y = 0; y < 30; ++y)
      for (Integer x = 0; x < 40; ++x) {
        if (x >= kBlock.Left && x < kBlock.Right && y >= kBlock.Top && y < kBlock.Bottom) continue;
        // Pixels goes row by row over 40 columns, hence y * 40 + x. It also keeps alpha in the top
        // byte, which At does not return, so that byte is masked off.
        EXPECT_EQ(s->At(x, y), isFirst ? before[y * 40 + x] & 0xFFFFFF : untouched.At(x, y)) << x << "," << y;
      }
  }
  // The anti-aliased corner blends into the first background; after
  // ClearCache the tab is drawn again, over the second one.
  const Integer cx = kTab.Left, cy = kTab.Top;
  // Shows that the corner is really blended; if the tab left it alone, the comparisons of corners
  // below would prove nothing.
  EXPECT_NE(first.At(cx, cy), before[cy * 40 + cx] & 0xFFFFFF);
  R.ClearCache();
  EXPECT_EQ(R.CachedBitmapCount(), 0);
  TTestSurface third(40, 30);
  third.Pattern(2);
  R.DrawElement(third.DC(), ttTopTabItemHot, kTab);
  // The second surface carries the corner blended with pattern 1, this one with pattern 2. The
  // next check makes sure that the corner was painted at all.
  EXPECT_NE(third.At(cx, cy), second.At(cx, cy));
  EXPECT_NE(third.At(cx, cy), untouched.At(cx, cy));
}

TEST_F(TabCache, CachedTabIsDrawnOnceLikeAnUncachedOne) {
  // Anti-aliased pixels blended twice would differ from a direct drawing.
  TTestSurface cached(40, 30), direct(40, 30);
  // With the same pattern on both surfaces, the way of drawing is the only difference left.
  cached.Pattern(5);
  direct.Pattern(5);
  R.DrawElement(cached.DC(), ttTopTabItemHot, kTab);
  R.SetUseCache(false);
  R.DrawElement(direct.DC(), ttTopTabItemHot, kTab);
  // Switching the cache off keeps the bitmap it already holds, and the direct drawing adds none.
  EXPECT_EQ(R.CachedBitmapCount(), 1);
  EXPECT_EQ(cached.Pixels(kTab), direct.Pixels(kTab));
}

// Every tab detail of the built-in schemes, at a few sizes inside a larger
// canvas: the first (captured) and the second (cached) drawing leave the
// same canvas as a drawing without the cache.
TEST(TabCacheEquality, CachedAndUncachedTabsPaintTheSameCanvas) {
  // The sizes are 60 by 22, 30 by 18, 7 by 5, 2 by 2 and the whole canvas. The small ones leave
  // little or no room inside the borders, and the last leaves no canvas below the tab for the
  // extra row.
  const TRect rects[] = {{10, 6, 70, 28}, {3, 2, 33, 20}, {5, 5, 12, 10}, {1, 1, 3, 3}, {0, 0, 80, 40}};
  for (const char16_t* scheme : {u"Blue", u"Black"}) {
    TOpenRenderer r;
    r.ActivateColorScheme(scheme, false);
    for (Integer d = 0; d < TThemedTabCount; ++d) {
      const auto detail = static_cast<TThemedTab>(d);
      for (const TRect& rect : rects) {
        TTestSurface direct(80, 40), miss(80, 40), hit(80, 40);
        // All three start from one pattern. The cache replays the background it captured, so a hit
        // can equal a direct drawing only over that same background.
        for (TTestSurface* s : {&direct, &miss, &hit}) s->Pattern(3);
        r.SetUseCache(false);
        r.DrawElement(direct.DC(), detail, rect);
        r.SetUseCache(true);
        // Makes sure that the next drawing is a miss that captures its background, and that the
        // one after it is served from this very picture.
        r.ClearCache();
        r.DrawElement(miss.DC(), detail, rect);
        r.DrawElement(hit.DC(), detail, rect);
        const TRect all{0, 0, 80, 40};
        const std::vector<COLORREF> want = direct.Pixels(all);
        EXPECT_EQ(miss.Pixels(all), want) << KytToUtf8(scheme) << " detail " << d << " " << rect.Right - rect.Left
                                          << "x" << rect.Bottom - rect.Top << " first drawing";
        EXPECT_EQ(hit.Pixels(all), want) << KytToUtf8(scheme) << " detail " << d << " " << rect.Right - rect.Left
                                         << "x" << rect.Bottom - rect.Top << " from the cache";
      }
    }
  }
}

TEST_F(ElementDraw, UnsupportedElementsNameTheirDetailTypeAndTheRenderer) {
  TTestSurface s(10, 10);
  try {
    // The overload taking a typed detail throws for these elements, and the message names the
    // enumeration type of the detail, not the element.
    R.DrawElement(s.DC(), tttStandardNormal, TRect{0, 0, 10, 10});
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(KytToUtf8(e.Message()),
              "The element TThemedToolTip is not supported by current renderer (Kyt Gradient Themes Renderer)");
  }
  EXPECT_THROW(R.DrawElement(s.DC(), tebHeaderPinNormal, TRect{0, 0, 10, 10}), Exception);
  EXPECT_THROW(R.DrawElement(s.DC(), tlListItemHot, TRect{0, 0, 10, 10}), Exception);
  // By details record these elements draw nothing.
  R.DrawElement(s.DC(), TThemedElementDetails{teToolTip, 1, 1}, TRect{0, 0, 10, 10}, nullptr);
  EXPECT_TRUE(s.Differing(kWhite).empty());
}

TEST_F(ElementDraw, ThemeColorsOfPlainAndContainerFillers) {
  auto* gradient = Gradient(new TKytVerticalGradient, 0x112233, 0x445566);
  R.FButtonFill[tbPushButtonHot].Fillers[gfpMain] = gradient;
  auto* composite = new TKytCompositeFiller;
  composite->SetUseRelativeUnits(true);
  composite->Add(Gradient(new TKytVerticalGradient, 0x0000AA, 0x0000BB));
  composite->Add(Gradient(new TKytVerticalGradient, 0x00CC00, 0x00DD00));
  // The rectangles are percentages, as relative units are on: the first item takes the top 40 and
  // the second the rest. The middle, at 50, falls into the second, so its colors are the ones
  // reported.
  composite->SetFillerRect(0, {0, 0, 100, 40});
  composite->SetFillerRect(1, {0, 40, 100, 100});
  R.FButtonFill[tbPushButtonPressed].Fillers[gfpMain] = composite;
  R.FEnabledTextColor = 0x010101;
  R.FDisabledTextColor = 0x020202;
  R.FTabText[ttTopTabItemSelected].Color = 0x030303;
  struct Case {
    TThemedElement Element;
    Integer Part, State, Prop;
    TColor Expected;
  };
  // As the rows show, 3802 and 3810 give the first color of the main filler, 3811 the second, 3801
  // the color of the outer border and 3803 the text color. A missing filler or a property without
  // a value gives clNone. State 4 of the button takes the disabled text color.
  const Case cases[] = {
      {teButton, 1, 2, 3810, 0x112233},  // tbPushButtonHot
      {teButton, 1, 2, 3802, 0x112233},
      {teButton, 1, 2, 3811, 0x445566},
      {teButton, 1, 3, 3802, 0x00CC00},  // the composite's item at the middle
      {teButton, 1, 3, 3811, 0x00DD00},
      {teButton, 1, 1, 3801, static_cast<TColor>(kOuter)},
      {teButton, 1, 2, 3801, clNone},  // no frame filler
      {teButton, 1, 4, 3802, clNone},  // no fill filler
      {teButton, 1, 1, 3803, 0x010101},
      {teButton, 1, 4, 3803, 0x020202},
      {teTab, 5, 3, 3803, 0x030303},  // the tab's text descriptor
      {teButton, 1, 1, 3805, clNone},
      {teTreeview, 1, 1, 3802, clNone},  // frames only
  };
  for (const Case& c : cases)
    EXPECT_EQ(R.GetThemeColor(c.Element, c.Part, c.State, c.Prop), c.Expected)
        << c.Element << "," << c.Part << "," << c.State << "," << c.Prop;
}

TEST_F(ElementDraw, MetricsEdgesAndFonts) {
  EXPECT_EQ(R.GetThemeSysSize(teComboBox, 2), 17);
  EXPECT_EQ(R.GetThemeSysSize(teComboBox, 1), -1);
  EXPECT_EQ(R.GetThemeSysSize(teEdit, 2), -1);
  EXPECT_EQ(R.GetThemeSysColor(teButton, 5), clNone);
  TSize size{7, 7};
  EXPECT_FALSE(R.GetThemePartSize(nullptr, teButton, 1, 1, size));
  // The odd starting value of 7 by 7 shows that a failed query leaves the caller's variable as it
  // was.
  EXPECT_EQ(size, (TSize{7, 7}));
  TTestSurface s(20, 20);
  const TRect r{0, 0, 20, 20};
  // The result tells whether the element is accepted, not whether anything was painted: the button
  // returns true, yet the surface stays blank.
  EXPECT_TRUE(R.DrawThemeEdge(s.DC(), teButton, 1, 1, &r, 0, 0, nullptr));
  EXPECT_FALSE(R.DrawThemeEdge(s.DC(), teWindow, 1, 1, &r, 0, 0, nullptr));
  EXPECT_TRUE(s.Differing(kWhite).empty());
  // The inset depends on the element: 1 on each side for the edit, 4 for the gripper and none for
  // the button.
  EXPECT_EQ(R.ContentRect(nullptr, {teEdit, 1, 1}, r), (TRect{1, 1, 19, 19}));
  EXPECT_EQ(R.ContentRect(nullptr, {teScrollBar, 9, 1}, r), (TRect{4, 4, 16, 16}));  // a gripper
  EXPECT_EQ(R.ContentRect(nullptr, {teButton, 1, 1}, r), r);
  LOGFONTW font{};
  SetLogFontFaceName(R.FTabText[ttTopTabItemHot].Params, u"Tahoma");
  // Part 5, state 2 of teTab leads to ttTopTabItemHot, whose text descriptor holds the font.
  // Buttons have no such descriptor, so the same query fails for them.
  EXPECT_TRUE(R.GetThemeFont(nullptr, teTab, 5, 2, 0, &font));
  EXPECT_EQ(LogFontFaceName(font), u"Tahoma");
  EXPECT_FALSE(R.GetThemeFont(nullptr, teButton, 1, 1, 0, &font));
}

TEST_F(ElementDraw, ThemeTextInTheEnabledOrDisabledColor) {
  R.FEnabledTextColor = 0x0000FF;
  R.FDisabledTextColor = 0x00FF00;
  TTestSurface s(80, 20);
  // Both ways to pass no text succeed and paint nothing: an empty string whose length is to be
  // found (-1), and a real string with length 0.
  EXPECT_TRUE(R.DrawThemeText(s.DC(), teButton, 1, 1, u"", -1, 0, 0, TRect{0, 0, 80, 20}));
  EXPECT_TRUE(R.DrawThemeText(s.DC(), teButton, 1, 1, u"Text", 0, 0, 0, TRect{0, 0, 80, 20}));
  EXPECT_TRUE(s.Differing(kWhite).empty());
  // Pixels within a few steps of c in every channel (the glyphs' stems;
  // their edges are anti-aliased).
  auto count = [&](COLORREF c) {
    auto near = [](COLORREF a, COLORREF b, Integer shift) {
      return std::abs(static_cast<Integer>((a >> shift) & 0xFF) - static_cast<Integer>((b >> shift) & 0xFF)) < 16;
    };
    Integer n = 0;
    for (Integer y = 0; y < 20; ++y)
      for (Integer x = 0; x < 80; ++x) {
        const COLORREF p = s.At(x, y);
        // The combined condition adds 1 or 0. All three channels must be within 15 of c, so white,
        // with 255 everywhere, matches neither text color.
        n += near(p, c, 0) && near(p, c, 8) && near(p, c, 16);
      }
    return n;
  };
  EXPECT_TRUE(R.DrawThemeText(s.DC(), teButton, 1, 1, u"HHHH", -1, DT_SINGLELINE, 0, TRect{0, 0, 80, 20}));
  EXPECT_GT(count(0x0000FF), 0);
  EXPECT_EQ(count(0x00FF00), 0);
  // Wipes the first text; its pixels would otherwise be counted again below, where none in the
  // enabled color may remain.
  s.Fill(kWhite);
  EXPECT_TRUE(R.DrawThemeText(s.DC(), teButton, 1, 4, u"HHHH", -1, DT_SINGLELINE, 0, TRect{0, 0, 80, 20}));
  EXPECT_GT(count(0x00FF00), 0);
  EXPECT_EQ(count(0x0000FF), 0);
  TRect extent{};
  // Much larger than the text, so an extent below 80 shows that the text was measured and the
  // bounds were not simply handed back.
  const TRect bounds{0, 0, 200, 50};
  EXPECT_TRUE(R.GetThemeTextExtent(s.DC(), teButton, 1, 1, u"HHHH", -1, DT_SINGLELINE, &bounds, &extent));
  EXPECT_GT(extent.Right, 0);
  EXPECT_LT(extent.Right, 80);
  EXPECT_GT(extent.Bottom, 0);
}

}  // namespace
}  // namespace kyt::test

namespace kyt::test {
namespace {

// A relative two-band composite like the push buttons': a vertical band
// over an elliptic one.
TKytCompositeFiller* Bands(TColor top, TColor bottom, Integer axis1, Integer axis2) {
  // The caller takes over the composite; the test below puts it into a fill table, and the
  // renderer then frees it.
  auto* c = new TKytCompositeFiller;
  c->SetUseRelativeUnits(true);
  auto* v = static_cast<TKytVerticalGradient*>(Gradient(new TKytVerticalGradient, top, 0xFFFFFF));
  v->SetUseRelativeUnits(true);
  auto* e = static_cast<TKytEllipseFiller*>(Gradient(new TKytEllipseFiller, bottom, 0x202020));
  e->SetUseRelativeUnits(true);
  // In relative units this is the middle of the bottom edge, so the ellipse spreads upwards from
  // there.
  e->SetBasePoint({50, 100});
  e->SetFirstAxisDirection({1, 0});
  e->SetAxis1(axis1);
  e->SetAxis2(axis2);
  c->Add(v);
  c->Add(e);
  // The bands meet at half the height without overlapping.
  c->SetFillerRect(0, {0, 0, 100, 50});
  c->SetFillerRect(1, {0, 50, 100, 100});
  return c;
}

// Two renderers that draw just once supply the reference pictures; a third then draws both fills
// in turn and must match them each time.
TEST(ContainerFills, DrawTheSameWhateverWasDrawnBefore) {
  auto setUp = [](TOpenRenderer& r) {
    for (TThemedButton d : {tbPushButtonHot, tbPushButtonPressed}) r.FButtonFrame[d] = SquareFrame(kOuter, kInner);
    r.FButtonFill[tbPushButtonHot].Params[gflpRenderMode] = cStandardFillRenderMode;
    r.FButtonFill[tbPushButtonHot].Fillers[gfpMain] = Bands(0x80C0F0, 0x3060A0, 120, 100);
    r.FButtonFill[tbPushButtonPressed].Params[gflpRenderMode] = cStandardFillRenderMode;
    // A second axis of 0 against 100 for the hot fill makes the two ellipses differ in shape as
    // well as color, so anything carried over between them would show.
    r.FButtonFill[tbPushButtonPressed].Fillers[gfpMain] = Bands(0x40A0FF, 0x0050C0, 100, 0);
  };
  // A new white surface for each drawing leaves the renderer as the only thing that can remember
  // earlier ones.
  auto draw = [](TOpenRenderer& r, TThemedButton d) {
    TTestSurface s(60, 22);
    r.DrawElement(s.DC(), d, TRect{0, 0, 60, 22});
    return s.Pixels({0, 0, 60, 22});
  };
  TOpenRenderer freshHot, freshPressed, shared;
  setUp(freshHot);
  setUp(freshPressed);
  setUp(shared);
  const auto hot = draw(freshHot, tbPushButtonHot), pressed = draw(freshPressed, tbPushButtonPressed);
  EXPECT_NE(hot, pressed);
  EXPECT_EQ(draw(shared, tbPushButtonHot), hot);
  EXPECT_EQ(draw(shared, tbPushButtonPressed), pressed);
  // The hot fill is drawn again after the pressed one, which would reveal anything the pressed
  // drawing left behind in the shared renderer.
  EXPECT_EQ(draw(shared, tbPushButtonHot), hot);
  // A fill recolored in place is drawn with its new colors.
  shared.FButtonFill[tbPushButtonHot].Fillers[gfpMain]->ChangeColorBrightness(-40, -1);
  // The filler object is still the same, so a result kept for it from the earlier drawings would
  // be out of date and must not be used again.
  EXPECT_NE(draw(shared, tbPushButtonHot), hot);
}

}  // namespace
}  // namespace kyt::test
