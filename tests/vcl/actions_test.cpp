// Actions and their clients: state reaching every client, radio groups with
// AutoCheck, shortcuts dispatched by the form with modifiers and focus,
// standard actions, shortcut texts, reading from a form description, and
// actions and clients freed in either order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/strings.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdactns.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {
namespace {

// A client of another kind (a ribbon or menu item would look like this): a
// plain object whose link is a TActionLink descendant.
struct TItem {
  TKytString Caption;
  bool Enabled = true, Checked = false, Visible = true;
  TKytString Hint;
  Integer ImageIndex = -1;
  TShortCut ShortCut = scNone;
  int Changes = 0;
};

// The action pushes each new value through these setters. They write straight into the item,
// except for the caption, which is tested first. The item is held by reference, so it must outlive
// the link: the test declares the item before the link, and locals are destroyed in reverse order.
class TItemLink : public TActionLink {
 public:
  TItemLink(TObject* Owner, TItem& Item) : TActionLink(Owner), FItem(Item) {
    // Each change notice adds one to the item's counter. How many notices one setter causes is
    // left open, so the test asks only for more than zero.
    OnChange = [this](TObject*) { ++FItem.Changes; };
  }
  void SetCaption(const TKytString& v) override {
    // The caption is replaced only while the item still shows the action's own text. This works
    // because the action still reports its old caption during the call: going from "&Bold" to
    // "B&old", the item's "&Bold" equals the old caption and is overwritten. If the action stored
    // the new text first, the comparison would fail and the item would keep "&Bold".
    if (IsCaptionLinked() && FItem.Caption == CustomAction()->Caption()) FItem.Caption = v;
  }
  void SetChecked(bool v) override { FItem.Checked = v; }
  void SetEnabled(bool v) override { FItem.Enabled = v; }
  void SetHint(const TKytString& v) override { FItem.Hint = v; }
  void SetImageIndex(Integer v) override { FItem.ImageIndex = v; }
  void SetShortCut(TShortCut v) override { FItem.ShortCut = v; }
  void SetVisible(bool v) override { FItem.Visible = v; }

 private:
  TItem& FItem;
};

// Everything the helpers create is owned by the form, so the tests free a component only when its
// going away is the point being tested. Locals of a test, such as a link, are destroyed before
// TearDown frees the application.
class Actions : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Application->CreateForm(FForm);
    FForm->SetBounds(0, 0, 300, 200);
    FList = TComponent::Create<TActionList>(FForm);
  }
  void TearDown() override {
    FreeApplication();
    // The clipboard keeps its text beyond a single test. Without this, text copied in one test
    // would enable the paste action in the next, where EditActionsFollowTheFocusedEdit counts on
    // starting with nothing to paste.
    Clipboard()->Clear();
  }
  // The form owns the action and the list merely contains it. That is why the last test can free
  // the list and still use an action that was in it.
  TAction* NewAction(const TKytString& Caption) {
    TAction* a = TComponent::Create<TAction>(FForm);
    a->SetActionList(FList);
    a->SetCaption(Caption);
    return a;
  }
  // Each control is 120 by 20 at left 10. Callers step Top by 30 so that controls don't overlap,
  // and a click at (5, 5) in client coordinates lands inside any of them.
  template <typename T>
  T* Place(Integer Top) {
    T* c = TComponent::Create<T>(FForm);
    c->SetParent(FForm);
    c->SetBounds(10, Top, 120, 20);
    return c;
  }
  TForm* FForm = nullptr;
  TActionList* FList = nullptr;
};

