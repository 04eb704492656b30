// Layout of groups and items, and which skin slot each element reads in
// each state (through the ribbon's trace of slot reads).
#include "platform/ribbon/ribbon_layout.h"

#include <gtest/gtest.h>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/canvas.h"
#include "platform/ribbon/ribbon.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"

namespace kyt {
namespace {

class RibbonLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallBackend(u"headless"));
    Application->CreateForm(FForm);
    FForm->SetClientSize(774, 200);
    FRibbon = TComponent::Create<TRibbon>(FForm);
    FRibbon->SetParent(FForm);
    FPage = TComponent::Create<TRibbonPage>(FForm);
    for (const char16_t* caption : {u"Home", u"Insert", u"View"}) {
      auto* tab = static_cast<TRibbonTabItem*>(FRibbon->Tabs()->Add());
      tab->SetCaption(caption);
      tab->SetPage(FPage);
    }
  }
  void TearDown() override { FreeApplication(); }

  TRibbonGroup* AddGroup(const char16_t* caption, Integer rows) {
    auto* g = static_cast<TRibbonGroup*>(FPage->Groups()->Add());
    g->SetCaption(caption);
    g->SetRows(rows);
    return g;
  }
  TRibbonItem* AddItem(TRibbonGroup* g, const char16_t* caption, TRibbonButtonSize size, Integer width) {
    auto* i = static_cast<TRibbonItem*>(g->Items()->Add());
    i->SetCaption(caption);
    i->SetButtonSize(size);
    i->SetWidth(width);
    return i;
  }
  // The slot reads of one full paint.
  std::vector<TRibbonSlotRead> Trace() {
    std::vector<TRibbonSlotRead> t;
    FRibbon->SetSlotTrace(&t);
    FRibbon->PaintBand();
    FRibbon->SetSlotTrace(nullptr);
    return t;
  }
  // The slot read for exactly Dest, or -1.
  int SlotAt(const std::vector<TRibbonSlotRead>& t, const TRect& Dest) {
    int found = -1;
    for (const TRibbonSlotRead& r : t)
      if (r.Dest == Dest) found = r.Slot;
    return found;
  }

  TForm* FForm = nullptr;
  TRibbon* FRibbon = nullptr;
  TRibbonPage* FPage = nullptr;
};

TEST_F(RibbonLayout, LargeAndSmallButtonsInThreeAndTwoRows) {
  TRibbonGroup* a = AddGroup(u"Three rows", 3);
  TRibbonItem* large = AddItem(a, u"Large", bsLarge, 50);
  TRibbonItem* s[4];
  for (int i = 0; i < 4; ++i) s[i] = AddItem(a, u"Small", bsSmall, 100);
  TRibbonGroup* b = AddGroup(u"Two rows", 2);
  TRibbonItem* t[3];
  for (int i = 0; i < 3; ++i) t[i] = AddItem(b, u"Small", bsSmall, 100);
  FRibbon->UpdateLayout();
  // Items start 4 below the group's top (51) and 3 right of its left (4).
  EXPECT_EQ(large->Bounds(), (TRect{7, 55, 57, 121}));
  EXPECT_EQ(s[0]->Bounds(), (TRect{58, 55, 158, 77}));
  EXPECT_EQ(s[1]->Bounds(), (TRect{58, 77, 158, 99}));
  EXPECT_EQ(s[2]->Bounds(), (TRect{58, 99, 158, 121}));
  EXPECT_EQ(s[3]->Bounds(), (TRect{159, 55, 259, 77}));  // the next column
  EXPECT_EQ(a->Bounds(), (TRect{4, 51, 262, 142}));
  // Two rows sit at 7 and 37 below the items' top.
  EXPECT_EQ(b->Bounds().Left, 264);
  EXPECT_EQ(t[0]->Bounds(), (TRect{267, 62, 367, 84}));
  EXPECT_EQ(t[1]->Bounds(), (TRect{267, 92, 367, 114}));
  EXPECT_EQ(t[2]->Bounds(), (TRect{368, 62, 468, 84}));
  // A row layout: NewRow starts the second row, items run left to right.
  t[1]->SetNewRow(true);
  FRibbon->UpdateLayout();
  EXPECT_EQ(t[0]->Bounds(), (TRect{267, 62, 367, 84}));
  EXPECT_EQ(t[1]->Bounds(), (TRect{267, 92, 367, 114}));
  EXPECT_EQ(t[2]->Bounds(), (TRect{367, 92, 467, 114}));
  // A split button's drop part: the lower part of a large one, the right 12
  // pixels of a small one.
  large->SetButtonType(btSplit);
  s[0]->SetButtonType(btSplit);
  FRibbon->UpdateLayout();
  EXPECT_EQ(large->DropRect(), (TRect{7, 55 + kLargeSplitTop, 57, 121}));
  EXPECT_EQ(s[0]->DropRect(), (TRect{146, 55, 158, 77}));
  // Tabs: from x 50, in the tab row, one after the other.
  EXPECT_EQ(FRibbon->TabRect(u"Home").Left, 50);
  EXPECT_EQ(FRibbon->TabRect(u"Home").Top, 26);
  EXPECT_EQ(FRibbon->TabRect(u"Home").Bottom, 49);
  EXPECT_EQ(FRibbon->TabRect(u"Insert").Left, FRibbon->TabRect(u"Home").Right + 1);
  EXPECT_EQ(FRibbon->GroupRect(u"Two rows"), b->Bounds());
  EXPECT_EQ(FRibbon->ItemRect(u"Large"), large->Bounds());
}

