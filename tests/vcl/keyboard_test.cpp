// Keyboard input: the messages and key data the window system's keys give,
// mnemonics (Alt+letter and CM_DIALOGCHAR), Enter and Esc for the default and
// cancel buttons, and focus loss from the window system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/vcl/application.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {
namespace {

// Feeds keys, characters, clicks and activation changes to forms through the Input functions and
// checks what comes out. The first test records raw messages as TKeyMsg values at the form's
// window procedure and compares them whole with a table. The later ones look only at effects:
// clicks, focus, text, modal results and painted focus marks. Most tests run a table of cases over
// one form, so each pass first resets the state that the previous one may have changed.
struct TKeyMsg {
  UINT Msg;
  WPARAM WParam;
  // The 32 bits of key data: repeat count in the low word, scan code in bits 16 to 23, then flags
  // for extended (24), context (29), previous state (30) and transition (31).
  Cardinal LParam;
  bool operator==(const TKeyMsg&) const = default;
};

// Lets the test library print a failed comparison in the same notation as the tables below.
std::ostream& operator<<(std::ostream& os, const TKeyMsg& m) {
  // The longest text is three 8-digit numbers with their prefixes and punctuation, 36 characters
  // and a terminator, so 64 is enough.
  char buf[64];
  std::snprintf(buf, sizeof buf, "{0x%04X, 0x%02X, 0x%08X}", m.Msg, static_cast<unsigned>(m.WParam), m.LParam);
  return os << buf;
}

class KeyboardTest : public ::testing::Test {
 protected:
  // Each test gets a new form, shown at once because focus and painting are checked on it.
  void SetUp() override {
    Application->CreateForm(FForm);
    FForm->SetBounds(0, 0, 300, 200);
    FForm->Show();
  }
  void TearDown() override { FreeApplication(); }

  // Records the key and character messages that reach the form.
  void Record() {
    // The old procedure is captured by value, as the lambda lives on after Record returns. It is
    // called for each message, so the form still behaves normally while it is being recorded.
    TWndMethod old = FForm->WindowProc();
    FForm->SetWindowProc([this, old](TMessage& m) {
      // The range runs from 0x100 to 0x106 and so covers key down, key up and character messages
      // in both their plain and system forms. They are stored before being passed on, which keeps
      // the order of arrival even if handling one sends another.
      if (m.Msg >= WM_KEYDOWN && m.Msg <= WM_SYSCHAR)
        FMsgs.push_back({m.Msg, m.WParam, static_cast<Cardinal>(m.LParam)});
      old(m);
    });
  }
  // Creates a control owned by the form and placed in it. Left, width and height are fixed, so
  // callers keep controls apart by Top alone; steps of 30 leave a gap of 6 pixels between controls
  // 24 high.
  template <typename T>
  T* Add(const TKytString& Caption, Integer Top) {
    T* c = TComponent::Create<T>(FForm);
    c->SetParent(FForm);
    c->SetBounds(10, Top, 100, 24);
    c->SetCaption(Caption);
    return c;
  }

