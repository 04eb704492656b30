// The demo form on the headless backend: what it reads from its stored
// description, the style buttons and the label's links clicked through the
// backend's input, and what they do to the ribbon adapter's skin
// descriptors and the form's color.
#include <gtest/gtest.h>

#include <map>

#include "app/demo_script.h"
#include "app/ribbon_demo_form.h"
#include "tests/app/demo_test_form.h"
#include "examples/html_demo_caption.h"
#include "fill/fillers.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/windows.h"
#include "ribbon/ribbon_adapter.h"
#include "ribbon/ribbon_style.h"
#include "themes/gradient_controller.h"

namespace kyt {
namespace {

// The colors the before-load-skin handler reads or writes: (descriptor,
// item, color index).
struct TProbe {
  // Used in failure messages and, by its address, as the key in Snapshot's map.
  const char* Name;
  // A plain function pointer, so the lambdas in the tables must capture nothing. It fetches the
  // descriptor afresh at each read, because a skin load may have changed it since the last one.
  TKytGradientThemeFillDescriptor (*Get)(TKytThemesRibbonAdapter*);
  // Item is the position inside the container of the main filler, ColorIndex the color within that
  // item. Read turns an Item past the end into -1, but passes ColorIndex on unchecked.
  Integer Item, ColorIndex;
};
// The order counts: ExpectColors pairs entry i here with entry i of kButtonColors.
const TProbe kButtonProbes[] = {
    {"large hover", [](TKytThemesRibbonAdapter* a) { return a->GetSkinBtnFill(sbLargeHover); }, 0, 0},
    {"large selected", [](TKytThemesRibbonAdapter* a) { return a->GetSkinBtnFill(sbLargeSelected); }, 0, 0},
    {"small hover", [](TKytThemesRibbonAdapter* a) { return a->GetSkinBtnFill(sbSmallHover); }, 0, 0}};
const TProbe kGroupProbes[] = {
    {"group item 0", [](TKytThemesRibbonAdapter* a) { return a->GetSkinRibbonGroupFill(srgBackground); }, 0, 0},
    {"group item 2", [](TKytThemesRibbonAdapter* a) { return a->GetSkinRibbonGroupFill(srgBackground); }, 2, 1}};
// Item 1 is left out on purpose of these two: it holds the color the form takes, and
// FormColorFollowsThePageAtEverySwitch reads it with a probe of its own.
const TProbe kPageProbes[] = {
    {"page item 0", [](TKytThemesRibbonAdapter* a) { return a->GetSkinRibbonFill(srPage); }, 0, 0},
    {"page item 2", [](TKytThemesRibbonAdapter* a) { return a->GetSkinRibbonFill(srPage); }, 2, 1}};
// What the modifiers write, in the order of the probes above.
const TColor kButtonColors[] = {255, 65535, 255};
// The group and the page take the same two values in opposite order, so a modifier that writes to
// the wrong one of the two descriptors fails the check.
const TColor kGroupColors[] = {12639424, 16777215};
const TColor kPageColors[] = {16777215, 12639424};

// Gives the color a probe points at, or -1 if the main filler is no container or has too few
// items. No expected color is -1, so a missing item fails a "modified" check but satisfies an
// "unmodified" one.
Integer Read(TKytThemesRibbonAdapter* A, const TProbe& P) {
  auto* main = dynamic_cast<TKytContainerFiller*>(P.Get(A).Fillers[gfpMain]);
  // The cast yields null for another kind of filler, so it has to be tested before GetCount. A
  // probe with Item 2 needs at least three items.
  if (!main || P.Item >= main->GetCount()) return -1;
  return main->GetItem(P.Item)->GetFixedColors(P.ColorIndex);
}

// Shows a new demo form for each test and wraps the adapter's before-load-skin event to count skin
// loads. Tests click through Click and ClickLink, then compare the form's flags, the adapter's
// descriptors and the renderer's scheme. Googletest builds a new fixture object per test, so
// SkinLoads starts at 0 each time.
class DemoForm : public ::testing::Test {
 protected:
  void SetUp() override {
    F = ShowDemoForm();
    // A fatal failure in SetUp makes googletest skip the test body, so the tests may use F and
    // Adapter without checking them.
    ASSERT_NE(F, nullptr);
    Adapter = F->KytThemesRibbonAdapter;
    ASSERT_NE(Adapter, nullptr);
    // Count the skin loads from here on, the form's handler still running.
    TNotifyEvent handler = Adapter->OnBeforeLoadSkin();
    // The form's own handler was copied out before this call; the wrapper runs that copy, as
    // reading the event again from inside would call the wrapper itself. It captures this, so the
    // fixture must outlive the adapter's use of it.
    Adapter->SetOnBeforeLoadSkin([this, handler](TObject* Sender) {
      ++SkinLoads;
      handler(Sender);
    });
  }
  void TearDown() override {
    // A test may have installed a handler that captures its local variables by reference. Those
    // are gone once the body has ended, so the handler is removed before the application is freed.
    Application->SetOnException(nullptr);
    FreeApplication();
  }

