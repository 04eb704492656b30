// The controls the demo hosts on its ribbon: the spin edit, the date picker
// with its month calendar, and the tree view; with mouse and keys, and read
// from a form description.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/treeview.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {
namespace {

const char16_t* kDescription = uR"(object Form1: TForm
  Width = 500
  Height = 400
  object Spin1: TSpinEdit
    Left = 10
    Top = 10
    Width = 80
    Height = 22
    MinValue = -4
    MaxValue = 10
    Increment = 3
    Value = 4
  end
  object Picker1: TDateTimePicker
    Left = 10
    Top = 50
    Date = 46377.75
  end
  object Tree1: TTreeView
    Left = 250
    Top = 10
    Width = 200
    Height = 150
    Items.Strings = (
      'A'
      #9'A1'
      #9'A2'
      #9#9'A2x'
      'B'
      #9'B1'
      'C')
  end
end
)";

class HostedControls : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStandardClasses();
    Application->CreateForm(FForm);
    ReadComponentFromText(FForm, kDescription, u"hosted.kfm");
    FForm->Show();
    FSpin = dynamic_cast<TSpinEdit*>(FForm->FindComponent(u"Spin1"));
    FPicker = dynamic_cast<TDateTimePicker*>(FForm->FindComponent(u"Picker1"));
    FTree = dynamic_cast<TTreeView*>(FForm->FindComponent(u"Tree1"));
    ASSERT_TRUE(FSpin && FPicker && FTree);
  }
  void TearDown() override { FreeApplication(); }

  void Key(Word K, TShiftState Shift = {}) {
    InputKey(FForm, K, true, Shift);
    InputKey(FForm, K, false, Shift);
  }
  void Click(TControl* C, TPoint P, bool Double = false) {
    TPoint f = FForm->ScreenToClient(C->ClientToScreen(P));
    InputMouseMove(FForm, f);
    InputMouseButton(FForm, mbLeft, true, f, {}, Double);
    InputMouseButton(FForm, mbLeft, false, f);
  }
  static TPoint Centre(const TRect& R) { return Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

  TForm* FForm = nullptr;
  TSpinEdit* FSpin = nullptr;
  TDateTimePicker* FPicker = nullptr;
  TTreeView* FTree = nullptr;
};

TEST_F(HostedControls, SpinEditStepsWithinItsLimits) {
  EXPECT_EQ(FSpin->Value(), 4);
  EXPECT_EQ(FSpin->Text(), u"4");
  Integer changes = 0;
  FSpin->SetOnChange([&](TObject*) { ++changes; });
  FSpin->SetFocus();
  struct Step {
    const char* What;
    Word Key;          // 0: a click on a button
    bool Up;
    Integer Value;
  };
  const Step steps[] = {
      {"up key", VK_UP, true, 7},       {"up key to the limit", VK_UP, true, 10},
      {"up key at the limit", VK_UP, true, 10}, {"down button", 0, false, 7},
      {"up button", 0, true, 10},       {"down key", VK_DOWN, false, 7},
      {"down to the lower limit", VK_DOWN, false, 4},
  };
  for (const Step& s : steps) {
    if (s.Key) Key(s.Key);
    else Click(FSpin, Centre(s.Up ? FSpin->UpButtonRect() : FSpin->DownButtonRect()));
    EXPECT_EQ(FSpin->Value(), s.Value) << s.What;
    EXPECT_EQ(FSpin->Text(), IntToStr(s.Value)) << s.What;
  }
  EXPECT_EQ(changes, 6);  // not at the limit
  for (Integer i = 0; i < 4; ++i) Key(VK_DOWN);
  EXPECT_EQ(FSpin->Value(), -4);

  // Typed digits become the value; letters are not taken; leaving clamps.
  FSpin->SelectAll();
  InputChar(FForm, u'9');
  InputChar(FForm, u'x');
  EXPECT_EQ(FSpin->Text(), u"9");
  EXPECT_EQ(FSpin->Value(), 9);
  FSpin->SelectAll();
  InputChar(FForm, u'4');
  InputChar(FForm, u'2');
  EXPECT_EQ(FSpin->Value(), 42);
  FPicker->SetFocus();
  EXPECT_EQ(FSpin->Value(), 10);
  EXPECT_EQ(FSpin->Text(), u"10");
  // Equal limits mean none.
  FSpin->SetMaxValue(0);
  FSpin->SetMinValue(0);
  FSpin->SetValue(-500);
  EXPECT_EQ(FSpin->Value(), -500);
}