TEST_F(RibbonLayout, SlotReadsPerElementAndState) {
  TRibbonGroup* g = AddGroup(u"Group", 3);
  TRibbonItem* large = AddItem(g, u"Large", bsLarge, 50);
  TRibbonItem* small = AddItem(g, u"Small", bsSmall, 100);
  FForm->Show();
  Application->ProcessMessages();
  FRibbon->UpdateLayout();
  const TRect home = FRibbon->TabRect(u"Home"), insert = FRibbon->TabRect(u"Insert");
  const TRect lr = large->Bounds(), sr = small->Bounds();
  auto center = [](const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; };
  auto move = [&](const TRect& r) {
    const TPoint p = FRibbon->ClientToParent(center(r), FForm);
    HeadlessMouseMove(FForm, p.X, p.Y);
  };
  auto down = [&](const TRect& r) {
    const TPoint p = FRibbon->ClientToParent(center(r), FForm);
    HeadlessMouseDown(FForm, p.X, p.Y);
  };
  auto up = [&](const TRect& r) {
    const TPoint p = FRibbon->ClientToParent(center(r), FForm);
    HeadlessMouseUp(FForm, p.X, p.Y);
  };
  struct TCase {
    const char* What;
    std::function<void()> Set;
    TRect Dest;
    int Slot;
  };
  const TRect insertHover{insert.Left, insert.Top + 1, insert.Right, insert.Bottom};
  const TCase cases[] = {
      {"selected tab", [] {}, home, rsTabSelected},
      {"normal tab", [] {}, insert, rsTabNormal},
      {"hovered tab", [&] { move(insert); }, insertHover, rsTabHover},
      {"hovered selected tab", [&] { move(home); }, home, rsTabSelected},
      {"page", [] {}, {0, kPageTop, 774, 145}, rsPage},
      {"group", [&] { move(insert); }, g->Bounds(), rsGroupBackground},
      {"group under the mouse", [&] { move(lr); }, g->Bounds(), rsGroupBackgroundHover},
      {"normal large button", [&] { move(insert); }, lr, -1},
      {"hovered large button", [&] { move(lr); }, lr, rsLargeHover},
      {"pressed large button", [&] { down(lr); }, lr, rsLargePressed},
      {"hovered small button",
       [&] {
         up(lr);
         move(sr);
       },
       sr, rsSmallHover},
      {"pressed small button", [&] { down(sr); }, sr, rsSmallPressed},
      {"checked large button",
       [&] {
         up(sr);
         large->SetChecked(true);
         move(insert);
       },
       lr, rsLargeSelected},
      {"checked hovered large button", [&] { move(lr); }, lr, rsLargeHoverSelected},
      {"checked small button",
       [&] {
         small->SetChecked(true);
         move(insert);
       },
       sr, rsSmallSelected},
      {"checked hovered small button", [&] { move(sr); }, sr, rsSmallHoverSelected},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    c.Set();
    EXPECT_EQ(SlotAt(Trace(), c.Dest), c.Slot);
  }
  // The three tab states read these rows of the skin.
  EXPECT_EQ(RibbonSlot(rsTabSelected).Rect.Top, 344);
  EXPECT_EQ(RibbonSlot(rsTabSelected).Rect.Bottom - 1, 366);
  EXPECT_EQ(RibbonSlot(rsTabHover).Rect.Top, 319);
  EXPECT_EQ(RibbonSlot(rsTabHover).Rect.Bottom - 1, 340);
  EXPECT_EQ(RibbonSlot(rsTabNormal).Rect.Top, 294);
  EXPECT_EQ(RibbonSlot(rsTabNormal).Rect.Bottom - 1, 316);
}

