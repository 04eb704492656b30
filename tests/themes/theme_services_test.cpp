/*
 * Exercises the theme services object that stands between drawing requests and a registered
 * renderer. The first tests call its static ordinal mapping without the theme fixture. The rest
 * fetch the shared instance through KytThemeServices(), register recording renderers and compare
 * call logs, return values or bitmap pixels. A request's mode, the current renderer's enabled
 * state and the visual-styles settings together decide whether it goes to the renderer, to the
 * platform or nowhere. Because the styles flag is sampled when the services are created, a test
 * must set that flag before its first KytThemeServices() call.
 */
#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "theme_test_support.h"

namespace kyt::test {
namespace {

// [SECTION] Detail ordinals

struct TDetailOrdCase {
  TThemedElement Element;
  Integer Part, State, Expected;
};

// Where a part is known, the ordinal is the part's first ordinal plus state - 1. For button part
// 3, state 5 that is 15 + 4 = 19; for window part 19, state 4 it is 56 + 3 = 59.
TEST(GetDetailOrdTest, MapsPartAndStateToTheEnumerationMember) {
  // Part 0 rows pin special cases: combo box state 4 gives 5 but state 3 gives 2, and header (0,
  // 0) gives 2. The list view row expects 0 although its state is 3, so an element without a
  // mapping does not use the base 0 + state - 1 rule that an unknown button part follows.
  const TDetailOrdCase cases[] = {
      {teButton, 1, 1, tbPushButtonNormal},
      {teButton, 1, 3, tbPushButtonPressed},
      {teButton, 2, 1, tbRadioButtonUncheckedNormal},
      {teButton, 3, 5, tbCheckBoxCheckedNormal},  // 19
      {teButton, 9, 0, 0},                        // unknown part, state 0: clamped
      {teButton, 9, 3, 2},                        // unknown part: base 0 + state - 1
      {teComboBox, 0, 4, 5},
      {teComboBox, 0, 3, 2},
      {teComboBox, 1, 2, tcDropDownButtonHot},
      {teEdit, 2, 1, teEditCaret},
      {teHeader, 0, 0, 2},
      {teHeader, 4, 1, 11},
      {teProgress, 4, 1, 5},
      {teScrollBar, 2, 1, tsThumbBtnHorzNormal},
      {teScrollBar, 10, 2, tsSizeBoxLeftAlign},
      {teSpin, 4, 4, tsDownHorzDisabled},
      {teStatus, 3, 1, 4},
      {teTab, 9, 1, 42},
      {teTab, 10, 1, 43},
      {teToolBar, 4, 1, ttbSplitButtonDropDownNormal},
      {teToolBar, 6, 6, ttbSeparatorVertCheckedHot},
      {teTrackBar, 10, 1, 35},
      {teTreeview, 0, 1, 1},
      {teTreeview, 0, 0, 0},
      {teTreeview, 3, 2, 10},
      {teWindow, 19, 1, 56},
      {teWindow, 19, 4, 59},
      {teWindow, 1, 1, 0},
      {teClock, 1, 1, 0},
      {teListView, 1, 3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TKytThemeServices::GetDetailOrd({c.Element, c.Part, c.State}), c.Expected)
        << "element " << int(c.Element) << " part " << c.Part << " state " << c.State;
  }
}

// The platform's GetElementDetails turns an ordinal into (part, state);
// GetDetailOrd must turn it back for every member whose part is in the table.
TEST(GetDetailOrdTest, InvertsThePlatformsElementDetails) {
  // First and Last are both included in the walk.
  struct TRange {
    TThemedElement Element;
    Integer First, Last;
  };
  // The ranges hold only ordinals that survive the round trip. Most start at 2, and the window
  // range is limited to 56 through 59, the four states of part 19. Widening a range requires a
  // matching entry in the mapping.
  const TRange ranges[] = {
      {teButton, 2, 26},          {teComboBox, 2, 5},  {teEdit, 2, 9},      {teHeader, 2, 12},
      {teProgress, 2, 5},         {teScrollBar, 2, TThemedScrollBarCount - 1}, {teSpin, 2, 17},
      {teStatus, 2, 4},           {teTab, 2, 43},      {teToolBar, 2, 37},  {teTrackBar, 2, 35},
      {teTreeview, 2, 9},         {teWindow, 56, 59},
  };
  for (const auto& r : ranges) {
    for (Integer ord = r.First; ord <= r.Last; ++ord) {
      TThemedElementDetails d = ElementDetailsOf(r.Element, ord);
      EXPECT_EQ(TKytThemeServices::GetDetailOrd(d), ord)
          << "element " << int(r.Element) << " ordinal " << ord << " (part " << d.Part << ", state " << d.State << ")";
    }
  }
}

// [SECTION] Theme mode

class ThemeModeTest : public ThemeTest {};

// One combination of renderer state and styles settings, with the answers expected from both
// queries. Native and Platform are the modes that requests for those modes resolve to; the Enabled
// pair holds the ThemesEnabled results, which can differ from them.
struct TModeCase {
  const char* Name;
  int Renderer;  // 0 none, 1 registered but disabled, 2 enabled
  bool AppThemed;
  bool UseXPThemesOption;
  TKytThemeMode Native, Platform;  // UseTheme results
  bool EnabledPlatform, EnabledNative;
};

// A native request falls back to platform mode when no enabled renderer exists, and then to none
// when styles are off. A platform request never moves up to native, even with an enabled renderer.
TEST_F(ThemeModeTest, UseThemeAndThemesEnabledFollowRendererAndVisualStyles) {
  const TModeCase cases[] = {
      {"no renderer, styles", 0, true, true, ttmPlatform, ttmPlatform, true, false},
      {"no renderer, no styles", 0, false, true, ttmNone, ttmNone, false, false},
      {"disabled renderer, styles", 1, true, true, ttmPlatform, ttmPlatform, true, false},
      {"disabled renderer, no styles", 1, false, true, ttmNone, ttmNone, false, false},
      {"enabled renderer, styles", 2, true, true, ttmNative, ttmPlatform, true, true},
      {"enabled renderer, no styles", 2, false, true, ttmNative, ttmNone, false, true},
      // The application's own option switches platform mode off while the
      // sampled visual-styles flag stays as it was.
      {"option off", 2, true, false, ttmNative, ttmNone, true, true},
      {"option off, no renderer", 0, true, false, ttmNone, ttmNone, true, false},
  };
  for (const auto& c : cases) {
    Reset();
    // Has to come before KytThemeServices() below, since the new services object copies this flag
    // once. Set later, it would leave ThemesEnabled answering for the old value.
    SetAppThemed(c.AppThemed);
    KytApplication->SetUseXPThemes(c.UseXPThemesOption);
    TRecordingRenderer renderer(u"R", c.Renderer == 2);
    TKytThemeServices* s = KytThemeServices();
    if (c.Renderer) s->RegisterThemeRenderer(&renderer);
    EXPECT_EQ(s->UseTheme(ttmNone), ttmNone) << c.Name;
    EXPECT_EQ(s->UseTheme(ttmNative), c.Native) << c.Name;
    EXPECT_EQ(s->UseTheme(ttmPlatform), c.Platform) << c.Name;
    // True in every row, even though UseTheme(ttmNone) draws nothing: asking for no theme is a
    // request that can always be met.
    EXPECT_TRUE(s->ThemesEnabled(ttmNone)) << c.Name;
    EXPECT_EQ(s->ThemesEnabled(ttmPlatform), c.EnabledPlatform) << c.Name;
    EXPECT_EQ(s->ThemesEnabled(ttmNative), c.EnabledNative) << c.Name;
    // Frees the services while the renderer is still alive, so the next row creates a fresh object
    // that samples its own flag.
    FreeKytThemeServices();
  }
}

// Creation comes first here on purpose: the later SetAppThemed(false) no longer reaches
// ThemesEnabled, while UseTheme sees it at once.
TEST_F(ThemeModeTest, VisualStylesAreSampledWhenTheServicesAreCreated) {
  TKytThemeServices* s = KytThemeServices();
  SetAppThemed(false);
  EXPECT_TRUE(s->ThemesEnabled(ttmPlatform));
  // The request itself follows the application object, which asks now.
  EXPECT_EQ(s->UseTheme(ttmPlatform), ttmNone);
}

// [SECTION] Routing

class RoutingTest : public ThemeTest {
 protected:
  // A fixture member rather than a local, because the services keep its address for the whole test
  // body.
  TRecordingRenderer Renderer{u"R"};
  TBitmap Bitmap{16, 16, pf24bit};
  // Borrowed from the bitmap's canvas, so pixels drawn through it can be read back with
  // Canvas()->Pixel and the tests do not release it.
  HDC DC = nullptr;
  void SetUp() override {
    ThemeTest::SetUp();
    KytThemeServices()->RegisterThemeRenderer(&Renderer);
    DC = Bitmap.Canvas()->Handle();
  }
};

// Drawing calls are checked through the renderer's log, queries through their results, which is
// why the size, color and extent requests add no log entry. The word "clip" appears only for the
// first call, the one that passes a clip rectangle. Ordinals and detail triples arrive through
// separate overloads and are logged differently.
TEST_F(RoutingTest, NativeModeCallsTheCurrentRenderer) {
  TKytThemeServices* s = KytThemeServices();
  TRect r{0, 0, 10, 10};
  s->DrawElement(ttmNative, DC, tbPushButtonHot, r, &r);
  s->DrawElement(ttmNative, DC, twSmallCloseButtonNormal, r, nullptr);
  s->DrawElement(ttmNative, DC, TThemedElementDetails{teTab, 1, 2}, r, nullptr);
  s->DrawThemeText(ttmNative, DC, {teEdit, 1, 2}, u"x", 1, 0, 0, r);
  EXPECT_TRUE(s->DrawThemeEdge(ttmNative, DC, teButton, 1, 1, &r, 0, 0, nullptr));
  EXPECT_EQ(s->GetThemeSysColor(ttmNative, teButton, 5), 0x010208);
  TSize size;
  EXPECT_TRUE(s->GetThemePartSize(ttmNative, DC, TThemedElementDetails{teButton, 3, 4}, size));
  EXPECT_EQ(size, (TSize{3, 4}));
  TRect extent;
  EXPECT_TRUE(s->GetThemeTextExtent(ttmNative, DC, teButton, 1, 1, u"ab", 2, 0, nullptr, &extent));
  EXPECT_EQ(extent, (TRect{1, 2, 3, 4}));
  const std::vector<std::string> expected = {"button 3 clip", "window 56", "details 15,1,2", "text 3,1,2", "edge"};
  EXPECT_EQ(Renderer.Calls, expected);
}

// The renderer is registered and enabled, so an empty call log shows that the requested mode alone
// keeps it out.
TEST_F(RoutingTest, NoneModeDrawsNothingAndAnswersNoColor) {
  TKytThemeServices* s = KytThemeServices();
  TRect r{0, 0, 16, 16};
  // A uniform white background makes a stray drawing call visible as a pixel that is no longer
  // white.
  Bitmap.Canvas()->Brush()->SetColor(clWhite);
  Bitmap.Canvas()->FillRect(r);
  s->DrawElement(ttmNone, DC, tbPushButtonNormal, r, nullptr);
  s->DrawThemeText(ttmNone, DC, {teButton, 1, 1}, u"text", 4, 0, 0, r);
  EXPECT_FALSE(s->DrawThemeEdge(ttmNone, DC, teButton, 1, 1, &r, 0, 0, nullptr));
  // The answer has bits set above the low 24, so it cannot be mistaken for a plain RGB color.
  EXPECT_EQ(s->GetThemeSysColor(ttmNone, teButton, 15), 0x1FFFFFFF);
  // Filled with 7 beforehand to prove that a failed query leaves the caller's size untouched.
  TSize size{7, 7};
  EXPECT_FALSE(s->GetThemePartSize(ttmNone, DC, teButton, 1, 1, size));
  EXPECT_EQ(size, (TSize{7, 7}));
  EXPECT_FALSE(s->GetThemeTextExtent(ttmNone, DC, teButton, 1, 1, u"ab", 2, 0, nullptr, nullptr));
  EXPECT_TRUE(Renderer.Calls.empty());
  for (Integer y = 0; y < 16; ++y)
    for (Integer x = 0; x < 16; ++x) ASSERT_EQ(Bitmap.Canvas()->Pixel(x, y), 0xFFFFFFu) << x << "," << y;
}

TEST_F(RoutingTest, PlatformModeDrawsWithTheSystemsVisualStyles) {
  TKytThemeServices* s = KytThemeServices();
  TRect r{0, 0, 16, 16};
  Bitmap.Canvas()->Brush()->SetColor(clWhite);
  Bitmap.Canvas()->FillRect(r);
  Renderer.SetEnabled(false);  // native requests fall back to platform mode
  s->DrawElement(ttmNative, DC, tbPushButtonNormal, r, nullptr);
  EXPECT_TRUE(Renderer.Calls.empty());
  // What the system paints depends on its visual style, so one changed pixel is enough and the
  // scan stops there.
  bool changed = false;
  for (Integer y = 0; y < 16 && !changed; ++y)
    for (Integer x = 0; x < 16 && !changed; ++x) changed = Bitmap.Canvas()->Pixel(x, y) != 0xFFFFFFu;
  EXPECT_TRUE(changed);
}

// Only part 1 in state 4 is redirected, from element 18 to element 0 with part and state kept.
// State 3 and part 2 stay with the toolbar, and so does (1, 4) once the substitution is turned
// off.
TEST_F(RoutingTest, DisabledToolbarTextUsesThePushButtonsText) {
  TKytThemeServices* s = KytThemeServices();
  TRect r{0, 0, 10, 10};
  s->DrawThemeText(ttmNative, DC, {teToolBar, 1, 4}, u"x", 1, 0, 0, r);
  s->DrawThemeText(ttmNative, DC, {teToolBar, 1, 3}, u"x", 1, 0, 0, r);
  s->DrawThemeText(ttmNative, DC, {teToolBar, 2, 4}, u"x", 1, 0, 0, r);
  s->SetSubstToolBarToButton(false);
  s->DrawThemeText(ttmNative, DC, {teToolBar, 1, 4}, u"x", 1, 0, 0, r);
  const std::vector<std::string> expected = {"text 0,1,4", "text 18,1,3", "text 18,2,4", "text 18,1,4"};
  EXPECT_EQ(Renderer.Calls, expected);
}

// [SECTION] Renderer registry

class RegistryTest : public ThemeTest {};

TEST_F(RegistryTest, FirstRegisteredRendererBecomesCurrentUntilAnotherIsSelected) {
  TForm* form = TComponent::Create<TForm>(nullptr);
  std::vector<std::string> log;
  // Recording starts before any registration, so that the notification sent when the first
  // renderer becomes current is caught too.
  RecordMessages(form, "form", log);

  TRecordingRenderer first(u"First"), second(u"Second");
  TKytThemeServices* s = KytThemeServices();
  EXPECT_EQ(s->CurrentRenderer(), nullptr);
  s->RegisterThemeRenderer(&first);
  EXPECT_EQ(s->CurrentRenderer(), &first);
  ASSERT_EQ(first.Activations.size(), 1u);
  EXPECT_EQ(first.Activations[0].Scheme, u"");
  EXPECT_TRUE(first.Activations[0].Apply);
  EXPECT_EQ(log, (std::vector<std::string>{"form:kyt"}));

  // A later registration only adds to the list: the second renderer is neither activated nor
  // announced to the form until it is selected.
  s->RegisterThemeRenderer(&second);
  EXPECT_EQ(s->CurrentRenderer(), &first);
  EXPECT_TRUE(second.Activations.empty());
  ASSERT_EQ(s->AvailableRenderers().Count(), 2);
  EXPECT_EQ(s->AvailableRenderers()[1], u"Second");
  EXPECT_EQ(s->AvailableRenderers().GetObject(1), &second);

  // Names match without regard to case. A successful selection activates the renderer and sends
  // the form one more message.
  s->SelectThemeRenderer(u"sECOND");
  EXPECT_EQ(s->CurrentRenderer(), &second);
  EXPECT_EQ(second.Activations.size(), 1u);
  EXPECT_EQ(log.size(), 2u);

  // An unknown name keeps the current renderer and sends nothing.
  s->SelectThemeRenderer(u"Third");
  EXPECT_EQ(s->CurrentRenderer(), &second);
  EXPECT_EQ(log.size(), 2u);
  form->Free();
}

// Both names match the request, and the earlier registration wins. Selecting the renderer that is
// already current activates it again, hence two activations: one from registering, one from
// selecting.
TEST_F(RegistryTest, DuplicateNamesSelectTheFirstEntry) {
  TRecordingRenderer a(u"Same"), b(u"same");
  TKytThemeServices* s = KytThemeServices();
  s->RegisterThemeRenderer(&a);
  s->RegisterThemeRenderer(&b);
  EXPECT_EQ(s->AvailableRenderers().Count(), 2);
  s->SelectThemeRenderer(u"SAME");
  EXPECT_EQ(s->CurrentRenderer(), &a);
  EXPECT_EQ(a.Activations.size(), 2u);
  EXPECT_TRUE(b.Activations.empty());
}

// Destroying a renderer removes its entry and clears the current one if it was current. The
// remaining renderer moves to index 0 but is not promoted; it would have to be selected.
TEST_F(RegistryTest, ARendererThatGoesAwayLeavesTheRegistry) {
  TKytThemeServices* s = KytThemeServices();
  TRecordingRenderer keep(u"Keep");
  {
    TRecordingRenderer gone(u"Gone");
    s->RegisterThemeRenderer(&gone);
    s->RegisterThemeRenderer(&keep);
    EXPECT_EQ(s->CurrentRenderer(), &gone);
  }
  EXPECT_EQ(s->CurrentRenderer(), nullptr);
  ASSERT_EQ(s->AvailableRenderers().Count(), 1);
  EXPECT_EQ(s->AvailableRenderers()[0], u"Keep");
  // Native requests degrade instead of reaching the freed renderer.
  EXPECT_EQ(s->UseTheme(ttmNative), ttmPlatform);
  s->SelectThemeRenderer(u"Gone");
  EXPECT_EQ(s->CurrentRenderer(), nullptr);
}

// [SECTION] System theme changes

class SystemThemeChangeTest : public ThemeTest {};

TEST_F(SystemThemeChangeTest, UtilityWindowPropagatesTheChangeWhileFlagged) {
  TForm* form = TComponent::Create<TForm>(nullptr);
  TKytThemeServices* s = KytThemeServices();
  std::vector<bool> changingSeen;
  TWndMethod previous = form->WindowProc();
  // The flag is read inside the handler because it is set only while the change is being passed
  // on. Messages still go to the previous procedure, so the form keeps its normal behavior.
  form->SetWindowProc([&, previous](TMessage& m) {
    if (m.Msg == CM_KYTTHEMECHANGED) changingSeen.push_back(s->SystemThemeIsChanging());
    previous(m);
  });
  Integer platformChanges = 0;
  ThemeServices()->OnThemeChange = [&](TObject*) { ++platformChanges; };

  // SendMessageW returns only after the window has handled the message, so the counters can be
  // checked right away without pumping messages.
  SendMessageW(s->Handle(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(changingSeen, (std::vector<bool>{true}));
  EXPECT_EQ(platformChanges, 1);
  EXPECT_FALSE(s->SystemThemeIsChanging());

  // Without visual styles the message is swallowed.
  KytApplication->SetUseXPThemes(false);
  SendMessageW(s->Handle(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(changingSeen.size(), 1u);
  EXPECT_EQ(platformChanges, 1);

  // Anything else is the default window procedure's.
  EXPECT_EQ(SendMessageW(s->Handle(), WM_QUERYENDSESSION, 0, 0), 1);
  // The handler captured a local counter by reference and must not stay installed after this test
  // returns.
  ThemeServices()->OnThemeChange = nullptr;
  form->Free();
}

}  // namespace
}  // namespace kyt::test
