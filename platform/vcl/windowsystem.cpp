/*
 * Turns mouse, keyboard and window events into window messages for forms, and keeps the one
 * installed backend that shows what the forms paint. Mouse moves and button events deliver their
 * message first and then look up the control under the pointer; that control is shared state from
 * which enter and leave messages and the cursor follow. Key and character events are offered to an
 * open popup before the form's window. Painting runs the other way, through a hook that finds the
 * form for a window handle and passes it to the backend.
 */
#include "platform/vcl/windowsystem.h"

#include "platform/vcl/application.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/hints.h"
#include "platform/vcl/popups.h"

namespace kyt {

namespace {
// Because the holder is never deleted, WindowSystem() still works while static objects are
// destroyed at exit.
std::unique_ptr<TWindowSystem>& Installed() {
  static auto* p = new std::unique_ptr<TWindowSystem>();  // lives to the end of the process
  return *p;
}
// Not owned: ControlDestroying has to clear it before the control's memory goes.
TControl* gMouseControl = nullptr;

TCustomForm* FormOfWindow(HWND h) { return dynamic_cast<TCustomForm*>(FindControl(h)); }

// The deepest control of Form at Pt (client coordinates), graphic controls
// included; Form itself when no child is there.
TControl* ControlAt(TCustomForm* Form, TPoint Pt) {
  if (!PtInRect(Form->ClientRect(), Pt)) return nullptr;
  TWinControl* w = Form;
  while (true) {
    TControl* c = w->ControlAtPos(Pt, true, true);
    if (!c) return w;
    // Each level searches in its own coordinates: the point (50, 40) over a child at (30, 10)
    // becomes (20, 30) inside that child.
    Pt = Point(Pt.X - c->Left(), Pt.Y - c->Top());
    auto* cw = dynamic_cast<TWinControl*>(c);
    if (!cw) return c;
    w = cw;
  }
}

void SetMouseControl(TControl* c) {
  if (c == gMouseControl) return;
  TControl* old = gMouseControl;
  // The new control is stored before any message goes out, so a leave handler that asks
  // MouseControl() sees it. If that handler moves the mouse again or destroys the new control, the
  // stored pointer no longer matches and the enter message is skipped.
  gMouseControl = c;
  if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  if (c && gMouseControl == c) c->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(c));
}

void UpdateCursor() {
  if (TWindowSystem* ws = WindowSystem()) ws->SetCursor(EffectiveCursor());
}

WPARAM ButtonKey(TMouseButton b) { return b == mbLeft ? MK_LBUTTON : b == mbRight ? MK_RBUTTON : MK_MBUTTON; }
}  // namespace

void SetWindowSystem(std::unique_ptr<TWindowSystem> System) {
  Installed() = std::move(System);
  if (Installed()) {
    // Backend and form are both looked up when the hook runs, so a paint for a handle without a
    // form is ignored.
    SetPresentHook([](HWND h, const TRect& area) {
      if (TWindowSystem* ws = WindowSystem())
        if (TCustomForm* f = FormOfWindow(h)) ws->Present(f, area);
    });
  } else {
    SetPresentHook(nullptr);
  }
}

TWindowSystem* WindowSystem() { return Installed().get(); }

void ControlDestroying(TControl* Control) {
  if (gMouseControl == Control) gMouseControl = nullptr;
}

TControl* MouseControl() { return gMouseControl; }

TCursor EffectiveCursor() {
  if (Screen->Cursor() != crDefault) return Screen->Cursor();
  // A control with crDefault takes its parent's cursor, and so on up the chain.
  for (TControl* c = gMouseControl; c; c = c->Parent())
    if (c->Cursor() != crDefault) return c->Cursor();
  return crDefault;
}

void InputMouseMove(TCustomForm* Form, const TPoint& Pt, TShiftState Shift) {
  if (!Form || !Form->HandleAllocated()) {
    SetMouseControl(nullptr);
    HintMouseMove(nullptr);
    UpdateCursor();
    return;
  }
  DeliverMouseMessage(Form->Handle(), WM_MOUSEMOVE, ShiftStateToKeys(Shift), Pt);
  // Looked up after delivery, since the handler may have moved, shown or hidden controls.
  SetMouseControl(ControlAt(Form, Pt));
  HintMouseMove(gMouseControl);
  UpdateCursor();
}

