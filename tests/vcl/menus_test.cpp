// Popup menus in the popup layer: reading them from a form description,
// opening on a right click, keyboard navigation, mouse selection, closing on
// an outside click, Esc and focus loss, check and radio items, painting above
// the other windows, and freeing forms and menus while a menu is open.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/bitmap.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {
namespace {

const char16_t* kDescription = uR"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  object Button1: TButton
    Left = 20
    Top = 20
    Width = 100
    Height = 25
    Caption = 'Button1'
    PopupMenu = PopupMenu1
  end
  object PopupMenu1: TPopupMenu
    object mnuOpen: TMenuItem
      Caption = '&Open'
      ShortCut = 16463
    end
    object mnuSave: TMenuItem
      Caption = '&Save'
      Enabled = False
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object mnuRecent: TMenuItem
      Caption = '&Recent'
      object mnuFileA: TMenuItem
        Caption = 'File &A'
      end
      object mnuFileB: TMenuItem
        Caption = 'File &B'
      end
    end
    object mnuHidden: TMenuItem
      Caption = 'Hidden'
      Visible = False
    end
    object mnuView: TMenuItem
      Caption = '&View'
      AutoCheck = True
      Checked = True
    end
  end
end
)";

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reader creates objects by class name, so the classes must be known before the text is
    // read.
    RegisterStandardClasses();
    Application->CreateForm(FForm);
    // Fills the form that already exists; the objects in the text become components that
    // FindComponent can look up by name.
    ReadComponentFromText(FForm, kDescription, u"menus.kfm");
    FForm->Show();
    FMenu = dynamic_cast<TPopupMenu*>(FForm->FindComponent(u"PopupMenu1"));
    FButton = dynamic_cast<TButton*>(FForm->FindComponent(u"Button1"));
    // A failure here also keeps the test body from running with null pointers.
    ASSERT_TRUE(FMenu && FButton);
    // Each handler appends its item's name, so FClicked shows which items acted and in what order.
    // The line, mnuRecent and mnuHidden get no handler.
    for (const char16_t* name : {u"mnuOpen", u"mnuSave", u"mnuFileA", u"mnuFileB", u"mnuView"})
      Item(name)->SetOnClick([this, name](TObject*) { FClicked += KytToUtf8(name) + ";"; });
  }
  void TearDown() override { FreeApplication(); }

  // Gives null if the name is unknown or belongs to something other than a menu item.
  TMenuItem* Item(const char16_t* Name) { return dynamic_cast<TMenuItem*>(FForm->FindComponent(Name)); }
  // The move comes first so that the form knows the mouse position before the button goes down.
  void RightClick(TPoint P) {
    InputMouseMove(FForm, P);
    InputMouseButton(FForm, mbRight, true, P);
    InputMouseButton(FForm, mbRight, false, P);
  }
  void Click(TPoint P) {
    InputMouseMove(FForm, P);
    InputMouseButton(FForm, mbLeft, true, P);
    InputMouseButton(FForm, mbLeft, false, P);
  }
  // Sends the press and the release, so no key stays down between steps.
  void Key(Word K, TShiftState Shift = {}) {
    InputKey(FForm, K, true, Shift);
    InputKey(FForm, K, false, Shift);
  }
  // The centre of item Index of a menu window, in form coordinates.
  TPoint ItemPoint(TMenuWindow* W, Integer Index) {
    // Item rectangles are relative to the menu window, so its position is added. An item from 0 to
    // 80 across in a window at 50 has its centre at 50 + 40 = 90.
    TRect r = W->ItemRect(Index);
    return Point(W->Left() + (r.Left + r.Right) / 2, W->Top() + (r.Top + r.Bottom) / 2);
  }

  // These three point to objects that the application or the form owns; the fixture frees none of
  // them itself.
  TForm* FForm = nullptr;
  TPopupMenu* FMenu = nullptr;
  TButton* FButton = nullptr;
  std::string FClicked;
};

