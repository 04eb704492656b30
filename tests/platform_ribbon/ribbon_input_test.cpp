// The sample form on the headless backend: what the form description gives,
// the mouse on buttons and tabs (checked on screen against the skin's
// slots), key tips, menus and the execution of items.
#include <gtest/gtest.h>

#include "examples/ribbon_sample.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/ribbon/ribbon_layout.h"
#include "platform/vcl/actnman.h"
#include "platform/vcl/application.h"
#include "platform/vcl/hints.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {
namespace {

class RibbonInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallBackend(u"headless"));
    RegisterRibbonSampleForm();
    Application->CreateForm(F);
    F->Show();
    Application->ProcessMessages();
    R = F->Ribbon1;
  }
  void TearDown() override { FreeApplication(); }

  // Form coordinates of a point of the ribbon.
  TPoint At(Integer X, Integer Y) { return R->ClientToParent({X, Y}, F); }
  void Click(const TRect& r) {
    const TPoint p = At((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    HeadlessClick(F, p.X, p.Y);
  }
  COLORREF Screen(Integer X, Integer Y) {
    const TPoint p = At(X, Y);
    return F->BackBuffer()->Surface().GetColor(p.X, p.Y) & 0xFFFFFF;
  }
  // The slot's pixel at (SX, SY) composed over Below, as the ribbon lays it.
  static COLORREF Over(TRibbonSlotId Slot, Integer SX, Integer SY, COLORREF Below, const TBitmap& Skin) {
    const TRect& s = RibbonSlot(Slot).Rect;
    const COLORREF c = Skin.Surface().GetColor(s.Left + SX, s.Top + SY);
    const unsigned a = Skin.Surface().GetAlpha(s.Left + SX, s.Top + SY), inv = 255 - a;
    auto mix = [&](unsigned sv, unsigned dv) { return static_cast<Byte>(sv + (dv * inv + 127) / 255); };
    return RGB(mix(GetRValue(c), GetRValue(Below)), mix(GetGValue(c), GetGValue(Below)),
               mix(GetBValue(c), GetBValue(Below)));
  }
  void Alt() { HeadlessKey(F, VK_MENU); }

  TRibbonSampleForm* F = nullptr;
  TRibbon* R = nullptr;
};

TEST_F(RibbonInput, FormDescriptionGivesTabsGroupsItemsAndMenus) {
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(R->Caption(), u"Ribbon sample");
  ASSERT_EQ(R->Tabs()->Count(), 3);
  EXPECT_EQ(R->Tab(1)->Caption(), u"Control Types");
  EXPECT_EQ(R->Tab(1)->KeyTip(), u"C");
  EXPECT_EQ(R->Tab(1)->Page(), F->ControlsPage);
  EXPECT_EQ(F->HomePage->Groups()->Count(), 4);
  TRibbonGroup* font = F->HomePage->Group(1);
  EXPECT_EQ(font->Rows(), 2);
  EXPECT_TRUE(font->HasDialogLauncher());
  ASSERT_NE(font->DialogAction(), nullptr);
  EXPECT_EQ(font->DialogAction()->Name(), u"FontDialogActn");
  auto* paste = static_cast<TRibbonItem*>(F->HomePage->Group(0)->Items()->Items(0));
  EXPECT_EQ(paste->ButtonSize(), bsLarge);
  EXPECT_EQ(paste->ButtonType(), btSplit);
  EXPECT_EQ(paste->Items()->Count(), 3);
  auto* left = static_cast<TRibbonItem*>(F->ControlsPage->Group(2)->Items()->Items(1));
  EXPECT_EQ(left->CommandStyle(), TRibbonCommandStyle::csControl);
  EXPECT_EQ(left->Control(), F->SpinLeft);
  EXPECT_EQ(left->LabelWidth(), 70);
  EXPECT_EQ(left->Width(), 120);
  EXPECT_EQ(static_cast<TRibbonItem*>(F->ControlsPage->Group(2)->Items()->Items(0))->FontColor(), 7214336);
  ASSERT_NE(R->ApplicationMenu(), nullptr);
  EXPECT_EQ(R->ApplicationMenu()->Items()->Count(), 6);
  EXPECT_EQ(R->ApplicationMenu()->OptionItems()->Count(), 1);
  EXPECT_EQ(R->QuickAccessToolbar()->Items()->Count(), 2);
  // Hosted controls lie on the ribbon and show only with their page.
  EXPECT_EQ(F->SpinLeft->Parent(), R);
  EXPECT_FALSE(F->SpinLeft->Visible());
  Click(R->TabRect(u"Control Types"));
  EXPECT_TRUE(F->SpinLeft->Visible());
  EXPECT_EQ(F->SpinLeft->Left(), left->Bounds().Left + 70);
}

TEST_F(RibbonInput, HoverAndPressShowTheirSlotsOnScreenAndTheClickExecutes) {
  Click(R->TabRect(u"Styles"));
  ASSERT_EQ(R->TabIndex(), 2);
  const TRect b = R->ItemRect(u"Obsidian");
  ASSERT_FALSE(b.IsEmpty());
  // A point left of the picture, in the middle row of the nine-grid.
  const Integer x = b.Left + 3, y = b.Top + 30;
  const COLORREF below = Screen(x, y);
  const TBitmap& skin = *R->Skin()->Bitmap();
  const TPoint p = At(x, y);
  HeadlessMouseMove(F, p.X, p.Y);
  EXPECT_EQ(Screen(x, y), Over(rsLargeHover, 3, 30, below, skin));
  HeadlessMouseDown(F, p.X, p.Y);
  EXPECT_EQ(Screen(x, y), Over(rsLargePressed, 3, 30, below, skin));
  HeadlessMouseUp(F, p.X, p.Y);
  EXPECT_EQ(F->LastExecuted, u"Obsidian");
  // The radio group: Obsidian checked, Luna not; hovered and checked.
  EXPECT_TRUE(R->FindItem(u"Obsidian")->Checked());
  EXPECT_FALSE(R->FindItem(u"Luna")->Checked());
  EXPECT_EQ(Screen(x, y), Over(rsLargeHoverSelected, 3, 30, below, skin));
  HeadlessMouseMove(F, 700, 100);
  EXPECT_EQ(Screen(x, y), Over(rsLargeSelected, 3, 30, below, skin));
  EXPECT_NE(Screen(x, y), below);
  // A release outside the button executes nothing.
  const Integer before = F->Executions;
  HeadlessMouseDown(F, p.X, p.Y);
  HeadlessMouseUp(F, 700, 100);
  EXPECT_EQ(F->Executions, before);
}

TEST_F(RibbonInput, TabsChangeWithTheMouseAndThePageChangesOnScreen) {
  EXPECT_EQ(R->TabIndex(), 0);
  const TRect paste = R->ItemRect(u"Paste");
  ASSERT_FALSE(paste.IsEmpty());
  TBitmap before;
  before.Assign(*F->BackBuffer());
  Click(R->TabRect(u"Control Types"));
  EXPECT_EQ(R->TabIndex(), 1);
  EXPECT_TRUE(R->ItemRect(u"Paste").IsEmpty());
  EXPECT_FALSE(R->ItemRect(u"CheckboxAction1").IsEmpty());
  Integer changed = 0;
  for (Integer y = kGroupTop; y < kRibbonHeight; ++y)
    for (Integer x = 0; x < 300; ++x)
      changed += before.Surface().GetColor(x, y) != F->BackBuffer()->Surface().GetColor(x, y);
  EXPECT_GT(changed, 1000);
  // Check items toggle; radio items stay one of a group.
  Click(R->ItemRect(u"CheckboxAction1"));
  EXPECT_TRUE(R->FindItem(u"CheckboxAction1")->Checked());
  Click(R->ItemRect(u"CheckboxAction1"));
  EXPECT_FALSE(R->FindItem(u"CheckboxAction1")->Checked());
  Click(R->ItemRect(u"RadioAction3"));
  EXPECT_TRUE(R->FindItem(u"RadioAction3")->Checked());
  EXPECT_FALSE(R->FindItem(u"RadioAction1")->Checked());
  Click(R->ItemRect(u"RadioAction3"));
  EXPECT_TRUE(R->FindItem(u"RadioAction3")->Checked());
}

TEST_F(RibbonInput, KeyTipSequences) {
  Alt();
  EXPECT_EQ(R->KeyTipLevel(), klTabs);
  std::vector<TKytString> tips;
  for (const auto& k : R->VisibleKeyTips()) tips.push_back(k.Text);
  EXPECT_EQ(tips, (std::vector<TKytString>{u"F", u"1", u"2", u"H", u"C", u"T"}));
  // A letter nobody has changes nothing.
  HeadlessType(F, u"Q");
  EXPECT_EQ(R->KeyTipLevel(), klTabs);
  // "C": the second tab and its items' tips.
  HeadlessType(F, u"c");
  EXPECT_EQ(R->TabIndex(), 1);
  EXPECT_EQ(R->KeyTipLevel(), klItems);
  // Esc steps back: to the tabs, then away.
  HeadlessKey(F, VK_ESCAPE);
  EXPECT_EQ(R->KeyTipLevel(), klTabs);
  HeadlessKey(F, VK_ESCAPE);
  EXPECT_EQ(R->KeyTipLevel(), klNone);
  // Two letters: "H", then "F" narrows to the tips beginning with F, "G" runs it.
  Alt();
  HeadlessType(F, u"H");
  EXPECT_EQ(R->TabIndex(), 0);
  HeadlessType(F, u"F");
  EXPECT_EQ(R->KeyTipLevel(), klItems);
  tips.clear();
  for (const auto& k : R->VisibleKeyTips()) tips.push_back(k.Text);
  EXPECT_EQ(tips, (std::vector<TKytString>{u"FG", u"FK", u"FC", u"FD", u"FN"}));
  HeadlessType(F, u"G");
  EXPECT_EQ(F->LastExecuted, u"Grow Font");
  EXPECT_EQ(R->KeyTipLevel(), klNone);
  // A split item opens its menu; its tips run a sub-item.
  Alt();
  HeadlessType(F, u"HV");
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->KeyTipLevel(), klMenu);
  HeadlessType(F, u"S");
  EXPECT_EQ(F->LastExecuted, u"Paste as Special...");
  EXPECT_EQ(R->OpenMenu(), nullptr);
  // The dialog launcher and a click that hides the tips.
  Alt();
  HeadlessType(F, u"HFN");
  EXPECT_EQ(F->DialogLaunches, 1);
  Click(F->HomePage->Group(1)->LauncherRect());
  EXPECT_EQ(F->DialogLaunches, 2);
  Alt();
  EXPECT_EQ(R->KeyTipLevel(), klTabs);
  HeadlessClick(F, 700, 120);
  EXPECT_EQ(R->KeyTipLevel(), klNone);
  // Alt pressed and released twice: shown, then hidden.
  Alt();
  Alt();
  EXPECT_EQ(R->KeyTipLevel(), klNone);
  // Alt and a letter at once: the tab of that tip.
  HeadlessKey(F, 'C', {ssAlt});
  EXPECT_EQ(R->TabIndex(), 1);
  EXPECT_EQ(R->KeyTipLevel(), klItems);
  // The application button's tip opens its menu; Esc closes it and goes
  // back to the tab tips, a second Esc hides them.
  HeadlessKey(F, VK_ESCAPE);
  HeadlessKey(F, VK_ESCAPE);
  Alt();
  HeadlessType(F, u"F");
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkApplicationMenu);
  EXPECT_EQ(R->KeyTipLevel(), klMenu);
  HeadlessKey(F, VK_ESCAPE);
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->KeyTipLevel(), klTabs);
  HeadlessKey(F, VK_ESCAPE);
  EXPECT_EQ(R->KeyTipLevel(), klNone);
  // The tip of a row of the application menu runs it.
  Alt();
  HeadlessType(F, u"FN");
  EXPECT_EQ(F->LastExecuted, u"New");
  EXPECT_EQ(R->OpenMenu(), nullptr);
  // The focus going elsewhere hides the tips, and so does the form losing
  // the activation.
  Alt();
  HeadlessType(F, u"C");
  F->SpinLeft->SetFocus();
  EXPECT_EQ(R->KeyTipLevel(), klNone);
  // Alt with a letter reaches the ribbon from a focused control too.
  HeadlessKey(F, 'T', {ssAlt});
  EXPECT_EQ(R->TabIndex(), 2);
  EXPECT_EQ(R->KeyTipLevel(), klItems);
  InputActivate(F, false);
  EXPECT_EQ(R->KeyTipLevel(), klNone);
}

