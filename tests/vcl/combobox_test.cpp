// The combo box: keys closed and open, the mouse on the field and the list,
// where the list opens, owner drawing, and a combo box or its form freed
// while the list is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/dialog_list.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {
namespace {

// Ten items: more than the eight rows the list shows.
const char16_t* const kFruits[] = {u"Apple",  u"Banana", u"blueberry", u"Cherry", u"Date",
                                   u"Fig",    u"Grape",  u"Kiwi",      u"Lemon",  u"Mango"};

class ComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->CreateForm(FForm);
    FForm->SetBounds(0, 0, 400, 300);
    FForm->Show();
    FCombo = TComponent::Create<TComboBox>(FForm);
    FCombo->SetParent(FForm);
    FCombo->SetBounds(20, 30, 150, 21);
    for (const char16_t* f : kFruits) FCombo->Items()->Add(f);
    FCombo->SetOnChange([this](TObject*) { ++FChanges; });
    FCombo->SetFocus();
  }
  void TearDown() override { FreeApplication(); }

  void Key(Word K, TShiftState Shift = {}) {
    InputKey(FForm, K, true, Shift);
    InputKey(FForm, K, false, Shift);
    Application->ProcessMessages();
  }
  void Press(TControl* C, TPoint P, bool Down) {
    TPoint f = FForm->ScreenToClient(C->ClientToScreen(P));
    InputMouseMove(FForm, f, Down ? TShiftState{} : TShiftState{ssLeft});
    InputMouseButton(FForm, mbLeft, Down, f);
  }
  void Click(TControl* C, TPoint P) {
    Press(C, P, true);
    Press(C, P, false);
  }
  static TPoint Centre(const TRect& R) { return Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

  TForm* FForm = nullptr;
  TComboBox* FCombo = nullptr;
  Integer FChanges = 0;
};

// A key step: a virtual key (with Alt) or a typed character.
struct TStep {
  Word Key;
  char16_t Char = 0;
  bool Alt = false;
};