TEST_F(Actions, StateReachesEveryClient) {
  TAction* a = NewAction(u"&Bold");
  a->SetHint(u"Bold|Makes the selection bold");
  TButton* button = Place<TButton>(10);
  TCheckBox* check = Place<TCheckBox>(40);
  TRadioButton* radio = Place<TRadioButton>(70);
  TItem item;
  // The link takes the form as its owner argument but lives on the stack, so it is destroyed at
  // the end of the test body while the action still exists.
  TItemLink link(FForm, item);
  button->SetAction(a);
  check->SetAction(a);
  radio->SetAction(a);
  link.SetAction(a);
  item.Caption = a->Caption();  // the item starts from the action, as a control does
  item.Hint = a->Hint();
  // Three controls and the plain item's link: a link counts as a client whether or not a control
  // stands behind it.
  EXPECT_EQ(a->ClientCount(), 4);

  struct TState {
    const char16_t* caption;
    bool enabled, checked, visible;
    const char16_t* hint;
  };
  // The steps build on each other, so each expected state is the previous one with one change. The
  // hint set in "hint" is therefore still there in "back", which restores only visibility,
  // enabling and the check mark. The first step changes nothing and checks what SetAction alone
  // copied.
  const struct {
    const char* change;
    std::function<void()> apply;
    TState expected;
  } steps[] = {
      {"linked", [] {}, {u"&Bold", true, false, true, u"Bold|Makes the selection bold"}},
      {"caption", [&] { a->SetCaption(u"B&old"); }, {u"B&old", true, false, true, u"Bold|Makes the selection bold"}},
      {"disabled", [&] { a->SetEnabled(false); }, {u"B&old", false, false, true, u"Bold|Makes the selection bold"}},
      {"checked", [&] { a->SetChecked(true); }, {u"B&old", false, true, true, u"Bold|Makes the selection bold"}},
      {"hint", [&] { a->SetHint(u"Thick"); }, {u"B&old", false, true, true, u"Thick"}},
      {"hidden", [&] { a->SetVisible(false); }, {u"B&old", false, true, false, u"Thick"}},
      {"back", [&] {
         a->SetVisible(true);
         a->SetEnabled(true);
         a->SetChecked(false);
       },
       {u"B&old", true, false, true, u"Thick"}},
  };
  for (const auto& s : steps) {
    // The change is applied once, then all clients are compared, so a client that misses one step
    // also shows up in later ones.
    s.apply();
    SCOPED_TRACE(s.change);
    for (TControl* c : std::vector<TControl*>{button, check, radio}) {
      SCOPED_TRACE(KytToUtf8(c->ClassName()));
      EXPECT_EQ(c->Caption(), s.expected.caption);
      EXPECT_EQ(c->Enabled(), s.expected.enabled);
      EXPECT_EQ(c->Visible(), s.expected.visible);
      EXPECT_EQ(c->Hint(), s.expected.hint) << KytToUtf8(c->ClassName());
    }
    // The check mark is compared on the check box, the radio button and the item; the push button
    // is left out of this comparison.
    EXPECT_EQ(check->Checked(), s.expected.checked);
    EXPECT_EQ(radio->Checked(), s.expected.checked);
    EXPECT_EQ(item.Caption, s.expected.caption);
    EXPECT_EQ(item.Enabled, s.expected.enabled);
    EXPECT_EQ(item.Checked, s.expected.checked);
    EXPECT_EQ(item.Visible, s.expected.visible);
    EXPECT_EQ(item.Hint, s.expected.hint);
  }
  EXPECT_GT(item.Changes, 0);

  // A value a client set for itself is no longer linked and stays.
  button->SetCaption(u"Mine");
  // At this point the button says "Mine" while the action says "B&old", so the button is passed
  // over. The check box still shows "B&old" and follows to "Theirs".
  a->SetCaption(u"Theirs");
  EXPECT_EQ(button->Caption(), u"Mine");
  EXPECT_EQ(check->Caption(), u"Theirs");
  // Image index and shortcut are read back from the plain item alone, since its link stores both
  // in fields the test can see.
  a->SetImageIndex(3);
  a->SetShortCut(scCtrl | 'B');
  EXPECT_EQ(item.ImageIndex, 3);
  EXPECT_EQ(item.ShortCut, scCtrl | 'B');
}

