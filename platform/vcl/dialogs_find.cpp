/*
 * Searches and replaces text in edit controls, and shows the find and replace dialogs that stay
 * open beside the form being searched. The dialogs change no text themselves: a button press
 * copies the controls into the properties, marks in the options which action was asked for, and
 * calls OnFind or OnReplace. A handler can then pass those properties to the edit functions here,
 * which all rest on FindInText. The form is built at the first Execute and hidden on closing, so
 * it is used again the next time. Text and options live in the dialog object, and the controls are
 * filled from them at each Execute.
 */
#include "platform/vcl/dialogs_find.h"

#include <algorithm>

#include "platform/vcl/application.h"
#include "platform/vcl/dialog_parts.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {

// [SECTION] Searching

namespace {

// Case folding for "match case" off: ASCII, Latin-1, Greek and Cyrillic
// capitals, which covers the texts an edit control commonly holds.
char16_t Fold(char16_t c) {
  // Each fold maps one unit to one unit, so a match is as long as the text sought. The gaps are
  // 0xD7, the multiplication sign, and 0x3A2, which is no letter.
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  // This Cyrillic block lies 80 below its small letters and not 32: 0x401 becomes 0x451.
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  return c;
}

bool IsWordChar(char16_t c) {
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_') return true;
  // Letters of other scripts; the Latin-1 signs and punctuation are not.
  return c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F) && c != 0x3000;
}

// Text must not be empty when WholeWord is set, as its first and last characters are read;
// FindInText sees to that.
bool MatchAt(const TKytString& S, const TKytString& T, size_t At, bool MatchCase, bool WholeWord) {
  if (At + T.size() > S.size()) return false;
  for (size_t i = 0; i < T.size(); ++i) {
    char16_t a = S[At + i], b = T[i];
    if (MatchCase ? a != b : Fold(a) != Fold(b)) return false;
  }
  if (WholeWord) {
    // A boundary is needed only where the sought text itself ends in a word character. "cat" is
    // refused in "concat" because "n" stands before it, while "(x" is found in "f(x)" although "f"
    // touches it.
    if (At > 0 && IsWordChar(S[At - 1]) && IsWordChar(T.front())) return false;
    size_t end = At + T.size();
    if (end < S.size() && IsWordChar(S[end]) && IsWordChar(T.back())) return false;
  }
  return true;
}

}  // namespace

// Returns the index of the match or -1. Searching down, a match may begin at Start; searching up,
// it must end at or before Start.
Integer FindInText(const TKytString& Source, const TKytString& Text, Integer Start, TFindOptions Options) {
  if (Text.empty() || Text.size() > Source.size()) return -1;
  const bool matchCase = Options.Contains(frMatchCase), whole = Options.Contains(frWholeWord);
  // The last index where Text still fits. The size check above keeps the unsigned subtraction from
  // wrapping round.
  const Integer last = static_cast<Integer>(Source.size() - Text.size());
  if (Options.Contains(frDown)) {
    for (Integer i = std::max<Integer>(Start, 0); i <= last; ++i)
      if (MatchAt(Source, Text, static_cast<size_t>(i), matchCase, whole)) return i;
  } else {
    // In "abcabc" with "abc" and Start 3 the search up begins at 0 and finds the first copy; with
    // Start 6 it begins at 3.
    for (Integer i = std::min<Integer>(Start - static_cast<Integer>(Text.size()), last); i >= 0; --i)
      if (MatchAt(Source, Text, static_cast<size_t>(i), matchCase, whole)) return i;
  }
  return -1;
}

// Selects the next match. When there is none it returns false and leaves the selection as it was.
bool SearchEdit(TCustomEdit* Edit, const TKytString& Text, TFindOptions Options) {
  if (!Edit) return false;
  Integer selStart = Edit->SelStart(), selLength = Edit->SelLength();
  // A negative length means the selection extends backwards from SelStart; it is turned round so
  // that selStart is its left end.
  if (selLength < 0) {
    selStart += selLength;
    selLength = -selLength;
  }
  // Starting beyond the current selection keeps a repeated search from finding the same match
  // again.
  Integer from = Options.Contains(frDown) ? selStart + selLength : selStart;
  Integer at = FindInText(Edit->Text(), Text, from, Options);
  if (at < 0) return false;
  Edit->SetSelStart(at);
  Edit->SetSelLength(static_cast<Integer>(Text.size()));
  return true;
}