TEST(Dates, WeekdaysMonthsAndText) {
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 21)), 2);  // a Monday
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // a Saturday, day 0
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);  // a Sunday before day 0
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(IncMonth(EncodeDate(2026, 1, 31), 1), EncodeDate(2026, 2, 28));
  EXPECT_EQ(IncMonth(EncodeDate(2026, 1, 15), -13), EncodeDate(2024, 12, 15));
  EXPECT_EQ(DateToText(EncodeDate(2026, 12, 21)), u"12/21/2026");
}

// The date picker, focused, on a given date with today 12/21/2026, its
// change and close-up events written to a trace.
class DatePicker : public HostedControls {
 protected:
  void Start(TDateTime aDate) {
    FPicker->SetDate(aDate);
    FPicker->SetToday(EncodeDate(2026, 12, 21));
    FPicker->SetOnChange([this](TObject*) { FTrace += "change;"; });
    FPicker->SetOnCloseUp([this](TObject*) { FTrace += "closeup;"; });
    FPicker->SetFocus();
  }
  std::string FTrace;
};

TEST_F(DatePicker, FieldsStepWithKeysAndTakeTypedDigits) {
  // The stored date drops its time.
  EXPECT_EQ(FPicker->Date(), 46377.0);
  Start(EncodeDate(2026, 12, 21));
  struct Edit {
    Word Key;       // 0: type Char
    char16_t Char;
    TDateTime Date;
    Integer Field;
  };
  const Edit edits[] = {
      {VK_UP, 0, EncodeDate(2026, 1, 21), 0},      // the month wraps within the year
      {VK_DOWN, 0, EncodeDate(2026, 12, 21), 0},
      {VK_RIGHT, 0, EncodeDate(2026, 12, 21), 1},
      {VK_UP, 0, EncodeDate(2026, 12, 22), 1},
      {0, u'3', EncodeDate(2026, 12, 3), 1},       // 3 may go on: 30, 31
      {0, u'1', EncodeDate(2026, 12, 31), 2},      // complete: on to the year
      {0, u'2', EncodeDate(2026, 12, 31), 2},      // a year takes four digits
      {0, u'0', EncodeDate(2026, 12, 31), 2},
      {0, u'2', EncodeDate(2026, 12, 31), 2},
      {0, u'7', EncodeDate(2027, 12, 31), 2},
      {VK_RIGHT, 0, EncodeDate(2027, 12, 31), 2},
      {VK_LEFT, 0, EncodeDate(2027, 12, 31), 1},
      {VK_UP, 0, EncodeDate(2027, 12, 1), 1},      // the day wraps within the month
      {VK_NEXT, 0, EncodeDate(2027, 11, 1), 1},
      {VK_LEFT, 0, EncodeDate(2027, 11, 1), 0},
      {0, u'4', EncodeDate(2027, 4, 1), 1},        // 4 cannot go on: on to the day
      {0, u'x', EncodeDate(2027, 4, 1), 1},
  };
  for (const Edit& e : edits) {
    if (e.Key) Key(e.Key);
    else InputChar(FForm, e.Char);
    EXPECT_EQ(FPicker->Date(), e.Date) << e.Key << " " << char(e.Char);
    EXPECT_EQ(FPicker->Field(), e.Field) << e.Key << " " << char(e.Char);
  }
  EXPECT_EQ(FTrace, "change;change;change;change;change;change;change;change;change;");  // one a date
}

