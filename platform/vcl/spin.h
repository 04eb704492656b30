// TSpinEdit: an edit for a whole number with up and down buttons at its right
// edge. Up/Down keys and the buttons step the value by Increment (a button
// held down repeats, after 400 ms and then every 100 ms, until it is released
// or the mouse capture or the focus goes elsewhere); typed text
// is taken as the value when it is a number, and the value is kept within
// MinValue and MaxValue (unless both are equal, which means no limits).
#pragma once

#include "platform/vcl/stdctrls.h"

namespace kyt {

class TSpinEdit : public TCustomEdit {
  KYT_PUBLISHED(TSpinEdit, TCustomEdit)

 public:
  explicit TSpinEdit(TComponent* AOwner);

  Integer Value() const { return FValue; }
  void SetValue(Integer v);
  Integer MinValue() const { return FMinValue; }
  void SetMinValue(Integer v);
  Integer MaxValue() const { return FMaxValue; }
  void SetMaxValue(Integer v);
  Integer Increment() const { return FIncrement; }
  void SetIncrement(Integer v) { FIncrement = v; }
  // False: the text cannot be typed into, only stepped.
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool v) { FEditorEnabled = v; }

  // Steps the value up or down by Increment.
  void StepUp() { SetValue(FValue + FIncrement); }
  void StepDown() { SetValue(FValue - FIncrement); }
  // The button rectangles (client coordinates).
  TRect UpButtonRect() const;
  TRect DownButtonRect() const;
  void WndProc(TMessage& Message) override;

 protected:
  void PaintWindow(HDC DC) override;
  void AdjustTextRect(TRect& R) const override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DoExit() override;
  void Loaded() override;

 private:
  Integer Clamp(Integer v) const;
  Integer FValue = 0, FMinValue = 0, FMaxValue = 0, FIncrement = 1;
  bool FEditorEnabled = true;
  bool FSettingText = false;
  Integer FPressed = 0;  // 1 up, -1 down, 0 none
  void StopRepeat();
};

}  // namespace kyt
