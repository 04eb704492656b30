// Modal forms and message boxes: the modal loop (owner disabled, focus
// given back, nested loops, a form freed under its loop), and the message
// boxes' buttons with Enter, Esc and mnemonics.
#include <gtest/gtest.h>

#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"
#include "tests/vcl/dialog_input.h"

namespace kyt {
namespace {

using namespace testing_dialogs;

// Runs each modal test against a main form with two edits. ShowModal and MessageDlg do not return
// until the dialog is answered, so a test queues its steps in FScript first; they then run inside
// the modal loop and are given the dialog.
class ModalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->CreateForm(FMain);
    FMain->SetBounds(0, 0, 400, 300);
    FFirst = AddEdit(10);
    FSecond = AddEdit(40);
    FMain->Show();
    // The focus goes to the second edit, so finding it there after a dialog shows that it was
    // given back and not just set on the first control.
    FSecond->SetFocus();
  }
  void TearDown() override { FreeApplication(); }
  TEdit* AddEdit(Integer Top) {
    auto* e = TComponent::Create<TEdit>(FMain);
    e->SetParent(FMain);
    e->SetBounds(10, Top, 100, 21);
    e->SetTabStop(true);
    return e;
  }

  TForm* FMain = nullptr;
  TEdit* FFirst = nullptr;
  TEdit* FSecond = nullptr;
  TModalSteps FScript;
};

TEST_F(ModalTest, MessageBoxButtonsAnswerEnterEscAndMnemonics) {
  struct Case {
    const char* What;
    TMsgDlgButtons Buttons;
    Word Key;
    TShiftState Shift;
    TModalResult Expected;
  };
  const Case cases[] = {
      {"OK alone: Enter", {mbOK}, VK_RETURN, {}, mrOk},
      {"OK alone: Esc clicks it too", {mbOK}, VK_ESCAPE, {}, mrOk},
      {"Yes/No: Enter is Yes", mbYesNo, VK_RETURN, {}, mrYes},
      {"Yes/No: Esc is No", mbYesNo, VK_ESCAPE, {}, mrNo},
      {"Yes/No/Cancel: Esc is Cancel", mbYesNoCancel, VK_ESCAPE, {}, mrCancel},
      {"Yes/No/Cancel: N is No", mbYesNoCancel, 'N', {}, mrNo},
      {"Yes/No/Cancel: Alt+N is No", mbYesNoCancel, 'N', {ssAlt}, mrNo},
      {"Abort/Retry/Ignore: R is Retry", mbAbortRetryIgnore, 'R', {}, mrRetry},
      {"Abort/Retry/Ignore: Enter is the first", mbAbortRetryIgnore, VK_RETURN, {}, mrAbort},
      // No cancel button: Esc does nothing; the loop then gives up.
      {"Abort/Retry/Ignore: Esc is nothing", mbAbortRetryIgnore, VK_ESCAPE, {}, mrCancel},
      {"Tab moves Enter to the next button", mbYesNo, VK_TAB, {}, mrNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The step must be queued before MessageDlg blocks. Capturing c by reference is fine because
    // the step runs within the same pass of the loop.
    FScript.Then([&](TCustomForm* d) {
      // A plain letter is sent as a typed character, in lower case: 'N' is 78, and 78 + 32 is 'n'.
      // With Alt it is sent as a key, so both ways of using a mnemonic are covered.
      if (c.Key == 'N' || c.Key == 'R') {
        if (c.Shift.Contains(ssAlt)) Key(d, c.Key, c.Shift);
        else InputChar(d, static_cast<char16_t>(c.Key + 32));
        Application->ProcessMessages();
      } else {
        Key(d, c.Key);
      }
    });
    // Tab only moves the focus from Yes to No and leaves the box open, so a second step has to
    // press Enter, which then answers mrNo.
    if (c.Key == VK_TAB) FScript.Then([](TCustomForm* d) { Key(d, VK_RETURN); });
    EXPECT_EQ(MessageDlg(u"Save changes?", mtConfirmation, c.Buttons), c.Expected);
  }
}

TEST_F(ModalTest, MessageBoxCaptionFollowsTheTypeAndTheTextWraps) {
  // The title is set first because a box of type mtCustom has no caption of its own and shows the
  // application's title.
  Application->SetTitle(u"My Program");
  const std::pair<TMsgDlgType, const char16_t*> cases[] = {{mtWarning, u"Warning"},
                                                           {mtError, u"Error"},
                                                           {mtInformation, u"Information"},
                                                           {mtConfirmation, u"Confirm"},
                                                           {mtCustom, u"My Program"}};
  for (auto [type, caption] : cases) {
    TComponentPtr<TForm> f(CreateMessageDialog(u"Short", type, {mbOK}));
    EXPECT_EQ(f->Caption(), caption);
  }
  TComponentPtr<TForm> shortOne(CreateMessageDialog(u"Short", mtInformation, {mbOK}));
  TKytString long_;
  // This makes 1500 characters, far too many for one line. The box has to grow in height, while
  // its width stays within half the screen plus an allowance of 100.
  for (int i = 0; i < 300; ++i) long_ += u"word ";
  TComponentPtr<TForm> longOne(CreateMessageDialog(long_, mtInformation, {mbOK}));
  EXPECT_GT(longOne->ClientHeight(), shortOne->ClientHeight());
  EXPECT_LE(longOne->ClientWidth(), Screen->Width() / 2 + 100);
}

TEST_F(ModalTest, OwnerIsDisabledWhileModalAndFocusComesBack) {
  // mainEnabled starts as true so that a step that never ran would fail the check after the
  // dialog.
  bool mainEnabled = true, typedIntoMain = false;
  FScript.Then([&](TCustomForm* d) {
    mainEnabled = IsWindowEnabled(FMain->Handle());
    EXPECT_EQ(Screen->ActiveForm(), d);
    // Keys and clicks sent to the disabled form go nowhere.
    InputChar(FMain, u'x');
    Application->ProcessMessages();
    // FSecond was empty and had the focus before the dialog opened, so any text in it could only
    // be the 'x' sent to the disabled form.
    typedIntoMain = !FSecond->Text().empty();
    Key(d, VK_RETURN);
  });
  EXPECT_EQ(MessageDlg(u"Go on?", mtConfirmation, mbYesNo), mrYes);
  EXPECT_FALSE(mainEnabled);
  EXPECT_FALSE(typedIntoMain);
  EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));
  EXPECT_EQ(Screen->ActiveForm(), FMain);
  EXPECT_TRUE(FSecond->Focused());
  EXPECT_EQ(FScript.Ran(), 1);
}