  TForm* FForm = nullptr;
  std::vector<TKeyMsg> FMsgs;
};

constexpr TShiftState kNone{};
const TShiftState kAlt{ssAlt}, kCtrl{ssCtrl}, kShift{ssShift}, kCtrlAlt{ssCtrl, ssAlt}, kShiftAlt{ssShift, ssAlt};

struct TKeyEvent {
  Word Key;
  bool Down;
  // The modifiers as they stand once the event has happened: Alt going down carries kAlt, Alt
  // coming up carries kNone.
  TShiftState Shift;
  // With -1 InputKey decides from the key itself; 0 forces a key that is not extended. For VK_LEFT
  // that is the difference between 0x014B0001 and 0x004B0001.
  Integer Extended = -1;
};

TEST_F(KeyboardTest, KeysGiveTheMessagesAndKeyDataOfThePlatform) {
  struct Case {
    const char* What;
    std::vector<TKeyEvent> Input;
    // Only the beginning of what is recorded: the comparison stops after this many messages.
    std::vector<TKeyMsg> Expected;
  };
  // For 'A' with scan code 0x1E, the first press is 0x1E << 16 plus a count of 1, 0x001E0001.
  // Holding it adds bit 30 and gives 0x401E0001; releasing it adds bits 30 and 31 and gives
  // 0xC01E0001. With Alt held, bit 29 adds 0x20000000, so F with scan code 0x21 starts as
  // 0x20210001.
  const Case cases[] = {
      {"a letter down, held, up: repeat count, scan code, previous state and transition bits",
       {{'A', true, kNone}, {'A', true, kNone}, {'A', false, kNone}},
       {{WM_KEYDOWN, 'A', 0x001E0001}, {WM_KEYDOWN, 'A', 0x401E0001}, {WM_KEYUP, 'A', 0xC01E0001}}},
      {"Alt+F: system key with the context bit, then its character as a system character",
       {{'F', true, kAlt}, {'F', false, kAlt}},
       {{WM_SYSKEYDOWN, 'F', 0x20210001}, {WM_SYSCHAR, 'f', 0x20210001}, {WM_SYSKEYUP, 'F', 0xE0210001}}},
      {"Shift+Alt+1 gives the shifted character",
       {{'1', true, kShiftAlt}},
       {{WM_SYSKEYDOWN, '1', 0x20020001}, {WM_SYSCHAR, '!', 0x20020001}}},
      {"Alt pressed and released alone: system key down and up",
       {{VK_MENU, true, kAlt}, {VK_MENU, false, kNone}},
       {{WM_SYSKEYDOWN, VK_MENU, 0x20380001}, {WM_SYSKEYUP, VK_MENU, 0xE0380001}}},
      {"Alt released after another key: a plain key up",
       {{VK_MENU, true, kAlt}, {'X', true, kAlt}, {'X', false, kAlt}, {VK_MENU, false, kNone}},
       {{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
        {WM_SYSKEYDOWN, 'X', 0x202D0001},
        {WM_SYSCHAR, 'x', 0x202D0001},
        {WM_SYSKEYUP, 'X', 0xE02D0001},
        {WM_KEYUP, VK_MENU, 0xC0380001}}},
      {"Ctrl+Alt (AltGr): plain keys, no context bit, no character",
       {{'Q', true, kCtrlAlt}},
       {{WM_KEYDOWN, 'Q', 0x00100001}}},
      {"F10 alone is a system key without the context bit",
       {{VK_F10, true, kNone}},
       {{WM_SYSKEYDOWN, VK_F10, 0x00440001}}},
      {"arrows of their own block are extended, those of the keypad are not",
       {{VK_LEFT, true, kNone}, {VK_LEFT, false, kNone}, {VK_LEFT, true, kNone, 0}},
       {{WM_KEYDOWN, VK_LEFT, 0x014B0001}, {WM_KEYUP, VK_LEFT, 0xC14B0001}, {WM_KEYDOWN, VK_LEFT, 0x004B0001}}},
      {"Ctrl+C gives the control character 3; Enter, Esc, Backspace and Tab their codes",
       {{'C', true, kCtrl}, {VK_RETURN, true, kNone}, {VK_ESCAPE, true, kNone}, {VK_BACK, true, kShift},
        {VK_TAB, true, kNone}},
       {{WM_KEYDOWN, 'C', 0x002E0001},
        {WM_CHAR, 3, 0x002E0001},
        {WM_KEYDOWN, VK_RETURN, 0x001C0001},
        {WM_CHAR, 13, 0x001C0001},
        {WM_KEYDOWN, VK_ESCAPE, 0x00010001},
        {WM_CHAR, 27, 0x00010001},
        {WM_KEYDOWN, VK_BACK, 0x000E0001},
        {WM_CHAR, 8, 0x000E0001},
        {WM_KEYDOWN, VK_TAB, 0x000F0001},
        {WM_CHAR, 9, 0x000F0001}}},
      {"keypad, function and punctuation keys have their scan codes",
       {{VK_NUMPAD7, true, kNone}, {VK_F12, true, kNone}, {VK_OEM_2, true, kNone}, {VK_DIVIDE, true, kNone}},
       {{WM_KEYDOWN, VK_NUMPAD7, 0x00470001},
        {WM_KEYDOWN, VK_F12, 0x00580001},
        {WM_KEYDOWN, VK_OEM_2, 0x00350001},
        {WM_KEYDOWN, VK_DIVIDE, 0x01350001}}},
  };
  Record();
  for (const Case& c : cases) {
    FMsgs.clear();
    for (const TKeyEvent& e : c.Input) InputKey(FForm, e.Key, e.Down, e.Shift, e.Extended);
    // A key left down would give the next case a set previous-state bit on its first press.
    for (const TKeyEvent& e : c.Input) InputKey(FForm, e.Key, false, kNone);  // release everything
    // The releases above are recorded behind the messages under test, so they are cut off here.
    // Taking the smaller size keeps a list that is too short as it is; it then fails the
    // comparison instead of being filled up with zero messages.
    FMsgs.resize(std::min(FMsgs.size(), c.Expected.size()));
    EXPECT_EQ(FMsgs, c.Expected) << c.What;
  }
}

// Needs no form or application, since these are plain lookups by key code.
TEST(KeyboardTables, CharactersAndScanCodesOfKeys) {
  struct Case {
    Word Key;
    char16_t Plain, Shifted;
    UINT Scan;
  };
  const Case cases[] = {
      {'A', u'a', u'A', 0x1E},         {'0', u'0', u')', 0x0B},          {VK_OEM_1, u';', u':', 0x27},
      {VK_OEM_7, u'\'', u'"', 0x28},   {VK_OEM_5, u'\\', u'|', 0x2B},    {VK_NUMPAD5, u'5', u'5', 0x4C},
      {VK_SPACE, u' ', u' ', 0x39},    {VK_ADD, u'+', u'+', 0x4E},       {VK_F1, 0, 0, 0x3B},
      {VK_ESCAPE, 0, 0, 0x01},
  };
  for (const Case& c : cases) {
    // A result of 0 means the key has no character here. That includes Esc, although pressing it
    // sends WM_CHAR 27 in the test above.
    EXPECT_EQ(KeyToChar(c.Key, false), c.Plain) << c.Key;
    EXPECT_EQ(KeyToChar(c.Key, true), c.Shifted) << c.Key;
    EXPECT_EQ(MapVirtualKeyW(c.Key, MAPVK_VK_TO_VSC), c.Scan) << c.Key;
  }
  // This mapping gives the capital letter, while KeyToChar without Shift gives the small one.
  EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_CHAR), UINT('A'));
  EXPECT_EQ(MapVirtualKeyW(0x1E, MAPVK_VSC_TO_VK), UINT('A'));
}