TEST_F(RibbonInput, ApplicationMenuOpensClosesWithEscAndRunsItsItems) {
  const TRect orb = R->AppButtonRect();
  Click(orb);
  TRibbonPopup* menu = R->OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Kind(), TRibbonPopup::pkApplicationMenu);
  EXPECT_TRUE(menu->Visible());
  EXPECT_GT(menu->Height(), 200);
  // On screen: the menu's white body below the ribbon.
  const TPoint body = menu->ClientToParent({menu->Width() / 2, menu->Height() / 2}, F);
  EXPECT_EQ(F->BackBuffer()->Surface().GetColor(body.X, body.Y) & 0xFFFFFF, 0xFFFFFFu);
  HeadlessKey(F, VK_ESCAPE);
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_NE(F->BackBuffer()->Surface().GetColor(body.X, body.Y) & 0xFFFFFF, 0xFFFFFFu);
  // A split item shows its sub-items on the right while hovered.
  Click(orb);
  menu = R->OpenMenu();
  ASSERT_NE(menu, nullptr);
  const TRect print = R->ItemRect(u"Print");
  ASSERT_FALSE(print.IsEmpty());
  const TPoint pp = At(print.Left + 20, print.Top + 10);
  HeadlessMouseMove(F, pp.X, pp.Y);
  EXPECT_EQ(menu->SubMenuOwner(), R->FindItem(u"Print"));
  const TRect quick = R->ItemRect(u"Quick Print");
  ASSERT_FALSE(quick.IsEmpty());
  Click(quick);
  EXPECT_EQ(F->LastExecuted, u"Quick Print");
  EXPECT_EQ(R->OpenMenu(), nullptr);
  // A press outside closes it without running anything.
  Click(orb);
  const Integer n = F->Executions;
  HeadlessClick(F, 700, 240);
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_EQ(F->Executions, n);
  // The option item closes the main form, which ends the application.
  Click(orb);
  Click(R->ItemRect(u"Exit Ribbon Sample"));
  EXPECT_EQ(R->OpenMenu(), nullptr);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(RibbonInput, DropDownMenusAndQuickAccessToolbar) {
  Click(R->ItemRect(u"Change Case"));
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkMenu);
  Click(R->ItemRect(u"UPPERCASE"));
  EXPECT_EQ(F->LastExecuted, u"UPPERCASE");
  // The main part of a split item runs it, the drop part opens the menu.
  TRibbonItem* numbering = R->FindItem(u"Numbering");
  TRect main = numbering->Bounds();
  main.Right = numbering->DropRect().Left;
  Click(main);
  EXPECT_EQ(F->LastExecuted, u"Numbering");
  EXPECT_EQ(R->OpenMenu(), nullptr);
  Click(numbering->DropRect());
  ASSERT_NE(R->OpenMenu(), nullptr);
  EXPECT_EQ(R->OpenMenu()->Kind(), TRibbonPopup::pkGallery);
  HeadlessKey(F, VK_ESCAPE);
  EXPECT_EQ(R->OpenMenu(), nullptr);
  Click(R->ItemRect(u"Undo"));
  EXPECT_EQ(F->LastExecuted, u"Undo");
}