TEST_F(RibbonLayout, LongLargeCaptionsBreakIntoTwoLines) {
  TCanvas* c = FRibbon->BackBuffer()->Canvas();
  c->SetFont(*FRibbon->Font());
  const TLargeCaption one = LargeCaptionLines(c, u"Paste");
  EXPECT_EQ(one.Line1, u"Paste");
  EXPECT_TRUE(one.Line2.empty());
  const TLargeCaption two = LargeCaptionLines(c, u"Select Everything Now");
  // Of the two breaks, the one with the narrower wider line.
  const Integer a = std::max(c->TextWidth(u"Select"), c->TextWidth(u"Everything Now"));
  const Integer b = std::max(c->TextWidth(u"Select Everything"), c->TextWidth(u"Now"));
  ASSERT_NE(a, b);
  EXPECT_EQ(two.Line1, a < b ? u"Select" : u"Select Everything");
  EXPECT_EQ(two.Line2, a < b ? u"Everything Now" : u"Now");
  EXPECT_EQ(two.Width, std::min(a, b));
  EXPECT_TRUE(LargeCaptionLines(c, u"Unbreakablecaptionhere").Line2.empty());
  // The button is as wide as its wider line.
  TRibbonGroup* g = AddGroup(u"G", 3);
  TRibbonItem* large = AddItem(g, u"Select Everything Now", bsLarge, 0);
  FRibbon->UpdateLayout();
  EXPECT_EQ(large->Bounds().Width(), two.Width + 10);
}

TEST_F(RibbonLayout, GroupCaptionAndLauncherSlots) {
  TRibbonGroup* g = AddGroup(u"Font", 3);
  AddItem(g, u"Bold", bsSmall, 100);
  g->SetOnDialogLaunch([](TObject*) {});
  FRibbon->UpdateLayout();
  const TRect b = g->Bounds();
  const auto t = Trace();
  const TRect caption{b.Left + 2, b.Bottom - kGroupCaptionHeight - 1, b.Right - 2, b.Bottom - 1};
  EXPECT_EQ(SlotAt(t, caption), rsGroupCaption);
  EXPECT_EQ(SlotAt(t, g->LauncherRect()), rsDialogLauncher);
  EXPECT_EQ(g->LauncherRect().Right, b.Right - 2);
}

TEST_F(RibbonLayout, GroupsReduceInStepsFromTheRightAndNeverOverlap) {
  for (int g = 0; g < 4; ++g) {
    TRibbonGroup* group = AddGroup(u"Group", 3);
    auto* large = AddItem(group, u"Large one", bsLarge, 0);
    large->SetImageIndex(0);
    for (int i = 0; i < 3; ++i) AddItem(group, u"Small item", bsSmall, 0)->SetImageIndex(0);
  }
  FRibbon->UpdateLayout();
  std::vector<Integer> previous(4, gsFull);
  for (Integer w = 900; w >= 150; --w) {
    SCOPED_TRACE(w);
    FForm->SetClientSize(w, 200);
    FRibbon->UpdateLayout();
    Integer right = kGroupLeft - kGroupGap;
    bool allCollapsed = true;
    for (Integer g = 0; g < 4; ++g) {
      TRibbonGroup* G = FPage->Group(g);
      // Narrower never undoes a step; groups follow each other.
      EXPECT_GE(G->Stage(), previous[static_cast<size_t>(g)]);
      previous[static_cast<size_t>(g)] = G->Stage();
      EXPECT_EQ(G->Bounds().Left, right + kGroupGap);
      right = G->Bounds().Right;
      allCollapsed = allCollapsed && G->Stage() == gsCollapsed;
      // A group to the left is never further reduced than one to its right.
      if (g > 0) {
        EXPECT_LE(FPage->Group(g - 1)->Stage(), G->Stage());
      }
    }
    if (!allCollapsed) {
      EXPECT_LE(right, w - kGroupLeft);
    }
  }
  EXPECT_EQ(FPage->Group(0)->Stage(), gsCollapsed);
  // Widening restores every step.
  FForm->SetClientSize(900, 200);
  FRibbon->UpdateLayout();
  for (Integer g = 0; g < 4; ++g) EXPECT_EQ(FPage->Group(g)->Stage(), gsFull);
  // What each step shows: small items lose their captions after the large
  // ones became small; a collapsed group's items are not on the ribbon.
  TRibbonItem* large = static_cast<TRibbonItem*>(FPage->Group(3)->Items()->Items(0));
  TRibbonItem* small = static_cast<TRibbonItem*>(FPage->Group(3)->Items()->Items(1));
  const struct {
    TRibbonGroupStage Stage;
    bool Large, LargeCaption, SmallCaption;
  } shown[] = {{gsFull, true, true, true}, {gsSmallItems, false, true, true}, {gsNoCaptions, false, false, false}};
  for (Integer w = 900; w >= 150; --w) {
    FForm->SetClientSize(w, 200);
    FRibbon->UpdateLayout();
    for (const auto& c : shown)
      if (FPage->Group(3)->Stage() == c.Stage) {
        SCOPED_TRACE(w);
        EXPECT_EQ(large->ShownLarge(), c.Large);
        EXPECT_EQ(large->ShownCaption(), c.LargeCaption);
        EXPECT_EQ(small->ShownCaption(), c.SmallCaption);
      }
    if (FPage->Group(3)->Stage() == gsCollapsed) {
      EXPECT_TRUE(small->Bounds().IsEmpty());
    }
  }
}

