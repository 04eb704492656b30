/*
 * An edit field for an integer with two stacked buttons at its right edge. Arrow keys, button
 * presses and a repeat timer all step the value, while typed text reaches FValue through
 * CM_TEXTCHANGED without a range check; SetValue applies the range, at the latest when the control
 * is left. FSettingText is set around the control's own text changes so that they are not parsed
 * back. FPressed (1 up, -1 down, 0 none) ties together the mouse, timer and painting code.
 */
#include "platform/vcl/spin.h"

#include <algorithm>

#include "platform/gdi/edges.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/published.h"
#include "platform/vcl/timers.h"

namespace kyt {

namespace {
constexpr Integer kButtonWidth = 15;
constexpr Integer kEdge = 2;  // the sunken edge around the field
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 400, kNextRepeat = 100;

// A small solid arrow, 5 wide and 3 high, pointing up or down, centred in R.
void DrawSpinArrow(HDC dc, const TRect& R, bool Up, bool Enabled) {
  Integer x = R.Left + (R.Width() - 5) / 2, y = R.Top + (R.Height() - 3) / 2;
  auto row = [&](Integer i, TColor c, Integer dx) {
    // Row widths are 1, 3, 5 for an up arrow and 5, 3, 1 for a down arrow.
    Integer w = Up ? 1 + 2 * i : 5 - 2 * i;
    FillSolid(dc, Rect(x + dx + (5 - w) / 2, y + dx + i, x + dx + (5 - w) / 2 + w, y + dx + i + 1), c);
  };
  for (Integer i = 0; i < 3; ++i) {
    // The highlight, one pixel right and down, goes first so that the shadow rows cover it where
    // they overlap, which gives the engraved look.
    if (!Enabled) row(i, clBtnHighlight, 1);
    row(i, Enabled ? clBtnText : clBtnShadow, 0);
  }
}
}  // namespace

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  SetBounds(Left(), Top(), 121, 22);
  FSettingText = true;
  SetText(u"0");
  FSettingText = false;
}

