// The scripted mode's input steps on the demo form: key names and chords,
// keys that reach the ribbon, resizing, pointer steps by caption, and the
// failures a script reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/demo_script.h"
#include "app/ribbon_demo_form.h"
#include "tests/app/demo_test_form.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/canvas.h"
#include "platform/ribbon/ribbon_layout.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/treeview.h"
#include "platform/vcl/windows.h"

namespace kyt {
namespace {

class DemoScriptSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    F = ShowDemoForm();
    ASSERT_NE(F, nullptr);
    R = F->Ribbon1;
    Err = std::tmpfile();
  }
  void TearDown() override {
    std::fclose(Err);
    FreeApplication();
  }
  bool Run(std::vector<TDemoStep> Steps) { return RunDemoScript(F, Steps, stdout, Err); }
  std::string Errors() {
    std::rewind(Err);
    char buf[512] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, Err);
    return std::string(buf, n);
  }

  TfrmRibbonDemo* F = nullptr;
  TRibbon* R = nullptr;
  std::FILE* Err = nullptr;
};

TEST(DemoKeyChord, NamesAndChords) {
  const struct {
    const char16_t* Text;
    Word Key;
    bool Ctrl, Shift, Alt;
  } cases[] = {
      {u"Alt", VK_MENU, false, false, false}, {u"F10", VK_F10, false, false, false},
      {u"H", 'H', false, false, false},       {u"h", 'H', false, false, false},
      {u"Ctrl+F1", VK_F1, true, false, false}, {u"Left", VK_LEFT, false, false, false},
      {u"Down", VK_DOWN, false, false, false}, {u"Enter", VK_RETURN, false, false, false},
      {u"Escape", VK_ESCAPE, false, false, false}, {u"Esc", VK_ESCAPE, false, false, false},
      {u"Space", VK_SPACE, false, false, false}, {u"Shift+Tab", VK_TAB, false, true, false},
      {u"Alt+H", 'H', false, false, true},     {u" Right ", VK_RIGHT, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KytToUtf8(c.Text));
    Word key = 0;
    TShiftState shift;
    ASSERT_TRUE(ParseKeyChord(c.Text, key, shift));
    EXPECT_EQ(key, c.Key);
    EXPECT_EQ(shift.Contains(ssCtrl), c.Ctrl);
    EXPECT_EQ(shift.Contains(ssShift), c.Shift);
    EXPECT_EQ(shift.Contains(ssAlt), c.Alt);
  }
  for (const char16_t* bad : {u"", u"Ctrl+", u"Hyper", u"F99", u"Ctrl+Nothing"}) {
    Word key = 0;
    TShiftState shift;
    EXPECT_FALSE(ParseKeyChord(bad, key, shift)) << KytToUtf8(bad);
  }
}

TEST_F(DemoScriptSteps, KeysReachTheRibbonsKeyTips) {
  ASSERT_TRUE(Run({{dsKeys, u"Alt"}}));
  EXPECT_EQ(R->KeyTipLevel(), klTabs);
  ASSERT_TRUE(Run({{dsKeys, u"H"}}));
  EXPECT_EQ(R->KeyTipLevel(), klItems);
  EXPECT_EQ(R->TabIndex(), 0);
  ASSERT_TRUE(Run({{dsKeys, u"Escape,Escape"}}));
  EXPECT_EQ(R->KeyTipLevel(), klNone);
  // Alt and a letter together go straight to the tab.
  ASSERT_TRUE(Run({{dsKeys, u"Alt+C"}}));
  EXPECT_EQ(R->TabIndex(), 1);
  EXPECT_EQ(R->KeyTipLevel(), klItems);
}

TEST_F(DemoScriptSteps, SizeResizesTheFormAndTheRibbon) {
  ASSERT_TRUE(Run({{dsSize, u"500x400"}}));
  EXPECT_EQ(F->ClientWidth(), 500);
  EXPECT_EQ(F->ClientHeight(), 400);
  EXPECT_EQ(R->Width(), 500);
}

