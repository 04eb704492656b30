// The find and replace dialogs and the search actions on an edit control:
// searching forward and backward, whole words and case, replacing one and
// all, the "Cannot find" message, and dialogs freed while they are open.
#include <gtest/gtest.h>

#include "platform/rtl/strings.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/dialogs_find.h"
#include "platform/vcl/stdactns.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"
#include "tests/vcl/dialog_input.h"

namespace kyt {
namespace {

using namespace testing_dialogs;

TEST(FindInText, ForwardBackwardWholeWordAndCase) {
  const TKytString text = u"The cat sat; the Cat scattered. CAT!";
  const TFindOptions down{frDown}, up{}, downCase{frDown, frMatchCase}, downWord{frDown, frWholeWord},
      upWord{frWholeWord}, upWordCase{frWholeWord, frMatchCase};
  struct Case {
    const char16_t* Find;
    Integer Start;
    TFindOptions Options;
    Integer Expected;
  };
  const Case cases[] = {
      {u"cat", 0, down, 4},          // first match, any case
      {u"cat", 5, down, 17},         // "Cat" after the first
      {u"cat", 18, down, 22},        // inside "scattered"
      {u"cat", 18, downWord, 32},    // whole word skips "scattered"
      {u"Cat", 0, downCase, 17},     // case kept
      {u"CAT", 33, down, -1},        // nothing after the last
      {u"cat", 36, up, 32},          // backward from the end
      {u"cat", 32, up, 22},          // a match must end at or before Start
      {u"cat", 32, upWord, 17},      // backward, whole word
      {u"cat", 36, upWordCase, 4},   // backward, whole word, case kept
      {u"", 0, down, -1},            // empty text finds nothing
      {u"sat; the", 0, down, 8},     // spaces and punctuation inside
      {u"; ", 0, downWord, 11},      // a word test only where the text has a word edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "find " << KytToUtf8(c.Find) << " from " << c.Start);
    EXPECT_EQ(FindInText(text, c.Find, c.Start, c.Options), c.Expected);
  }
  // Letters beyond ASCII fold too.
  EXPECT_EQ(FindInText(u"Straße ÄRGER Ölung", u"ärger", 0, down), 7);
  EXPECT_EQ(FindInText(u"ПРИВЕТ мир", u"привет", 0, down), 0);
}

class SearchActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->CreateForm(FMain);
    FMain->SetBounds(0, 0, 500, 300);
    FEdit = TComponent::Create<TEdit>(FMain);
    FEdit->SetParent(FMain);
    FEdit->SetBounds(10, 10, 300, 21);
    FEdit->SetText(u"one two One three one");
    auto* list = TComponent::Create<TActionList>(FMain);
    FFind = TComponent::Create<TSearchFind>(FMain);
    FFind->SetActionList(list);
    FReplace = TComponent::Create<TSearchReplace>(FMain);
    FReplace->SetActionList(list);
    FNext = TComponent::Create<TSearchFindNext>(FMain);
    FNext->SetActionList(list);
    FNext->SetSearchFind(FFind);
    FMain->Show();
    FEdit->SetFocus();
    FEdit->SetSelStart(0);
    FEdit->SetSelLength(0);
    // Message boxes opened by a search: their text is kept, Enter closes.
    SetModalDriver([this](TCustomForm* d) {
      for (Integer i = 0; i < d->ControlCount(); ++i)
        if (d->Controls(i)->Caption().starts_with(u"Cannot find")) FMessages.push_back(d->Controls(i)->Caption());
      InputKey(d, VK_RETURN, true);
      InputKey(d, VK_RETURN, false);
      Application->ProcessMessages();
      return true;
    });
  }
  void TearDown() override {
    SetModalDriver(nullptr);
    FreeApplication();
  }
  TKytString Selected() const { return FEdit->SelText(); }

  TForm* FMain = nullptr;
  TEdit* FEdit = nullptr;
  TSearchFind* FFind = nullptr;
  TSearchReplace* FReplace = nullptr;
  TSearchFindNext* FNext = nullptr;
  std::vector<TKytString> FMessages;
};

TEST_F(SearchActionsTest, CtrlFOpensFindAndEnterSelectsEachMatchUntilNoneIsLeft) {
  Key(FMain, 'F', {ssCtrl});
  TForm* dlg = FFind->Dialog()->Form();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->Visible());
  EXPECT_EQ(dlg->Caption(), u"Find");
  EXPECT_EQ(Screen->ActiveForm(), dlg);
  EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));  // not modal
  EXPECT_EQ(dlg->PopupParent(), FMain);
  Type(dlg, u"one");
  const Integer expected[] = {0, 8, 18};
  for (Integer at : expected) {
    Key(dlg, VK_RETURN);
    EXPECT_EQ(FEdit->SelStart(), at);
    EXPECT_EQ(FEdit->SelLength(), 3);
  }
  EXPECT_TRUE(FMessages.empty());
  Key(dlg, VK_RETURN);
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0], u"Cannot find \"one\"");
  EXPECT_EQ(FEdit->SelStart(), 18);  // the last match stays selected
  // Up, with match case (Alt+U, Alt+C): from the end back to the first "one".
  Key(dlg, 'U', {ssAlt});
  Key(dlg, 'C', {ssAlt});
  Key(dlg, VK_RETURN);
  EXPECT_EQ(FEdit->SelStart(), 0);
  EXPECT_TRUE(FFind->Dialog()->Options().Contains(frMatchCase));
  EXPECT_FALSE(FFind->Dialog()->Options().Contains(frDown));
  // Esc closes the dialog; the form and its edit have the focus again.
  bool closed = false;
  FFind->Dialog()->SetOnClose([&](TObject*) { closed = true; });
  Key(dlg, VK_ESCAPE);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(dlg->Visible());
  EXPECT_EQ(Screen->ActiveForm(), FMain);
  EXPECT_TRUE(FEdit->Focused());
}

