/*
 * Checks the gradient renderer from choosing a scheme or theme, through freeing and rebuilding its
 * fillers, to cloned and borrowed descriptors and drawn pixels. A test typically activates a
 * scheme, which builds the descriptors, and then compares them as text through Describe or as
 * pixels on a TTestSurface. Filler addresses matter as well as contents, because the renderer owns
 * its fillers and frees them on the next activation. The hidden form of GradientTest logs
 * broadcasts, so the second argument of ActivateColorScheme decides the counts these tests expect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "draw_test_support.h"
#include "gradient_test_support.h"
#include "themes/gradient_office2007_builder.h"

namespace kyt::test {
namespace {

using TRenderer = TKytBaseGradientThemeRenderer;

// [SECTION] Scheme names and activation

TEST_F(GradientTest, SchemeNamesAreMatchedWithoutCaseAndStoredCanonically) {
  // Given is the name passed in, Stored the spelling read back afterwards, and Scheme the enum
  // value it resolves to.
  struct TCase {
    const char16_t* Given;
    const char16_t* Stored;
    TKytColorScheme Scheme;
  };
  // A name that matches no scheme is kept exactly as given and maps to csUnknown, yet its
  // activation still returns true, as the Foo row shows.
  const TCase cases[] = {
      {u"blue", u"Blue", csBlue},           {u"", u"Blue", csBlue},
      {u"METALLIC", u"Metallic", csMetallic}, {u"black", u"Black", csBlack},
      {u"homestead", u"Homestead", csHomestead}, {u"VISTABASIC", u"VistaBasic", csVistaBasic},
      {u"Foo", u"Foo", csUnknown},          {u"Custom", u"Custom", csUnknown},
      {u"Unknown", u"Unknown", csUnknown},
  };
  // One renderer runs through all rows, so each row also proves that the name and enum of the row
  // before are replaced.
  TRenderer r;
  for (const TCase& c : cases) {
    EXPECT_TRUE(r.ActivateColorScheme(c.Given, false));
    EXPECT_EQ(r.GetActiveColorSchemeName(), c.Stored);
    EXPECT_EQ(r.ColorScheme(), c.Scheme) << KytToUtf8(c.Given);
    EXPECT_EQ(r.GetActiveThemeName(), u"Office2007");
    EXPECT_TRUE(r.GetEnabled());
  }
  EXPECT_EQ(Broadcasts(), 0);  // none was applied
  // With true as the second argument the same call announces the change once, which shows that the
  // zero above is not just a deaf form.
  r.ActivateColorScheme(u"Black", true);
  EXPECT_EQ(Broadcasts(), 1);
}

// Unlike an unknown scheme name, an unknown theme name makes the call return false and changes the
// theme but neither the scheme nor the descriptors.
TEST_F(GradientTest, ActivateThemeTakesTheBuiltInNameOrReportsAnUnknownOne) {
  TRenderer r;
  EXPECT_TRUE(r.ActivateTheme(u"office2007", u"metallic"));
  EXPECT_EQ(r.Theme(), gtOffice2007);
  EXPECT_EQ(r.GetActiveThemeName(), u"Office2007");
  EXPECT_EQ(r.GetActiveColorSchemeName(), u"Metallic");
  EXPECT_EQ(Broadcasts(), 1);

  // Kept only as an address to compare after the failed call; the same pointer afterwards means
  // that the filler was not replaced.
  TKytFiller* before = r.GetButtonFill(tbPushButtonHot).Fillers[gfpMain];
  EXPECT_FALSE(r.ActivateTheme(u"/no/such/theme.xml", u"Blue"));
  EXPECT_EQ(r.Theme(), gtUnknown);
  EXPECT_EQ(r.GetActiveThemeName(), u"Unknown");
  EXPECT_EQ(r.GetButtonFill(tbPushButtonHot).Fillers[gfpMain], before);  // descriptors untouched
  // The Blue passed along with the unknown theme is not taken over, so Metallic from the
  // successful call remains.
  EXPECT_EQ(r.GetActiveColorSchemeName(), u"Metallic");
  // The count still stands at the one broadcast of the first call: a failed activation announces
  // nothing.
  EXPECT_EQ(Broadcasts(), 1);
}

TEST_F(GradientTest, DeactivateFreesEveryFillerAndEnablingActivatesTheSameSchemeAgain) {
  TRenderer r;
  r.ActivateColorScheme(u"black", false);
  // Gives the cache one entry, so that the zero expected after deactivation shows it was emptied
  // rather than never filled.
  r.AddCachedBitmap(u"1.1.15.1.1", std::make_unique<TBitmap>());
  // Taken before deactivation, as the reference for the check that only fillers are dropped and
  // not the numeric parameters.
  const auto frameParams = r.GetTabFrame(ttTopTabItemHot).Params;
  r.DeactivateTheme();
  EXPECT_FALSE(r.GetEnabled());
  EXPECT_EQ(r.CachedBitmapCount(), 0);
  Integer fillers = 0;
  // The visitor is also called for empty slots, so the lambda counts just the non-null ones; any
  // visitor passed here has to cope with null.
  ForEachRendererFiller(r, [&](TKytFiller* f) { fillers += f != nullptr; });
  EXPECT_EQ(fillers, 0);
  EXPECT_EQ(r.GetTabFrame(ttTopTabItemHot).Params, frameParams);  // parameters stay
  EXPECT_EQ(r.GetTabText(ttTopTabItemNormal).Color, 0xFFFFFF);    // and text colors
  // Without fillers nothing is drawn.
  TTestSurface s(40, 30);
  s.Pattern(2);
  // The patterned background is read before drawing, so a single changed pixel from any of the
  // three elements would make the comparison fail.
  const std::vector<COLORREF> before = s.Pixels({0, 0, 40, 30});
  r.DrawElement(s.DC(), tbPushButtonHot, TRect{0, 0, 40, 30});
  r.DrawElement(s.DC(), ttTopTabItemHot, TRect{0, 0, 40, 30});
  r.DrawElement(s.DC(), ttbToolBarRoot, TRect{0, 0, 40, 30});
  EXPECT_EQ(s.Pixels({0, 0, 40, 30}), before);

  // No scheme name is passed here: the renderer must have remembered Black through the
  // deactivation and has to build its fillers again from that name.
  r.SetEnabled(true);
  EXPECT_TRUE(r.GetEnabled());
  EXPECT_EQ(r.GetActiveColorSchemeName(), u"Black");
  EXPECT_NE(r.GetButtonFill(tbPushButtonHot).Fillers[gfpMain], nullptr);
  r.SetEnabled(false);
  EXPECT_FALSE(r.GetEnabled());
}

TEST_F(GradientTest, DeactivateClearsTheSharedFiguresAndFramesReferences) {
  TRenderer r;
  r.ActivateColorScheme(u"Blue", false);
  // One renderer-owned filler is lent to five shared figures and frame parts. These only refer to
  // it, so each reference must be cleared when the filler is freed, or a later drawing would use a
  // dangling pointer.
  TKytFiller* f = r.GetButtonFrame(tbPushButtonNormal).Fillers[sfpOuterBorder];
  r.RFrame()->OuterBorder()->SetFiller(f);
  r.CFrame()->InnerSpace()->SetFiller(f);
  r.CCRectangle()->SetFiller(f);
  r.Circle()->SetFiller(f);
  r.Line2()->SetFiller(f);
  r.ActivateColorScheme(u"Black", false);  // frees f
  EXPECT_EQ(r.RFrame()->OuterBorder()->Filler(), nullptr);
  EXPECT_EQ(r.CFrame()->InnerSpace()->Filler(), nullptr);
  EXPECT_EQ(r.CCRectangle()->Filler(), nullptr);
  EXPECT_EQ(r.Circle()->Filler(), nullptr);
  EXPECT_EQ(r.Line2()->Filler(), nullptr);
}

// Activation builds everything anew: a renderer whose fillers were changed and
// that went through other schemes ends up with the same descriptors as a
// fresh one.
TEST_F(GradientTest, ActivateColorSchemeRebuildsEveryFillerWhateverCameBefore) {
  // Foo is included because an unknown scheme must build a full set of descriptors too. For Black
  // the second activation repeats the active scheme, which has to rebuild as well.
  for (const char16_t* scheme : {u"Blue", u"Metallic", u"Black", u"Homestead", u"VistaBasic", u"Foo"}) {
    TRenderer fresh;
    fresh.ActivateColorScheme(scheme, false);
    TRenderer used;
    used.ActivateColorScheme(u"Black", false);
    // Holds the distinct addresses of the first set of fillers. After the next activation they are
    // dangling, so only the size of the set may be used, never its elements.
    std::set<TKytFiller*> old;
    ForEachRendererFiller(used, [&](TKytFiller* f) {
      if (!f) return;
      old.insert(f);
      // Marks each filler with a color; one that survived the next activation would show 123456 in
      // its description and differ from the fresh renderer.
      f->SetFixedColors(0, 0x123456);
    });
    used.ActivateColorScheme(scheme, false);
    EXPECT_EQ(DescribeRenderer(used), DescribeRenderer(fresh)) << KytToUtf8(scheme);
    Integer count = 0;
    ForEachRendererFiller(used, [&](TKytFiller* f) { count += f != nullptr; });
    // The left side counts slots and the right side distinct objects. They agree only if no filler
    // was shared between two slots; a shared one would make the set smaller than the count.
    EXPECT_EQ(count, static_cast<Integer>(old.size()));
  }
}

TEST_F(GradientTest, ManySchemeSwitchesLeaveNothingBehind) {
  TRenderer r;
  const char16_t* schemes[] = {u"Blue", u"Black", u"Metallic", u"Homestead", u"VistaBasic", u"Foo"};
  // The second argument is true for i = 0, 50, 100, 150, 200 and 250, hence the six broadcasts
  // expected below.
  for (Integer i = 0; i < 300; ++i) EXPECT_TRUE(r.ActivateColorScheme(schemes[i % 6], i % 50 == 0));
  EXPECT_EQ(Broadcasts(), 6);
  EXPECT_EQ(r.GetActiveColorSchemeName(), u"Foo");  // the last, 299 % 6 == 5
}

// [SECTION] Colors of the schemes

TEST_F(GradientTest, HomesteadKeepsWhiteWhereOnlyTheThreeSchemesHaveColors) {
  TRenderer r;
  r.ActivateColorScheme(u"Homestead", true);
  // With relative units the rectangles are percentages: the upper half is opaque white, alpha 255,
  // and the lower half is white with alpha 0, so it is fully transparent.
  EXPECT_EQ(Describe(r.GetButtonFill(tbPushButtonNormal).Fillers[gfpMain]),
            "TKytCompositeFiller rel {[0,0,100,50] TKytVerticalGradient rel FFFFFF/255 FFFFFF/255 B(0,0) N(100,0) "
            "T(0,100); [0,50,100,100] TKytVerticalGradient rel FFFFFF/0 FFFFFF/0 B(0,0) N(100,0) T(0,100)}");
  TRenderer blue;
  blue.ActivateColorScheme(u"Blue", false);
  // Compared as text because the two renderers hold different filler objects; equal descriptions
  // mean equal classes, colors, alphas and geometry.
  EXPECT_EQ(Describe(r.GetButtonFill(tbPushButtonHot)), Describe(blue.GetButtonFill(tbPushButtonHot)));
  EXPECT_NE(Describe(r.GetButtonFill(tbPushButtonHot)).find("E4FEFF/255 A2E7FF/255"), std::string::npos);
  EXPECT_EQ(Describe(r.GetButtonFrame(tbPushButtonNormal)), Describe(blue.GetButtonFrame(tbPushButtonNormal)));
  // Plain colors without a Homestead value take Blue's.
  EXPECT_EQ(r.GetTabText(ttTopTabItemNormal).Color, 0x8B4215);
  EXPECT_EQ(r.SimpleArrowColor(true), 0xB17D56);
}

TEST_F(GradientTest, TabTextColorsPerScheme) {
  struct TCase {
    const char16_t* Scheme;
    TColor Normal, Hot, Selected;
  };
  // Only Black sets the selected tab apart: its text turns from white to black, while the other
  // two schemes use one color for all three states.
  const TCase cases[] = {{u"Blue", 0x8B4215, 0x8B4215, 0x8B4215},
                         {u"Metallic", 0x5C534C, 0x5C534C, 0x5C534C},
                         {u"Black", 0xFFFFFF, 0xFFFFFF, 0x000000}};
  TRenderer r;
  for (const TCase& c : cases) {
    r.ActivateColorScheme(c.Scheme, true);
    EXPECT_EQ(r.GetTabText(ttTopTabItemNormal).Color, c.Normal);
    EXPECT_EQ(r.GetTabText(ttTopTabItemHot).Color, c.Hot);
    EXPECT_EQ(r.GetTabText(ttTopTabItemSelected).Color, c.Selected);
    // The disabled color does not vary by scheme, so it is a constant here and not a column of the
    // table.
    EXPECT_EQ(r.GetTabText(ttTopTabItemDisabled).Color, 0x8D8D8D);
    EXPECT_EQ(r.GetTabText(ttTopTabItemNormal).Params, LOGFONTW{});
  }
}

TEST_F(GradientTest, TablesOfTheThreeSchemes) {
  // Detail is a plain integer because the rows mix enums of several elements. Frame selects
  // whether the frame or the fill descriptor is searched.
  struct TCase {
    const char16_t* Scheme;
    TThemedElement Element;
    Integer Detail;
    bool Frame;
    const char* Expected;  // a part of the descriptor's description
  };
  // Colors are printed as six hex digits in blue, green, red order, followed by a slash and the
  // alpha. Coordinates are percentages where the class name is followed by rel, otherwise pixels.
  const TCase cases[] = {
      {u"Blue", teButton, tbPushButtonHot, false,
       "[0,50,100,100] TKytEllipseFiller rel AEEBFF/255 67D7FF/255 B(50,100)"},
      {u"Blue", teButton, tbPushButtonPressed, true, "TKytVerticalGradient rel 9CCFDE/255 B5F3FF/255"},
      {u"Metallic", teButton, tbPushButtonNormal, false, "EEEAE7/0 F8F7F6/0"},
      {u"Black", teButton, tbPushButtonNormal, false, "DFDED6/255 E4E2DC/255"},
      {u"Metallic", teToolBar, ttbToolBarRoot, false, "[0,70,100,100] TKytVerticalGradient rel F7F8F0/255 F9F9F9/255"},
      {u"Black", teToolBar, ttbToolBarDontCare, false, "TKytSolidFiller 535353/255 535353/255"},
      {u"Black", teTab, ttTopTabItemHot, false, "TKytMixedFiller rel {w200 TKytCompositeFiller"},
      {u"Black", teTab, ttTopTabItemHot, false, "w255 TKytEllipseFiller rel 17CFFF/255 5E6E74/255 B(50,100)"},
      {u"Metallic", teTab, ttTopTabItemHot, false, "w255 TKytEllipseFiller rel DFD7D3/255 9ED7F8/255 B(50,0)"},
      {u"Metallic", teTab, ttTopTabItemHot, true, "TKytSolidFiller C1BEBD/255"},
      {u"Black", teTab, ttTopTabItemSelected, true, "FFF9F4/255 FFFBCD/255"},
      {u"Black", teTab, ttPane, true, "TKytSolidFiller FEFEFE/255"},
      {u"Blue", teButton, tbRadioButtonCheckedNormal, true, "B9ACA2/255 B9ACA2/255"},
      {u"Metallic", teButton, tbCheckBoxUncheckedNormal, true, "| TKytSolidFiller A09D9B/255"},
      {u"Black", teButton, tbGroupBoxNormal, true, "| TKytSolidFiller 8B8A89/255"},
      {u"Blue", teProgress, tpChunk, false, "[0,50,100,100] TKytSolidFiller 228E63/0 228E63/0"},
      {u"Blue", teStatus, tsGripper, false, "805D45/255 805D45/255 B(0,0) N(0,0) T(0,0) | TKytSolidFiller E8C9B1"},
      // Header items fill in pixels, from the item's top row.
      {u"Blue", teHeader, thHeaderItemNormal, false, "TKytVerticalGradient FDFCF9/255 E9DBD3/255"},
      {u"Blue", teHeader, thHeaderItemHot, false, "TKytVerticalGradient FDFCF9/255 D2C5BC/255"},
      {u"Blue", teHeader, thHeaderItemPressed, false, "TKytVerticalGradient E4E2DF/255 D2C6BD/255"},
      {u"Blue", teHeader, thHeaderItemLeftHot, false, "TKytVerticalGradient FDFCF9/255 D2C5BC/255"},
      {u"Blue", teHeader, thHeaderItemRightPressed, false, "TKytVerticalGradient E4E2DF/255 D2C6BD/255"},
  };
  TRenderer r;
  for (const TCase& c : cases) {
    // Activated anew for each row, so the rows can stand in any order and mix schemes freely.
    r.ActivateColorScheme(c.Scheme, false);
    const std::string d = c.Frame ? Describe(*r.FrameDescriptor(c.Element, c.Detail))
                                  : Describe(*r.FillDescriptor(c.Element, c.Detail));
    // A substring search keeps each row short, and the whole description is printed on failure.
    // Expected must therefore be distinctive enough not to match another part of the same
    // descriptor.
    EXPECT_NE(d.find(c.Expected), std::string::npos) << KytToUtf8(c.Scheme) << " " << d;
  }
}

TEST_F(GradientTest, GlyphDataPerScheme) {
  TRenderer r;
  r.ActivateColorScheme(u"Black", false);
  EXPECT_EQ(r.SimpleArrowColor(true), 0x7C7C7C);
  EXPECT_EQ(r.SimpleArrowColor(false), 0xE7E3E7);
  EXPECT_EQ(r.SimpleArrowShadowColor(true), 0xCBF8FF);
  // The normal gradient arrows darken from CACACA toward 797979: across for
  // the left one (every column one color, the wide end at the right
  // darkest), down for the up one (every row one color).
  TTestSurface left(12, 12);
  // The arrow covers coordinates 0 to 10 inclusive. Column x holds rows 10 - x to x: column 10 is
  // full, column 9 runs from row 1 to 9, and column 5 is the single tip pixel.
  r.DrawGradientArrow(left.DC(), {0, 0, 10, 10}, tdLeft, btnsNormal);
  TTestSurface up(12, 12);
  r.DrawGradientArrow(up.DC(), {0, 0, 10, 10}, tdUp, btnsNormal);
  for (Integer i = 0; i <= 10; ++i) {
    EXPECT_EQ(left.At(10, i), 0x808080u) << i;
    EXPECT_EQ(up.At(i, 10), 0x808080u) << i;
  }
  EXPECT_EQ(left.At(9, 1), 0x868686u);
  EXPECT_EQ(left.At(9, 9), 0x868686u);
  EXPECT_EQ(up.At(1, 9), 0x868686u);
  EXPECT_EQ(up.At(9, 9), 0x868686u);
  // The tip lies halfway along the gradient: CA is 202 and 79 is 121, so the middle is 161.5, cut
  // to 161 or A1.
  EXPECT_EQ(left.At(5, 5), 0xA1A1A1u);  // the tips
  EXPECT_EQ(up.At(5, 5), 0xA1A1A1u);
  // The disabled down arrow is a vertical gradient too: one color a row,
  // and the rows differ.
  TTestSurface down(12, 12);
  r.DrawGradientArrow(down.DC(), {0, 0, 10, 10}, tdDown, btnsDisabled);
  // Row y spans columns y to 10 - y, so row 4 covers columns 4 to 6. The tip in row 5 is left out,
  // having nothing beside it to compare.
  for (Integer y = 0; y <= 4; ++y)
    for (Integer x = y; x <= 10 - y; ++x) EXPECT_EQ(down.At(x, y), down.At(5, y)) << x << "," << y;
  EXPECT_NE(down.At(5, 0), down.At(5, 4));
  EXPECT_NE(down.At(5, 0), kWhite);
  // Hot and pressed arrows have no filler in any direction, so callers of GradientArrowFiller must
  // expect null.
  for (Integer dir = 0; dir < 4; ++dir) {
    EXPECT_EQ(r.GradientArrowFiller(TKytDirection(dir), btnsHot), nullptr);
    EXPECT_EQ(r.GradientArrowFiller(TKytDirection(dir), btnsPressed), nullptr);
  }
  EXPECT_EQ(Describe(r.MixedMarkFill(false)), Describe(r.CheckMarkFill(false)));
  // Equal looks but separate objects: changing the filler of the mixed mark must not alter the
  // check mark.
  EXPECT_NE(r.MixedMarkFill(false).Fillers[gfpMain], r.CheckMarkFill(false).Fillers[gfpMain]);
  // The check mark is one gray, 535353, with smoothed edges toward the
  // white background; the render mode is the plain one (0) and no other
  // part has a filler.
  EXPECT_EQ(r.CheckMarkFill(true).Params[gflpRenderMode], 0);
  for (TKytGradientFillPart part : {gfpDeco1, gfpDeco2, gfpDeco3, gfpDeco4})
    EXPECT_EQ(r.CheckMarkFill(true).Fillers[part], nullptr);
  TTestSurface check(16, 16);
  r.DrawCheckMark(check.DC(), {0, 0, 13, 13}, tbCheckBoxCheckedNormal);
  const TPixelSet checkPixels = check.Differing(kWhite);
  // Stops the test when nothing was drawn; the loop below would otherwise pass without checking a
  // single pixel.
  ASSERT_FALSE(checkPixels.empty());
  for (auto [x, y] : checkPixels) {
    const COLORREF c = check.At(x, y);
    // Multiplying the low byte by 010101 repeats it in all three channels, 53 becoming 535353, so
    // equality holds just for greys.
    EXPECT_EQ(c, (c & 0xFF) * 0x010101u) << x << "," << y;  // a gray
    // Smoothing blends the mark with white, which can only lighten it, so no channel may fall
    // below 53.
    EXPECT_GE(c & 0xFF, 0x53u) << x << "," << y;
  }
  // Three pixels that the mark covers completely and that therefore show its unblended color.
  EXPECT_EQ(check.At(12, 0), 0x535353u);
  EXPECT_EQ(check.At(1, 6), 0x535353u);
  EXPECT_EQ(check.At(5, 12), 0x535353u);
  // The radio dot is white at its highlight, 30 % in from the top left,
  // and turns toward green (008000) away from it.
  TTestSurface radio(16, 16);
  r.DrawCheckMark(radio.DC(), {0, 0, 13, 13}, tbRadioButtonCheckedNormal);
  EXPECT_EQ(radio.At(4, 4), kWhite);
  // In a COLORREF red is the low byte, green the middle one and blue the high one, which is why
  // the shifts below pick blue and green.
  for (auto [x, y] : radio.Differing(kWhite)) {
    const COLORREF c = radio.At(x, y);
    EXPECT_EQ(c & 0xFF, c >> 16) << x << "," << y;  // as much red as blue
    EXPECT_GT((c >> 8) & 0xFF, c & 0xFF) << x << "," << y;  // and more green
  }
  // Red has fallen from 255 to 73, about 71 % of the way to 0. Green at the same point is 255 -
  // 0.71 * 127, about 164 or A4, which fits one blend from white to 008000.
  EXPECT_EQ(radio.At(11, 9), 0x49A449u);  // the darkest
}

// [SECTION] Shapes, defaults and clone relations

TEST_F(GradientTest, DescriptorsStartFromTheDefaultFrameAndRenderMode) {
  TRenderer r;
  r.ActivateColorScheme(u"Blue", false);
  const TKytGradientThemeFrameDescriptor def = KytDefaultGradientFrame();
  // The text lists every frame parameter in order and then three empty filler slots. Adding,
  // moving or changing a default parameter breaks this line, and with it the meaning of details
  // that keep the default frame.
  EXPECT_EQ(Describe(def), "84,15,15,0,0,0,1,1,0,0,0,0,0,0,1,170,170,2,0,2,0,0,0,0,0,170,170,1,0,1,0,0,0,0,0,170,170,1,0,1,0,0,0,0,0, | - | - | -");
  EXPECT_EQ(Describe(r.GetButtonFrame(tbUserButton)), Describe(def));
  EXPECT_EQ(r.GetButtonFill(tbPushButtonHot).Params[gflpRenderMode], cStandardFillRenderMode);
  // The track bar thumb replaces the render mode in both its fill and its frame, so the defaults
  // checked above must not be assumed for every detail.
  EXPECT_EQ(r.FillDescriptor(teTrackBar, ttbThumbTopHot)->Params[gflpRenderMode], 0);
  EXPECT_EQ(r.FrameDescriptor(teTrackBar, ttbThumbTopHot)->Params[gfrpRenderMode], 0);
  // Normal toolbar buttons and top tabs are transparent.
  EXPECT_EQ(Describe(r.GetToolbarFill(ttbButtonNormal)), "mode 4 | - | - | - | - | -");
  EXPECT_EQ(Describe(r.GetTabFrame(ttTopTabItemNormal)), Describe(def));
}

TEST_F(GradientTest, ClonedDetailsLookLikeTheirSourcesWithFillersOfTheirOwn) {
  // SameFrame tells whether the frame was taken over unchanged as well; the fill must match its
  // source in every row.
  struct TCase {
    TThemedElement Element;
    Integer Detail;
    TThemedElement SourceElement;
    Integer Source;
    bool SameFrame;
  };
  // The rows marked false keep the fill of their source, but their frame descriptor has to differ
  // in at least one parameter or filler.
  const TCase cases[] = {
      {teButton, tbCheckBoxCheckedNormal, teButton, tbCheckBoxUncheckedNormal, true},
      {teButton, tbCheckBoxMixedHot, teButton, tbCheckBoxUncheckedHot, true},
      {teButton, tbCheckBoxMixedDisabled, teButton, tbCheckBoxUncheckedDisabled, true},
      {teButton, tbRadioButtonCheckedPressed, teButton, tbRadioButtonUncheckedPressed, true},
      {teToolBar, ttbButtonHot, teButton, tbPushButtonHot, true},
      {teToolBar, ttbDropDownButtonNormal, teButton, tbPushButtonNormal, true},
      {teToolBar, ttbSplitButtonDropDownDisabled, teButton, tbPushButtonDisabled, false},
      {teSpin, tsDownPressed, teButton, tbPushButtonPressed, false},
      {teComboBox, tcDropDownButtonPressed, teButton, tbPushButtonPressed, false},
      {teComboBox, tcComboBoxDontCare, teEdit, teEditDontCare, false},
  };
  TRenderer r;
  r.ActivateColorScheme(u"Metallic", false);
  for (const TCase& c : cases) {
    const auto* fill = r.FillDescriptor(c.Element, c.Detail);
    const auto* source = r.FillDescriptor(c.SourceElement, c.Source);
    EXPECT_EQ(Describe(*fill), Describe(*source)) << c.Element << "/" << c.Detail;
    // Since the descriptions are equal, two empty slots would both be null and fail here, so each
    // source in the table needs a main filler.
    EXPECT_NE(fill->Fillers[gfpMain], source->Fillers[gfpMain]);
    const auto* frame = r.FrameDescriptor(c.Element, c.Detail);
    const auto* sourceFrame = r.FrameDescriptor(c.SourceElement, c.Source);
    // Compares the outcome with the flag, so a false row fails if its frame turns out equal to the
    // source's.
    EXPECT_EQ(Describe(*frame) == Describe(*sourceFrame), c.SameFrame) << c.Element << "/" << c.Detail;
    // A detail may have no outer border filler; without this guard two null pointers would count
    // as a shared filler and fail.
    if (frame->Fillers[sfpOuterBorder]) {
      EXPECT_NE(frame->Fillers[sfpOuterBorder], sourceFrame->Fillers[sfpOuterBorder]);
    }
  }
  // The checked radio button has a cloned frame but no main filler of its own in the button table.
  EXPECT_EQ(r.GetButtonFill(tbRadioButtonCheckedNormal).Fillers[gfpMain], nullptr);
  EXPECT_EQ(r.GetToolbarFrame(ttbSplitButtonHot).Params[gfrpInnerBorderInnerCutType], 130);
  EXPECT_EQ(r.GetToolbarFrame(ttbSplitButtonDropDownHot).Params[gfrpOuterBorderOuterCutType], 40);
  EXPECT_EQ(r.FrameDescriptor(teComboBox, tcDropDownButtonNormal)->Params[gfrpOuterBorderSides], 14);
  EXPECT_EQ(r.FillDescriptor(teComboBox, tcComboBoxRoot)->Fillers[gfpMain]->FixedColors(0), 0xFFFFFF);
}

// [SECTION] The borrowed-descriptor path of the ribbon skin

// The ribbon skin clones the renderer's descriptors into tables of its own,
// then, with updates suppressed, lends them to the renderer for one drawing
// and puts the renderer's records back.
TEST_F(GradientTest, BorrowedDescriptorsWithUpdatesSuppressedLeaveTheRendererAsItWas) {
  TRenderer r;
  r.ActivateColorScheme(u"Blue", true);
  // Taken after the first activation has announced itself, so the later comparison covers just the
  // borrowing.
  const Integer broadcasts = Broadcasts();
  r.AddCachedBitmap(u"60.22.0.1.2", std::make_unique<TBitmap>());

  TKytGradientThemeFillDescriptor skinFill;
  TKytGradientThemeFrameDescriptor skinFrame;
  // Cloning gives the skin fillers of its own, so it can recolor them without touching the
  // renderer and has to free them itself at the end.
  TRenderer::CloneDescriptor(skinFill, r.GetButtonFill(tbPushButtonHot));
  TRenderer::CloneDescriptor(skinFrame, r.GetButtonFrame(tbPushButtonHot));
  skinFill.Fillers[gfpMain]->ChangeColorBrightness(-30, -1);

  // The skin's upper band half transparent.
  TKytFiller* upper = static_cast<TKytCompositeFiller*>(skinFill.Fillers[gfpMain])->Item(0);
  // Both ends of the gradient get the same alpha, so the band has one uniform 128 that can be
  // checked at any pixel inside it.
  upper->SetFixedAlpha(0, 128);
  upper->SetFixedAlpha(1, 128);
  TTestSurface skin(60, 22, pf32bit);
  // Starts every pixel at alpha 0, so the alpha read back later comes from the drawing alone and
  // untouched pixels stay recognizable.
  for (Integer y = 0; y < 22; ++y)
    for (Integer x = 0; x < 60; ++x) skin.Set(x, y, 0x000000, 0);

  const bool suppress = r.SuppressUpdate(), useCache = r.UseCache();
  // The cache is turned off before drawing, so that pixels made with the borrowed fillers are not
  // stored and reused later for the renderer's own button.
  r.SetUseCache(false);
  // Set before the pixel format and the descriptors are exchanged, so that none of those setters
  // marks the theme as modified or sends a broadcast.
  r.SetSuppressUpdate(true);
  r.SetPixelFormat(pf32bit);
  // Copies of the records, including their filler pointers. The setters below overwrite the
  // renderer's records, so these copies are the only way back to its own fillers.
  const TKytGradientThemeFillDescriptor keptFill = r.GetButtonFill(tbPushButtonHot);
  const TKytGradientThemeFrameDescriptor keptFrame = r.GetButtonFrame(tbPushButtonHot);
  r.SetButtonFill(tbPushButtonHot, skinFill);
  r.SetButtonFrame(tbPushButtonHot, skinFrame);
  // The setter stores the pointer it is given and does not clone, so for the time of the drawing
  // the renderer refers to fillers that the skin owns.
  EXPECT_EQ(r.GetButtonFill(tbPushButtonHot).Fillers[gfpMain], skinFill.Fillers[gfpMain]);
  r.DrawElement(skin.DC(), tbPushButtonHot, TRect{0, 0, 60, 22});
  // The button is 22 high and the bands split at 50 %, near row 11, so row 5 falls in the upper
  // band and row 16 in the lower.
  EXPECT_EQ(skin.Alpha(30, 5), 128);   // the upper band
  EXPECT_EQ(skin.Alpha(30, 16), 255);  // the elliptic lower band
  EXPECT_EQ(skin.Alpha(1, 10), 255);   // the outer border
  EXPECT_EQ(skin.Alpha(0, 10), 0);     // outside the button: untouched
  EXPECT_EQ(skin.Alpha(59, 21), 0);
  // The renderer's records must be back before the skin's fillers are cleared; otherwise the
  // renderer would keep pointers to freed objects and free them again on its next activation.
  r.SetButtonFill(tbPushButtonHot, keptFill);
  r.SetButtonFrame(tbPushButtonHot, keptFrame);
  r.SetPixelFormat(pf24bit);
  r.SetUseCache(useCache);
  // Suppression is lifted last, after every other setting is back, so the restoring calls stay
  // silent too.
  r.SetSuppressUpdate(suppress);

  EXPECT_EQ(Broadcasts(), broadcasts);
  // The one bitmap added at the start is still the only one: the borrowed drawing neither added an
  // entry nor cleared the cache.
  EXPECT_EQ(r.CachedBitmapCount(), 1);
  EXPECT_EQ(r.Theme(), gtOffice2007);
  EXPECT_FALSE(r.Modified());
  EXPECT_EQ(r.GetButtonFill(tbPushButtonHot).Fillers[gfpMain], keptFill.Fillers[gfpMain]);
  EXPECT_NE(Describe(r.GetButtonFill(tbPushButtonHot)), Describe(skinFill));
  // Frees the clones, which no table refers to any more at this point.
  TRenderer::ClearDescriptorFillers(skinFill);
  TRenderer::ClearDescriptorFillers(skinFrame);
}

// [SECTION] Derived tones

TEST(GradientToneTest, SilverAndBlackTonesAreCoolGreysOfTheBlueLuminance) {
  // White and the middle grey come back unchanged, without the blue tint that the colored inputs
  // below receive.
  EXPECT_EQ(KytSilverTone(0xFFFFFF), 0xFFFFFF);
  EXPECT_EQ(KytBlackTone(0x808080), 0x808080);
  // DEC1AB: red AB, green C1, blue DE; luminance 190.
  EXPECT_EQ(KytSilverTone(0xDEC1AB), 0xC6BCB8);
  // Each channel is the luminance plus a fixed offset: blue 166 + 8 = AE, green 166 - 2 = A4, red
  // 166 - 6 = A0. The silver tone applies the same offsets to 190.
  EXPECT_EQ(KytBlackTone(0xDEC1AB), 0xAEA4A0);  // luminance 166
  // The luminance rounds to 0, so blue becomes 8 while green and red would be negative and are
  // held at 0.
  EXPECT_EQ(KytSilverTone(0x000001), 0x080000);
  const TKytSchemeColor c = KytToned(0xDEC1AB);
  EXPECT_TRUE(c.Keyed);
  EXPECT_EQ(c.Blue, 0xDEC1AB);
}

}  // namespace
}  // namespace kyt::test

namespace kyt::test {
namespace {

// The figures, frames and toolbox fillers are shared by every drawing: a
// detail drawn after many others gives the pixels it gives on a fresh
// renderer.
TEST_F(GradientTest, ADrawingDependsOnlyOnItsDetailRectangleAndScheme) {
  for (TPixelFormat pf : {pf24bit, pf32bit}) {
    // Both renderers draw the cases at the end; only used is first taken through the many other
    // drawings.
    TKytGradientThemeRenderer fresh, used;
    for (TKytGradientThemeRenderer* r : {&fresh, &used}) {
      r->ActivateColorScheme(u"Metallic", false);
      r->SetSuppressUpdate(true);
      r->SetPixelFormat(pf);
    }
    // Solid render mode on a transparent main filler, and back.
    TKytGradientThemeFillDescriptor solidMode = used.GetButtonFill(tbPushButtonNormal);
    // Changes a copy of the record whose filler pointers still belong to used, so it must not be
    // cleared or outlive them.
    solidMode.Params[gflpRenderMode] = 1;
    TTestSurface scratch(40, 30, pf);
    // Runs through every button detail, so that whatever state a detail leaves in the shared
    // figures is present before the comparison.
    for (Integer d = 0; d < TThemedButtonCount; ++d) used.DrawElement(scratch.DC(), TThemedButton(d), TRect{0, 0, 40, 30});
    for (Integer d = 0; d < TThemedScrollBarCount; ++d)
      used.DrawElement(scratch.DC(), TThemedScrollBar(d), TRect{0, 0, 17, 30});
    used.DrawElement(scratch.DC(), tpChunk, TRect{0, 0, 40, 12});
    used.DrawElement(scratch.DC(), ttbThumbBottomHot, TRect{0, 0, 11, 19});
    const TKytGradientThemeFillDescriptor normal = used.GetButtonFill(tbPushButtonNormal);
    used.SetButtonFill(tbPushButtonNormal, solidMode);
    used.DrawElement(scratch.DC(), tbPushButtonNormal, TRect{0, 0, 40, 30});
    // Puts the original record back, so that any later difference can only come from state left in
    // the shared objects and not from the descriptor.
    used.SetButtonFill(tbPushButtonNormal, normal);
    // A radio button without anti-aliasing leaves the shared circle so.
    const TKytGradientThemeFillDescriptor radio = used.GetButtonFill(tbRadioButtonUncheckedNormal);
    TKytGradientThemeFillDescriptor hardRadio = radio;
    hardRadio.Params[gflpRenderMode] = 0;
    used.SetButtonFill(tbRadioButtonUncheckedNormal, hardRadio);
    used.DrawElement(scratch.DC(), tbRadioButtonUncheckedNormal, TRect{0, 0, 13, 13});
    used.SetButtonFill(tbRadioButtonUncheckedNormal, radio);

    struct TCase {
      TThemedElementDetails Details;
      TRect Rect;
    };
    // The rows name details by element, part and state numbers. The push button is drawn away from
    // the origin, to catch positions left over from the earlier drawings at 0,0.
    const TCase cases[] = {
        {{teButton, 2, 5}, {0, 0, 13, 13}},   // checked Normal radio button
        {{teButton, 1, 1}, {2, 3, 40, 25}},   // push button
        {{teButton, 3, 6}, {0, 0, 13, 13}},   // checked Hot check box
        {{teScrollBar, 1, 1}, {0, 0, 17, 17}},
        {{teProgress, 3, 1}, {0, 0, 40, 14}},
        {{teTab, 5, 2}, {0, 0, 38, 22}},
    };
    for (const TCase& c : cases) {
      TTestSurface a(40, 30, pf), b(40, 30, pf);
      // Both surfaces get the same pattern, since transparent and smoothed pixels mix with the
      // background and would differ on unequal ones.
      a.Pattern(5);
      b.Pattern(5);
      fresh.DrawElement(a.DC(), c.Details, c.Rect, nullptr);
      used.DrawElement(b.DC(), c.Details, c.Rect, nullptr);
      EXPECT_EQ(a.Pixels({0, 0, 40, 30}), b.Pixels({0, 0, 40, 30}))
          << "element " << int(c.Details.Element) << " part " << c.Details.Part << " state " << c.Details.State
          << " pf " << pf;
    }
  }
}

}  // namespace
}  // namespace kyt::test