TEST_F(DemoScriptSteps, PointerStepsActOnCaptions) {
  // The mouse resting on a tab lights it.
  ASSERT_TRUE(Run({{dsHover, u"Home"}}));
  EXPECT_EQ(R->HotHit().Kind, rhTab);
  EXPECT_EQ(R->HotHit().Index, 0);
  // A menu opened by a step stays open for the next.
  ASSERT_TRUE(Run({{dsClick, u"Home"}, {dsClick, u"Change Case"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  ASSERT_TRUE(Run({{dsHover, u"lowercase"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->HotItem(), R->FindItem(u"lowercase"));
}

TEST_F(DemoScriptSteps, BadStepsFailClearly) {
  const struct {
    TDemoStep Step;
    const char* Message;
  } cases[] = {
      {{dsKeys, u"Alt,Hyper"}, "\"Hyper\" is no key"},
      {{dsSize, u"500"}, "--size needs WIDTHxHEIGHT"},
      {{dsSize, u"-5x10"}, "--size needs WIDTHxHEIGHT"},
      {{dsWheel, u"up"}, "--wheel needs a number"},
      {{dsRClick, u"Nowhere"}, "no item or tab \"Nowhere\""},
      {{dsDblClick, u"Nowhere"}, "no item or tab \"Nowhere\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    EXPECT_FALSE(Run({c.Step}));
    EXPECT_NE(Errors().find(c.Message), std::string::npos) << Errors();
  }
}

// The stages of the groups of each tab, one letter per group: F full,
// S large items small, N small items without captions, C collapsed.
std::string Stages(TRibbon* R) {
  std::string out;
  TRibbonPage* page = R->ActivePage();
  for (Integer g = 0; g < page->Groups()->Count(); ++g) out += "FSNC"[page->Group(g)->Stage()];
  return out;
}

TEST_F(DemoScriptSteps, GroupsShrinkFromTheRightAsTheFormNarrows) {
  const struct {
    Integer Width;
    const char *Home, *Controls, *Styles;
  } cases[] = {
      {774, "FFFF", "FFFF", "F"}, {700, "FFFF", "FFFC", "F"}, {600, "FFFF", "FFFC", "F"},
      {500, "FFFF", "FFCC", "F"}, {400, "FFFN", "FFCC", "F"}, {300, "NCCN", "CCCC", "F"},
      {250, "NCCN", "CCCC", "F"}, {200, "NCCN", "CCCC", "F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    InputResize(F, c.Width, 400);
    const char* want[] = {c.Home, c.Controls, c.Styles};
    for (Integer tab = 0; tab < 3; ++tab) {
      R->SetTabIndex(tab);
      R->UpdateLayout();
      EXPECT_EQ(Stages(R), want[tab]) << "tab " << tab;
    }
  }
  // Widening restores every step.
  InputResize(F, 774, 400);
  R->SetTabIndex(0);
  R->UpdateLayout();
  EXPECT_EQ(Stages(R), "FFFF");
}

TEST_F(DemoScriptSteps, ACollapsedGroupOpensAndWorksInItsPopup) {
  ASSERT_TRUE(Run({{dsSize, u"300x400"}, {dsClick, u"Home"}}));
  TRibbonGroup* font = R->ActivePage()->Group(1);
  ASSERT_EQ(font->Stage(), gsCollapsed);
  TRibbonItem* bold = R->FindItem(u"Bold");
  ASSERT_NE(bold, nullptr);
  EXPECT_TRUE(R->ItemRect(u"Bold").IsEmpty());
  ASSERT_TRUE(Run({{dsClick, u"Font"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkGroup);
  EXPECT_EQ(R->OpenMenu()->Group(), font);
  // Inside, the group is laid out in full and its items answer the mouse.
  EXPECT_FALSE(R->ItemRect(u"Bold").IsEmpty());
  ASSERT_TRUE(Run({{dsHover, u"Bold"}}));
  EXPECT_EQ(R->HotHit().Item, bold);
  const bool checked = bold->Checked();
  ASSERT_TRUE(Run({{dsClick, u"Bold"}}));
  EXPECT_NE(bold->Checked(), checked);
  // The command closed the popup; the group is collapsed again.
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(font->Stage(), gsCollapsed);
  EXPECT_TRUE(R->ItemRect(u"Bold").IsEmpty());
  // By keys: Enter on the collapsed group opens it with its first item
  // focused, the arrows move inside, Esc goes back to the group's button,
  // Enter on an item runs it.
  ASSERT_TRUE(Run({{dsKeys, u"Alt,Down"}}));  // Clipboard's items are disabled
  ASSERT_EQ(R->FocusHit().Kind, rhCollapsedGroup);
  ASSERT_EQ(R->FocusHit().Group, font);
  ASSERT_TRUE(Run({{dsKeys, u"Enter"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkGroup);
  EXPECT_EQ(R->FocusHit().Item, R->FindItem(u"Grow Font"));
  ASSERT_TRUE(Run({{dsKeys, u"Escape"}}));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->FocusHit().Kind, rhCollapsedGroup);
  ASSERT_TRUE(Run({{dsKeys, u"Enter,Down,Enter"}}));  // Grow Font, then Bold below it
  EXPECT_EQ(bold->Checked(), checked);               // toggled back
  EXPECT_EQ(R->OpenMenu(), nullptr);
  // A collapsed group with hosted controls lends them to its popup.
  ASSERT_TRUE(Run({{dsSize, u"400x400"}, {dsClick, u"Control Types"}, {dsClick, u"Other Controls"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  TControl* tree = F->FindComponent(u"TreeView1") ? static_cast<TControl*>(F->FindComponent(u"TreeView1")) : nullptr;
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Parent(), R->OpenMenu());
  EXPECT_TRUE(tree->Visible());
  ASSERT_TRUE(Run({{dsKeys, u"Escape"}}));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(tree->Parent(), R);
  EXPECT_FALSE(tree->Visible());
}

TEST_F(DemoScriptSteps, KeyboardPaths) {
  // The form opens on "Styles" (tab 2) with "Luna" checked.
  const struct {
    const char16_t* Keys;
    Integer Tab;
    TRibbonKeyFocus Focus;
    const char16_t* Focused;  // caption of the focused item, or nullptr
    const char16_t* Checked;  // an item that must be checked afterwards
  } cases[] = {
      {u"Alt,Left", 1, kfTabs, nullptr, nullptr},
      {u"Alt,Right", 0, kfTabs, nullptr, nullptr},
      {u"F10,Right,Right", 1, kfTabs, nullptr, nullptr},
      {u"Alt,Down", 2, kfItems, u"Luna", u"Luna"},
      {u"Alt,Down,Right,Enter", 2, kfNone, nullptr, u"Obsidian"},
      {u"Alt,Down,Right,Right,Right,Space", 2, kfNone, nullptr, u"Luna"},  // wraps around
      {u"Alt,Down,Left,Space", 2, kfNone, nullptr, u"Silver"},
      {u"Alt,Left,Down,Down,Space", 1, kfNone, nullptr, u"RadioAction2"},
      {u"Alt,Left,Down,Right,Down,Down", 1, kfItems, u"CheckboxAction3", nullptr},
      {u"Alt,Left,Down,Up", 1, kfTabs, nullptr, nullptr},  // up from the top row: the tabs
      {u"Alt,Left,Down,Escape", 1, kfTabs, nullptr, nullptr},
      {u"Alt,Left,Down,Escape,Escape", 1, kfNone, nullptr, nullptr},
      // From the key tips of the page, an arrow starts at its first item.
      {u"Alt,T,Right", 2, kfItems, u"Luna", nullptr},
      // Disabled items are passed over: Home's first is "Grow Font".
      {u"Alt,Right,Down", 0, kfItems, u"Grow Font", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KytToUtf8(c.Keys));
    TearDown();
    SetUp();
    ASSERT_TRUE(Run({{dsKeys, c.Keys}}));
    EXPECT_EQ(R->TabIndex(), c.Tab);
    EXPECT_EQ(R->KeyFocus(), c.Focus);
    EXPECT_EQ(R->FocusHit().Item, c.Focused ? R->FindItem(c.Focused) : nullptr);
    if (c.Focused) {
      EXPECT_EQ(R->HotHit().Item, R->FindItem(c.Focused));  // shown as under the mouse
    }
    if (c.Checked) {
      ASSERT_NE(R->FindItem(c.Checked), nullptr);
      EXPECT_TRUE(R->FindItem(c.Checked)->Checked());
    }
  }
}

TEST_F(DemoScriptSteps, DisabledItemsNeverLightUpOrOpen) {
  ASSERT_TRUE(Run({{dsClick, u"Home"}}));
  TRibbonItem* paste = R->FindItem(u"Paste");
  ASSERT_NE(paste, nullptr);
  ASSERT_FALSE(paste->Enabled());
  // Neither the mouse (on the button or its drop part) nor its key tip.
  const TRect r = R->ItemRect(u"Paste");
  for (const TPoint p : {TPoint{(r.Left + r.Right) / 2, r.Top + 10}, TPoint{(r.Left + r.Right) / 2, r.Bottom - 6}}) {
    const TPoint f = R->ClientToParent(p, F);
    HeadlessMouseMove(F, f.X, f.Y);
    EXPECT_NE(R->HotHit().Item, paste);
    HeadlessClick(F, f.X, f.Y);
    EXPECT_EQ(R->OpenMenu(), nullptr);
  }
  ASSERT_TRUE(Run({{dsKeys, u"Alt,H,V"}}));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->KeyTipLevel(), klItems);
  // Its slots: no button face is read for it in any state.
  std::vector<TRibbonSlotRead> trace;
  R->SetSlotTrace(&trace);
  R->PaintBand();
  R->SetSlotTrace(nullptr);
  for (const TRibbonSlotRead& t : trace)
    if (t.Dest.Left >= r.Left && t.Dest.Right <= r.Right && t.Dest.Top >= r.Top && t.Dest.Bottom <= r.Bottom) {
      EXPECT_NE(t.Slot, rsLargeHover);
      EXPECT_NE(t.Slot, rsLargePressed);
      EXPECT_NE(t.Slot, rsLargeSplitActive);
      EXPECT_NE(t.Slot, rsArrowDown);  // its arrow is drawn in the disabled color
    }
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TEST_F(DemoScriptSteps, KeyTipsCoverNoCaption) {
  TCanvas* c = R->BackBuffer()->Canvas();
  c->SetFont(*R->Font());
  const Integer textHeight = c->TextHeight(u"Hg");
  ASSERT_TRUE(Run({{dsKeys, u"Alt"}}));
  const auto tabTips = R->VisibleKeyTips();
  for (size_t i = 0; i < tabTips.size(); ++i) {
    SCOPED_TRACE(KytToUtf8(tabTips[i].Text));
    for (size_t j = i + 1; j < tabTips.size(); ++j) EXPECT_FALSE(Overlap(tabTips[i].Box, tabTips[j].Box));
    // The tab captions (centred in their tabs) stay clear.
    for (Integer t = 0; t < R->Tabs()->Count(); ++t) {
      const TRect tab = R->Tab(t)->Bounds();
      const Integer w = c->TextWidth(R->Tab(t)->Caption()), top = tab.Top + (tab.Height() - textHeight) / 2;
      const TRect text{(tab.Left + tab.Right - w) / 2, top, (tab.Left + tab.Right + w) / 2, top + textHeight};
      EXPECT_FALSE(Overlap(tabTips[i].Box, text)) << "tab " << t;
    }
  }
  // On each page: a small item's tip ends before its caption starts, a
  // large item's lies below its caption's lines.
  for (const char16_t* tip : {u"H", u"C", u"T"}) {
    SCOPED_TRACE(KytToUtf8(tip));
    ASSERT_TRUE(Run({{dsKeys, u"Escape,Escape,Escape,Alt"}, {dsKeys, tip}}));
    ASSERT_EQ(R->KeyTipLevel(), klItems);
    TRibbonPage* page = R->ActivePage();
    for (const auto& k : R->VisibleKeyTips())
      for (Integer g = 0; g < page->Groups()->Count(); ++g)
        for (Integer i = 0; i < page->Group(g)->Items()->Count(); ++i) {
          auto* I = static_cast<TRibbonItem*>(page->Group(g)->Items()->Items(i));
          if (!I->ShownCaption() || I->Caption().empty() || I->Bounds().IsEmpty() || I->HostsControl()) continue;
          const TRect& r = I->Bounds();
          const TRect text = I->ShownLarge() ? TRect{r.Left, r.Top + 36, r.Right, r.Top + 63}
                                             : TRect{r.Left + 20, r.Top + 4, r.Right, r.Bottom - 4};
          EXPECT_FALSE(Overlap(k.Box, text)) << KytToUtf8(k.Text) << " on " << KytToUtf8(I->Caption());
        }
  }
}

TEST_F(DemoScriptSteps, ACollapsedGroupsKeyTipOpensItThenItsItemsTips) {
  ASSERT_TRUE(Run({{dsSize, u"300x400"}, {dsKeys, u"Alt,H,F,N"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkGroup);
  EXPECT_EQ(R->KeyTipLevel(), klMenu);
  std::vector<TKytString> tips;
  for (const auto& k : R->VisibleKeyTips()) tips.push_back(k.Text);
  EXPECT_NE(std::find(tips.begin(), tips.end(), u"1"), tips.end());  // Bold
  TRibbonItem* bold = R->FindItem(u"Bold");
  const bool checked = bold->Checked();
  ASSERT_TRUE(Run({{dsKeys, u"1"}}));
  EXPECT_NE(bold->Checked(), checked);
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->KeyTipLevel(), klNone);
  // Esc from the popup's tips closes it and goes back to the page's.
  ASSERT_TRUE(Run({{dsKeys, u"Alt,H,F,N,Escape"}}));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->KeyTipLevel(), klItems);
}

TEST_F(DemoScriptSteps, ADropDownStacksOnThePopupItWasOpenedFrom) {
  // The Numbering gallery is a split item: its menu opens from the drop
  // part, which a caption step does not reach.
  auto openNumbering = [&] {
    const TRect r = R->ItemRect(u"Numbering");
    TRibbonItem* numbering = R->FindItem(u"Numbering");
    ASSERT_NE(numbering, nullptr);
    const TRect d = numbering->DropRect();
    ASSERT_FALSE(d.IsEmpty());
    // The drop part in the popup, where ItemRect places the item.
    const TPoint at{r.Left + (d.Left + d.Right) / 2 - numbering->Bounds().Left, (r.Top + r.Bottom) / 2};
    const TPoint f = R->ClientToParent(at, F);
    HeadlessClick(F, f.X, f.Y);
  };
  const struct {
    const char* What;
    std::vector<TDemoStep> Setup, OpenHost, OpenDrop;  // no OpenDrop: the Numbering gallery
    TRibbonPopup::TKind Host;
    const char16_t* Drop;     // the item whose menu opens
    TRibbonKeyTipLevel Tips;  // after Esc closes the drop-down
    const char16_t* Command;  // a row of the drop-down
  } cases[] = {
      {"collapsed group, mouse", {{dsSize, u"300x400"}, {dsClick, u"Home"}}, {{dsClick, u"Font"}},
       {{dsClick, u"Change Case"}}, TRibbonPopup::pkGroup, u"Change Case", klNone, u"lowercase"},
      {"collapsed group, key tips", {{dsSize, u"300x400"}, {dsClick, u"Home"}}, {{dsKeys, u"Alt,H,F,N"}},
       {{dsKeys, u"7"}}, TRibbonPopup::pkGroup, u"Change Case", klMenu, u"UPPERCASE"},
      {"collapsed group, gallery", {{dsSize, u"300x400"}, {dsClick, u"Home"}}, {{dsClick, u"Paragraph"}}, {},
       TRibbonPopup::pkGroup, u"Numbering", klNone, u"1) 2) 3)"},
      {"minimized page, mouse", {{dsKeys, u"Ctrl+F1"}}, {{dsClick, u"Home"}}, {{dsClick, u"Change Case"}},
       TRibbonPopup::pkPage, u"Change Case", klNone, u"lowercase"},
      {"minimized page, key tips", {{dsKeys, u"Ctrl+F1"}}, {{dsKeys, u"Alt,H"}}, {{dsKeys, u"7"}},
       TRibbonPopup::pkPage, u"Change Case", klItems, u"UPPERCASE"},
      {"minimized page, gallery", {{dsKeys, u"Ctrl+F1"}}, {{dsClick, u"Home"}}, {}, TRibbonPopup::pkPage,
       u"Numbering", klNone, u"A. B. C."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TearDown();
    SetUp();
    auto open = [&] {
      ASSERT_TRUE(Run(c.OpenHost));
      TRibbonPopup* host = R->OpenMenu();
      ASSERT_NE(host, nullptr);
      ASSERT_EQ(host->Kind(), c.Host);
      if (c.OpenDrop.empty())
        openNumbering();
      else
        ASSERT_TRUE(Run(c.OpenDrop));
      // The drop-down lies on top of the popup, which stays open under it.
      ASSERT_NE(R->OpenMenu(), nullptr);
      EXPECT_NE(R->OpenMenu(), host);
      EXPECT_EQ(R->OpenMenu()->Item(), R->FindItem(c.Drop));
      EXPECT_EQ(R->OpenMenu()->ParentPopup(), host);
      EXPECT_EQ(R->HostMenu(), host);
      EXPECT_TRUE(host->IsOpen());
    };
    ASSERT_TRUE(Run(c.Setup));
    open();
    if (HasFatalFailure()) return;
    // Esc closes the drop-down only.
    TRibbonPopup* host = R->HostMenu();
    ASSERT_TRUE(Run({{dsKeys, u"Escape"}}));
    EXPECT_EQ(R->OpenMenu(), host);
    EXPECT_TRUE(host->IsOpen());
    EXPECT_EQ(R->KeyTipLevel(), c.Tips);
    // A command closes the whole chain.
    ASSERT_TRUE(Run({{dsKeys, u"Escape,Escape,Escape"}}));
    EXPECT_EQ(R->OpenMenu(), nullptr);
    open();
    if (HasFatalFailure()) return;
    TRibbonItem* command = R->FindItem(c.Command);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(Run({{dsClick, c.Command}}));
    EXPECT_EQ(R->OpenMenu(), nullptr);
    EXPECT_EQ(R->HostMenu(), nullptr);
    if (c.OpenDrop.empty()) {
      EXPECT_TRUE(command->Checked());  // the gallery's choice was made
    }
    // So does a click outside every popup.
    open();
    if (HasFatalFailure()) return;
    HeadlessClick(F, F->ClientWidth() - 3, F->ClientHeight() - 3);
    EXPECT_EQ(R->OpenMenu(), nullptr);
    EXPECT_EQ(R->HostMenu(), nullptr);
  }
}

TEST_F(DemoScriptSteps, ACollapsedGroupOfAMinimizedPageStacksOnThePagesPopup) {
  // Minimized at 300 px: the Home page's Font group is collapsed.
  const struct {
    const char* What;
    std::vector<TDemoStep> Open;
    TRibbonKeyTipLevel TipsIn, TipsBack;  // in the group's popup; after Esc
    TRibbonKeyFocus FocusBack;
  } cases[] = {
      {"mouse", {{dsClick, u"Home"}, {dsClick, u"Font"}}, klNone, klNone, kfNone},
      {"key tips", {{dsKeys, u"Alt,H,F,N"}}, klMenu, klItems, kfNone},
      {"arrows", {{dsClick, u"Home"}, {dsKeys, u"Escape,Alt,Down,Enter"}}, klNone, klNone, kfItems},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TearDown();
    SetUp();
    ASSERT_TRUE(Run({{dsSize, u"300x531"}, {dsKeys, u"Ctrl+F1"}}));
    auto open = [&] {
      ASSERT_TRUE(Run(c.Open));
      ASSERT_NE(R->OpenMenu(), nullptr);
      ASSERT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkGroup);
      EXPECT_EQ(R->OpenMenu()->Group()->Caption(), u"Font");
      ASSERT_NE(R->OpenMenu()->Under(), nullptr);
      EXPECT_EQ(R->OpenMenu()->Under()->Kind(), TRibbonPopup::pkPage);
      EXPECT_TRUE(R->OpenMenu()->Under()->IsOpen());
      EXPECT_EQ(R->KeyTipLevel(), c.TipsIn);
      EXPECT_FALSE(R->ItemRect(u"Bold").IsEmpty());
    };
    open();
    if (HasFatalFailure()) return;
    // Esc goes back to the page, with its tips or the focus on the group.
    ASSERT_TRUE(Run({{dsKeys, u"Escape"}}));
    ASSERT_NE(R->OpenMenu(), nullptr);
    EXPECT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkPage);
    EXPECT_EQ(R->KeyTipLevel(), c.TipsBack);
    EXPECT_EQ(R->KeyFocus(), c.FocusBack);
    if (c.FocusBack == kfItems) {
      EXPECT_EQ(R->FocusHit().Kind, rhCollapsedGroup);
    }
    // A command in the group closes everything.
    ASSERT_TRUE(Run({{dsKeys, u"Escape,Escape,Escape"}}));
    ASSERT_EQ(R->OpenMenu(), nullptr);
    open();
    if (HasFatalFailure()) return;
    TRibbonItem* bold = R->FindItem(u"Bold");
    ASSERT_NE(bold, nullptr);
    const bool checked = bold->Checked();
    ASSERT_TRUE(Run({{dsClick, u"Bold"}}));
    EXPECT_NE(bold->Checked(), checked);
    EXPECT_EQ(R->OpenMenu(), nullptr);
    EXPECT_TRUE(R->Minimized());
    // A press on the page outside the group closes the group only.
    open();
    if (HasFatalFailure()) return;
    TRibbonPopup* page = R->OpenMenu()->Under();
    const TPoint inPage = page->ClientToParent({page->Width() - 4, 4}, F);
    HeadlessClick(F, inPage.X, inPage.Y);
    EXPECT_EQ(R->OpenMenu(), page);
    EXPECT_TRUE(page->IsOpen());
  }
}

TEST_F(DemoScriptSteps, ADropDownOpenedByTheArrowsInAPopupGivesTheFocusBack) {
  // Home at 300 px: Clipboard's items are disabled, Font is collapsed.
  ASSERT_TRUE(Run({{dsSize, u"300x400"}, {dsClick, u"Home"}, {dsKeys, u"Alt,Down,Enter"}}));
  ASSERT_NE(R->HostMenu(), nullptr);
  ASSERT_EQ(R->HostMenu()->Kind(), TRibbonPopup::pkGroup);
  ASSERT_TRUE(Run({{dsKeys, u"Right,Right,Right,Right"}}));
  TRibbonItem* changeCase = R->FindItem(u"Change Case");
  ASSERT_EQ(R->FocusHit().Item, changeCase);
  ASSERT_TRUE(Run({{dsKeys, u"Enter"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->Item(), changeCase);
  EXPECT_EQ(R->OpenMenu()->HotItem(), R->FindItem(u"Sentence case."));
  ASSERT_TRUE(Run({{dsKeys, u"Escape"}}));
  EXPECT_EQ(R->OpenMenu(), R->HostMenu());
  EXPECT_EQ(R->KeyFocus(), kfItems);
  EXPECT_EQ(R->FocusHit().Item, changeCase);
  // The arrows go on inside the group; Esc then leaves it.
  ASSERT_TRUE(Run({{dsKeys, u"Left"}}));
  EXPECT_EQ(R->FocusHit().Item, R->FindItem(u"Font Color"));
  ASSERT_TRUE(Run({{dsKeys, u"Escape"}}));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->FocusHit().Kind, rhCollapsedGroup);
}

TEST_F(DemoScriptSteps, MinimizingTogglesFromEachEntryAndTheLabelFollows) {
  const Integer fullLabel = F->KytHTMLLabel1->Height();
  const struct {
    const char* What;
    std::vector<TDemoStep> Toggle;
  } entries[] = {
      {"double click on a tab", {{dsDblClick, u"Home"}}},
      {"Ctrl+F1", {{dsKeys, u"Ctrl+F1"}}},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.What);
    ASSERT_TRUE(Run(e.Toggle));
    EXPECT_TRUE(R->Minimized());
    EXPECT_EQ(R->Height(), kMinimizedHeight);
    EXPECT_EQ(F->KytHTMLLabel1->Top(), kMinimizedHeight);
    EXPECT_EQ(F->KytHTMLLabel1->Height(), fullLabel + kRibbonHeight - kMinimizedHeight);
    ASSERT_TRUE(Run(e.Toggle));
    EXPECT_FALSE(R->Minimized());
    EXPECT_EQ(R->Height(), kRibbonHeight);
    EXPECT_EQ(F->KytHTMLLabel1->Height(), fullLabel);
  }
}

TEST_F(DemoScriptSteps, AMinimizedRibbonOpensItsPageOverTheForm) {
  ASSERT_TRUE(Run({{dsKeys, u"Ctrl+F1"}}));
  ASSERT_TRUE(R->Minimized());
  // A click on a tab opens its page; Esc closes it.
  ASSERT_TRUE(Run({{dsClick, u"Home"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkPage);
  EXPECT_EQ(R->TabIndex(), 0);
  EXPECT_EQ(R->OpenMenu()->Top(), kPageTop);
  ASSERT_TRUE(Run({{dsKeys, u"Escape"}}));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  // A click outside closes it; so does a command run from it.
  ASSERT_TRUE(Run({{dsClick, u"Home"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  HeadlessClick(F, 400, 400);
  EXPECT_EQ(R->OpenMenu(), nullptr);
  ASSERT_TRUE(Run({{dsClick, u"Styles"}, {dsClick, u"Obsidian"}}));
  EXPECT_TRUE(R->FindItem(u"Obsidian")->Checked());
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_TRUE(R->Minimized());
  // Key tips: the tab's tip opens the page, then the items' tips run them.
  ASSERT_TRUE(Run({{dsKeys, u"Alt,T"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->KeyTipLevel(), klItems);
  ASSERT_TRUE(Run({{dsKeys, u"S"}}));
  EXPECT_TRUE(R->FindItem(u"Silver")->Checked());
  EXPECT_EQ(R->OpenMenu(), nullptr);
  // The arrows: Down opens the page and focuses its first item, Esc closes
  // it again, Enter runs the focused item and closes it.
  ASSERT_TRUE(Run({{dsKeys, u"Alt,Down"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkPage);
  EXPECT_EQ(R->FocusHit().Item, R->FindItem(u"Luna"));
  ASSERT_TRUE(Run({{dsKeys, u"Escape"}}));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->KeyFocus(), kfTabs);
  ASSERT_TRUE(Run({{dsKeys, u"Down,Right,Enter"}}));
  EXPECT_TRUE(R->FindItem(u"Obsidian")->Checked());
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->KeyFocus(), kfNone);
  // A double click on a tab while the page is open restores the ribbon.
  ASSERT_TRUE(Run({{dsDblClick, u"Home"}}));
  EXPECT_FALSE(R->Minimized());
  EXPECT_EQ(R->OpenMenu(), nullptr);
}

TEST_F(DemoScriptSteps, TheWheelMovesBetweenTabsAndStopsAtTheEnds) {
  // From "Styles" (2): away from the user goes left.
  const struct {
    const char16_t* Notches;
    Integer Tab;
  } steps[] = {{u"1", 1}, {u"1", 0}, {u"1", 0}, {u"-1", 1}, {u"-5", 2}, {u"2", 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(KytToUtf8(s.Notches));
    ASSERT_TRUE(Run({{dsWheel, s.Notches}}));
    EXPECT_EQ(R->TabIndex(), s.Tab);
  }
}

std::vector<TKytString> QuickAccessNames(TRibbon* R) {
  std::vector<TKytString> out;
  TRibbonCollection* items = R->QuickAccessToolbar()->Items();
  for (Integer i = 0; i < items->Count(); ++i) {
    auto* q = static_cast<TRibbonItem*>(items->Items(i));
    out.push_back(q->Action() ? q->Action()->Name() : StripHotkey(q->Caption()));
  }
  return out;
}

TEST_F(DemoScriptSteps, ContextMenuAddsRemovesAndMinimizes) {
  const std::vector<TKytString> before = QuickAccessNames(R);
  ASSERT_TRUE(Run({{dsRClick, u"Luna"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  ASSERT_TRUE(Run({{dsClick, u"Add to Quick Access Toolbar"}}));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  std::vector<TKytString> after = before;
  after.push_back(u"LunaStyleActn");
  EXPECT_EQ(QuickAccessNames(R), after);
  // The new toolbar button runs the action.
  ASSERT_TRUE(Run({{dsClick, u"Obsidian"}}));
  ASSERT_FALSE(R->FindItem(u"Luna")->Checked());
  TRibbonItem* q = R->QuickAccessItemFor(R->FindItem(u"Luna"));
  ASSERT_NE(q, nullptr);
  const TPoint p = R->ClientToParent({(q->Bounds().Left + q->Bounds().Right) / 2, q->Bounds().Top + 5}, F);
  HeadlessClick(F, p.X, p.Y);
  EXPECT_TRUE(R->FindItem(u"Luna")->Checked());
  // On the item again (or on its toolbar button): remove.
  ASSERT_TRUE(Run({{dsRClick, u"Luna"}, {dsClick, u"Remove from Quick Access Toolbar"}}));
  EXPECT_EQ(QuickAccessNames(R), before);
  // An item without an action is known on the toolbar as well: added once,
  // then offered for removal.
  ASSERT_TRUE(Run({{dsClick, u"Home"}, {dsRClick, u"Bold"}, {dsClick, u"Add to Quick Access Toolbar"}}));
  ASSERT_EQ(R->FindItem(u"Bold")->Action(), nullptr);
  EXPECT_EQ(QuickAccessNames(R).back(), u"Bold");
  ASSERT_TRUE(Run({{dsRClick, u"Bold"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(StripHotkey(R->OpenMenu()->Rows().front().Item->Caption()), u"Remove from Quick Access Toolbar");
  ASSERT_TRUE(Run({{dsClick, u"Remove from Quick Access Toolbar"}}));
  EXPECT_EQ(QuickAccessNames(R), before);
  // The toolbar below the ribbon: a row of its own, the page above it.
  ASSERT_TRUE(Run({{dsRClick, u"Styles"}, {dsClick, u"Show Quick Access Toolbar Below the Ribbon"}}));
  EXPECT_TRUE(R->QuickAccessBelow());
  EXPECT_EQ(R->Height(), kRibbonHeight + kQuickAccessRowHeight);
  auto* first = static_cast<TRibbonItem*>(R->QuickAccessToolbar()->Items()->Items(0));
  EXPECT_GE(first->Bounds().Top, kRibbonHeight);
  ASSERT_TRUE(Run({{dsRClick, u"Styles"}, {dsClick, u"Minimize the Ribbon"}}));
  EXPECT_TRUE(R->Minimized());
  EXPECT_EQ(R->Height(), kMinimizedHeight + kQuickAccessRowHeight);
  // The customize arrow's menu shows the toolbar's items and the same
  // switches.
  const TRect m = R->QuickAccessMenuRect();
  const TPoint mp = R->ClientToParent({(m.Left + m.Right) / 2, (m.Top + m.Bottom) / 2}, F);
  HeadlessClick(F, mp.X, mp.Y);
  ASSERT_NE(R->OpenMenu(), nullptr);
  std::vector<TKytString> rows;
  for (const auto& r : R->OpenMenu()->Rows()) rows.push_back(StripHotkey(r.Item->Caption()));
  const std::vector<TKytString> want{u"Customize Quick Access Toolbar", u"Undo", u"Save", u"", u"Show Above the Ribbon",
                                     u"Minimize the Ribbon"};
  EXPECT_EQ(rows, want);
  ASSERT_TRUE(Run({{dsClick, u"Minimize the Ribbon"}}));
  EXPECT_FALSE(R->Minimized());
  EXPECT_EQ(R->Height(), kRibbonHeight + kQuickAccessRowHeight);
}

TEST_F(DemoScriptSteps, ARightClickInAPopupOpensTheContextMenuOnIt) {
  const struct {
    const char* What;
    std::vector<TDemoStep> Setup, OpenHost;
    TRibbonPopup::TKind Host;
  } cases[] = {
      {"collapsed group", {{dsSize, u"300x400"}, {dsClick, u"Home"}}, {{dsClick, u"Font"}}, TRibbonPopup::pkGroup},
      {"minimized page", {{dsKeys, u"Ctrl+F1"}}, {{dsClick, u"Home"}}, TRibbonPopup::pkPage},
  };
  auto rows = [&] {
    std::vector<TKytString> out;
    for (const auto& r : R->OpenMenu()->Rows()) out.push_back(StripHotkey(r.Item->Caption()));
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TearDown();
    SetUp();
    ASSERT_TRUE(Run(c.Setup));
    // On an item: the menu for that item, on top of the popup.
    ASSERT_TRUE(Run(c.OpenHost));
    TRibbonItem* bold = R->FindItem(u"Bold");
    ASSERT_NE(bold, nullptr);
    ASSERT_EQ(R->QuickAccessItemFor(bold), nullptr);
    TRibbonPopup* host = R->OpenMenu();
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->Kind(), c.Host);
    ASSERT_TRUE(Run({{dsRClick, u"Bold"}}));
    ASSERT_NE(R->OpenMenu(), nullptr);
    ASSERT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkMenu);
    EXPECT_EQ(R->OpenMenu()->ParentPopup(), host);
    EXPECT_TRUE(host->IsOpen());
    EXPECT_EQ(rows().front(), u"Add to Quick Access Toolbar");
    // Esc goes back to the popup; a choice runs and closes both.
    ASSERT_TRUE(Run({{dsKeys, u"Escape"}}));
    EXPECT_EQ(R->OpenMenu(), host);
    ASSERT_TRUE(Run({{dsRClick, u"Bold"}, {dsClick, u"Add to Quick Access Toolbar"}}));
    EXPECT_EQ(R->OpenMenu(), nullptr);
    EXPECT_NE(R->QuickAccessItemFor(bold), nullptr);
    // Again on the item: it is on the toolbar now.
    ASSERT_TRUE(Run(c.OpenHost));
    host = R->OpenMenu();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(Run({{dsRClick, u"Bold"}}));
    ASSERT_NE(R->OpenMenu(), nullptr);
    ASSERT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkMenu);
    EXPECT_EQ(rows().front(), u"Remove from Quick Access Toolbar");
    // Off the items, the switches only; the last one minimizes or restores.
    const TPoint corner = host->ClientToParent({host->Width() - 4, 4}, F);
    HeadlessClick(F, corner.X, corner.Y, mbRight);
    ASSERT_NE(R->OpenMenu(), nullptr);
    EXPECT_EQ(R->OpenMenu()->ParentPopup(), host);
    EXPECT_EQ(rows(), (std::vector<TKytString>{u"Show Quick Access Toolbar Below the Ribbon", u"Minimize the Ribbon"}));
    const bool minimized = R->Minimized();
    ASSERT_TRUE(Run({{dsClick, u"Minimize the Ribbon"}}));
    EXPECT_EQ(R->OpenMenu(), nullptr);
    EXPECT_NE(R->Minimized(), minimized);
  }
}

TEST_F(DemoScriptSteps, SettingsRoundTripByActionNames) {
  ASSERT_TRUE(R->AddToQuickAccess(R->FindItem(u"Silver")));
  R->SetMinimized(true);
  R->SetQuickAccessBelow(true);
  const TKytString saved = R->SaveSettings();
  // A fresh form takes them back.
  TearDown();
  SetUp();
  R->LoadSettings(saved);
  EXPECT_TRUE(R->Minimized());
  EXPECT_TRUE(R->QuickAccessBelow());
  // The items of the named actions in order; one without an action stays,
  // after them.
  const std::vector<TKytString> restored{u"EditUndo1", u"SilverStyleActn", u"Save"};
  EXPECT_EQ(QuickAccessNames(R), restored);
  EXPECT_EQ(R->SaveSettings(), saved);
  // Names the form no longer knows, lines it does not know, and a name twice
  // are passed over; order follows the document.
  R->LoadSettings(u"Bogus line\nColor=7\nMinimized=0\nQuickAccess=GoneActn, SilverStyleActn,SilverStyleActn,,"
                  u"LunaStyleActn\n");
  EXPECT_FALSE(R->Minimized());
  const std::vector<TKytString> want{u"SilverStyleActn", u"LunaStyleActn", u"Save"};
  EXPECT_EQ(QuickAccessNames(R), want);
  R->LoadSettings(u"");
  EXPECT_EQ(QuickAccessNames(R), want);
}

TEST_F(DemoScriptSteps, TheNumberingGalleryShowsItsActionsPictures) {
  ASSERT_TRUE(Run({{dsClick, u"Home"}, {dsKeys, u"Alt,H,N"}}));
  TRibbonPopup* g = R->OpenMenu();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->Kind(), TRibbonPopup::pkGallery);
  auto* list = static_cast<TCustomImageList*>(F->FindComponent(u"ilBulletNumberGallery"));
  auto* actions = static_cast<TCustomActionList*>(F->FindComponent(u"alBulletNumberGallery"));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(actions, nullptr);
  // Every cell: one of the list's actions in order, its picture from the
  // gallery's image list.
  std::vector<TRibbonItem*> cells;
  for (const auto& r : g->Rows())
    if (r.Item->CommandStyle() != TRibbonCommandStyle::csSeparator) cells.push_back(r.Item);
  ASSERT_EQ(static_cast<Integer>(cells.size()), actions->ActionCount());
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i]->Action(), actions->Actions(static_cast<Integer>(i)));
    EXPECT_EQ(R->ItemImages(cells[i], true), list);
    EXPECT_EQ(cells[i]->ImageIndex(), static_cast<Integer>(i));
    EXPECT_LT(cells[i]->ImageIndex(), list->Count());
  }
  // The grid by keys: Right steps, Down goes a row; Enter chooses.
  ASSERT_TRUE(Run({{dsKeys, u"Right,Right,Down"}}));
  EXPECT_EQ(g->HotItem(), cells[5]);
  ASSERT_TRUE(Run({{dsKeys, u"Up,Left"}}));
  EXPECT_EQ(g->HotItem(), cells[0]);
  ASSERT_TRUE(Run({{dsKeys, u"Right,Enter"}}));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_TRUE(cells[1]->Checked());
  // The mouse lights a cell; a click chooses it, and the choice is one.
  ASSERT_TRUE(Run({{dsKeys, u"Alt,H,N"}, {dsHover, u"(1) (2) (3)"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->HotItem(), cells[7]);
  ASSERT_TRUE(Run({{dsClick, u"(1) (2) (3)"}}));
  EXPECT_TRUE(cells[7]->Checked());
  EXPECT_FALSE(cells[1]->Checked());
  // Its cells have no key tips of their own: they get ones that never
  // clash, and typing one chooses the cell.
  ASSERT_TRUE(Run({{dsKeys, u"Alt,H,N"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  const std::vector<TKytString> tips = R->OpenMenu()->RowKeyTips();
  std::vector<TKytString> given;
  for (const TKytString& t : tips)
    if (!t.empty()) given.push_back(t);
  ASSERT_EQ(given.size(), cells.size());
  for (size_t i = 0; i < given.size(); ++i)
    for (size_t j = 0; j < given.size(); ++j)
      if (i != j) {
        EXPECT_NE(given[i].compare(0, given[j].size(), given[j]), 0) << KytToUtf8(given[i]);
      }
  ASSERT_TRUE(Run({{dsKeys, given[4]}}));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_TRUE(cells[4]->Checked());
}

TEST(RibbonCaptionMatch, AnExactCaptionComesBeforeOneThatDiffersInCase) {
  const std::vector<TKytString> captions{u"A. B. C.", u"a) b) c)", u"a. b. c.", u"&Bold", u"bold"};
  const struct {
    const char16_t* Wanted;
    Integer Index;
  } cases[] = {
      {u"a. b. c.", 2}, {u"A. B. C.", 0}, {u"&a. b. c.", 2},  // '&' is no part of a caption
      {u"Bold", 3},     {u"bold", 4},     {u"BOLD", 3},       // else the first but for case
      {u"A) B) C)", 1}, {u"Italic", -1},  {u"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(BestCaptionMatch(captions, c.Wanted), c.Index) << KytToUtf8(c.Wanted);
}

TEST_F(DemoScriptSteps, StepsFindTheCellOfTheExactCaption) {
  ASSERT_TRUE(Run({{dsClick, u"Home"}, {dsKeys, u"Alt,H,N"}}));
  ASSERT_NE(R->OpenMenu(), nullptr);
  for (const char16_t* caption : {u"a. b. c.", u"A. B. C.", u"i. ii. iii.", u"I. II. III."}) {
    SCOPED_TRACE(KytToUtf8(caption));
    ASSERT_NE(R->FindItem(caption), nullptr);
    EXPECT_EQ(R->FindItem(caption)->Caption(), caption);
  }
  // Only one of that caption but for case: that one.
  ASSERT_NE(R->FindItem(u"A) B) C)"), nullptr);
  EXPECT_EQ(R->FindItem(u"A) B) C)")->Caption(), u"a) b) c)");
  // A click step chooses the cell it names.
  TRibbonItem* lower = R->FindItem(u"a. b. c.");
  ASSERT_TRUE(Run({{dsClick, u"a. b. c."}}));
  EXPECT_TRUE(lower->Checked());
  // The tab that holds an item, as the steps name it.
  EXPECT_EQ(TabHoldingItem(F, u"bold"), u"Home");
  EXPECT_EQ(TabHoldingItem(F, u"RadioAction2"), u"Control Types");
}

TEST_F(DemoScriptSteps, PicturesHaveRealAlphaEdgesWithoutAMaskHalo) {
  // The letters of the Font group (Bold, Italic, "A" of Font Color) and a
  // round shape (Find's lens), from both sizes of list.
  const struct {
    const char16_t* List;
    Integer Index;
  } pictures[] = {{u"ilGFX16", 16}, {u"ilGFX16", 17}, {u"ilGFX32", 16}, {u"ilGFX16", 13}, {u"ilGFX16_d", 16}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(KytToUtf8(p.List) + " " + std::to_string(p.Index));
    auto* list = static_cast<TCustomImageList*>(F->FindComponent(p.List));
    ASSERT_NE(list, nullptr);
    TBitmap img;
    img.SetPixelFormat(pf32bit);
    img.SetSize(list->Width(), list->Height());
    img.SetAlphaFormat(afPremultiplied);
    list->Draw(img.Canvas(), 0, 0, p.Index, true);
    int partial = 0, opaque = 0, halo = 0;
    for (Integer y = 0; y < img.Height(); ++y)
      for (Integer x = 0; x < img.Width(); ++x) {
        const Byte a = img.Surface().GetAlpha(x, y);
        if (a == 255) ++opaque;
        if (a == 0 || a == 255) continue;
        ++partial;
        // Premultiplied: a pinkish edge has much more red and blue than green.
        const COLORREF c = img.Surface().GetColor(x, y);
        if (GetRValue(c) > GetGValue(c) + a / 3 && GetBValue(c) > GetGValue(c) + a / 3) ++halo;
      }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(partial, 0);  // anti-aliased edges keep partial alpha
    EXPECT_EQ(halo, 0);
  }
}

TEST_F(DemoScriptSteps, TheHostedTreeViewShowsItsNodesAndScrolls) {
  ASSERT_TRUE(Run({{dsClick, u"Control Types"}}));
  auto* tree = static_cast<TTreeView*>(F->FindComponent(u"TreeView1"));
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(tree->Visible());
  // Two rows of the group tall, so that its two top nodes show.
  EXPECT_EQ(tree->Height(), 2 * kSmallHeight - 2);
  EXPECT_GE(tree->Height() / tree->RowHeight(), 2);
  EXPECT_FALSE(tree->ScrollBarShown());
  // Expanded, its nodes no longer fit: a scroll bar, whose down arrow and
  // track scroll.
  tree->Items()->GetFirstNode()->Expand(false);
  Application->ProcessMessages();
  ASSERT_TRUE(tree->ScrollBarShown());
  const TRect bar = tree->ScrollBarRect();
  EXPECT_EQ(bar.Right, tree->Width() - 2);
  EXPECT_LE(tree->NodeRect(tree->Items()->GetFirstNode()).Right, bar.Left);
  auto clickAt = [&](Integer x, Integer y) {
    const TPoint p = tree->ClientToParent({x, y}, F);
    HeadlessClick(F, p.X, p.Y);
  };
  EXPECT_EQ(tree->TopItem() ? tree->TopItem() : tree->Items()->GetFirstNode(), tree->Items()->GetFirstNode());
  clickAt((bar.Left + bar.Right) / 2, bar.Bottom - 3);
  ASSERT_NE(tree->TopItem(), nullptr);
  EXPECT_EQ(tree->TopItem()->Text(), u"Letters");
  clickAt((bar.Left + bar.Right) / 2, bar.Top + 3);
  EXPECT_EQ(tree->TopItem()->Text(), u"Documents");
  // The wheel goes no further than the last node.
  for (int i = 0; i < 5; ++i) InputMouseWheel(F, -120, tree->ClientToParent({10, 10}, F));
  Application->ProcessMessages();
  EXPECT_EQ(tree->TopItem()->Text(), u"Reports");
}

TEST_F(DemoScriptSteps, ApplicationMenuRightPaneShowsRecentItemsOrSubItems) {
  TRibbonApplicationMenuBar* m = R->ApplicationMenu();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->RecentItems()->Count(), 0);  // the demo has none
  int opened = 0;
  for (const char16_t* name : {u"report.rtf", u"notes.txt"}) {
    auto* I = static_cast<TRibbonItem*>(m->RecentItems()->Add());
    I->SetCaption(name);
    I->SetOnExecute([&opened](TObject*) { ++opened; });
  }
  ASSERT_TRUE(Run({{dsKeys, u"Alt,F"}}));
  TRibbonPopup* menu = R->OpenMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Kind(), TRibbonPopup::pkApplicationMenu);
  auto paneRows = [&] {
    std::vector<TKytString> out;
    for (const auto& r : R->OpenMenu()->Rows())
      if (!r.Option && r.Bounds.Left >= R->OpenMenu()->RightPane().Left) out.push_back(StripHotkey(r.Item->Caption()));
    return out;
  };
  EXPECT_EQ(menu->RightPaneCaption(), u"Recent Documents");
  EXPECT_EQ(paneRows(), (std::vector<TKytString>{u"report.rtf", u"notes.txt"}));
  // The commands lie left of the pane, the rows inside it below its header.
  for (const auto& r : menu->Rows()) {
    if (r.Option) continue;
    const bool inPane = r.Bounds.Left >= menu->RightPane().Left;
    EXPECT_TRUE(inPane ? r.Bounds.Top >= menu->RightPane().Top + 20 : r.Bounds.Right < menu->RightPane().Left);
  }
  ASSERT_TRUE(Run({{dsHover, u"Save As"}}));
  EXPECT_EQ(menu->RightPaneCaption(), u"Save As");
  // The right pane's rows are a level below the commands: no tips of theirs
  // among the commands'.
  {
    R->ShowKeyTips();
    ASSERT_TRUE(R->KeyTipChar(u'F'));
    ASSERT_NE(R->OpenMenu(), nullptr);
    ASSERT_TRUE(Run({{dsHover, u"Save As"}}));
    const std::vector<TKytString> tips = R->OpenMenu()->RowKeyTips();
    for (size_t i = 0; i < tips.size(); ++i)
      if (!R->OpenMenu()->Rows()[i].Option && R->OpenMenu()->Rows()[i].Bounds.Left >= R->OpenMenu()->RightPane().Left) {
        EXPECT_TRUE(tips[i].empty());
      }
    menu = R->OpenMenu();
  }
  EXPECT_EQ(paneRows(), (std::vector<TKytString>{u"Save As RTF", u"Save As Text"}));
  ASSERT_TRUE(Run({{dsHover, u"New"}}));
  EXPECT_EQ(menu->RightPaneCaption(), u"Recent Documents");
  ASSERT_TRUE(Run({{dsHover, u"notes.txt"}, {dsClick, u"notes.txt"}}));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(R->OpenMenu(), nullptr);
}

}  // namespace
}  // namespace kyt