  // Clicks a ribbon tab or button by its caption. The assertion leaves only this helper: after a
  // failure the calling test goes on, without the click.
  void Click(const char16_t* Caption) {
    TPoint p;
    ASSERT_TRUE(RibbonClickPoint(F, Caption, p)) << KytToUtf8(Caption);
    HeadlessClick(F, p.X, p.Y);
    // Handles what the click has queued, so that the caller can check the results at once.
    Application->ProcessMessages();
  }
  // Finds the link by its target, not by its text: the link shown as "seven" later on is clicked
  // with "7".
  void ClickLink(const char16_t* Target) {
    TPoint p;
    ASSERT_TRUE(LinkClickPoint(F, Target, p)) << KytToUtf8(Target);
    HeadlessClick(F, p.X, p.Y);
    Application->ProcessMessages();
  }
  // The page color the form takes: item 1, color 0 of the renderer's own
  // toolbar descriptor, from which the adapter clones the page.
  static TColor SchemePageColor() {
    // Asks the renderer and not the adapter, so the result stays the scheme's own color even while
    // the page modifier has recolored the adapter's copy. The container must hold at least two
    // items.
    auto* main = dynamic_cast<TKytContainerFiller*>(KytGradientThemeRenderer->GetToolbarFill(ttbToolBarRoot).Fillers[gfpMain]);
    return main ? static_cast<TColor>(main->GetItem(1)->GetFixedColors(0)) : clNone;
  }
  // N is deduced from both arrays, so a probe table and a color table of different lengths do not
  // compile.
  template <size_t N>
  void ExpectColors(const TProbe (&Probes)[N], const TColor (&Colors)[N], bool Modified) {
    for (size_t i = 0; i < N; ++i) {
      // Without the modifier each single color must differ from the modifier's, so a modifier
      // applied only in part fails in either direction.
      if (Modified)
        EXPECT_EQ(Read(Adapter, Probes[i]), static_cast<Integer>(Colors[i])) << Probes[i].Name;
      else
        EXPECT_NE(Read(Adapter, Probes[i]), static_cast<Integer>(Colors[i])) << Probes[i].Name;
    }
  }
  // Checks each flag together with the colors it stands for, which catches a flag that changed
  // without a skin load as well as colors left over from an earlier state.
  void ExpectModifiers(bool Button, bool Group, bool Page) {
    EXPECT_EQ(F->ModifyButton(), Button);
    EXPECT_EQ(F->ModifyGroup(), Group);
    EXPECT_EQ(F->ModifyPage(), Page);
    ExpectColors(kButtonProbes, kButtonColors, Button);
    ExpectColors(kGroupProbes, kGroupColors, Group);
    ExpectColors(kPageProbes, kPageColors, Page);
  }
  // Reads all seven probed colors. The keys are compared as pointers, which works because every
  // snapshot takes them from the same static tables; two snapshots are equal only if every color
  // is.
  std::map<const char*, Integer> Snapshot() {
    std::map<const char*, Integer> m;
    for (const auto* probes : {&kPageProbes[0], &kPageProbes[1], &kGroupProbes[0], &kGroupProbes[1]})
      m[probes->Name] = Read(Adapter, *probes);
    for (const TProbe& p : kButtonProbes) m[p.Name] = Read(Adapter, p);
    return m;
  }