TEST_F(RibbonLayout, LayoutIsKeptUntilTheWidthChanges) {
  AddItem(AddGroup(u"G", 3), u"Item", bsSmall, 0);
  FRibbon->UpdateLayout();
  const Integer count = FRibbon->LayoutCount();
  FRibbon->PaintBand();
  FRibbon->SetBounds(FRibbon->Left() + 1, FRibbon->Top(), FRibbon->Width(), FRibbon->Height());  // a move
  FRibbon->UpdateLayout();
  FForm->SetClientSize(FForm->ClientWidth(), 300);  // taller form: the ribbon keeps its size
  FRibbon->UpdateLayout();
  EXPECT_EQ(FRibbon->LayoutCount(), count);
  FForm->SetClientSize(500, 300);
  FRibbon->UpdateLayout();
  EXPECT_EQ(FRibbon->LayoutCount(), count + 1);
}

TEST_F(RibbonLayout, CaptionBarTitleStaysInTheRoomLeft) {
  // Centred on the band while that clears the toolbar; else centred in the
  // room left; else all of the room.
  EXPECT_EQ(CaptionBarTitleRect(100, 80, 774), (TRect{337, 0, 437, kCaptionHeight}));
  EXPECT_EQ(CaptionBarTitleRect(200, 120, 400), (TRect{160, 0, 360, kCaptionHeight}));
  EXPECT_EQ(CaptionBarTitleRect(300, 120, 400), (TRect{128, 0, 392, kCaptionHeight}));
  EXPECT_EQ(CaptionBarTitleRect(50, 120, 100), (TRect{128, 0, 128, kCaptionHeight}));
}

TEST_F(RibbonLayout, BadContentLaysOutAndPaints) {
  auto paintAt = [&](Integer w, Integer h) {
    FForm->SetClientSize(w, h);
    FRibbon->UpdateLayout();
    FRibbon->PaintBand();
  };
  // A tab whose page has no groups, at every size down to nothing.
  for (Integer w : {774, 100, 1, 0}) paintAt(w, 200);
  paintAt(0, 0);
  // A group wider than the form, and a hundred groups.
  AddItem(AddGroup(u"Wide", 3), u"Wide", bsLarge, 2000);
  for (int i = 0; i < 99; ++i) AddItem(AddGroup(u"Many", 3), u"Item", bsSmall, 0);
  for (Integer w : {774, 300, 10, 0}) {
    SCOPED_TRACE(w);
    paintAt(w, 200);
    EXPECT_EQ(FPage->Group(0)->Stage(), gsCollapsed);
    EXPECT_EQ(FPage->Group(99)->Stage(), gsCollapsed);
  }
  // No tabs at all.
  FRibbon->Tabs()->Clear();
  paintAt(300, 200);
  EXPECT_EQ(FRibbon->ActivePage(), nullptr);
  FRibbon->ShowKeyTips();
  EXPECT_TRUE(FRibbon->VisibleKeyTips().empty());
}