TEST_F(ComboBoxTest, KeysOnTheClosedFieldChangeTheChoice) {
  struct Case {
    const char* What;
    Integer Start;
    std::vector<TStep> Steps;
    Integer Index;
    Integer Changes;
    bool Open;
  };
  const Case cases[] = {
      {"Down from no choice takes the first", -1, {{VK_DOWN}}, 0, 1, false},
      {"Down twice, Right once", 0, {{VK_DOWN}, {VK_DOWN}, {VK_RIGHT}}, 3, 3, false},
      {"Up at the first changes nothing", 0, {{VK_UP}, {VK_LEFT}}, 0, 0, false},
      {"End, then Home", 4, {{VK_END}, {VK_HOME}}, 0, 2, false},
      {"End at the last changes nothing", 9, {{VK_END}, {VK_DOWN}}, 9, 0, false},
      {"PgDn moves a list page less one row", 0, {{VK_NEXT}}, 7, 1, false},
      {"PgUp stops at the first", 5, {{VK_PRIOR}}, 0, 1, false},
      {"a letter: the next item with it, without case", 0, {{0, u'b'}}, 1, 1, false},
      {"the same letter again moves on and wraps", 0, {{0, u'B'}, {0, u'b'}, {0, u'b'}}, 1, 3, false},
      {"a letter no item starts with", 3, {{0, u'z'}}, 3, 0, false},
      {"Alt+Down opens the list and chooses nothing", 2, {{VK_DOWN, 0, true}}, 2, 0, true},
      {"F4 opens the list", 2, {{VK_F4}}, 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    FCombo->CloseUp();
    FCombo->SetItemIndex(c.Start);
    FChanges = 0;
    for (const TStep& s : c.Steps) {
      if (s.Char) InputChar(FForm, s.Char);
      else Key(s.Key, s.Alt ? TShiftState{ssAlt} : TShiftState{});
    }
    EXPECT_EQ(FCombo->ItemIndex(), c.Index);
    EXPECT_EQ(FChanges, c.Changes);
    EXPECT_EQ(FCombo->DroppedDown(), c.Open);
    EXPECT_EQ(OpenPopupCount(), c.Open ? 1 : 0);
  }
  EXPECT_EQ(FCombo->Text(), u"blueberry");
}

TEST_F(ComboBoxTest, KeysInTheOpenListMoveTheHighlightUntilChosen) {
  struct Case {
    const char* What;
    std::vector<TStep> Steps;  // after F4 with Banana chosen
    Integer Hot;               // before the last step
    Integer Index;
    Integer Changes;
  };
  const Case cases[] = {
      {"Down, Enter chooses", {{VK_DOWN}, {VK_RETURN}}, 2, 2, 1},
      {"Down, Esc keeps the choice", {{VK_DOWN}, {VK_ESCAPE}}, 2, 1, 0},
      {"End, Alt+Up chooses", {{VK_END}, {VK_UP, 0, true}}, 9, 9, 1},
      {"a letter, F4 chooses", {{0, u'k'}, {VK_F4}}, 7, 7, 1},
      {"Home, Up stays, Enter", {{VK_HOME}, {VK_UP}, {VK_RETURN}}, 0, 0, 1},
      {"Enter on the choice: no change", {{VK_RETURN}}, 1, 1, 0},
  };
  // Enter and Esc belong to the open list, not to the form's default and
  // cancel buttons.
  Integer buttonClicks = 0;
  for (bool isDefault : {true, false}) {
    auto* b = TComponent::Create<TButton>(FForm);
    b->SetParent(FForm);
    b->SetBounds(isDefault ? 200 : 280, 30, 75, 23);
    if (isDefault) b->SetDefault(true);
    else b->SetCancel(true);
    b->SetOnClick([&](TObject*) { ++buttonClicks; });
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    FCombo->SetItemIndex(1);
    FChanges = 0;
    Key(VK_F4);
    ASSERT_TRUE(FCombo->DroppedDown());
    EXPECT_EQ(FCombo->List()->HotIndex(), 1);
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      if (i + 1 == c.Steps.size()) {
        EXPECT_EQ(FCombo->List()->HotIndex(), c.Hot);
      }
      const TStep& s = c.Steps[i];
      if (s.Char) InputChar(FForm, s.Char);
      else Key(s.Key, s.Alt ? TShiftState{ssAlt} : TShiftState{});
      if (i + 1 < c.Steps.size()) {
        EXPECT_EQ(FCombo->ItemIndex(), 1);  // nothing chosen yet
      }
    }
    EXPECT_FALSE(FCombo->DroppedDown());
    EXPECT_EQ(FCombo->ItemIndex(), c.Index);
    EXPECT_EQ(FChanges, c.Changes);
    EXPECT_TRUE(FCombo->Focused());  // the field keeps the focus
  }
  EXPECT_EQ(buttonClicks, 0);
  Key(VK_RETURN);  // closed, Enter reaches the default button
  EXPECT_EQ(buttonClicks, 1);
}

TEST_F(ComboBoxTest, TheListOpensUnderTheFieldAndScrollsToTheHighlight) {
  FCombo->SetItemIndex(0);
  Key(VK_F4);
  TComboListPopup* list = FCombo->List();
  ASSERT_TRUE(list->IsOpen());
  EXPECT_EQ(list->Top(), FCombo->Top() + FCombo->Height());
  EXPECT_EQ(list->Left(), FCombo->Left());
  EXPECT_EQ(list->Width(), FCombo->Width());
  EXPECT_EQ(list->VisibleRows(), 8);
  EXPECT_EQ(list->Height(), 8 * FCombo->ItemHeight() + 2);
  EXPECT_FALSE(list->BarRect().IsEmpty());  // ten items, eight rows
  for (int i = 0; i < 9; ++i) Key(VK_DOWN);
  EXPECT_EQ(list->HotIndex(), 9);
  EXPECT_EQ(list->TopIndex(), 2);
  EXPECT_TRUE(list->RowRect(1).IsEmpty());
  Key(VK_ESCAPE);
  // Near the bottom of the form it opens above the field; three items need
  // no scroll bar.
  FCombo->Items()->Clear();
  for (const char16_t* f : {u"One", u"Two", u"Three"}) FCombo->Items()->Add(f);
  FCombo->SetTop(FForm->ClientHeight() - 30);
  Key(VK_F4);
  EXPECT_EQ(list->Top() + list->Height(), FCombo->Top());
  EXPECT_EQ(list->Height(), 3 * FCombo->ItemHeight() + 2);
  EXPECT_TRUE(list->BarRect().IsEmpty());
}