TEST(Mnemonics, HotkeysOfCaptions) {
  EXPECT_EQ(GetHotkey(u"&Open"), u'O');
  EXPECT_EQ(GetHotkey(u"Save &As"), u'A');
  // A doubled ampersand is a literal one, so the search goes on to the next single one and finds
  // C.
  EXPECT_EQ(GetHotkey(u"Fish && &Chips"), u'C');
  EXPECT_EQ(GetHotkey(u"A && B"), 0);
  // An ampersand at the end marks no letter.
  EXPECT_EQ(GetHotkey(u"End&"), 0);
  EXPECT_TRUE(IsAccel('a', u"Save &As"));
  EXPECT_TRUE(IsAccel(u'a', u"Save &As"));
  // S starts the caption but is not the marked letter.
  EXPECT_FALSE(IsAccel('S', u"Save &As"));
  // The pair becomes one ampersand, the mark before C goes, and so does the single ampersand at
  // the end.
  EXPECT_EQ(StripHotkey(u"Fish && &Chips&"), u"Fish & Chips");
}

TEST_F(KeyboardTest, MnemonicsReachTheControlWhoseCaptionHasTheLetter) {
  Integer okClicks = 0, checkClicks = 0;
  TButton* ok = Add<TButton>(u"&OK", 10);
  ok->SetOnClick([&](TObject*) { ++okClicks; });
  TCheckBox* check = Add<TCheckBox>(u"&Check", 40);
  check->SetOnClick([&](TObject*) { ++checkClicks; });
  TRadioButton* radio = Add<TRadioButton>(u"&Radio", 70);
  TLabel* label = TComponent::Create<TLabel>(FForm);
  label->SetParent(FForm);
  label->SetCaption(u"&Name:");
  TEdit* edit = Add<TEdit>(u"", 100);
  // The label's mnemonic moves the focus to this edit, as a label takes no focus itself.
  label->SetFocusControl(edit);
  TButton* hidden = Add<TButton>(u"&Hidden", 130);
  Integer hiddenClicks = 0;
  hidden->SetOnClick([&](TObject*) { ++hiddenClicks; });
  // Hidden and disabled buttons keep their captions and handlers, so a click that wrongly reached
  // them would be counted.
  hidden->Hide();
  TButton* off = Add<TButton>(u"O&ff", 160);
  off->SetEnabled(false);
  Integer offClicks = 0;
  off->SetOnClick([&](TObject*) { ++offClicks; });

  struct Case {
    const char* What;
    TWinControl* Focus;
    Word Key;
    TShiftState Shift;
    // Expected number of clicks on each control during this one case.
    Integer Ok, Check;
    TWinControl* FocusAfter;
  };
  const Case cases[] = {
      {"Alt+O clicks the button and leaves the focus", edit, 'O', kAlt, 1, 0, edit},
      {"Alt+C focuses and toggles the check box", edit, 'C', kAlt, 0, 1, check},
      {"Alt+R focuses and checks the radio button", edit, 'R', kAlt, 0, 0, radio},
      {"Alt+N focuses the label's control", ok, 'N', kAlt, 0, 0, edit},
      {"O typed into an edit stays there", edit, 'O', kNone, 0, 0, edit},
      {"O typed on a check box reaches the button", check, 'O', kNone, 1, 0, check},
      {"hidden and disabled controls do not answer", edit, 'H', kAlt, 0, 0, edit},
      {"a disabled control does not answer", edit, 'F', kAlt, 0, 0, edit},
  };
  for (const Case& c : cases) {
    okClicks = checkClicks = 0;
    check->SetChecked(false);
    radio->SetChecked(false);
    c.Focus->SetFocus();
    // Cleared a second time because unchecking the box or moving the focus may itself raise
    // OnClick. Only clicks caused by the key should count.
    checkClicks = 0;
    // The case that types O into the edit leaves a letter there, which must not remain for the
    // check after the loop.
    edit->SetText(u"");
    InputKey(FForm, c.Key, true, c.Shift);
    // InputKey makes the character itself only for Alt combinations. A plain letter gives just a
    // key down, so its character is fed in separately, as the window system would do.
    if (!c.Shift.Contains(ssAlt)) InputChar(FForm, KeyToChar(c.Key, false));
    InputKey(FForm, c.Key, false, c.Shift);
    EXPECT_EQ(okClicks, c.Ok) << c.What;
    EXPECT_EQ(checkClicks, c.Check) << c.What;
    // The box starts unchecked, so one click leaves it checked and no click leaves it unchecked.
    EXPECT_EQ(check->Checked(), c.Check == 1) << c.What;
    EXPECT_TRUE(c.FocusAfter->Focused()) << c.What;
    if (c.Key == 'R') {
      EXPECT_TRUE(radio->Checked()) << c.What;
    }
  }
  EXPECT_EQ(edit->Text(), u"");
  // These two counters are not reset in the loop, so zero here covers all the cases at once.
  EXPECT_EQ(hiddenClicks, 0);
  EXPECT_EQ(offClicks, 0);

  // With key preview the form sees the system character first and may keep it.
  FForm->SetKeyPreview(true);
  // Setting Key to 0 consumes the character. It arrives as a small o because Shift is not held.
  FForm->SetOnKeyPress([](TObject*, char16_t& Key) {
    if (Key == u'o') Key = 0;
  });
  okClicks = 0;
  // The same keystroke clicked the button in the first case of the table.
  InputKey(FForm, 'O', true, kAlt);
  EXPECT_EQ(okClicks, 0);
}