TEST_F(Actions, ClicksExecuteAndTheControlsOwnHandlerComesFirst) {
  TAction* a = NewAction(u"Go");
  int executed = 0, clicked = 0;
  a->SetOnExecute([&](TObject* Sender) {
    EXPECT_EQ(Sender, a);
    ++executed;
  });
  TButton* b = Place<TButton>(10);
  b->SetAction(a);
  TComponent* seen = nullptr;
  // The handler samples ActionComponent during the update that belongs to the click, because the
  // value is set only while a client is executing the action and is null again afterwards.
  a->SetOnUpdate([&](TObject*) { seen = a->ActionComponent(); });
  // A click takes both messages. The last argument packs the position, y in the high word and x in
  // the low word, so 0x00050005 is the point (5, 5) inside the button.
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0x00050005);
  b->Perform(WM_LBUTTONUP, 0, 0x00050005);
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(seen, b);  // the action knows which client executed it
  EXPECT_EQ(a->ActionComponent(), nullptr);
  a->SetEnabled(false);  // a disabled action does not execute
  // Disabling the action has disabled the button as well. The button is enabled again by hand so
  // that the click gets through and it is the action itself that must refuse; otherwise the test
  // would only show that a disabled button ignores the mouse.
  b->SetEnabled(true);
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0x00050005);
  b->Perform(WM_LBUTTONUP, 0, 0x00050005);
  EXPECT_EQ(executed, 1);
  a->SetEnabled(true);
  // A handler that differs from the action's takes the click in place of the action: clicked goes
  // to 1 while executed stays at 1.
  b->SetOnClick([&](TObject*) { ++clicked; });
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0x00050005);
  b->Perform(WM_LBUTTONUP, 0, 0x00050005);
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(clicked, 1);
}

TEST_F(Actions, GroupIndexWithAutoCheckBehavesAsRadioItems) {
  TAction* luna = NewAction(u"Luna");
  TAction* obsidian = NewAction(u"Obsidian");
  TAction* silver = NewAction(u"Silver");
  TAction* bold = NewAction(u"Bold");  // a plain check item
  // The three styles share group 10, so checking one unchecks the other two. The action for bold
  // gets AutoCheck but no group index, which makes it toggle on its own.
  for (TAction* a : {luna, obsidian, silver}) {
    a->SetAutoCheck(true);
    a->SetGroupIndex(10);
  }
  bold->SetAutoCheck(true);
  luna->SetChecked(true);
  // The check boxes show two of them; clicking one executes its action.
  TCheckBox* lunaBox = Place<TCheckBox>(10);
  TCheckBox* boldBox = Place<TCheckBox>(40);
  lunaBox->SetAction(luna);
  boldBox->SetAction(bold);
  EXPECT_TRUE(lunaBox->Checked());

  // The rows run in order on the same actions, and each starts from the state the row before left.
  // Executing obsidian twice keeps it checked, since a group member is not toggled off by Execute,
  // while bold goes on and then off and leaves luna checked throughout.
  const struct {
    TAction* executed;
    bool luna, obsidian, silver, bold;
  } steps[] = {
      {obsidian, false, true, false, false}, {obsidian, false, true, false, false},  // stays checked
      {silver, false, false, true, false},   {luna, true, false, false, false},
      {bold, true, false, false, true},      {bold, true, false, false, false},  // a check item toggles
  };
  int i = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(i++);
    s.executed->Execute();
    EXPECT_EQ(luna->Checked(), s.luna);
    EXPECT_EQ(obsidian->Checked(), s.obsidian);
    EXPECT_EQ(silver->Checked(), s.silver);
    EXPECT_EQ(bold->Checked(), s.bold);
    // The boxes are never set directly in the loop, so their state shows that a change made
    // through the action, or through another member of its group, reaches the client.
    EXPECT_EQ(lunaBox->Checked(), s.luna);
    EXPECT_EQ(boldBox->Checked(), s.bold);
  }
  // Clicking the check box of an AutoCheck action goes through the action.
  boldBox->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0x00050005);
  boldBox->Perform(WM_LBUTTONUP, 0, 0x00050005);
  // The last row left bold unchecked, so a single toggle must leave both action and box checked.
  // If the click toggled the state twice, the two would cancel out and this would fail.
  EXPECT_TRUE(bold->Checked());
  EXPECT_TRUE(boldBox->Checked());
  // Checking in code unchecks the group too; unchecking leaves the others.
  silver->SetChecked(true);
  EXPECT_FALSE(luna->Checked());
  EXPECT_FALSE(lunaBox->Checked());
  // Execute leaves one member of the group checked, but code may clear the checked one and leave
  // the group with none.
  silver->SetChecked(false);
  EXPECT_FALSE(luna->Checked() || obsidian->Checked() || silver->Checked());
}