TEST_F(ComboBoxTest, MouseOpensHighlightsAndChooses) {
  FCombo->SetItemIndex(0);
  Click(FCombo, Centre(FCombo->ButtonRect()));
  ASSERT_TRUE(FCombo->DroppedDown());
  TComboListPopup* list = FCombo->List();
  // Moving over a row highlights it; releasing there chooses it.
  Press(list, Centre(list->RowRect(3)), true);
  EXPECT_EQ(list->HotIndex(), 3);
  EXPECT_TRUE(FCombo->DroppedDown());
  Press(list, Centre(list->RowRect(3)), false);
  EXPECT_FALSE(FCombo->DroppedDown());
  EXPECT_EQ(FCombo->Text(), u"Cherry");
  EXPECT_EQ(FChanges, 1);
  // A click on the field opens; the bar's down arrow scrolls a row; a press
  // outside closes and chooses nothing.
  Click(FCombo, Point(10, 10));
  ASSERT_TRUE(FCombo->DroppedDown());
  TRect bar = list->BarRect();
  Click(list, Point(bar.Left + 4, bar.Bottom - 4));
  EXPECT_EQ(list->TopIndex(), 1);
  EXPECT_TRUE(FCombo->DroppedDown());
  // Dragging the thumb to the end scrolls to the last page; its release
  // chooses nothing.
  TPoint grip = Centre(ListThumbRect(bar, 10, 8, 1));
  Press(list, grip, true);
  TPoint end = FForm->ScreenToClient(list->ClientToScreen(Point(grip.X, bar.Bottom + 30)));
  InputMouseMove(FForm, end, {ssLeft});
  EXPECT_EQ(list->TopIndex(), 2);
  InputMouseMove(FForm, FForm->ScreenToClient(list->ClientToScreen(grip)), {ssLeft});
  EXPECT_EQ(list->TopIndex(), 1);  // back where the drag began
  InputMouseMove(FForm, end, {ssLeft});
  InputMouseButton(FForm, mbLeft, false, end);
  EXPECT_TRUE(FCombo->DroppedDown());
  EXPECT_EQ(list->TopIndex(), 2);
  InputMouseButton(FForm, mbLeft, true, Point(380, 280));
  InputMouseButton(FForm, mbLeft, false, Point(380, 280));
  EXPECT_FALSE(FCombo->DroppedDown());
  EXPECT_EQ(FCombo->ItemIndex(), 3);
  EXPECT_EQ(FChanges, 1);
  // The wheel steps a closed field's choice.
  InputMouseWheel(FForm, -120, Point(40, 40));
  EXPECT_EQ(FCombo->ItemIndex(), 4);
  // Disabled, it does not open.
  FCombo->SetEnabled(false);
  Click(FCombo, Centre(FCombo->ButtonRect()));
  EXPECT_FALSE(FCombo->DroppedDown());
}