  TfrmRibbonDemo* F = nullptr;
  TKytThemesRibbonAdapter* Adapter = nullptr;
  // Counts from the end of SetUp. Tests save the value before an action and compare the
  // difference.
  Integer SkinLoads = 0;
};

TEST_F(DemoForm, ReadsItsDescription) {
  EXPECT_EQ(F->Name(), u"frmRibbonDemo");
  EXPECT_EQ(F->Caption(), u"Kyt Themes Ribbon Adapter Demo");
  EXPECT_EQ(F->ClientWidth(), 774);
  EXPECT_EQ(F->ClientHeight(), 531);
  EXPECT_TRUE(F->KeyPreview());
  EXPECT_EQ(Application->MainForm(), F);

  TRibbon* r = F->Ribbon1;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Caption(), u"TKytThemesRibbonAdapter Demo");
  EXPECT_EQ(r->StyleName(), u"Ribbon - Kyt");
  EXPECT_EQ(r->Style(), KytRibbonStyle);
  EXPECT_EQ(r->TabIndex(), 2);
  EXPECT_EQ(r->Font()->Color(), static_cast<TColor>(11168318));
  EXPECT_EQ(r->ActionManager(), F->ActionManager1);
  EXPECT_EQ(r->BoundsRect(), Rect(0, 0, 774, 145));
  // Stops the test on a wrong count, since the loop below indexes the tabs 0 to 2.
  ASSERT_EQ(r->Tabs()->Count(), 3);
  const char16_t* tabs[][2] = {{u"Home", u"H"}, {u"Control Types", u"C"}, {u"Styles", u"T"}};
  for (Integer i = 0; i < 3; ++i) {
    EXPECT_EQ(r->Tab(i)->Caption(), tabs[i][0]);
    EXPECT_EQ(r->Tab(i)->KeyTip(), tabs[i][1]);
  }

  // The label fills the client area below the ribbon, its caption as stored.
  TKytHTMLLabel* l = F->KytHTMLLabel1;
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Caption(), KytDemoCaption());
  EXPECT_EQ(l->BoundsRect(), Rect(0, 145, 774, 531));
  EXPECT_EQ(l->Font()->Name(), u"Tahoma");
  EXPECT_EQ(l->Font()->Height(), -13);
  EXPECT_EQ(l->Font()->Color(), clNavy);
  EXPECT_EQ(l->Bevel()->Mode(), bmCustom);
  EXPECT_EQ(l->Bevel()->WidthInner(), 5);
  EXPECT_EQ(l->BevelWidth(), 6);

  // The style actions: a radio group of AutoCheck actions, Luna checked.
  struct {
    TAction* Action;
    const char16_t* Caption;
    bool Checked;
  } styles[] = {{F->LunaStyleActn, u"&Luna", true},
                {F->ObsidianStyleActn, u"&Obsidian", false},
                {F->SilverStyleActn, u"&Silver", false}};
  for (const auto& s : styles) {
    ASSERT_NE(s.Action, nullptr);
    EXPECT_EQ(s.Action->Caption(), s.Caption);
    EXPECT_EQ(s.Action->Category(), u"Style");
    EXPECT_TRUE(s.Action->AutoCheck());
    // Actions that share a non-zero group index exclude each other: checking one unchecks the
    // other two.
    EXPECT_EQ(s.Action->GroupIndex(), 10);
    EXPECT_EQ(s.Action->Checked(), s.Checked);
  }
  EXPECT_TRUE(F->KytThemesGradientThemeController->Enabled());
  EXPECT_EQ(Adapter->CustomizedElements(), (TKytCustomizedRibbonElements{reRibbon, reTab, reGroup, reButton}));
  EXPECT_EQ(KytRibbonStyleAdapter, Adapter);
  EXPECT_EQ(KytGradientThemeRenderer->GetActiveColorSchemeName(), u"Blue");

  // The image lists read their pictures from the program's resources.
  for (TImageList* list : {F->ilGFX16, F->ilGFX16_d, F->ilGFX32, F->ilGFX32_d, F->ilBulletNumberGallery}) {
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->Count(), 0) << KytToUtf8(list->Name());
  }
  // The manager uses one list for small and the other for large pictures, and an action has a
  // single image index for both, so their lengths must agree.
  EXPECT_EQ(F->ilGFX16->Count(), F->ilGFX32->Count());
  EXPECT_EQ(F->ilGFX32->Width(), 32);
  EXPECT_EQ(F->ilBulletNumberGallery->Count(), 8);
  TActionManager* am = F->ActionManager1;
  EXPECT_EQ(am->Images(), F->ilGFX16);
  EXPECT_EQ(am->DisabledImages(), F->ilGFX16_d);
  EXPECT_EQ(am->LargeImages(), F->ilGFX32);
  EXPECT_EQ(am->LargeDisabledImages(), F->ilGFX32_d);
  EXPECT_EQ(am->StyleName(), u"Ribbon - Kyt");
  ASSERT_EQ(am->LinkedActionLists()->Count(), 1);
  EXPECT_EQ(F->alBulletNumberGallery->Images(), F->ilBulletNumberGallery);
}