TEST_F(Actions, ShortcutsReachTheActionWithModifiersAndFocus) {
  TEdit* edit = Place<TEdit>(10);
  TButton* button = Place<TButton>(40);
  // No shortcut is assigned here: the standard paste action brings Ctrl+V with it.
  TEditPaste* paste = TComponent::Create<TEditPaste>(FForm);
  paste->SetActionList(FList);
  TAction* bold = NewAction(u"Bold");
  bold->SetShortCut(TextToShortCut(u"Ctrl+B"));
  int bolds = 0;
  bold->SetOnExecute([&](TObject*) { ++bolds; });
  TAction* off = NewAction(u"Off");
  off->SetShortCut(scCtrl | scShift | 'B');
  // The handler reports a failure by itself, so the test catches a wrong run even though no
  // counter is compared for this action.
  off->SetOnExecute([&](TObject*) { ADD_FAILURE() << "a disabled action ran"; });
  off->SetEnabled(false);
  // The form has to be shown before its controls are given the focus and keys are sent to it.
  FForm->Show();
  Clipboard()->SetAsText(u"XY");

  // The bolds column is a running total over all rows, not a count per row, so rows must not be
  // reordered without recounting. It goes 1, 2, 3 at the three plain Ctrl+B rows and stays at 3
  // when Shift or Alt is added, because modifiers must match exactly.
  const struct {
    TWinControl* focus;
    Word key;
    TShiftState shift;
    int bolds;
    const char16_t* editText;
  } cases[] = {
      {edit, 'V', {ssCtrl}, 0, u"XY"},           // Ctrl+V pastes into the focused edit
      {edit, 'V', {}, 0, u""},                   // V alone is no shortcut
      {edit, 'V', {ssCtrl, ssShift}, 0, u""},    // neither is Shift+Ctrl+V
      {edit, 'B', {ssCtrl}, 1, u""},             // Ctrl+B reaches its action from the edit
      {button, 'B', {ssCtrl}, 2, u""},           // and from a button
      {button, 'V', {ssCtrl}, 2, u""},           // paste has no edit to act on
      {nullptr, 'B', {ssCtrl}, 3, u""},          // and from the form itself
      {edit, 'B', {ssCtrl, ssShift}, 3, u""},    // a disabled action lets the key go on
      {edit, 'B', {ssCtrl, ssAlt}, 3, u""},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(i++);
    // Emptying the edit first makes editText show the effect of this row's key alone. The
    // clipboard keeps "XY" for all rows, so a paste is recognised by that text.
    edit->SetText(u"");
    // A row without a control gives the focus to the form's own window, which shows that the
    // shortcut needs no focused control.
    if (c.focus) c.focus->SetFocus();
    else SetFocus(FForm->Handle());
    InputKey(FForm, c.key, true, c.shift);
    InputKey(FForm, c.key, false, c.shift);
    // Handling whatever the keys left in the queue before comparing keeps a late effect from being
    // counted in the next row.
    Application->ProcessMessages();
    EXPECT_EQ(bolds, c.bolds);
    EXPECT_EQ(edit->Text(), c.editText);
  }
}