// Works through the whole text, wherever the caret is and whichever direction the options give,
// and returns the number of replacements.
Integer ReplaceAllInEdit(TCustomEdit* Edit, const TKytString& Text, const TKytString& With, TFindOptions Options) {
  if (!Edit || Text.empty()) return 0;
  Options.Include(frDown);
  const TKytString source = Edit->Text();
  TKytString result;
  Integer count = 0;
  Integer pos = 0;
  while (true) {
    // Searches the unchanged source and never the result, so replacing "a" with "aa" comes to an
    // end. Matches do not overlap: "aa" to "b" in "aaa" gives "ba" and a count of 1.
    Integer at = FindInText(source, Text, pos, Options);
    if (at < 0) break;
    result.append(source, static_cast<size_t>(pos), static_cast<size_t>(at - pos));
    result += With;
    pos = at + static_cast<Integer>(Text.size());
    ++count;
  }
  // Without a match the edit is left alone, its selection included.
  if (count == 0) return 0;
  result.append(source, static_cast<size_t>(pos));
  // Through the selection, so that one undo takes the whole change back.
  Edit->SelectAll();
  Edit->SetSelText(result);
  Edit->SetSelStart(0);
  Edit->SetSelLength(0);
  return count;
}

// Replaces the selection if it is a match, then goes to the next one. A first call with nothing
// selected therefore only finds; the result is true if either step did something.
bool ReplaceNextInEdit(TCustomEdit* Edit, const TKytString& Text, const TKytString& With, TFindOptions Options) {
  if (!Edit || Text.empty()) return false;
  bool replaced = false;
  Integer start = std::min(Edit->SelStart(), Edit->SelStart() + Edit->SelLength());
  // The test below must look from the left end of the selection onwards, even when the user
  // searches up.
  TFindOptions down = Options;
  down.Include(frDown);
  // Comparing through FindInText applies the case and whole-word options to the selection too; the
  // length must agree as well, since a longer selection could merely begin with the text.
  if (Edit->SelLength() != 0 && FindInText(Edit->Text(), Text, start, down) == start &&
      std::abs(Edit->SelLength()) == static_cast<Integer>(Text.size())) {
    Edit->SetSelStart(start);
    Edit->SetSelLength(static_cast<Integer>(Text.size()));
    Edit->SetSelText(With);
    replaced = true;
  }
  return SearchEdit(Edit, Text, Options) || replaced;
}

// [SECTION] TFindDialog

TFindDialog::TFindDialog(TComponent* AOwner) : TComponent(AOwner) {}

TFindDialog::~TFindDialog() {
  if (FForm) {
    // The form's handlers capture this dialog, so the form goes too. The notification is withdrawn
    // first, so that freeing the form does not call back into a dialog being destroyed.
    TForm* f = FForm;
    FForm = nullptr;
    f->RemoveFreeNotification(this);
    f->Free();
  }
}

// When the form is freed from outside, its controls go with it, so these pointers are dropped
// together. The next Execute then builds a new form.
void TFindDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FForm) {
    FForm = nullptr;
    FFindEdit = nullptr;
    FWholeWord = FMatchCase = nullptr;
    FUp = FDown = nullptr;
    FDirection = nullptr;
    FFindNext = nullptr;
  }
}

void TFindDialog::SetFindText(const TKytString& v) {
  FFindText = v;
  // Before the form exists the value just waits; Execute writes it into the controls.
  if (FFindEdit) WriteControls();
}

void TFindDialog::SetOptions(TFindOptions v) {
  FOptions = v;
  if (FForm) WriteControls();
}

bool TFindDialog::Showing() const { return FForm && FForm->Visible(); }

void TFindDialog::BuildForm() {
  FForm = NewDialogForm(u"Find", 345, 96);
  // Asks to be told when the form is freed, which is what makes Notification clear the pointers.
  FForm->FreeNotification(this);
  FFindEdit = AddEdit(FForm, 72, 9, 180);
  FWholeWord = AddCheckBox(FForm, u"Match &whole word only", 8, 42, 148);
  FMatchCase = AddCheckBox(FForm, u"Match &case", 8, 68, 148);
  FDirection = AddGroup(FForm, u"Direction", Rect(156, 36, 256, 84));
  FUp = AddRadio(FDirection, u"&Up", 8, 20, 40);
  FDown = AddRadio(FDirection, u"&Down", 50, 20, 48);
  // The buttons carry mrNone because the form is not modal; their click handlers do the work.
  FFindNext = AddButton(FForm, u"&Find Next", mrNone, 262, 8);
  FFindNext->SetDefault(true);
  TButton* cancel = AddButton(FForm, u"Cancel", mrNone, 262, 37);
  cancel->SetCancel(true);
  AddLabel(FForm, u"Fi&nd what:", 8, 12, FFindEdit);
  FFindEdit->SetOnChange([this](TObject*) { UpdateButtons(); });
  FFindNext->SetOnClick([this](TObject*) { Find(); });
  cancel->SetOnClick([this](TObject*) { CloseDialog(); });
  // Options follow each click at once, so code reading them between searches sees the current
  // state.
  FUp->SetOnClick([this](TObject*) { ReadOptions(); });
  FDown->SetOnClick([this](TObject*) { ReadOptions(); });
  WatchOptions();
  FForm->SetOnClose([this](TObject*, TCloseAction& a) {
    // Closing by the window frame only hides the form, keeping its controls for the next Execute.
    a = caHide;
    if (FOnClose) FOnClose(this);
  });
}