TEST_F(RibbonInput, ItemsFollowTheirActions) {
  Click(R->TabRect(u"Styles"));
  TRibbonItem* luna = R->FindItem(u"Luna");
  TRibbonItem* obsidian = R->FindItem(u"Obsidian");
  ASSERT_TRUE(luna && obsidian);
  EXPECT_EQ(luna->Action(), F->LunaStyleActn);
  EXPECT_TRUE(luna->Checked());
  // Executing an item executes its action; the action's group decides the
  // check marks, and the items show them.
  Click(obsidian->Bounds());
  EXPECT_EQ(F->LastExecuted, u"Obsidian");
  EXPECT_TRUE(F->ObsidianStyleActn->Checked());
  EXPECT_FALSE(F->LunaStyleActn->Checked());
  EXPECT_TRUE(obsidian->Checked());
  EXPECT_FALSE(luna->Checked());
  // Changes of the action show on the item.
  F->LunaStyleActn->SetChecked(true);
  EXPECT_TRUE(luna->Checked());
  EXPECT_FALSE(obsidian->Checked());
  F->LunaStyleActn->SetCaption(u"&Blue");
  EXPECT_EQ(luna->Caption(), u"&Blue");
  EXPECT_FALSE(R->ItemRect(u"Blue").IsEmpty());
  F->ObsidianStyleActn->SetEnabled(false);
  EXPECT_FALSE(obsidian->Enabled());
  const Integer n = F->Executions;
  Click(obsidian->Bounds());
  EXPECT_EQ(F->Executions, n);
  // Key tips run the action as well.
  Alt();
  HeadlessType(F, u"S");  // the "Styles" tab is T; S is nothing at this level
  EXPECT_EQ(R->KeyTipLevel(), klTabs);
  HeadlessType(F, u"TS");
  EXPECT_EQ(F->LastExecuted, u"Silver");
  // An action that goes leaves its item.
  TRibbonItem* silver = R->FindItem(u"Silver");
  silver->Action()->Free();
  EXPECT_EQ(silver->Action(), nullptr);
  Click(silver->Bounds());
}