TEST_F(Actions, EditActionsFollowTheFocusedEdit) {
  TEdit* edit = Place<TEdit>(10);
  TButton* button = Place<TButton>(40);
  TEditCut* cut = TComponent::Create<TEditCut>(FForm);
  TEditCopy* copy = TComponent::Create<TEditCopy>(FForm);
  TEditPaste* paste = TComponent::Create<TEditPaste>(FForm);
  TEditSelectAll* all = TComponent::Create<TEditSelectAll>(FForm);
  TEditUndo* undo = TComponent::Create<TEditUndo>(FForm);
  TEditDelete* del = TComponent::Create<TEditDelete>(FForm);
  for (TContainedAction* a : std::vector<TContainedAction*>{cut, copy, paste, all, undo, del}) a->SetActionList(FList);
  // Captions and shortcuts of the standard actions come from their constructors or defaults; the
  // test sets neither.
  EXPECT_EQ(cut->Caption(), u"Cu&t");
  EXPECT_EQ(ShortCutToText(paste->ShortCut()), u"Ctrl+V");
  FForm->Show();
  edit->SetText(u"hello world");
  // Runs the idle update, in which each action decides whether it is enabled, and returns one
  // digit per action in the order cut, copy, paste, select all, undo, delete. "110001" thus means
  // that cut, copy and delete are available.
  auto enabled = [&] {
    Application->DoActionIdle();
    std::string s;
    for (TCustomAction* a : std::vector<TCustomAction*>{cut, copy, paste, all, undo, del}) s += a->Enabled() ? '1' : '0';
    return s;
  };
  button->SetFocus();
  EXPECT_EQ(enabled(), "000000");  // no edit has the focus
  edit->SetFocus();                 // focusing selects all
  // With everything selected, select all has nothing left to do. Paste is off because the
  // clipboard is empty, and undo because there is no edit to take back.
  EXPECT_EQ(enabled(), "110001");
  // Moving the start drops the selection, so cut, copy and delete go off and select all comes on.
  edit->SetSelStart(5);
  EXPECT_EQ(enabled(), "000100");
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  EXPECT_TRUE(copy->Execute());
  EXPECT_EQ(Clipboard()->AsText(), u"world");
  // The copy has filled the clipboard, which turns paste on. Copying changes no text, so undo
  // stays off.
  EXPECT_EQ(enabled(), "111101");
  EXPECT_TRUE(cut->Execute());
  EXPECT_EQ(edit->Text(), u"hello ");
  // The cut removed the selected "world", so the actions that need a selection are off, while undo
  // now has something to restore.
  EXPECT_EQ(enabled(), "001110");
  EXPECT_TRUE(undo->Execute());
  EXPECT_EQ(edit->Text(), u"hello world");
  EXPECT_TRUE(all->Execute());
  EXPECT_EQ(edit->SelLength(), 11);
  // The whole text is selected, so pasting replaces all eleven characters instead of inserting.
  EXPECT_TRUE(paste->Execute());
  EXPECT_EQ(edit->Text(), u"world");
  EXPECT_TRUE(all->Execute());
  EXPECT_TRUE(del->Execute());
  EXPECT_EQ(edit->Text(), u"");
  edit->SetReadOnly(true);
  // The clipboard still holds "world" and the deletion could be undone, so paste and undo are off
  // only because the edit is read-only. The text is empty, which leaves nothing to select, copy or
  // cut.
  EXPECT_EQ(enabled(), "000000");
  // An action bound to one edit ignores the focus.
  TEdit* other = Place<TEdit>(70);
  other->SetText(u"abc");
  // The focus stays on the first edit, so a selection of 3 in the other one can come only from
  // this binding.
  all->SetControl(other);
  EXPECT_TRUE(all->Execute());
  EXPECT_EQ(other->SelLength(), 3);
  other->Free();
  // The action must drop its reference when the control is freed, or its next update would use a
  // dangling pointer.
  EXPECT_EQ(all->Control(), nullptr);
}