TEST(ShortCuts, TextOfShortCuts) {
  struct Case {
    TShortCut ShortCut;
    const char16_t* Text;
  };
  // A shortcut is a key code plus flags for the modifiers: 16463 is 16384 for Ctrl plus 79 for O.
  // An empty shortcut gives an empty text.
  const Case cases[] = {
      {ShortCut('V', {ssCtrl}), u"Ctrl+V"},
      {ShortCut(VK_F5, {ssShift, ssCtrl}), u"Shift+Ctrl+F5"},
      {ShortCut(VK_RETURN, {ssAlt}), u"Alt+Enter"},
      {ShortCut(VK_DELETE, {}), u"Del"},
      {ShortCut(VK_F12, {}), u"F12"},
      {ShortCut(VK_OEM_PLUS, {ssCtrl}), u"Ctrl+="},
      {16463, u"Ctrl+O"},
      {scNone, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text) << c.ShortCut;
}

TEST_F(MenusTest, ReadFromTheDescriptionAndOpenedByARightClick) {
  TMenuItem* root = FMenu->Items();
  // The line and the hidden item count, the two items nested under mnuRecent do not.
  ASSERT_EQ(root->Count(), 6);
  EXPECT_EQ(root->Items(0)->ShortCut(), ShortCut('O', {ssCtrl}));
  EXPECT_TRUE(root->Items(2)->IsLine());
  EXPECT_EQ(root->Items(3)->Count(), 2);
  EXPECT_EQ(Item(u"mnuFileB")->Parent(), Item(u"mnuRecent"));
  // The button names its menu before the menu appears in the text, so the reference can only be
  // resolved later in the reading.
  EXPECT_EQ(FButton->PopupMenu(), FMenu);
  EXPECT_FALSE(FMenu->IsOpen());

  // The point is inside the button, which spans 20 to 120 across and 20 to 45 down. The menu's top
  // left corner is expected exactly there.
  RightClick(Point(50, 30));
  ASSERT_TRUE(FMenu->IsOpen());
  EXPECT_EQ(FMenu->PopupComponent(), FButton);
  TMenuWindow* w = FMenu->Window();
  EXPECT_EQ(w->Left(), 50);
  EXPECT_EQ(w->Top(), 30);
  EXPECT_EQ(w->Parent(), FForm);
  EXPECT_EQ(OpenPopupCount(), 1);
  // The hidden item takes no room.
  EXPECT_EQ(w->ItemRect(4).Height(), 0);
  // The hidden item keeps its index with an empty rectangle, so item 5 is still found under 5.
  EXPECT_GT(w->ItemRect(5).Height(), 0);
}

TEST_F(MenusTest, ArrowsNavigateEnterChoosesLeftRightAndEscCloseSubMenus) {
  struct Step {
    Word Key;
    // Becomes -1 when the root window is closed.
    Integer Selected;     // in the root window
    // A value of its own for no sub-menu, because -1 could also mean an open one with nothing
    // selected.
    Integer SubSelected;  // -2: no sub-menu open
    Integer Open;         // open menu windows
    // All the clicks since the start of the case, not just those of this step.
    const char* Clicked;
  };
  struct Case {
    const char* What;
    std::vector<Step> Steps;
  };
  // Going down visits 0, 1, 3, 5 and then 0 again: the line at 2 and the hidden item at 4 are
  // passed over, while the disabled item at 1 can be selected. Enter on mnuRecent opens its
  // sub-menu, as Right does, with the first item selected.
  const Case cases[] = {
      {"down walks over the separator and the hidden item and wraps",
       {{VK_DOWN, 0, -2, 1, ""}, {VK_DOWN, 1, -2, 1, ""}, {VK_DOWN, 3, -2, 1, ""}, {VK_DOWN, 5, -2, 1, ""},
        {VK_DOWN, 0, -2, 1, ""}}},
      {"up from nothing selects the last item", {{VK_UP, 5, -2, 1, ""}, {VK_UP, 3, -2, 1, ""}}},
      {"right opens the sub-menu with its first item, left closes it",
       {{VK_END, 5, -2, 1, ""}, {VK_UP, 3, -2, 1, ""}, {VK_RIGHT, 3, 0, 2, ""}, {VK_DOWN, 3, 1, 2, ""},
        {VK_LEFT, 3, -2, 1, ""}}},
      {"enter in the sub-menu chooses and closes everything",
       {{VK_UP, 5, -2, 1, ""}, {VK_UP, 3, -2, 1, ""}, {VK_RETURN, 3, 0, 2, ""}, {VK_DOWN, 3, 1, 2, ""},
        {VK_RETURN, -1, -2, 0, "mnuFileB;"}}},
      {"esc closes the sub-menu, then the menu",
       {{VK_HOME, 0, -2, 1, ""}, {VK_DOWN, 1, -2, 1, ""}, {VK_DOWN, 3, -2, 1, ""}, {VK_RIGHT, 3, 0, 2, ""},
        {VK_ESCAPE, 3, -2, 1, ""}, {VK_ESCAPE, -1, -2, 0, ""}}},
      {"a disabled item is selected but does not act",
       {{VK_DOWN, 0, -2, 1, ""}, {VK_DOWN, 1, -2, 1, ""}, {VK_RETURN, 1, -2, 1, ""}}},
      {"enter on an item chooses it", {{VK_DOWN, 0, -2, 1, ""}, {VK_RETURN, -1, -2, 0, "mnuOpen;"}}},
      {"Alt closes the menu", {{VK_DOWN, 0, -2, 1, ""}, {VK_MENU, -1, -2, 0, ""}}},
  };
  for (const Case& c : cases) {
    FClicked.clear();
    // Opened anew for each case, so each starts with nothing selected.
    FMenu->Popup(10, 10);
    ASSERT_TRUE(FMenu->IsOpen()) << c.What;
    // Fetched once and still asked after a step has closed the menu, so the window object has to
    // survive closing.
    TMenuWindow* w = FMenu->Window();
    for (const Step& s : c.Steps) {
      Key(s.Key);
      EXPECT_EQ(w->IsOpen() ? w->Selected() : -1, s.Selected) << c.What << " key " << s.Key;
      // Fetched again after each key, since any step may open or close the sub-menu.
      TMenuWindow* sub = w->SubMenu();
      EXPECT_EQ(sub ? sub->Selected() : -2, s.SubSelected) << c.What << " key " << s.Key;
      EXPECT_EQ(OpenPopupCount(), s.Open) << c.What << " key " << s.Key;
      EXPECT_EQ(FClicked, s.Clicked) << c.What << " key " << s.Key;
    }
    // Some cases end with the menu open, and a window left over would upset the count in the next
    // one.
    FMenu->CloseMenu();
  }
}

TEST_F(MenusTest, KeysOfAnOpenMenuDoNotReachTheFocusedControl) {
  TEdit* edit = TComponent::Create<TEdit>(FForm);
  edit->SetParent(FForm);
  edit->SetBounds(200, 200, 100, 21);
  edit->SetFocus();
  FMenu->Popup(10, 10);
  // No item has x as its mnemonic; the open menu swallows the character all the same.
  InputChar(FForm, u'x');
  EXPECT_EQ(edit->Text(), u"");
  // A mnemonic letter chooses its item.
  InputChar(FForm, u's');  // disabled: nothing
  EXPECT_TRUE(FMenu->IsOpen());
  InputChar(FForm, u'o');
  EXPECT_FALSE(FMenu->IsOpen());
  EXPECT_EQ(FClicked, "mnuOpen;");
  // The same character arrives in the edit once the menu is closed, so it was the menu that held
  // it back.
  InputChar(FForm, u'x');
  EXPECT_EQ(edit->Text(), u"x");
}

TEST_F(MenusTest, MouseSelectsOpensSubMenusChoosesAndAnOutsideClickCloses) {
  Integer buttonClicks = 0;
  FButton->SetOnClick([&](TObject*) { ++buttonClicks; });
  RightClick(Point(60, 30));
  TMenuWindow* w = FMenu->Window();
  ASSERT_TRUE(w && w->IsOpen());
  InputMouseMove(FForm, ItemPoint(w, 0));
  EXPECT_EQ(w->Selected(), 0);
  // Hovering the sub-menu item opens it.
  InputMouseMove(FForm, ItemPoint(w, 3));
  ASSERT_NE(w->SubMenu(), nullptr);
  TMenuWindow* sub = w->SubMenu();
  // The sub-menu overlaps its parent by 3 pixels: a menu at 60 and 100 wide would put it at 157.
  EXPECT_EQ(sub->Left(), w->Left() + w->Width() - 3);
  InputMouseMove(FForm, ItemPoint(sub, 0));
  EXPECT_EQ(sub->Selected(), 0);
  // The parent keeps mnuRecent selected while the mouse is over the sub-menu that belongs to it.
  EXPECT_EQ(w->Selected(), 3);
  // Back on another item of the menu: the sub-menu closes.
  InputMouseMove(FForm, ItemPoint(w, 0));
  EXPECT_EQ(w->SubMenu(), nullptr);
  InputMouseMove(FForm, ItemPoint(w, 3));
  ASSERT_NE(w->SubMenu(), nullptr);
  // Choosing in the sub-menu closes both windows, not only its own.
  Click(ItemPoint(w->SubMenu(), 0));
  EXPECT_EQ(FClicked, "mnuFileA;");
  EXPECT_EQ(OpenPopupCount(), 0);

  // A click outside closes the menu and goes no further.
  RightClick(Point(60, 30));
  ASSERT_TRUE(FMenu->IsOpen());
  // The point is on the button but left of the menu, which starts at 60. The first click there
  // only closes the menu; the second, at the same place, reaches the button.
  Click(Point(30, 30));
  EXPECT_FALSE(FMenu->IsOpen());
  EXPECT_EQ(buttonClicks, 0);
  Click(Point(30, 30));
  EXPECT_EQ(buttonClicks, 1);

  // A menu without a visible item does not open.
  TComponentPtr<TPopupMenu> empty = MakeComponent<TPopupMenu>();
  // Gives the menu a control to open for, so that the lack of items is the only reason for it to
  // stay closed.
  empty->SetPopupComponent(FButton);
  empty->Popup(10, 10);
  EXPECT_FALSE(empty->IsOpen());

  // Clicking a separator or a disabled item keeps the menu open.
  RightClick(Point(60, 30));
  Click(ItemPoint(FMenu->Window(), 2));
  Click(ItemPoint(FMenu->Window(), 1));
  EXPECT_TRUE(FMenu->IsOpen());
  // Unchanged since the choice made earlier in this test.
  EXPECT_EQ(FClicked, "mnuFileA;");
}

TEST_F(MenusTest, TheMenuKeyOpensTheFocusedControlsMenu) {
  FButton->SetFocus();
  // The menu key alone and Shift+F10 must do the same.
  for (TShiftState shift : {TShiftState{}, TShiftState{ssShift}}) {
    Key(shift.Empty() ? Word(VK_APPS) : Word(VK_F10), shift);
    ASSERT_TRUE(FMenu->IsOpen());
    EXPECT_EQ(FMenu->PopupComponent(), FButton);
    // Opened by key, the menu appears at the control's top left corner and not at the mouse.
    EXPECT_EQ(FMenu->Window()->Left(), FButton->Left());
    EXPECT_EQ(FMenu->Window()->Top(), FButton->Top());
    Key(VK_ESCAPE);
    EXPECT_FALSE(FMenu->IsOpen());
  }
  // F10 alone does not.
  Key(VK_F10);
  EXPECT_FALSE(FMenu->IsOpen());
}

TEST_F(MenusTest, FocusLossAndHidingTheFormClose) {
  FMenu->Popup(10, 10);
  InputActivate(FForm, false);
  EXPECT_FALSE(FMenu->IsOpen());
  // Activates the form again, so that hiding it is what closes the second menu.
  InputActivate(FForm, true);
  FMenu->Popup(10, 10);
  FForm->Hide();
  EXPECT_FALSE(FMenu->IsOpen());
  // Mouse capture left with a closed menu would keep later clicks from other controls.
  EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(MenusTest, CheckAndRadioItems) {
  TMenuItem* view = Item(u"mnuView");
  // Called on the item directly, with no menu open. The description starts it checked with
  // AutoCheck on, so two clicks turn it off and on again.
  view->Click();
  EXPECT_FALSE(view->Checked());
  view->Click();
  EXPECT_TRUE(view->Checked());

  TMenuItem* radio[3];
  for (TMenuItem*& r : radio) {
    r = TComponent::Create<TMenuItem>(FForm);
    r->SetRadioItem(true);
    r->SetAutoCheck(true);
    r->SetGroupIndex(4);
    FMenu->Items()->Add(r);
  }
  // Takes the third item out of group 4, so it must keep its check whatever the other two do.
  radio[2]->SetGroupIndex(5);
  radio[2]->SetChecked(true);
  radio[0]->Click();
  EXPECT_TRUE(radio[0]->Checked());
  radio[1]->Click();
  // Checking one item of a group clears the others in it.
  EXPECT_FALSE(radio[0]->Checked());
  EXPECT_TRUE(radio[1]->Checked());
  EXPECT_TRUE(radio[2]->Checked());  // another group
}

TEST_F(MenusTest, TheMenuIsPaintedAboveWindowsCreatedLater) {
  FMenu->Popup(10, 10);
  TMenuWindow* w = FMenu->Window();
  // A window created after the menu opened, under the menu.
  TEdit* edit = TComponent::Create<TEdit>(FForm);
  edit->SetParent(FForm);
  // Covers the menu exactly and is red, so painting in order of creation would leave red where the
  // menu should be.
  edit->SetBounds(w->Left(), w->Top(), w->Width(), w->Height());
  edit->SetColor(clRed);
  Application->ProcessMessages();
  TPoint p = ItemPoint(w, 5);
  // Samples the menu's background 3 pixels in from its left edge, at the height of mnuView.
  COLORREF c = FForm->BackBuffer()->Surface().GetColor(w->Left() + 3, p.Y);
  // Compares only the three color bytes and ignores the top one.
  EXPECT_EQ(c & 0xFFFFFF, ColorToRGB(clMenu) & 0xFFFFFF);
  // And found first under the mouse.
  InputMouseMove(FForm, p);
  EXPECT_EQ(w->Selected(), 5);
  EXPECT_EQ(MouseControl(), w);
}

TEST_F(MenusTest, FreeingTheFormOrTheMenuWithAMenuOpen) {
  FMenu->Popup(10, 10);
  // Up twice selects 5 and then 3, and Right opens the sub-menu, which makes two windows.
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_RIGHT);
  ASSERT_EQ(OpenPopupCount(), 2);
  FMenu->Free();
  EXPECT_EQ(OpenPopupCount(), 0);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  // Freeing the menu also clears the button's reference to it; the right click below relies on
  // that.
  EXPECT_EQ(FButton->PopupMenu(), nullptr);
  RightClick(Point(50, 30));  // no menu any more
  EXPECT_EQ(OpenPopupCount(), 0);

  // A menu without owner, open in a form that goes away.
  TComponentPtr<TPopupMenu> menu = MakeComponent<TPopupMenu>();
  // The items are owned by the menu, so they survive the form just as the menu does.
  TMenuItem* a = TComponent::Create<TMenuItem>(menu.get());
  a->SetCaption(u"&A");
  TMenuItem* b = TComponent::Create<TMenuItem>(menu.get());
  b->SetCaption(u"&B");
  menu->Items()->Add(a);
  a->Add(b);
  menu->SetPopupComponent(FButton);
  menu->Popup(10, 10);
  // Down selects the first item and Right opens its sub-menu, for two windows again.
  Key(VK_DOWN);
  Key(VK_RIGHT);
  ASSERT_EQ(OpenPopupCount(), 2);
  // Now the form goes first. The menu lives on and has to let go of its windows and of the button
  // it was opened for.
  FForm->Free();
  // Keeps the fixture from holding a pointer to the freed form.
  FForm = nullptr;
  EXPECT_EQ(OpenPopupCount(), 0);
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(menu->PopupComponent(), nullptr);
}

// One item takes all its values from the action. Another sets its caption before the action and
// its shortcut after it, so own values must survive in either order. The shortcuts are 16384 for
// Ctrl plus a letter: 66 for B, 77 for M and 81 for Q.
const char16_t* kActionDescription = uR"(object Form2: TForm
  Width = 300
  Height = 200
  object Edit1: TEdit
    Left = 10
    Top = 10
    PopupMenu = pmEdit
  end
  object alMain: TActionList
    object actBold: TAction
      Caption = '&Bold'
      Hint = 'Bold text'
      ShortCut = 16450
      AutoCheck = True
    end
  end
  object pmEdit: TPopupMenu
    object mnuBold: TMenuItem
      Action = actBold
    end
    object mnuOwnCaption: TMenuItem
      Caption = 'Mine'
      Action = actBold
      ShortCut = 16461
    end
    object mnuQuit: TMenuItem
      Caption = '&Quit'
      ShortCut = 16465
    end
  end
end
)";