TEST_F(RibbonInput, ShortCutsAndHostedControlTips) {
  TRibbonItem* cut = R->FindItem(u"Cut");
  cut->SetShortCut(ShortCut('X', {ssCtrl}));
  HeadlessKey(F, 'X', {ssCtrl});
  EXPECT_EQ(F->LastExecuted, u"Cut");
  // The hot item's hint is the ribbon's: caption and shortcut, or its own.
  const TPoint p = At(cut->Bounds().Left + 5, cut->Bounds().Top + 5);
  HeadlessMouseMove(F, p.X, p.Y);
  EXPECT_EQ(R->Hint(), u"Cut (Ctrl+X)");
  cut->SetHint(u"Cut|Moves the selection to the clipboard");
  HeadlessMouseMove(F, 700, 120);
  EXPECT_EQ(R->Hint(), u"");
  HeadlessMouseMove(F, p.X, p.Y);
  EXPECT_EQ(R->Hint(), u"Cut|Moves the selection to the clipboard");
  // A ribbon that shows hints shows the short part after the pause.
  R->SetShowHint(true);
  HeadlessMouseMove(F, 700, 120);
  HeadlessMouseMove(F, p.X, p.Y);
  HeadlessAdvanceTime(HintTimes().Pause + 10);
  ASSERT_NE(ShownHintWindow(), nullptr);
  EXPECT_EQ(ShownHintWindow()->Caption(), u"Cut");
  // A key tip of a hosted control focuses it.
  Alt();
  HeadlessType(F, u"CIL");
  EXPECT_TRUE(F->SpinLeft->Focused());
  EXPECT_EQ(R->KeyTipLevel(), klNone);
}