TEST_F(SearchActionsTest, FindNextRepeatsTheLastSearchAndOpensFindFirst) {
  Key(FMain, VK_F3);  // nothing searched yet: the find dialog opens
  TForm* dlg = FFind->Dialog()->Form();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->Visible());
  Type(dlg, u"ONE");
  Key(dlg, VK_ESCAPE);
  EXPECT_EQ(FFind->Dialog()->FindText(), u"");  // Cancel keeps nothing typed unsearched
  Key(FMain, 'F', {ssCtrl});
  Type(dlg, u"ONE");
  Key(dlg, VK_RETURN);
  Key(dlg, VK_ESCAPE);
  EXPECT_EQ(FEdit->SelStart(), 0);
  Key(FMain, VK_F3);
  EXPECT_EQ(FEdit->SelStart(), 8);
  EXPECT_FALSE(dlg->Visible());
}

TEST_F(SearchActionsTest, ReplaceOneAndAll) {
  struct Case {
    const char* What;
    const char16_t* Find;
    const char16_t* With;
    TFindOptions Options;
    bool All;
    Integer Count;
    const char16_t* Result;
  };
  const Case cases[] = {
      {"all, any case", u"one", u"1", {frDown}, true, 3, u"1 two 1 three 1"},
      {"all, case kept", u"One", u"1", {frDown, frMatchCase}, true, 1, u"one two 1 three one"},
      {"all, whole word", u"t", u"T", {frDown, frWholeWord}, true, 0, u"one two One three one"},
      {"all, longer text", u"two", u"deux deux", {frDown}, true, 1, u"one deux deux One three one"},
      {"one: first press selects", u"three", u"3", {frDown}, false, 1, u"one two One three one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    FEdit->SetText(u"one two One three one");
    FEdit->SetSelStart(0);
    FEdit->SetSelLength(0);
    FMessages.clear();
    FReplace->Execute();
    FReplace->ReplaceDialog()->SetFindText(c.Find);
    FReplace->ReplaceDialog()->SetReplaceText(c.With);
    FReplace->ReplaceDialog()->SetOptions(c.Options);
    EXPECT_EQ(FReplace->Replace(c.All), c.Count);
    EXPECT_EQ(FEdit->Text(), c.Result);
    EXPECT_EQ(FMessages.size(), c.Count == 0 ? 1u : 0u);
    FReplace->Dialog()->CloseDialog();
    FEdit->SetFocus();
  }
}

TEST_F(SearchActionsTest, ReplaceButtonsReplaceTheSelectedMatchThenTheRest) {
  FReplace->Execute();
  TForm* dlg = FReplace->Dialog()->Form();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->Caption(), u"Replace");
  Type(dlg, u"one");
  Key(dlg, VK_TAB);
  Type(dlg, u"1");
  Key(dlg, 'R', {ssAlt});  // Replace: nothing selected yet, so it selects the first
  EXPECT_EQ(FEdit->Text(), u"one two One three one");
  EXPECT_EQ(FEdit->SelStart(), 0);
  Key(dlg, 'R', {ssAlt});  // replaces it and selects the next
  EXPECT_EQ(FEdit->Text(), u"1 two One three one");
  EXPECT_EQ(FEdit->SelStart(), 6);
  Key(dlg, 'A', {ssAlt});  // Replace All: the rest
  EXPECT_EQ(FEdit->Text(), u"1 two 1 three 1");
  EXPECT_TRUE(FReplace->Dialog()->Options().Contains(frReplaceAll));
  FEdit->Undo();  // one undo takes Replace All back
  EXPECT_EQ(FEdit->Text(), u"1 two One three one");
}

TEST_F(SearchActionsTest, DialogAndEditFreedWhileOpenLeaveNothingBehind) {
  Key(FMain, 'F', {ssCtrl});
  TForm* dlg = FFind->Dialog()->Form();
  ASSERT_NE(dlg, nullptr);
  Type(dlg, u"two");
  FEdit->Free();  // the edit goes while the dialog searches it
  FEdit = nullptr;
  EXPECT_EQ(FFind->SearchControl(), nullptr);
  Key(dlg, VK_RETURN);
  EXPECT_EQ(FMessages.size(), 1u);
  FFind->Free();  // and the action with its open dialog
  EXPECT_EQ(Screen->ActiveForm() == dlg, false);
  // The replace dialog stays open while the application goes.
  FReplace->Execute();
  ASSERT_TRUE(FReplace->Dialog()->Showing());
}

}  // namespace
}  // namespace kyt