Integer TSpinEdit::Clamp(Integer v) const {
  // Equal limits mean no range at all, not a single allowed value.
  if (FMaxValue == FMinValue) return v;
  // Limits are set one at a time and may be reversed for a while; std::clamp needs them ordered.
  // With 10 and 0, 15 becomes 10.
  return std::clamp(v, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

void TSpinEdit::SetValue(Integer v) {
  // While loading, the limits may not have been read yet, so the value is kept as it is until
  // Loaded clamps it.
  v = HasState(csLoading) ? v : Clamp(v);
  // The text is compared as well, so "007" or an emptied field is rewritten even when the number
  // is unchanged.
  bool changed = v != FValue || GetText() != IntToStr(v);
  FValue = v;
  if (!changed) return;
  FSettingText = true;
  SetText(IntToStr(v));
  FSettingText = false;
  SetSelStart(static_cast<Integer>(GetText().size()));
}

void TSpinEdit::SetMinValue(Integer v) {
  FMinValue = v;
  if (!HasState(csLoading)) SetValue(FValue);
}

void TSpinEdit::SetMaxValue(Integer v) {
  FMaxValue = v;
  if (!HasState(csLoading)) SetValue(FValue);
}

void TSpinEdit::Loaded() {
  TCustomEdit::Loaded();
  SetValue(FValue);
}

TRect TSpinEdit::UpButtonRect() const {
  TRect c = ClientRect();
  // With an odd inner height the spare pixel goes to the lower button: a height of 23 leaves 19,
  // split into 9 and 10.
  Integer mid = c.Top + kEdge + (c.Height() - 2 * kEdge) / 2;
  return Rect(c.Right - kEdge - kButtonWidth, c.Top + kEdge, c.Right - kEdge, mid);
}

TRect TSpinEdit::DownButtonRect() const {
  TRect c = ClientRect();
  TRect up = UpButtonRect();
  return Rect(up.Left, up.Bottom, up.Right, c.Bottom - kEdge);
}

void TSpinEdit::AdjustTextRect(TRect& R) const { R.Right -= kButtonWidth; }

void TSpinEdit::PaintWindow(HDC DC) {
  TCustomEdit::PaintWindow(DC);
  bool enabled = IsEnabledInTree();
  for (Integer dir : {1, -1}) {
    TRect r = dir > 0 ? UpButtonRect() : DownButtonRect();
    UINT state = DFCS_BUTTONPUSH | (FPressed == dir ? DFCS_PUSHED : 0u);
    DrawFrameControl(DC, &r, DFC_BUTTON, state);
    if (FPressed == dir) OffsetRect(r, 1, 1);
    DrawSpinArrow(DC, r, dir > 0, enabled);
  }
}

void TSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_UP || Key == VK_DOWN) {
    TWinControl::KeyDown(Key, Shift);
    // A key of 0 here means it was already consumed, so no step follows.
    if (Key == 0) return;
    if (!ReadOnly()) Key == VK_UP ? StepUp() : StepDown();
    // Consumes the arrow even when read-only, where no step is made.
    Key = 0;
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

void TSpinEdit::KeyPress(char16_t& Key) {
  // Digits, a sign and editing keys; nothing typed while the editor is off.
  bool editing = Key < u' ';
  bool number = (Key >= u'0' && Key <= u'9') || Key == u'-' || Key == u'+';
  if ((!editing && !number) || (!FEditorEnabled && Key != VK_RETURN)) {
    if (Key >= u' ') Key = 0;
    return;
  }
  TCustomEdit::KeyPress(Key);
}

void TSpinEdit::WndProc(TMessage& Message) {
  if (Message.Msg == CM_TEXTCHANGED && !FSettingText) {
    // Typed text becomes the value as soon as it is a number.
    Integer v;
    // Text that is no number, such as "-", leaves the last value in place. Clamping here would
    // disturb typing: with a minimum of 10, the "5" of "50" would turn into 10.
    if (TryStrToInt(GetText(), v)) FValue = v;
  }
  if (Message.Msg == WM_TIMER && Message.WParam == kRepeatTimer) {
    // A held button steps again while the mouse stays on it.
    if (!FPressed) {
      StopRepeat();
      return;
    }
    TPoint p;
    GetCursorPos(p);
    p = ScreenToClient(p);
    TRect r = FPressed > 0 ? UpButtonRect() : DownButtonRect();
    // Setting the same timer id replaces the running timer, so the first delay of 400 ms becomes
    // 100 ms between repeats. It keeps running off the button, and stepping resumes when the mouse
    // returns.
    SetTimer(Handle(), kRepeatTimer, kNextRepeat);
    if (PtInRect(r, p) && !ReadOnly()) FPressed > 0 ? StepUp() : StepDown();
    return;
  }
  // The press ends when the focus or the mouse goes elsewhere.
  if (Message.Msg == WM_KILLFOCUS || Message.Msg == WM_CANCELMODE || Message.Msg == WM_CAPTURECHANGED) StopRepeat();
  TCustomEdit::WndProc(Message);
}

void TSpinEdit::DoExit() {
  // Brings text and value together: "250" with limits 0 and 100 becomes "100", and an empty field
  // shows the last number again.
  SetValue(FValue);
  TCustomEdit::DoExit();
}

void TSpinEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TPoint p = Point(X, Y);
  if (Button == mbLeft && (PtInRect(UpButtonRect(), p) || PtInRect(DownButtonRect(), p))) {
    FPressed = PtInRect(UpButtonRect(), p) ? 1 : -1;
    if (CanFocus() && !Focused()) SetFocus();
    // The first step is made at once; the timer only adds repeats.
    if (!ReadOnly()) FPressed > 0 ? StepUp() : StepDown();
    SetTimer(Handle(), kRepeatTimer, kFirstRepeat);
    Invalidate();
    TWinControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  TCustomEdit::MouseDown(Button, Shift, X, Y);
}

void TSpinEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  StopRepeat();
  TCustomEdit::MouseUp(Button, Shift, X, Y);
}

void TSpinEdit::StopRepeat() {
  // Without a window there is no timer to stop, and Handle() is not asked for one.
  if (HandleAllocated()) KillTimer(Handle(), kRepeatTimer);
  // This also runs on focus changes and ordinary clicks, so it repaints only if a button was down.
  if (!FPressed) return;
  FPressed = 0;
  Invalidate();
}

KYT_DEFINE_CLASS(TSpinEdit)
void TSpinEdit::DefinePublished(TClassBuilder<TSpinEdit>& B) {
  using C = TSpinEdit;
  B.Prop(u"Value", &C::Value, &C::SetValue)
      .Prop(u"MinValue", &C::MinValue, &C::SetMinValue)
      .Prop(u"MaxValue", &C::MaxValue, &C::SetMaxValue)
      .Prop(u"Increment", &C::Increment, &C::SetIncrement)
      .Prop(u"EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled);
}

}  // namespace kyt