TEST_F(KeyboardTest, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
  TEdit* edit = Add<TEdit>(u"", 10);
  TButton* ok = Add<TButton>(u"OK", 40);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  TButton* cancel = Add<TButton>(u"Cancel", 70);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  TButton* other = Add<TButton>(u"Other", 100);
  // Names are appended, so a double click or a click on two buttons shows up as a longer string.
  std::string clicked;
  // The name is copied into each lambda because the loop's binding ends with the pass, while the
  // string it appends to is shared by reference.
  for (auto [b, name] : {std::pair{ok, "ok"}, {cancel, "cancel"}, {other, "other"}})
    b->SetOnClick([&clicked, name = name](TObject*) { clicked += name; });

  struct Case {
    const char* What;
    TWinControl* Focus;
    Word Key;
    TShiftState Shift;
    bool OkEnabled;
    const char* Clicked;
  };
  // For Enter a focused button takes precedence over the default one; Esc goes to the cancel
  // button wherever the focus is. Holding Shift or Alt turns Enter off.
  const Case cases[] = {
      {"Enter in an edit: the default button", edit, VK_RETURN, kNone, true, "ok"},
      {"Enter on another button: that button", other, VK_RETURN, kNone, true, "other"},
      {"Enter on the cancel button: the cancel button", cancel, VK_RETURN, kNone, true, "cancel"},
      {"Esc in an edit: the cancel button", edit, VK_ESCAPE, kNone, true, "cancel"},
      {"Esc on another button: the cancel button", other, VK_ESCAPE, kNone, true, "cancel"},
      {"Shift+Enter: nothing", edit, VK_RETURN, kShift, true, ""},
      {"Alt+Enter: nothing", edit, VK_RETURN, kAlt, true, ""},
      {"a disabled default button: nothing", edit, VK_RETURN, kNone, false, ""},
  };
  for (const Case& c : cases) {
    ok->SetEnabled(c.OkEnabled);
    c.Focus->SetFocus();
    clicked.clear();
    FForm->SetModalResult(mrNone);
    InputKey(FForm, c.Key, true, c.Shift);
    InputKey(FForm, c.Key, false, c.Shift);
    EXPECT_EQ(clicked, c.Clicked) << c.What;
  }
  // The last case left the default button disabled.
  ok->SetEnabled(true);
  edit->SetFocus();
  InputKey(FForm, VK_RETURN, true);
  // The click also passes the button's modal result to the form; the Esc below then replaces it
  // with mrCancel.
  EXPECT_EQ(FForm->ModalResult(), mrOk);
  InputKey(FForm, VK_ESCAPE, true);
  EXPECT_EQ(FForm->ModalResult(), mrCancel);
}