TEST_F(RibbonLayout, ItemsWithoutKeyTipsGetOnesThatNeverClash) {
  TRibbonGroup* g = AddGroup(u"G", 3);
  const char16_t* captions[] = {u"Alpha", u"Apple", u"&Beta", u"Another", u"A1 set", u"", u"Bold"};
  for (const char16_t* c : captions) AddItem(g, c, bsSmall, 0);
  static_cast<TRibbonItem*>(g->Items()->Items(6))->SetKeyTip(u"B");  // given: B
  FRibbon->SetTabIndex(0);
  FRibbon->UpdateLayout();
  FRibbon->ShowKeyTips();
  ASSERT_TRUE(FRibbon->KeyTipChar(u'H'));  // the tabs got H, I and V
  ASSERT_EQ(FRibbon->KeyTipLevel(), klItems);
  std::vector<TKytString> tips;
  for (const auto& k : FRibbon->VisibleKeyTips()) tips.push_back(k.Text);
  ASSERT_EQ(tips.size(), std::size(captions));
  for (size_t i = 0; i < tips.size(); ++i)
    for (size_t j = 0; j < tips.size(); ++j)
      if (i != j) {
        EXPECT_NE(tips[i].compare(0, tips[j].size(), tips[j]), 0) << KytToUtf8(tips[i]) << " / " << KytToUtf8(tips[j]);
      }
  // The first free letter of each caption; "Beta" cannot start with the B
  // given to "Bold"; a caption without letters still gets a tip.
  const char16_t* expected[] = {u"A", u"P", u"E", u"N", u"1", u"Z", u"B"};
  for (size_t i = 0; i < tips.size(); ++i) EXPECT_EQ(tips[i], expected[i]) << i;
}