TEST_F(DemoForm, RibbonItemsCarryTheirKeyTipsAndShortcuts) {
  struct TCase {
    const char16_t* Tab;
    const char16_t* Item;
    const char16_t* KeyTip;
    // The VCL's encoding: 16384 for Ctrl plus the key code. Paste is 16384 + 86 ('V') = 16470; 0
    // means no shortcut.
    Integer ShortCut;
  } cases[] = {
      {u"Home", u"Paste", u"V", 16470},  {u"Home", u"Cut", u"X", 16472},    {u"Home", u"Copy", u"C", 16451},
      {u"Home", u"Delete", u"D", 46},    {u"Home", u"Bold", u"1", 16450},   {u"Home", u"Italic", u"2", 16457},
      {u"Home", u"Underline", u"3", 16469}, {u"Home", u"Find...", u"FD", 16454}, {u"Home", u"Replace", u"R", 0},
      {u"Home", u"Grow Font", u"FG", 0}, {u"Home", u"Change Case", u"7", 0}, {u"Home", u"Numbering", u"N", 0},
      {u"Control Types", u"RadioAction2", u"R2", 0}, {u"Control Types", u"CheckboxAction3", u"C3", 0},
      {u"Control Types", u"Left:", u"IL", 0}, {u"Control Types", u"TreeView1", u"TV", 0},
      {u"Styles", u"Luna", u"L", 0},     {u"Styles", u"Obsidian", u"O", 0}, {u"Styles", u"Silver", u"S", 0},
  };
  for (const TCase& c : cases) {
    Click(c.Tab);
    TRibbonItem* item = F->Ribbon1->FindItem(c.Item);
    ASSERT_NE(item, nullptr) << KytToUtf8(c.Item);
    EXPECT_EQ(item->KeyTip(), c.KeyTip) << KytToUtf8(c.Item);
    EXPECT_EQ(item->ShortCut(), c.ShortCut) << KytToUtf8(c.Item);
  }
  // The application menu and the quick access toolbar.
  TRibbonApplicationMenuBar* menu = F->RibbonApplicationMenuBar1;
  ASSERT_EQ(menu->Items()->Count(), 6);
  ASSERT_EQ(menu->OptionItems()->Count(), 1);
  auto* exitItem = static_cast<TRibbonItem*>(menu->OptionItems()->Items(0));
  EXPECT_EQ(exitItem->Caption(), u"E&xit Ribbon Demo");
  EXPECT_EQ(exitItem->KeyTip(), u"X");
  ASSERT_EQ(F->RibbonQuickAccessToolbar1->Items()->Count(), 2);
  EXPECT_EQ(static_cast<TRibbonItem*>(F->RibbonQuickAccessToolbar1->Items()->Items(0))->ShortCut(), 16474);
}

TEST_F(DemoForm, FormColorFollowsThePageAtEverySwitch) {
  // At start: the page of "Blue", which is what Luna selects.
  EXPECT_EQ(F->Color(), SchemePageColor());
  const TColor blue = F->Color();
  // Obsidian comes last again so that the run ends on a scheme other than the first, which the
  // comparison with blue after the loop relies on.
  struct {
    const char16_t* Button;
    const char16_t* Scheme;
  } switches[] = {{u"Obsidian", u"Black"}, {u"Silver", u"Metallic"}, {u"Luna", u"Blue"}, {u"Obsidian", u"Black"}};
  Click(u"Styles");
  for (const auto& s : switches) {
    const Integer before = SkinLoads;
    Click(s.Button);
    EXPECT_EQ(KytGradientThemeRenderer->GetActiveColorSchemeName(), s.Scheme);
    // Exactly one load per switch: a second would mean the skin is built twice for one click.
    EXPECT_EQ(SkinLoads, before + 1) << KytToUtf8(s.Button);
    EXPECT_EQ(F->Color(), SchemePageColor()) << KytToUtf8(s.Button);
    EXPECT_EQ(F->Color(), static_cast<TColor>(Read(Adapter, {"page item 1", kPageProbes[0].Get, 1, 0})));
    // The radio group of the actions follows the button.
    EXPECT_EQ(F->LunaStyleActn->Checked(), s.Scheme == TKytString(u"Blue"));
    // The literal is wrapped in a string object to compare text; two bare character pointers would
    // be compared by address.
    EXPECT_EQ(F->ObsidianStyleActn->Checked(), s.Scheme == TKytString(u"Black"));
    EXPECT_EQ(F->SilverStyleActn->Checked(), s.Scheme == TKytString(u"Metallic"));
  }
  EXPECT_NE(F->Color(), blue);
  // The window lock is released after every switch.
  EXPECT_EQ(GetLockedWindow(), HWND(0));
}

