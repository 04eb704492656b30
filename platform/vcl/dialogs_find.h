// The find and replace dialogs: non-modal dialogs that stay above the form
// they were opened from and report what the user asks for through events
// (OnFind for "Find Next", OnReplace for "Replace" and "Replace All"); the
// owner of the dialog does the searching. Also the text search the
// standard search actions use on an edit control.
#pragma once

#include "platform/rtl/sets.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/forms.h"

namespace kyt {

class TCustomEdit;
class TEdit;
class TCheckBox;
class TRadioButton;
class TButton;

enum TFindOption {
  frDown,
  frFindNext,
  frHideMatchCase,
  frHideWholeWord,
  frHideUpDown,
  frMatchCase,
  frDisableMatchCase,
  frDisableUpDown,
  frDisableWholeWord,
  frReplace,
  frReplaceAll,
  frWholeWord,
  frShowHelp,
};
using TFindOptions = TSet<TFindOption>;

// [SECTION] TFindDialog
class TFindDialog : public TComponent {
  KYT_PUBLISHED(TFindDialog, TComponent)

 public:
  explicit TFindDialog(TComponent* AOwner);
  ~TFindDialog() override;

  const TKytString& FindText() const { return FFindText; }
  void SetFindText(const TKytString& v);
  // frDown, frMatchCase and frWholeWord follow the dialog's controls while
  // it is open; frFindNext, frReplace and frReplaceAll tell an event which
  // button was pressed.
  TFindOptions Options() const { return FOptions; }
  void SetOptions(TFindOptions v);
  // Shows the dialog (or brings it to the front); true. The dialog stays
  // open until Cancel, Esc or CloseDialog.
  virtual bool Execute();
  void CloseDialog();
  // The dialog's form while it exists (nullptr before the first Execute).
  TForm* Form() const { return FForm; }
  bool Showing() const;

  const TNotifyEvent& OnFind() const { return FOnFind; }
  void SetOnFind(TNotifyEvent v) { FOnFind = std::move(v); }
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent v) { FOnShow = std::move(v); }
  const TNotifyEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent v) { FOnClose = std::move(v); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Builds the form; the replace dialog adds its own controls.
  virtual void BuildForm();
  // Copies the controls into FindText and Options (and back).
  virtual void ReadControls();
  // The options alone, as the check boxes and direction buttons change.
  void ReadOptions();
  void WatchOptions();
  virtual void WriteControls();
  virtual void UpdateButtons();
  void Find();
  TForm* FForm = nullptr;  // owned (freed with the dialog)
  TEdit* FFindEdit = nullptr;
  TCheckBox* FWholeWord = nullptr;
  TCheckBox* FMatchCase = nullptr;
  TWinControl* FDirection = nullptr;  // the find dialog's group of FUp, FDown
  TRadioButton* FUp = nullptr;
  TRadioButton* FDown = nullptr;
  TButton* FFindNext = nullptr;
  TFindOptions FOptions{frDown};

 private:
  TKytString FFindText;
  TNotifyEvent FOnFind, FOnShow, FOnClose;
};

// [SECTION] TReplaceDialog
class TReplaceDialog : public TFindDialog {
  KYT_PUBLISHED(TReplaceDialog, TFindDialog)

 public:
  explicit TReplaceDialog(TComponent* AOwner);
  const TKytString& ReplaceText() const { return FReplaceText; }
  void SetReplaceText(const TKytString& v);
  const TNotifyEvent& OnReplace() const { return FOnReplace; }
  void SetOnReplace(TNotifyEvent v) { FOnReplace = std::move(v); }

 protected:
  void BuildForm() override;
  void ReadControls() override;
  void WriteControls() override;
  void UpdateButtons() override;

 private:
  void Replace(bool All);
  TKytString FReplaceText;
  TEdit* FReplaceEdit = nullptr;
  TButton* FReplaceButton = nullptr;
  TButton* FReplaceAllButton = nullptr;
  TNotifyEvent FOnReplace;
};

// [SECTION] Searching an edit control
// The next match of Text in Source from Start (frDown: at or after Start;
// else ending at or before Start), honouring frMatchCase and frWholeWord;
// -1 when there is none.
Integer FindInText(const TKytString& Source, const TKytString& Text, Integer Start, TFindOptions Options);
// Searches Edit from its selection (after it going down, before it going
// up) and selects the match; false when there is none.
bool SearchEdit(TCustomEdit* Edit, const TKytString& Text, TFindOptions Options);
// Replaces every match of Text in Edit (one undo step) and answers how many
// there were.
Integer ReplaceAllInEdit(TCustomEdit* Edit, const TKytString& Text, const TKytString& With, TFindOptions Options);
// Replaces the selection when it is a match of Text, then selects the next
// match; false when nothing was replaced and no further match exists.
bool ReplaceNextInEdit(TCustomEdit* Edit, const TKytString& Text, const TKytString& With, TFindOptions Options);

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TFindOption, "frDown", "frFindNext", "frHideMatchCase", "frHideWholeWord", "frHideUpDown",
                  "frMatchCase", "frDisableMatchCase", "frDisableUpDown", "frDisableWholeWord", "frReplace",
                  "frReplaceAll", "frWholeWord", "frShowHelp")