TEST_F(ComboBoxTest, OwnerDrawingGetsTheFieldAndTheShownRows) {
  FCombo->SetStyle(csOwnerDrawFixed);
  std::vector<std::string> drawn;
  FCombo->SetOnDrawItem([&](TComboBox*, HDC, Integer I, const TRect&, TOwnerDrawState S) {
    drawn.push_back(std::to_string(I) + (S.Contains(odComboBoxEdit) ? "e" : "") + (S.Contains(odSelected) ? "s" : ""));
  });
  FCombo->SetItemIndex(4);
  FForm->Repaint();
  EXPECT_EQ(drawn, std::vector<std::string>{"4es"});  // focused: the field shows selected
  Key(VK_F4);
  drawn.clear();
  FForm->Repaint();
  // The list scrolled to Date and shows eight rows, Date highlighted; the
  // field below it draws unselected.
  std::vector<std::string> rows;
  for (const std::string& d : drawn)
    if (d.find('e') == std::string::npos) rows.push_back(d);
  EXPECT_EQ(rows, (std::vector<std::string>{"0", "1", "2", "3", "4s", "5", "6", "7"}));
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "4e"), drawn.end());
}

TEST_F(ComboBoxTest, WithoutItemsNothingIsChosen) {
  FCombo->Items()->Clear();
  for (Word k : {VK_DOWN, VK_END, VK_F4, VK_DOWN, VK_RETURN}) Key(k);
  InputMouseWheel(FForm, -120, Point(40, 40));
  InputChar(FForm, u'a');
  EXPECT_EQ(FCombo->ItemIndex(), -1);
  EXPECT_EQ(FCombo->Text(), u"");
  EXPECT_EQ(FChanges, 0);
}

TEST_F(ComboBoxTest, FreedWhileItsListIsOpen) {
  Key(VK_F4);
  ASSERT_EQ(OpenPopupCount(), 1);
  FCombo->Free();
  EXPECT_EQ(OpenPopupCount(), 0);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  Key(VK_DOWN);  // reaches nothing that is gone
  InputMouseMove(FForm, Point(40, 60));
  InputMouseButton(FForm, mbLeft, true, Point(40, 60));
  InputMouseButton(FForm, mbLeft, false, Point(40, 60));
  // Another combo box whose form goes while its list is open.
  TForm* other = nullptr;
  Application->CreateForm(other);
  other->SetBounds(0, 0, 200, 200);
  other->Show();
  auto* combo = TComponent::Create<TComboBox>(other);
  combo->SetParent(other);
  combo->Items()->Add(u"One");
  combo->SetFocus();
  combo->DropDown();
  ASSERT_EQ(OpenPopupCount(), 1);
  other->Free();
  EXPECT_EQ(OpenPopupCount(), 0);
}

TEST(ComboBoxStored, ItemsAndItemIndexComeFromAStoredForm) {
  RegisterStandardClasses();
  TForm* form = nullptr;
  Application->CreateForm(form);
  // ItemIndex before the items it refers to, as a stored form may list it.
  ReadComponentFromText(form, uR"(object frmCombo: TForm
  object cbScheme: TComboBox
    Left = 8
    Top = 8
    ItemIndex = 1
    DropDownCount = 4
    Items.Strings = (
      'Blue'
      'Black'
      'Metallic')
  end
end
)",
                        u"combo.kfm");
  auto* combo = dynamic_cast<TComboBox*>(form->FindComponent(u"cbScheme"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Items()->Count(), 3);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), u"Black");
  EXPECT_EQ(combo->DropDownCount(), 4);
  FreeApplication();
}

TEST(ComboBoxItems, FindItemByLetterWrapsAndIgnoresCase) {
  TStringList items;
  for (const char16_t* s : {u"alpha", u"Beta", u"", u"bravo", u"Ärger", u"ärmel"}) items.Add(s);
  struct Case {
    char16_t Letter;
    Integer From, Found;
  };
  const Case cases[] = {{u'b', -1, 1}, {u'B', 1, 3}, {u'b', 3, 1}, {u'a', 0, 0}, {u'A', 5, 0},
                        {u'ä', 0, 4},  {u'Ä', 4, 5}, {u'x', 0, -1}, {u' ', 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(FindItemByLetter(items, c.Letter, c.From), c.Found) << int(c.Letter) << c.From;
  EXPECT_EQ(FindItemByLetter(TStringList(), u'a', 0), -1);
}

}  // namespace
}  // namespace kyt