TEST_F(DemoForm, TheSameStyleButtonTwiceStaysCheckedAndRepaints) {
  Click(u"Styles");
  // Luna is checked from the start, so even the first round clicks a button that is already down.
  for (int round = 0; round < 2; ++round) {
    std::vector<TRibbonSlotRead> trace;
    F->Ribbon1->SetSlotTrace(&trace);
    const Integer before = SkinLoads;
    Click(u"Luna");
    // Detached before the checks, as the vector lives only for this round.
    F->Ribbon1->SetSlotTrace(nullptr);
    EXPECT_EQ(SkinLoads, before + 1) << round;
    EXPECT_FALSE(trace.empty()) << "the ribbon was not repainted, round " << round;
    EXPECT_TRUE(F->LunaStyleActn->Checked());
    EXPECT_TRUE(F->Ribbon1->FindItem(u"Luna")->Checked());
    EXPECT_FALSE(F->ObsidianStyleActn->Checked());
    EXPECT_EQ(KytGradientThemeRenderer->GetActiveColorSchemeName(), u"Blue");
  }
}

TEST_F(DemoForm, ModifiersAccumulateAndSurviveSchemeSwitches) {
  ExpectModifiers(false, false, false);
  ClickLink(u"1");
  ExpectModifiers(true, false, false);
  ClickLink(u"2");
  ExpectModifiers(true, true, false);
  const TColor formBefore = F->Color();
  ClickLink(u"3");
  ExpectModifiers(true, true, true);
  // The form's color is taken before the page is recolored.
  EXPECT_EQ(F->Color(), formBefore);
  EXPECT_EQ(F->Color(), SchemePageColor());

  Click(u"Styles");
  for (const char16_t* button : {u"Obsidian", u"Silver", u"Luna"}) {
    Click(button);
    // The flags outlast the switch, and each skin load has to apply them again to the new scheme's
    // colors.
    ExpectModifiers(true, true, true);
    EXPECT_EQ(F->Color(), SchemePageColor()) << KytToUtf8(button);
  }
  EXPECT_EQ(GetLockedWindow(), HWND(0));
}

TEST_F(DemoForm, ResetRestoresTheSchemesOwnColors) {
  Click(u"Styles");
  // A scheme other than the initial one, so that a reset which went back to the start's colors
  // would show.
  Click(u"Obsidian");
  const auto own = Snapshot();
  for (const char16_t* link : {u"1", u"2", u"3"}) ClickLink(link);
  // Makes sure the links changed something; otherwise the final comparison would prove nothing.
  EXPECT_NE(Snapshot(), own);
  const Integer before = SkinLoads;
  ClickLink(u"4");
  EXPECT_EQ(SkinLoads, before + 1);
  ExpectModifiers(false, false, false);
  EXPECT_EQ(Snapshot(), own);
}

TEST_F(DemoForm, ANonNumericLinkReachesTheDefaultHandlerWithTheLockReleased) {
  std::vector<std::string> errors;
  Application->SetOnException([&](TObject*, const std::exception& e) {
    errors.push_back(e.what());
    EXPECT_NE(dynamic_cast<const EConvertError*>(&e), nullptr);
    // Checked inside the handler too: the lock must be gone before the error is reported, not just
    // after the click has ended.
    EXPECT_EQ(GetLockedWindow(), HWND(0));
  });
  // Sets one flag first, so that the failing link has a state it could wrongly change.
  ClickLink(u"1");
  F->KytHTMLLabel1->SetCaption(u"<a href=\"one\">one</a> <a href=\"7\">seven</a>");
  Application->ProcessMessages();
  const auto colors = Snapshot();
  const Integer before = SkinLoads;
  ClickLink(u"one");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("one"), std::string::npos) << errors[0];
  EXPECT_EQ(GetLockedWindow(), HWND(0));
  // Nothing changed and no theme change was applied.
  EXPECT_EQ(SkinLoads, before);
  ExpectModifiers(true, false, false);
  EXPECT_EQ(Snapshot(), colors);

  // Another integer changes no flag but applies the theme again.
  ClickLink(u"7");
  EXPECT_EQ(errors.size(), 1u);
  // The saved count dates from before the failed click, so this one load covers both clicks: none
  // for "one", one for "7".
  EXPECT_EQ(SkinLoads, before + 1);
  ExpectModifiers(true, false, false);
}

}  // namespace
}  // namespace kyt