TEST_F(ModalTest, NestedModalFormsUnwindInOrder) {
  TModalResult inner = mrNone;
  bool outerDisabledDuringInner = false;
  TComponentPtr<TForm> outer(CreateMessageDialog(u"Outer", mtInformation, mbOKCancel));
  FScript.Then([&](TCustomForm* d) {
    ASSERT_EQ(d, outer.get());
    // Queued from inside the outer step, this one is run by the next loop to start, that of the
    // inner message box.
    FScript.Then([&](TCustomForm* d2) {
      outerDisabledDuringInner = !IsWindowEnabled(outer->Handle()) && !IsWindowEnabled(FMain->Handle());
      EXPECT_EQ(ActiveModalForm(), d2);
      Key(d2, VK_ESCAPE);
    });
    inner = MessageDlg(u"Inner", mtWarning, mbYesNo);
    // Ending the inner loop enables only what that loop had disabled. The outer form can be used
    // again, but the main form stays disabled until the outer loop ends too.
    EXPECT_TRUE(IsWindowEnabled(outer->Handle()));
    EXPECT_FALSE(IsWindowEnabled(FMain->Handle()));
    EXPECT_EQ(Screen->ActiveForm(), outer.get());
    Key(d, VK_RETURN);
  });
  EXPECT_EQ(outer->ShowModal(), mrOk);
  EXPECT_EQ(inner, mrNo);
  EXPECT_TRUE(outerDisabledDuringInner);
  EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));
  // ShowModal hides the form but does not free it, so outer can still be asked after the loop.
  EXPECT_FALSE(outer->Visible());
  EXPECT_EQ(ActiveModalForm(), nullptr);
  EXPECT_TRUE(FSecond->Focused());
}

TEST_F(ModalTest, CloseGivesCancelAndCloseQueryCanRefuse) {
  TComponentPtr<TForm> f(CreateMessageDialog(u"Text", mtInformation, mbYesNo));
  Integer asked = 0;
  // The first call makes asked 1, and 1 > 1 refuses the close; the second makes it 2 and allows
  // it. The refused close must leave the loop running, or the second step would not get its turn.
  f->SetOnCloseQuery([&](TObject*, bool& can) { can = ++asked > 1; });
  FScript.Then([](TCustomForm* d) { InputClose(d); });
  FScript.Then([&](TCustomForm* d) {
    EXPECT_TRUE(d->Visible());  // the first close was refused
    InputClose(d);
  });
  // Closing the window gives mrCancel even though this box has only Yes and No buttons.
  EXPECT_EQ(f->ShowModal(), mrCancel);
  EXPECT_EQ(asked, 2);
  // A visible form cannot be made modal.
  f->Show();
  EXPECT_THROW(f->ShowModal(), EInvalidOperation);
}

TEST_F(ModalTest, FormFreedUnderItsLoopEndsItAsCancel) {
  // A raw pointer is used here because the step frees the form during its own loop. After
  // ShowModal returns, f dangles and must not be touched.
  TForm* f = CreateMessageDialog(u"Going away", mtWarning, {mbOK});
  FScript.Then([](TCustomForm* d) { d->Free(); });
  EXPECT_EQ(f->ShowModal(), mrCancel);
  EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));
  EXPECT_EQ(ActiveModalForm(), nullptr);
  EXPECT_TRUE(FSecond->Focused());
}

TEST_F(ModalTest, OwnerFreedUnderADialogLeavesTheDialogWorking) {
  TComponentPtr<TForm> f(CreateMessageDialog(u"Owner goes", mtWarning, {mbOK}));
  EXPECT_EQ(f->PopupParent(), FMain);
  FScript.Then([&](TCustomForm* d) {
    FMain->Free();
    // Cleared at once, since the form is gone. The dialog is held by f and outlives the main form;
    // its PopupParent is reset to null.
    FMain = nullptr;
    EXPECT_EQ(d->PopupParent(), nullptr);
    Key(d, VK_RETURN);
  });
  EXPECT_EQ(f->ShowModal(), mrOk);
}

}  // namespace
}  // namespace kyt