TEST_F(RibbonInput, ASkinRedrawnInPlaceShowsAtTheNextRepaint) {
  const TRect tab = R->TabRect(u"Home");
  const COLORREF before = Screen(tab.Left + 10, tab.Top + 10);
  // The skin's bitmap is painted over in place (as a skin subclass does
  // after loading); Repaint shows it.
  TBitmap* skin = R->Skin()->Bitmap();
  const TRect slot = RibbonSlot(rsTabSelected).Rect;
  for (Integer y = slot.Top; y < slot.Bottom; ++y)
    for (Integer x = slot.Left; x < slot.Right; ++x) skin->Surface().SetColor(x, y, 0x0000FF, 255);
  R->Repaint();
  EXPECT_EQ(Screen(tab.Left + 10, tab.Top + 10), 0x0000FFu);
  // A reload puts the stock image back.
  R->Skin()->LoadSkin();
  R->Repaint();
  EXPECT_EQ(Screen(tab.Left + 10, tab.Top + 10), before);
}

TEST_F(RibbonInput, ButtonImagesFollowTheirList) {
  TRibbonItem* cut = R->FindItem(u"Cut");
  const TRect r = cut->Bounds();
  // The small picture lies 3 pixels into the button.
  const COLORREF before = Screen(r.Left + 3 + 8, r.Top + 3 + 8);
  TBitmap red(16, 16, pf24bit);
  for (Integer y = 0; y < 16; ++y)
    for (Integer x = 0; x < 16; ++x) red.Surface().SetColor(x, y, 0x0000FF);
  R->SmallImages()->Replace(cut->ImageIndex(), &red);
  Application->ProcessMessages();
  EXPECT_EQ(Screen(r.Left + 3 + 8, r.Top + 3 + 8), 0x0000FFu);
  EXPECT_NE(before, 0x0000FFu);
  // Without an image list nothing is drawn there.
  R->SetSmallImages(nullptr);
  Application->ProcessMessages();
  EXPECT_NE(Screen(r.Left + 3 + 8, r.Top + 3 + 8), 0x0000FFu);
}