void TFindDialog::WriteControls() {
  if (!FForm) return;
  FFindEdit->SetText(FFindText);
  FWholeWord->SetChecked(FOptions.Contains(frWholeWord));
  FMatchCase->SetChecked(FOptions.Contains(frMatchCase));
  FWholeWord->SetVisible(!FOptions.Contains(frHideWholeWord));
  FWholeWord->SetEnabled(!FOptions.Contains(frDisableWholeWord));
  FMatchCase->SetVisible(!FOptions.Contains(frHideMatchCase));
  FMatchCase->SetEnabled(!FOptions.Contains(frDisableMatchCase));
  // The replace dialog builds no direction group, so these pointers are null there.
  if (FDirection) {
    FDown->SetChecked(FOptions.Contains(frDown));
    FUp->SetChecked(!FOptions.Contains(frDown));
    FDirection->SetVisible(!FOptions.Contains(frHideUpDown));
    FUp->SetEnabled(!FOptions.Contains(frDisableUpDown));
    FDown->SetEnabled(!FOptions.Contains(frDisableUpDown));
  }
  // Last, as the state of the buttons depends on the text just written.
  UpdateButtons();
}

void TFindDialog::ReadControls() {
  if (!FForm) return;
  FFindText = FFindEdit->Text();
  ReadOptions();
}

void TFindDialog::ReadOptions() {
  if (!FForm) return;
  auto set = [this](TFindOption o, bool on) {
    if (on) FOptions.Include(o);
    else FOptions.Exclude(o);
  };
  set(frWholeWord, FWholeWord->Checked());
  set(frMatchCase, FMatchCase->Checked());
  // With the direction group hidden the caller's frDown stands, instead of being overwritten from
  // controls the user cannot see.
  if (FDirection && FDirection->Visible()) set(frDown, FDown->Checked());
}

void TFindDialog::WatchOptions() {
  FWholeWord->SetOnClick([this](TObject*) { ReadOptions(); });
  FMatchCase->SetOnClick([this](TObject*) { ReadOptions(); });
}

void TFindDialog::UpdateButtons() {
  if (FFindNext) FFindNext->SetEnabled(!FFindEdit->Text().empty());
}

void TFindDialog::Find() {
  ReadControls();
  // Clearing the replace flags leaves frFindNext as the one action flag, so a handler can tell
  // which button was pressed.
  FOptions.Exclude(frReplace);
  FOptions.Exclude(frReplaceAll);
  FOptions.Include(frFindNext);
  if (FOnFind) FOnFind(this);
}

// Returns at once with the dialog left open; results arrive through the events. Called while it is
// showing, it refreshes the controls and brings the form to the front without firing OnShow again.
bool TFindDialog::Execute() {
  if (!FForm) BuildForm();
  WriteControls();
  if (!FForm->Visible()) {
    TCustomForm* over = Screen->ActiveForm();
    // The form cannot be its own popup parent.
    if (over == FForm) over = nullptr;
    FForm->SetPopupParent(over);
    // Near the top right of the form it searches, where it hides little.
    if (over)
      FForm->SetBounds(over->Left() + std::max(over->Width() - FForm->Width() - 24, 0), over->Top() + 64,
                       FForm->Width(), FForm->Height());
    if (FOnShow) FOnShow(this);
  }
  FForm->Show();
  FForm->Activate();
  if (FFindEdit && FFindEdit->CanFocus()) {
    FFindEdit->SetFocus();
    FFindEdit->SelectAll();
  }
  return true;
}

void TFindDialog::CloseDialog() {
  // A second call finds the form hidden and returns, so OnClose is not fired twice.
  if (!Showing()) return;
  FForm->SetVisible(false);
  // Hands activation back to the form the dialog was opened over, if that is still visible.
  if (TCustomForm* over = FForm->PopupParent(); over && over->Visible()) over->Activate();
  if (FOnClose) FOnClose(this);
}

