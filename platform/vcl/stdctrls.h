// Standard controls in the classic look: TEdit (a single-line text field),
// TButton (a push button), TCheckBox and TRadioButton, and TLabel (static
// text). All are registered by class name (RegisterStandardClasses) so that
// stored forms and markup can create them.
#pragma once

#include "platform/vcl/controls.h"

namespace kyt {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// [SECTION] TCustomEdit, TEdit
class TCustomEdit : public TWinControl {
  KYT_PUBLISHED(TCustomEdit, TWinControl)

 public:
  explicit TCustomEdit(TComponent* AOwner);

  Integer MaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer v) { FMaxLength = v; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool v) { FAutoSelect = v; }
  char16_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t v);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase v) { FCharCase = v; }
  // The caret position and the selection, in UTF-16 units.
  Integer SelStart() const { return FSelStart; }
  void SetSelStart(Integer v);
  Integer SelLength() const { return FSelLength; }
  void SetSelLength(Integer v);
  TKytString SelText() const;
  // Replaces the selection with Value (one undo step), as typing does; the
  // caret ends after the inserted text.
  void SetSelText(const TKytString& Value) { ReplaceSelection(Value); }
  void SelectAll();
  void Clear() { SetText(u""); }
  // Editing commands (what the standard edit actions call): the clipboard
  // operations work on the selection; Undo takes back the last edit (one
  // level, and an undo undoes itself).
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void ClearSelection();
  bool CanUndo() const { return FCanUndo; }
  void Undo();
  void ClearUndo() { FCanUndo = false; }

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent v) { FOnChange = std::move(v); }

  void WndProc(TMessage& Message) override;

 protected:
  void PaintWindow(HDC DC) override;
  void EraseBackground(HDC DC) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  UINT GetDialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  virtual void Change();
  void DoEnter() override;
  // Narrows the text area inside the sunken edge (for buttons beside it).
  virtual void AdjustTextRect(TRect&) const {}

 private:
  void ReplaceSelection(const TKytString& S);
  TKytString DisplayText() const;
  Integer CaretFromX(Integer X);

  Integer FMaxLength = 0;
  bool FReadOnly = false;
  bool FAutoSelect = true;
  char16_t FPasswordChar = 0;
  TEditCharCase FCharCase = ecNormal;
  Integer FSelStart = 0;
  Integer FSelLength = 0;
  Integer FScrollX = 0;
  TNotifyEvent FOnChange;
  bool FCanUndo = false;
  TKytString FUndoText;
  Integer FUndoSelStart = 0;
};

class TEdit : public TCustomEdit {
  KYT_PUBLISHED(TEdit, TCustomEdit)

 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// [SECTION] TButtonControl, TButton
class TButtonControl : public TWinControl {
  KYT_PUBLISHED(TButtonControl, TWinControl)

 public:
  explicit TButtonControl(TComponent* AOwner);
  void WndProc(TMessage& Message) override;

 protected:
  // The button is pressed (mouse held down inside it, or space held).
  bool Pressed() const { return FPressed; }
  bool Hot() const { return FHot; }
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  // The action of a completed press (mouse released inside, or space).
  virtual void ButtonClicked() { Click(); }

 public:
  // While set, changing the checked state raises no click (an action link
  // setting the state does not execute the action again).
  bool ClicksDisabled() const { return FClicksDisabled; }
  void SetClicksDisabled(bool v) { FClicksDisabled = v; }
  // The button's mnemonic was typed: it takes the focus and acts.
  virtual void AccelPressed();

 private:
  void SetPressed(bool v);
  bool FPressed = false;
  bool FTracking = false;
  bool FHot = false;
  bool FClicksDisabled = false;
};

class TButton : public TButtonControl {
  KYT_PUBLISHED(TButton, TButtonControl)

 public:
  explicit TButton(TComponent* AOwner);
  bool Default() const { return FDefault; }
  void SetDefault(bool v);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool v) { FCancel = v; }
  Integer ModalResult() const { return FModalResult; }
  void SetModalResult(Integer v) { FModalResult = v; }
  // The button that Enter clicks: the focused button, or the default button
  // while the focus is on a control that is not a button.
  bool IsActiveButton() const;
  void WndProc(TMessage& Message) override;

 protected:
  void PaintWindow(HDC DC) override;
  void Click() override;
  // Clicks without taking the focus.
  void AccelPressed() override { ButtonClicked(); }

 private:
  bool FDefault = false;
  bool FCancel = false;
  Integer FModalResult = 0;
};

// [SECTION] TCheckBox, TRadioButton
class TCustomCheckBox : public TButtonControl {
  KYT_PUBLISHED(TCustomCheckBox, TButtonControl)

 public:
  explicit TCustomCheckBox(TComponent* AOwner);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  // Changing the state repaints and raises OnClick (as a click does).
  void SetState(TCheckBoxState v);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool v) { FAllowGrayed = v; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);

 protected:
  void PaintWindow(HDC DC) override;
  void ButtonClicked() override;
  virtual void Toggle();

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
  KYT_PUBLISHED(TCheckBox, TCustomCheckBox)

 public:
  explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

class TRadioButton : public TButtonControl {
  KYT_PUBLISHED(TRadioButton, TButtonControl)

 public:
  explicit TRadioButton(TComponent* AOwner);
  bool Checked() const { return FChecked; }
  // Checking unchecks the other radio buttons of the same parent.
  void SetChecked(bool v);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);

 protected:
  void PaintWindow(HDC DC) override;
  void ButtonClicked() override;

 private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};

// [SECTION] TLabel
class TLabel : public TGraphicControl {
  KYT_PUBLISHED(TLabel, TGraphicControl)

 public:
  explicit TLabel(TComponent* AOwner);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  // The control that the label's mnemonic focuses (not owned).
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* v);
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void AdjustBounds();
  TWinControl* FFocusControl = nullptr;

  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FTransparent = false;
  bool FWordWrap = false;
  bool FAutoSize = true;
};

// Registers TEdit, TButton, TCheckBox, TRadioButton, TLabel, the form
// classes, the menus, TSpinEdit, TDateTimePicker, TComboBox and TTreeView by name;
// repeated calls do nothing more.
void RegisterStandardClasses();

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")
KYT_ENUM_TYPEINFO(kyt::TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase")