TEST_F(Actions, EditsTakeTheirEditingKeysWhenNoActionDoes) {
  TEdit* edit = Place<TEdit>(10);
  FForm->Show();
  edit->SetFocus();
  edit->SetText(u"abc def");
  // The list holds no edit actions here, so the edit handles the keys itself. The rows continue
  // from one another: End drops the selection so that Ctrl+V appends, giving "abc defabc def", and
  // undo removes the addition. Shift+Home then selects back to the start, which is what lets
  // Shift+Delete and later Ctrl+X empty the whole text.
  const struct {
    Word key;
    TShiftState shift;
    const char16_t* text;
    const char16_t* clipboard;
  } steps[] = {
      {'A', {ssCtrl}, u"abc def", u""},          {'C', {ssCtrl}, u"abc def", u"abc def"},
      {VK_END, {}, u"abc def", u"abc def"},      {'V', {ssCtrl}, u"abc defabc def", u"abc def"},
      {'Z', {ssCtrl}, u"abc def", u"abc def"},   {VK_HOME, {ssShift}, u"abc def", u"abc def"},
      {VK_DELETE, {ssShift}, u"", u"abc def"},   {VK_INSERT, {ssShift}, u"abc def", u"abc def"},
      {VK_HOME, {ssShift}, u"abc def", u"abc def"}, {'X', {ssCtrl}, u"", u"abc def"},
      {'Z', {ssCtrl}, u"abc def", u"abc def"},
  };
  Clipboard()->Clear();
  int i = 0;
  for (const auto& st : steps) {
    SCOPED_TRACE(i++);
    InputKey(FForm, st.key, true, st.shift);
    InputKey(FForm, st.key, false, st.shift);
    EXPECT_EQ(edit->Text(), st.text);
    EXPECT_EQ(Clipboard()->AsText(), st.clipboard);
  }
}

TEST_F(Actions, ExitClosesTheApplicationAndTheFontActionShowsItsDialog) {
  TFileExit* exitAction = TComponent::Create<TFileExit>(FForm);
  exitAction->SetActionList(FList);
  TFontEdit* font = TComponent::Create<TFontEdit>(FForm);
  font->SetActionList(FList);
  EXPECT_EQ(exitAction->Caption(), u"E&xit");
  EXPECT_EQ(font->Caption(), u"Select &Font...");

  int cancelled = 0, accepted = 0;
  font->SetOnCancel([&](TObject*) { ++cancelled; });
  font->SetOnAccept([&](TObject*) { ++accepted; });
  FForm->Show();
  // Execute reports that the action ran, not that the user agreed, so it is true for a cancelled
  // dialog too. The two counters tell the outcomes apart.
  EXPECT_TRUE(font->Execute());  // nobody answers the dialog: it is cancelled
  EXPECT_EQ(cancelled, 1);
  // The user types a family and a size into the dialog's fields and
  // confirms.
  SetModalDriver([](TCustomForm* d) {
    // Input waits until the dialog is visible. Returning false says that nothing was done, and
    // true that the dialog has been answered.
    if (!d->Visible()) return false;
    for (char16_t c : TKytString(u"Tahoma")) InputChar(d, c);
    // Each Tab is a press and a release and moves one field on, so these pairs depend on the
    // dialog's tab order: a field added between family and size needs another pair.
    InputKey(d, VK_TAB, true);
    InputKey(d, VK_TAB, false);  // to the family list
    InputKey(d, VK_TAB, true);
    InputKey(d, VK_TAB, false);  // to the style field
    InputKey(d, VK_TAB, true);
    InputKey(d, VK_TAB, false);  // to the style list
    InputKey(d, VK_TAB, true);
    InputKey(d, VK_TAB, false);  // to the size field
    // Selects the size already in the field, so that "10" replaces it instead of being added to
    // its digits.
    InputKey(d, 'A', true, {ssCtrl});
    InputKey(d, 'A', false, {ssCtrl});
    for (char16_t c : TKytString(u"10")) InputChar(d, c);
    InputKey(d, VK_RETURN, true);
    InputKey(d, VK_RETURN, false);
    Application->ProcessMessages();
    return true;
  });
  EXPECT_TRUE(font->Execute());
  // The driver is global and would go on answering dialogs opened later.
  SetModalDriver(nullptr);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(font->Dialog()->Font()->Name(), u"Tahoma");
  EXPECT_EQ(font->Dialog()->Font()->Size(), 10);

  // Exit comes last because it marks the whole application as terminated; the check before it
  // shows that the dialogs did not do so.
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(exitAction->Execute());
  EXPECT_TRUE(Application->Terminated());
}