// [SECTION] TReplaceDialog

TReplaceDialog::TReplaceDialog(TComponent* AOwner) : TFindDialog(AOwner) {}

void TReplaceDialog::SetReplaceText(const TKytString& v) {
  FReplaceText = v;
  if (FReplaceEdit) FReplaceEdit->SetText(v);
}

// Builds its own form in place of the find form and leaves FUp, FDown and FDirection null, which
// the shared methods check for.
void TReplaceDialog::BuildForm() {
  FForm = NewDialogForm(u"Replace", 345, 126);
  FForm->FreeNotification(this);
  FFindEdit = AddEdit(FForm, 80, 9, 172);
  FReplaceEdit = AddEdit(FForm, 80, 37, 172);
  FWholeWord = AddCheckBox(FForm, u"Match &whole word only", 8, 74, 160);
  FMatchCase = AddCheckBox(FForm, u"Match &case", 8, 98, 160);
  // The replace dialog searches down only: it has no direction.
  FFindNext = AddButton(FForm, u"&Find Next", mrNone, 262, 8);
  FFindNext->SetDefault(true);
  FReplaceButton = AddButton(FForm, u"&Replace", mrNone, 262, 37);
  FReplaceAllButton = AddButton(FForm, u"Replace &All", mrNone, 262, 66);
  TButton* cancel = AddButton(FForm, u"Cancel", mrNone, 262, 95);
  cancel->SetCancel(true);
  AddLabel(FForm, u"Fi&nd what:", 8, 12, FFindEdit);
  AddLabel(FForm, u"Re&place with:", 8, 40, FReplaceEdit);
  FFindEdit->SetOnChange([this](TObject*) { UpdateButtons(); });
  FFindNext->SetOnClick([this](TObject*) { Find(); });
  FReplaceButton->SetOnClick([this](TObject*) { Replace(false); });
  FReplaceAllButton->SetOnClick([this](TObject*) { Replace(true); });
  cancel->SetOnClick([this](TObject*) { CloseDialog(); });
  WatchOptions();
  FForm->SetOnClose([this](TObject*, TCloseAction& a) {
    a = caHide;
    if (OnClose()) OnClose()(this);
  });
}

void TReplaceDialog::WriteControls() {
  TFindDialog::WriteControls();
  if (FReplaceEdit) FReplaceEdit->SetText(FReplaceText);
}

void TReplaceDialog::ReadControls() {
  TFindDialog::ReadControls();
  if (FReplaceEdit) FReplaceText = FReplaceEdit->Text();
  // There is no direction control to read, so down is set each time, whatever the caller put in
  // the options.
  FOptions.Include(frDown);
}

void TReplaceDialog::UpdateButtons() {
  TFindDialog::UpdateButtons();
  // Only the find text matters here: an empty replacement is allowed and deletes the matches.
  bool any = FFindEdit && !FFindEdit->Text().empty();
  if (FReplaceButton) FReplaceButton->SetEnabled(any);
  if (FReplaceAllButton) FReplaceAllButton->SetEnabled(any);
}

void TReplaceDialog::Replace(bool All) {
  ReadControls();
  // Leaves exactly one of the three action flags set, as Find does, so that the OnReplace handler
  // knows whether to replace one match or all.
  FOptions.Exclude(frFindNext);
  FOptions.Exclude(All ? frReplace : frReplaceAll);
  FOptions.Include(All ? frReplaceAll : frReplace);
  if (FOnReplace) FOnReplace(this);
}

// [SECTION] Published properties

KYT_DEFINE_CLASS(TFindDialog)
void TFindDialog::DefinePublished(TClassBuilder<TFindDialog>& B) {
  using C = TFindDialog;
  B.Prop(u"FindText", &C::FindText, &C::SetFindText)
      .Prop(u"Options", &C::Options, &C::SetOptions)
      .Prop(u"OnFind", &C::OnFind, &C::SetOnFind)
      .Prop(u"OnShow", &C::OnShow, &C::SetOnShow)
      .Prop(u"OnClose", &C::OnClose, &C::SetOnClose);
}

KYT_DEFINE_CLASS(TReplaceDialog)
void TReplaceDialog::DefinePublished(TClassBuilder<TReplaceDialog>& B) {
  using C = TReplaceDialog;
  B.Prop(u"ReplaceText", &C::ReplaceText, &C::SetReplaceText).Prop(u"OnReplace", &C::OnReplace, &C::SetOnReplace);
}

}  // namespace kyt