// The action manager's list tells the ribbon nothing: an image replaced
// there (even within an update, which tells nobody yet) shows at the next
// repaint, not the picture the ribbon drew before.
TEST_F(RibbonInput, ActionManagerImagesShowTheirLatestPixels) {
  TRibbonItem* cut = R->FindItem(u"Cut");
  const TRect r = cut->Bounds();
  TImageList list(nullptr);
  MakeRibbonSampleImages(list, *R->LargeImages());
  R->SetSmallImages(nullptr);
  R->ActionManager()->SetImages(&list);
  R->Repaint();
  const COLORREF before = Screen(r.Left + 3 + 8, r.Top + 3 + 8);
  for (COLORREF color : {COLORREF{0x0000FF}, COLORREF{0x00FF00}}) {
    TBitmap solid(16, 16, pf24bit);
    for (Integer y = 0; y < 16; ++y)
      for (Integer x = 0; x < 16; ++x) solid.Surface().SetColor(x, y, color);
    list.BeginUpdate();
    list.Replace(cut->ImageIndex(), &solid);
    R->Repaint();
    EXPECT_EQ(Screen(r.Left + 3 + 8, r.Top + 3 + 8), color);
    list.EndUpdate();
  }
  EXPECT_NE(before, 0x00FF00u);
  R->ActionManager()->SetImages(nullptr);
}

TEST_F(RibbonInput, ThemeChangeReReadsTheColorMap) {
  R->ColorMap()->GroupFontColor = 0x123456;
  R->Perform(WM_THEMECHANGED);
  EXPECT_EQ(R->ColorMap()->GroupFontColor, 0xAA6A3E);
  // Another style: its own map.
  R->SetStyleName(u"Ribbon - Obsidian");
  EXPECT_EQ(R->ColorMap()->GroupFontColor, 0xFFFFFF);
  EXPECT_EQ(R->Skin()->GetLoadTypeValue(), u"RIBBON_OBSIDIAN");
  // Without a style name of its own the ribbon takes the action manager's.
  R->SetStyleName(u"");
  ASSERT_NE(R->ActionManager(), nullptr);
  R->ActionManager()->SetStyleName(u"Ribbon - Silver");
  EXPECT_EQ(R->Skin()->GetLoadTypeValue(), u"RIBBON_SILVER");
}

}  // namespace
}  // namespace kyt