TEST(ShortCuts, TextAndBack) {
  // Each row is checked in both directions. The number 16470 is 16384 for Ctrl plus 86 for 'V',
  // the decimal form in which a form description stores the same shortcut as the first row.
  const struct {
    TShortCut shortCut;
    const char16_t* text;
  } cases[] = {{scCtrl | 'V', u"Ctrl+V"},
               {16470, u"Ctrl+V"},
               {scShift | scCtrl | Word(VK_F5), u"Shift+Ctrl+F5"},
               {scAlt | Word(VK_RETURN), u"Alt+Enter"},
               {VK_DELETE, u"Del"},
               {scCtrl | '1', u"Ctrl+1"},
               {scNone, u""}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortCut), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << KytToUtf8(c.text);
  }
  // Reading ignores case and the order of the modifiers, while writing uses a fixed order, as in
  // "Shift+Ctrl+F5".
  EXPECT_EQ(TextToShortCut(u"ctrl+shift+f5"), scShift | scCtrl | Word(VK_F5));
  EXPECT_EQ(TextToShortCut(u"Alt+Shift+Ctrl+X"), scShift | scCtrl | scAlt | 'X');
  // A missing key, an unknown key name, an unknown modifier and a modifier in the key's place all
  // give scNone; no part of the text is kept.
  for (const char16_t* bad : {u"Ctrl+", u"Ctrl+Nothing", u"Hyper+X", u"Ctrl+Ctrl"}) EXPECT_EQ(TextToShortCut(bad), scNone);
  Word key;
  TShiftState shift;
  ShortCutToKey(scCtrl | scAlt | 'Q', key, shift);
  EXPECT_EQ(key, 'Q');
  EXPECT_EQ(shift, (TShiftState{ssCtrl, ssAlt}));
}

class TActionForm : public TForm {
  KYT_PUBLISHED(TActionForm, TForm)

 public:
  using TForm::TForm;
  // Both style actions share this handler, so it notes the sender's name. The cast relies on the
  // sender being a component, which actions are.
  void StyleExecute(TObject* Sender) { Executed.push_back(static_cast<TComponent*>(Sender)->Name()); }
  TButton* Button1 = nullptr;
  TAction* LunaStyleActn = nullptr;
  TAction* ObsidianStyleActn = nullptr;
  TEditCopy* EditCopy1 = nullptr;
  std::vector<TKytString> Executed;
};

KYT_DEFINE_CLASS(TActionForm)
void TActionForm::DefinePublished(TClassBuilder<TActionForm>& B) {
  // The names given here are the ones the description uses. The reader matches them to fill the
  // pointers and to connect OnExecute, so a renamed object must be changed in both places.
  B.Field(u"Button1", &TActionForm::Button1)
      .Field(u"LunaStyleActn", &TActionForm::LunaStyleActn)
      .Field(u"ObsidianStyleActn", &TActionForm::ObsidianStyleActn)
      .Field(u"EditCopy1", &TActionForm::EditCopy1)
      .Method(u"StyleExecute", &TActionForm::StyleExecute);
}