// Alt+Down opens the calendar below the field; keys move in it and Enter
// chooses.
TEST_F(DatePicker, CalendarKeysMoveAndEnterChooses) {
  Start(EncodeDate(2026, 12, 21));
  Key(VK_DOWN, {ssAlt});
  ASSERT_TRUE(FPicker->DroppedDown());
  TMonthCalendarPopup* cal = FPicker->Calendar();
  EXPECT_EQ(cal->Top(), FPicker->Top() + FPicker->Height());
  EXPECT_EQ(cal->Left() + cal->Width(), FPicker->Left() + FPicker->Width());
  struct Step {
    Word Key;
    TDateTime Selected;
  };
  const Step steps[] = {
      {VK_RIGHT, EncodeDate(2026, 12, 22)}, {VK_DOWN, EncodeDate(2026, 12, 29)},
      {VK_DOWN, EncodeDate(2027, 1, 5)},    {VK_LEFT, EncodeDate(2027, 1, 4)},
      {VK_PRIOR, EncodeDate(2026, 12, 4)},  {VK_UP, EncodeDate(2026, 11, 27)},
  };
  for (const Step& s : steps) {
    Key(s.Key);
    EXPECT_EQ(cal->Selected(), s.Selected) << s.Key;
  }
  EXPECT_EQ(cal->Month(), 11);
  EXPECT_EQ(FPicker->Date(), EncodeDate(2026, 12, 21));  // not yet chosen
  Key(VK_RETURN);
  EXPECT_FALSE(FPicker->DroppedDown());
  EXPECT_EQ(FPicker->Date(), EncodeDate(2026, 11, 27));
  EXPECT_EQ(FTrace, "closeup;change;");
}

// The button opens; the title's arrows change the month; a click on a day
// chooses it. The grid starts on the Sunday of the first week; "Today"
// chooses today.
TEST_F(DatePicker, CalendarClicksChangeTheMonthAndChoose) {
  Start(EncodeDate(2026, 11, 27));
  Click(FPicker, Centre(FPicker->ButtonRect()));
  ASSERT_TRUE(FPicker->DroppedDown());
  TMonthCalendarPopup* cal = FPicker->Calendar();
  Click(cal, Centre(cal->NextRect()));
  Click(cal, Centre(cal->NextRect()));
  EXPECT_EQ(cal->Month(), 1);
  EXPECT_EQ(cal->Year(), 2027);
  Click(cal, Centre(cal->DayRect(EncodeDate(2027, 1, 13))));
  EXPECT_EQ(FPicker->Date(), EncodeDate(2027, 1, 13));
  EXPECT_FALSE(FPicker->DroppedDown());
  FPicker->DropDown();
  EXPECT_EQ(cal->DayRect(EncodeDate(2026, 12, 27)).Left, cal->DayRect(EncodeDate(2027, 1, 3)).Left);
  EXPECT_TRUE(cal->DayRect(EncodeDate(2026, 12, 26)).Top < cal->DayRect(EncodeDate(2027, 1, 1)).Bottom);
  Click(cal, Centre(cal->TodayRect()));
  EXPECT_EQ(FPicker->Date(), EncodeDate(2026, 12, 21));
}

// Esc and a click outside close without choosing.
TEST_F(DatePicker, EscapeAndAClickOutsideCloseWithoutChoosing) {
  Start(EncodeDate(2026, 12, 21));
  FPicker->DropDown();
  Key(VK_RIGHT);
  Key(VK_ESCAPE);
  EXPECT_FALSE(FPicker->DroppedDown());
  FPicker->DropDown();
  Click(FTree, Point(5, 140));
  EXPECT_FALSE(FPicker->DroppedDown());
  EXPECT_EQ(FPicker->Date(), EncodeDate(2026, 12, 21));
}

std::string Shown(TTreeView* T) {
  std::string s;
  for (TTreeNode* n = T->Items()->GetFirstNode(); n; n = n->GetNextVisible()) {
    s += KytToUtf8(n->Text());
    if (n == T->Selected()) s += "*";
    s += " ";
  }
  return s;
}