// Dark pixels on the row where a button draws its dotted focus mark (the
// inverted button face).
Integer FocusMarkPixels(TForm* Form, TButton* B) {
  // Lets pending painting finish, as the count is taken from the form's back buffer.
  Application->ProcessMessages();
  TBitmap* buf = Form->BackBuffer();
  Integer n = 0;
  // Stays 5 pixels clear of both ends to miss the border: a button at 10 and 100 wide is scanned
  // from 15 to 104. The low byte of a color is its red part, and a value below 100 counts as dark.
  for (Integer x = B->Left() + 5; x < B->Left() + B->Width() - 5; ++x)
    if ((buf->Surface().GetColor(x, B->Top() + 4) & 0xFF) < 100) ++n;
  return n;
}

TEST_F(KeyboardTest, FocusLossFromTheWindowSystemDeactivatesTheForm) {
  TButton* a = Add<TButton>(u"A", 10);
  TForm* second = nullptr;
  // Created now but shown only later, so the first half of the test has a single visible window.
  Application->CreateForm(second);
  second->SetBounds(400, 0, 200, 100);
  TButton* b = TComponent::Create<TButton>(second);
  b->SetParent(second);
  b->SetBounds(10, 10, 100, 24);
  std::string trace;
  FForm->SetOnDeactivate([&](TObject*) { trace += "deactivate;"; });
  a->SetOnExit([&](TObject*) { trace += "exit;"; });
  FForm->Activate();
  a->SetFocus();
  // Shows that the mark can be seen at all, which gives the later zero counts their meaning.
  EXPECT_GT(FocusMarkPixels(FForm, a), 0);

  InputActivate(FForm, false);
  EXPECT_FALSE(FForm->Active());
  EXPECT_FALSE(a->Focused());
  // The control is left before its form is deactivated.
  EXPECT_EQ(trace, "exit;deactivate;");
  EXPECT_EQ(FocusMarkPixels(FForm, a), 0);

  InputActivate(FForm, true);
  EXPECT_TRUE(FForm->Active());
  // The form remembers its focused control: nothing calls SetFocus between the loss and this
  // point.
  EXPECT_TRUE(a->Focused());
  EXPECT_GT(FocusMarkPixels(FForm, a), 0);

  // The other window takes the keyboard: only its button shows the mark.
  second->Show();
  // The old window loses the activation before the new one gains it.
  InputActivate(FForm, false);
  InputActivate(second, true);
  EXPECT_TRUE(b->Focused());
  EXPECT_FALSE(a->Focused());
  EXPECT_EQ(FocusMarkPixels(FForm, a), 0);
  EXPECT_GT(FocusMarkPixels(second, b), 0);
  // A click brings the first window back with its focused control.
  InputMouseButton(FForm, mbLeft, true, Point(250, 150));
  InputMouseButton(FForm, mbLeft, false, Point(250, 150));
  EXPECT_TRUE(a->Focused());
  EXPECT_EQ(FocusMarkPixels(second, b), 0);
}

}  // namespace
}  // namespace kyt