TEST(ActionsFromAForm, ListsActionsAndClientsAreRead) {
  Application->Initialize();
  // The description must be registered before CreateForm looks it up by class name. Button1 names
  // ObsidianStyleActn before that action appears, so references have to be resolved after the
  // objects are read. ShortCut 16463 is 16384 for Ctrl plus 79 for 'O'.
  RegisterFormDescription(u"TActionForm",
                          u"object ActionForm: TActionForm\n"
                          u"  object Button1: TButton\n"
                          u"    Action = ObsidianStyleActn\n"
                          u"    Hint = 'own hint'\n"
                          u"  end\n"
                          u"  object ActionList1: TActionList\n"
                          u"    object LunaStyleActn: TAction\n"
                          u"      Category = 'Style'\n"
                          u"      AutoCheck = True\n"
                          u"      Caption = 'Luna'\n"
                          u"      Checked = True\n"
                          u"      GroupIndex = 10\n"
                          u"      OnExecute = StyleExecute\n"
                          u"    end\n"
                          u"    object ObsidianStyleActn: TAction\n"
                          u"      Category = 'Style'\n"
                          u"      AutoCheck = True\n"
                          u"      Caption = 'Obsidian'\n"
                          u"      GroupIndex = 10\n"
                          u"      ShortCut = 16463\n"
                          u"      OnExecute = StyleExecute\n"
                          u"    end\n"
                          u"    object EditCopy1: TEditCopy\n"
                          u"      Category = 'Edit'\n"
                          u"    end\n"
                          u"    object FontEdit1: TFontEdit\n"
                          u"      Caption = 'F&ont...'\n"
                          u"      Dialog.Font.Name = 'Tahoma'\n"
                          u"      Dialog.Font.Height = -11\n"
                          u"    end\n"
                          u"    object FileExit1: TFileExit\n"
                          u"      Caption = 'E&xit Ribbon Demo'\n"
                          u"    end\n"
                          u"  end\n"
                          u"end\n",
                          u"actions.kfm");
  TActionForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form->LunaStyleActn, nullptr);
  ASSERT_NE(form->EditCopy1, nullptr);
  // The list has no published field in the form, so it is reached through one of its actions.
  TCustomActionList* list = form->LunaStyleActn->ActionList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ActionCount(), 5);
  auto* fontEdit = dynamic_cast<TFontEdit*>(list->FindAction(u"FontEdit1"));
  ASSERT_NE(fontEdit, nullptr);
  EXPECT_EQ(fontEdit->Caption(), u"F&ont...");
  EXPECT_EQ(fontEdit->Dialog()->Font()->Name(), u"Tahoma");
  EXPECT_EQ(fontEdit->Dialog()->Font()->Height(), -11);
  // The name is given in lower case on purpose: FindAction must ignore case.
  ASSERT_NE(dynamic_cast<TFileExit*>(list->FindAction(u"fileexit1")), nullptr);
  EXPECT_EQ(form->ObsidianStyleActn->Index(), 1);
  EXPECT_EQ(form->Button1->Action(), form->ObsidianStyleActn);
  // The description gives the button no caption, so it takes the action's.
  EXPECT_EQ(form->Button1->Caption(), u"Obsidian");
  EXPECT_EQ(form->Button1->Hint(), u"own hint");  // stored in the form, so kept
  EXPECT_EQ(form->EditCopy1->Category(), u"Edit");
  EXPECT_TRUE(form->LunaStyleActn->Checked());
  form->Show();
  InputKey(form, 'O', true, {ssCtrl});
  EXPECT_TRUE(form->ObsidianStyleActn->Checked());
  EXPECT_FALSE(form->LunaStyleActn->Checked());
  // One entry only: unchecking Luna as part of the group does not run its handler, although both
  // actions use the same one.
  EXPECT_EQ(form->Executed, (std::vector<TKytString>{u"ObsidianStyleActn"}));
  UnregisterFormDescription(u"TActionForm");
  FreeApplication();
}

TEST_F(Actions, ActionsAndClientsMayGoInEitherOrder) {
  TAction* a = NewAction(u"A");
  TButton* b1 = Place<TButton>(10);
  TButton* b2 = Place<TButton>(40);
  b1->SetAction(a);
  b2->SetAction(a);
  EXPECT_EQ(a->ClientCount(), 2);
  b1->Free();
  EXPECT_EQ(a->ClientCount(), 1);
  // Freeing the action must clear it from the remaining button and from the list, both of which
  // point to it.
  a->Free();
  EXPECT_EQ(b2->Action(), nullptr);
  EXPECT_EQ(FList->ActionCount(), 0);
  b2->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0x00050005);
  b2->Perform(WM_LBUTTONUP, 0, 0x00050005);  // clicking a button whose action is gone does nothing
  // A list freed before its actions leaves them without a list.
  TAction* c = NewAction(u"C");
  FList->Free();
  // The fixture's pointer is cleared because the list it named is gone.
  FList = nullptr;
  EXPECT_EQ(c->ActionList(), nullptr);
  // With neither a list nor a handler, nothing takes the action, and Execute says so by returning
  // false.
  EXPECT_FALSE(c->Execute());
  // Linking to a new action and unlinking again shows that the button is still usable after its
  // first action was freed.
  b2->SetAction(c);
  b2->SetAction(nullptr);
  EXPECT_EQ(c->ClientCount(), 0);
}

}  // namespace
}  // namespace kyt