void InputMouseButton(TCustomForm* Form, TMouseButton Button, bool Down, const TPoint& Pt, TShiftState Shift,
                      bool DoubleClick) {
  if (!Form || !Form->HandleAllocated()) return;
  UINT msg;
  switch (Button) {
    case mbLeft: msg = Down ? (DoubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP; break;
    case mbRight: msg = Down ? (DoubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP; break;
    default: msg = Down ? (DoubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP; break;
  }
  WPARAM keys = ShiftStateToKeys(Shift);
  // The button's own flag follows Down and not Shift: a left press carries MK_LBUTTON even when
  // Shift lacks it, and its release never does.
  if (Down) keys |= ButtonKey(Button);
  else keys &= ~ButtonKey(Button);
  if (Down) CancelHint();
  if (!IsWindowEnabled(Form->Handle())) {
    // A form under a modal one: the modal form comes to the front instead.
    if (TCustomForm* modal = ActiveModalForm(); Down && modal && modal != Form) {
      modal->Activate();
      if (TWindowSystem* ws = WindowSystem()) ws->FormShown(modal);
    }
    return;
  }
  if (Down && (Screen->ActiveForm() != Form || !Form->Active())) Form->Activate();
  DeliverMouseMessage(Form->Handle(), msg, keys, Pt);
  // The handler may have closed the form, so its handle is checked again.
  if (Form->HandleAllocated()) SetMouseControl(ControlAt(Form, Pt));
  UpdateCursor();
}

void InputMouseWheel(TCustomForm* Form, Integer Delta, const TPoint& Pt, TShiftState Shift) {
  if (!Form || !Form->HandleAllocated()) return;
  CancelHint();
  // The delta fills the high word as 16 bits: -120 becomes 0xFF88, which gives 0xFF880000 with no
  // keys held.
  WPARAM w = (ShiftStateToKeys(Shift) & 0xFFFF) | (static_cast<WPARAM>(static_cast<Word>(Delta)) << 16);
  DeliverMouseMessage(Form->Handle(), WM_MOUSEWHEEL, w, Pt);
}

namespace {
// Alt went down and no other key since: its release is a system key.
bool gAltAlone = false;

LPARAM KeyData(Word Key, bool Down, bool WasDown, bool AltContext, bool Extended) {
  Cardinal flags = 0;
  if (Extended) flags |= KF_EXTENDED;
  if (AltContext) flags |= KF_ALTDOWN;
  // A release counts as previously down. With scan code 0x1E and no other flags, a first press
  // gives 0x001E0001 and the release 0xC01E0001.
  if (WasDown || !Down) flags |= KF_REPEAT;
  if (!Down) flags |= KF_UP;
  Cardinal data = 1u | (MapVirtualKeyW(Key, MAPVK_VK_TO_VSC) << 16) | (flags << 16);
  return static_cast<LPARAM>(data);
}

// The character a key gives when it goes down, and the message for it.
char16_t KeyChar(Word Key, TShiftState Shift, UINT& Msg) {
  bool alt = Shift.Contains(ssAlt), ctrl = Shift.Contains(ssCtrl);
  Msg = WM_CHAR;
  if (Key == VK_MENU || Key == VK_SHIFT || Key == VK_CONTROL) return 0;
  if (alt && !ctrl) {
    Msg = WM_SYSCHAR;
    return KeyToChar(Key, Shift.Contains(ssShift));
  }
  // Ctrl+C gives 3, Ctrl with a digit nothing. Ctrl and Alt together match no case and give
  // nothing either.
  if (ctrl && !alt) return Key >= 'A' && Key <= 'Z' ? static_cast<char16_t>(Key - 'A' + 1) : u'\0';
  if (!alt && (Key == VK_BACK || Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE))
    return static_cast<char16_t>(Key);
  return 0;
}
}  // namespace

void InputKey(TCustomForm* Form, Word Key, bool Down, TShiftState Shift, Integer Extended) {
  if (Key == VK_MENU && Down) Shift.Include(ssAlt);
  SetKeyboardShiftState(Shift);
  // Must be read before the next call records the new state; it tells an auto-repeat from a first
  // press.
  bool wasDown = GetKeyState(Key) < 0;
  SetReportedKeyState(Key, Down);
  bool altAlone = gAltAlone;
  // Alt down sets the flag, a repeat of Alt keeps it, and any other key down clears it. So Alt, F,
  // release Alt ends with altAlone false and a plain WM_KEYUP. This runs before the form is
  // checked, so keys sent to a disabled form still count.
  if (Key == VK_MENU) gAltAlone = Down && (wasDown ? gAltAlone : true);
  else if (Down) gAltAlone = false;
  if (!Form || !Form->HandleAllocated() || !IsWindowEnabled(Form->Handle())) return;
  if (Down) CancelHint();
  bool ctrl = Shift.Contains(ssCtrl);
  bool sys, context;
  if (Key == VK_MENU && !Down) {
    sys = context = altAlone && !ctrl;
  } else {
    context = Shift.Contains(ssAlt) && !ctrl;
    sys = context || (Key == VK_F10 && !ctrl);
  }
  bool extended = Extended < 0 ? IsExtendedKey(Key) : Extended != 0;
  LPARAM data = KeyData(Key, Down, wasDown, context, extended);
  UINT msg = Down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // An open menu or drop-down takes the keyboard first.
  auto deliver = [&](UINT Msg, WPARAM W) {
    // The popup may destroy the form while handling the key, hence the second handle check.
    if (!PopupLayerKey(Msg, W, data) && Form->HandleAllocated()) DeliverKeyMessage(Form->Handle(), Msg, W, data);
  };
  deliver(msg, Key);
  if (!Down || !Form->HandleAllocated()) return;
  UINT charMsg;
  if (char16_t ch = KeyChar(Key, Shift, charMsg)) deliver(charMsg, ch);
}

void InputChar(TCustomForm* Form, char16_t Char) {
  if (!Form || !Form->HandleAllocated() || !IsWindowEnabled(Form->Handle())) return;
  if (!PopupLayerKey(WM_CHAR, Char, 1)) DeliverKeyMessage(Form->Handle(), WM_CHAR, Char, 1);
}

void InputClose(TCustomForm* Form) {
  // A form under a modal one cannot close until the modal one has.
  if (Form && Form->HandleAllocated() && IsWindowEnabled(Form->Handle())) SendMessageW(Form->Handle(), WM_CLOSE, 0, 0);
}

void InputResize(TCustomForm* Form, Integer ClientWidth, Integer ClientHeight) {
  // A report of the size the form already has changes nothing, so a backend may echo the form's
  // own resize.
  if (Form && (Form->ClientWidth() != ClientWidth || Form->ClientHeight() != ClientHeight))
    Form->SetClientSize(ClientWidth, ClientHeight);
}

void InputMove(TCustomForm* Form, Integer ScreenX, Integer ScreenY) {
  if (Form && (Form->Left() != ScreenX || Form->Top() != ScreenY))
    Form->SetBounds(ScreenX, ScreenY, Form->Width(), Form->Height());
}

void InputActivate(TCustomForm* Form, bool Active) {
  if (!Form) return;
  if (Active && Form->HandleAllocated() && !IsWindowEnabled(Form->Handle())) {
    if (TCustomForm* modal = ActiveModalForm(); modal && modal != Form) {
      modal->Activate();
      if (TWindowSystem* ws = WindowSystem()) ws->FormShown(modal);
    }
    return;
  }
  if (Active) {
    Form->Activate();
  } else {
    CloseAllPopups(Form);
    CancelHint();
    if (Form->HandleAllocated()) SendMessageW(Form->Handle(), WM_ACTIVATE, 0, 0);
  }
}

TSize TWindowSystem::MaxFormSize() const { return {KytMaxFormExtent, KytMaxFormExtent}; }

TSize KytMaxFormSize() {
  if (const TWindowSystem* ws = WindowSystem()) return ws->MaxFormSize();
  return {KytMaxFormExtent, KytMaxFormExtent};
}

}  // namespace kyt