TEST_F(RibbonLayout, AnInRibbonGalleryShowsARowOfCellsThatScrollsAndOpens) {
  TRibbonGroup* g = AddGroup(u"Styles", 3);
  auto* gallery = AddItem(g, u"Quick Styles", bsLarge, 0);
  gallery->SetCommandStyle(TRibbonCommandStyle::csGallery);
  gallery->SetInRibbonColumns(3);
  std::vector<int> runs(7, 0);
  for (int i = 0; i < 7; ++i) {
    auto* cell = static_cast<TRibbonItem*>(gallery->Items()->Add());
    cell->SetCaption(u"Style " + IntToStr(i));
    cell->SetOnExecute([&runs, i](TObject*) { ++runs[static_cast<size_t>(i)]; });
  }
  FForm->Show();
  Application->ProcessMessages();
  FRibbon->UpdateLayout();
  ASSERT_TRUE(gallery->ShownLarge());
  EXPECT_EQ(gallery->Bounds().Width(), 3 * kInRibbonCell + kInRibbonArrows + 4);
  EXPECT_EQ(gallery->Bounds().Height(), kLargeHeight);
  auto click = [&](const TPoint& p) {
    const TPoint f = FRibbon->ClientToParent(p, FForm);
    HeadlessClick(FForm, f.X, f.Y);
  };
  auto middle = [](const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; };
  const TRect b = gallery->Bounds();
  const TPoint up{b.Right - 4, b.Top + 4}, down{b.Right - 4, b.Top + b.Height() / 2}, drop{b.Right - 4, b.Bottom - 4};
  // The first row: cells 0 to 2; a click on one runs it.
  EXPECT_EQ(FRibbon->HitTest(middle({b.Left + 2 + kInRibbonCell, b.Top + 13, b.Left + 2 + 2 * kInRibbonCell,
                                     b.Top + 53}))
                .Item,
            static_cast<TRibbonItem*>(gallery->Items()->Items(1)));
  click({b.Left + 2 + kInRibbonCell + 20, b.Top + b.Height() / 2});
  EXPECT_EQ(runs, (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
  // Down shows the next row, no further than the last; up comes back.
  const struct {
    TPoint At;
    Integer Row;
  } scrolls[] = {{down, 1}, {down, 2}, {down, 2}, {up, 1}, {up, 0}, {up, 0}};
  for (const auto& sc : scrolls) {
    click(sc.At);
    EXPECT_EQ(gallery->GalleryRow(), sc.Row);
  }
  click(down);
  click({b.Left + 2 + 20, b.Top + b.Height() / 2});  // the first cell of the second row
  EXPECT_EQ(runs[3], 1);
  // The drop-down arrow opens the whole gallery.
  click(drop);
  ASSERT_NE(FRibbon->OpenMenu(), nullptr);
  EXPECT_EQ(FRibbon->OpenMenu()->Kind(), TRibbonPopup::pkGallery);
  FRibbon->CloseMenu();
  // Narrowed, it is a button that opens the gallery.
  FForm->SetClientSize(60, 200);
  FRibbon->UpdateLayout();
  EXPECT_FALSE(gallery->ShownLarge());
}

TEST_F(RibbonLayout, TheArrowsStepThroughAnInRibbonGallerysCellsScrollingItsRow) {
  TRibbonGroup* g = AddGroup(u"Styles", 3);
  TRibbonItem* before = AddItem(g, u"Before", bsLarge, 0);
  auto* gallery = AddItem(g, u"Quick Styles", bsLarge, 0);
  gallery->SetCommandStyle(TRibbonCommandStyle::csGallery);
  gallery->SetInRibbonColumns(3);
  std::vector<TRibbonItem*> cells;
  std::vector<int> runs(7, 0);
  for (int i = 0; i < 7; ++i) {
    auto* cell = static_cast<TRibbonItem*>(gallery->Items()->Add());
    cell->SetCaption(u"Style " + IntToStr(i));
    cell->SetOnExecute([&runs, i](TObject*) { ++runs[static_cast<size_t>(i)]; });
    cells.push_back(cell);
  }
  cells[4]->SetEnabled(false);  // passed over
  TRibbonItem* after = AddItem(g, u"After", bsLarge, 0);
  FForm->Show();
  Application->ProcessMessages();
  FRibbon->ShowKeyTips();
  ASSERT_TRUE(FRibbon->NavigationKey(VK_DOWN));
  ASSERT_EQ(FRibbon->FocusHit().Item, before);
  // Each key, then the focused item (the gallery itself: its drop-down
  // arrow) and the gallery's shown row.
  const struct {
    Word Key;
    TRibbonItem* Focus;
    Integer Row;
  } path[] = {
      {VK_RIGHT, cells[0], 0}, {VK_RIGHT, cells[1], 0}, {VK_RIGHT, cells[2], 0}, {VK_RIGHT, cells[3], 1},
      {VK_RIGHT, cells[5], 1}, {VK_RIGHT, cells[6], 2}, {VK_RIGHT, gallery, 2},  {VK_RIGHT, after, 2},
      {VK_LEFT, gallery, 2},   {VK_LEFT, cells[6], 2},  {VK_LEFT, cells[5], 1},  {VK_LEFT, cells[3], 1},
      {VK_LEFT, cells[2], 0},  {VK_LEFT, cells[1], 0},  {VK_LEFT, cells[0], 0},  {VK_LEFT, before, 0},
      {VK_RIGHT, cells[0], 0}, {VK_RIGHT, cells[1], 0},
  };
  for (size_t i = 0; i < std::size(path); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(FRibbon->NavigationKey(path[i].Key));
    EXPECT_EQ(FRibbon->KeyFocus(), kfItems);
    EXPECT_EQ(FRibbon->FocusHit().Item, path[i].Focus);
    EXPECT_EQ(FRibbon->FocusHit().Kind, path[i].Focus == gallery ? rhItemDrop : rhItem);
    EXPECT_EQ(gallery->GalleryRow(), path[i].Row);
    EXPECT_EQ(FRibbon->HotHit(), FRibbon->FocusHit());  // shown as under the mouse
  }
  // Enter runs the focused cell.
  ASSERT_TRUE(FRibbon->NavigationKey(VK_RETURN));
  EXPECT_EQ(runs, (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(FRibbon->KeyFocus(), kfNone);
  // On the drop-down arrow, Enter opens the whole gallery.
  FRibbon->ShowKeyTips();
  ASSERT_TRUE(FRibbon->NavigationKey(VK_DOWN));
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(FRibbon->NavigationKey(VK_RIGHT));
  ASSERT_EQ(FRibbon->FocusHit().Kind, rhItemDrop);
  ASSERT_TRUE(FRibbon->NavigationKey(VK_RETURN));
  ASSERT_NE(FRibbon->OpenMenu(), nullptr);
  EXPECT_EQ(FRibbon->OpenMenu()->Kind(), TRibbonPopup::pkGallery);
  EXPECT_EQ(FRibbon->OpenMenu()->Item(), gallery);
}

}  // namespace
}  // namespace kyt