TEST(MenuActions, ItemsShowAndExecuteTheirActionAndShortCutsReachThem) {
  Application->Initialize();
  TForm* form = nullptr;
  Application->CreateForm(form);
  ReadComponentFromText(form, kActionDescription, u"actions.kfm");
  form->Show();
  auto* act = dynamic_cast<TAction*>(form->FindComponent(u"actBold"));
  auto* bold = dynamic_cast<TMenuItem*>(form->FindComponent(u"mnuBold"));
  auto* mine = dynamic_cast<TMenuItem*>(form->FindComponent(u"mnuOwnCaption"));
  auto* quit = dynamic_cast<TMenuItem*>(form->FindComponent(u"mnuQuit"));
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent(u"Edit1"));
  // A name missing from the description stops the test here instead of at a null pointer below.
  ASSERT_TRUE(act && bold && mine && quit && edit);
  Integer executed = 0, quits = 0;
  act->SetOnExecute([&](TObject*) { ++executed; });
  quit->SetOnClick([&](TObject*) { ++quits; });

  // What the stored items show: the action's values, except those the item
  // set itself.
  EXPECT_EQ(bold->Action(), act);
  EXPECT_EQ(bold->Caption(), u"&Bold");
  EXPECT_EQ(bold->Hint(), u"Bold text");
  EXPECT_EQ(bold->ShortCut(), ShortCut('B', {ssCtrl}));
  EXPECT_EQ(mine->Caption(), u"Mine");
  // The item's own Ctrl+M stands, although the action offers Ctrl+B.
  EXPECT_EQ(mine->ShortCut(), ShortCut('M', {ssCtrl}));
  // Changes of the action reach the items that still show its values.
  act->SetCaption(u"&Heavy");
  act->SetEnabled(false);
  EXPECT_EQ(bold->Caption(), u"&Heavy");
  EXPECT_FALSE(bold->Enabled());
  EXPECT_EQ(mine->Caption(), u"Mine");
  // The item follows the action's enabled state, so it has to be enabled again before it is
  // clicked.
  act->SetEnabled(true);

  // Choosing the item executes the action, which checks itself and the item.
  bold->Click();
  EXPECT_EQ(executed, 1);
  EXPECT_TRUE(act->Checked());
  // AutoCheck is set on the action alone; the item is checked because it follows the action.
  EXPECT_TRUE(bold->Checked());
  // An item's own OnClick comes before the action.
  Integer own = 0;
  mine->SetOnClick([&](TObject*) { ++own; });
  mine->Click();
  EXPECT_EQ(own, 1);
  // Still 1: with a handler of its own, the item does not execute the action as well.
  EXPECT_EQ(executed, 1);

  // The shortcuts of the focused control's menu work while it is closed.
  edit->SetFocus();
  // The edit has the focus and names pmEdit as its menu, which is how Ctrl+Q finds mnuQuit without
  // the menu being opened.
  InputKey(form, 'Q', true, {ssCtrl});
  InputKey(form, 'Q', false, {ssCtrl});
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(edit->Text(), u"");
  quit->SetEnabled(false);
  InputKey(form, 'Q', true, {ssCtrl});
  // A disabled item does not answer to its shortcut.
  EXPECT_EQ(quits, 1);

  // The action goes; the item keeps what it showed.
  act->Free();
  EXPECT_EQ(bold->Action(), nullptr);
  // The text is the caption last taken from the action, not the one in the description.
  EXPECT_EQ(bold->Caption(), u"&Heavy");
  bold->Click();
  // With the action gone and no handler of its own, the click does nothing.
  EXPECT_EQ(executed, 1);
  // There is no fixture here to do this. It runs before the counters that the handlers refer to go
  // out of scope.
  FreeApplication();
}

}  // namespace
}  // namespace kyt