TEST_F(HostedControls, TreeViewReadsItsNodesAndExpandsWithMouseAndKeys) {
  TTreeNodes* items = FTree->Items();
  ASSERT_EQ(items->Count(), 7);
  EXPECT_EQ(items->RootCount(), 3);
  EXPECT_EQ(items->Item(3)->Text(), u"A2x");
  EXPECT_EQ(items->Item(3)->Level(), 2);
  EXPECT_EQ(items->GetStrings(), (std::vector<TKytString>{u"A", u"\tA1", u"\tA2", u"\t\tA2x", u"B", u"\tB1", u"C"}));
  EXPECT_EQ(Shown(FTree), "A B C ");

  FTree->SetFocus();
  struct Step {
    Word Key;
    const char* Shown;
  };
  const Step steps[] = {
      {VK_DOWN, "A* B C "},
      {VK_RIGHT, "A* A1 A2 B C "},
      {VK_RIGHT, "A A1* A2 B C "},
      {VK_DOWN, "A A1 A2* B C "},
      {VK_ADD, "A A1 A2* A2x B C "},
      {VK_DOWN, "A A1 A2 A2x* B C "},
      {VK_LEFT, "A A1 A2* A2x B C "},
      {VK_LEFT, "A A1 A2* B C "},
      {VK_LEFT, "A* A1 A2 B C "},
      {VK_LEFT, "A* B C "},
      {VK_END, "A B C* "},
      {VK_UP, "A B* C "},
      {VK_MULTIPLY, "A B* B1 C "},
      {VK_HOME, "A* B B1 C "},
      {VK_SUBTRACT, "A* B B1 C "},
  };
  for (const Step& s : steps) {
    Key(s.Key);
    EXPECT_EQ(Shown(FTree), s.Shown) << s.Key;
  }

  // The +/- button toggles; a click on the text selects; a double click
  // toggles; collapsing moves the selection up to the collapsed node.
  TTreeNode* a = items->Root(0);
  Click(FTree, Centre(FTree->ButtonRect(a)));
  EXPECT_EQ(Shown(FTree), "A* A1 A2 B B1 C ");
  TTreeNode* a2 = a->Item(1);
  Click(FTree, Centre(FTree->TextRect(a2)));
  EXPECT_EQ(FTree->Selected(), a2);
  Click(FTree, Centre(FTree->TextRect(a2)), true);
  EXPECT_EQ(Shown(FTree), "A A1 A2* A2x B B1 C ");
  Click(FTree, Centre(FTree->ButtonRect(a)));
  EXPECT_EQ(Shown(FTree), "A* B B1 C ");
  EXPECT_EQ(FTree->GetNodeAt(10, FTree->NodeRect(items->Root(1)).Top + 1), items->Root(1));

  // Deleting the selected node's parent clears the selection.
  std::string changes;
  FTree->SetOnChange([&](TObject*, TTreeNode* n) { changes += n ? KytToUtf8(n->Text()) : std::string("none"); });
  FTree->SetSelected(items->Root(1)->Item(0));
  items->Delete(items->Root(1));
  EXPECT_EQ(FTree->Selected(), nullptr);
  EXPECT_EQ(changes, "B1none");
  EXPECT_EQ(Shown(FTree), "A C ");
}

TEST_F(HostedControls, TreeViewScrollsToKeepTheSelectionShown) {
  TTreeNodes* items = FTree->Items();
  items->Clear();
  for (Integer i = 0; i < 30; ++i) items->AddChild(nullptr, u"Node " + IntToStr(i));
  FTree->SetFocus();
  Key(VK_END);
  TRect r = FTree->NodeRect(FTree->Selected());
  EXPECT_GE(r.Top, 0);
  EXPECT_LE(r.Bottom, FTree->Height() - 2);
  EXPECT_NE(FTree->TopItem(), items->Root(0));
  Key(VK_HOME);
  EXPECT_EQ(FTree->TopItem(), items->Root(0));
}

}  // namespace
}  // namespace kyt
