// The window system behind the forms: an interface that a backend
// (platform/backend) implements and installs. Without one, forms still
// create handles and paint into their back buffers; nothing is shown and no
// input arrives except what a program feeds in through the input entry
// points below (which is what the headless backend does).
#pragma once

#include <memory>

#include "platform/vcl/controls.h"

namespace kyt {

class TCustomForm;

class TWindowSystem {
 public:
  virtual ~TWindowSystem() = default;
  virtual TKytString Name() const = 0;
  // True when forms get real windows on a screen.
  virtual bool HasWindows() const = 0;

  // A top-level form became visible / hidden / is going away. A backend
  // with windows creates and destroys the real window here.
  virtual void FormShown(TCustomForm* Form) = 0;
  virtual void FormHidden(TCustomForm* Form) = 0;
  virtual void FormDestroying(TCustomForm* Form) = 0;
  // Bounds (screen coordinates) or caption of a shown form changed.
  virtual void FormChanged(TCustomForm* Form) = 0;
  // Area (client coordinates) of the form's back buffer that is ready.
  virtual void Present(TCustomForm* Form, const TRect& Area) = 0;
  // The cursor shown over the application's windows.
  virtual void SetCursor(TCursor Cursor) = 0;
  // Translates pending window-system events into input calls; answers
  // whether there were any.
  virtual bool PumpEvents() = 0;
  // Sleeps until an event arrives or TimeoutMs elapse.
  virtual void WaitEvents(Integer TimeoutMs) = 0;
  // Milliseconds since an arbitrary start; timers run on this clock. The
  // default is the real (steady) clock.
  virtual UInt64 TickCount() const;
  // The window system's clipboard text; false when it has no clipboard
  // (the default), and the process keeps its own.
  virtual bool GetClipboardText(TKytString& Text) const;
  virtual bool SetClipboardText(const TKytString& Text);
  // Shows an error message to the user (the application's exception
  // handler calls it); a backend without windows does nothing.
  virtual void ShowMessageBox(const TKytString& Title, const TKytString& Text) = 0;
  // The largest form the window system shows, in pixels: forms are clamped
  // to it, as a window system limits its windows. The default,
  // KytMaxFormExtent square, is a backend without a screen's.
  virtual TSize MaxFormSize() const;
};

// The largest side of a form without a screen to limit it.
inline constexpr Integer KytMaxFormExtent = 16384;
// The installed window system's MaxFormSize, or the default without one.
TSize KytMaxFormSize();

// Installs the window system (owned from then on); nullptr removes it.
void SetWindowSystem(std::unique_ptr<TWindowSystem> System);
// The installed window system, or nullptr.
TWindowSystem* WindowSystem();

// [SECTION] Input entry points (client coordinates of the form)
// Moves the mouse to Pt over Form (or away from every form when Form is
// nullptr): delivers WM_MOUSEMOVE, updates mouse enter/leave and the cursor.
void InputMouseMove(TCustomForm* Form, const TPoint& Pt, TShiftState Shift = {});
void InputMouseButton(TCustomForm* Form, TMouseButton Button, bool Down, const TPoint& Pt, TShiftState Shift = {},
                      bool DoubleClick = false);
void InputMouseWheel(TCustomForm* Form, Integer Delta, const TPoint& Pt, TShiftState Shift = {});
// A key went down or up (a virtual key code), with the modifiers held.
// Delivers WM_KEYDOWN/WM_KEYUP, or WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is
// held without Ctrl (and for F10), with the key data in the long parameter:
// repeat count 1, the scan code, KF_EXTENDED (Extended: 1 or 0; -1 takes the
// key's usual block), KF_ALTDOWN, KF_REPEAT for a key already down, KF_UP.
// Releasing Alt alone gives WM_SYSKEYUP, after another key WM_KEYUP. A key
// that goes down then gives its character as the keyboard does: WM_SYSCHAR
// for Alt+key, WM_CHAR for Backspace, Tab, Enter, Esc and Ctrl+letter
// (codes 1-26). Printable text comes from InputChar.
void InputKey(TCustomForm* Form, Word Key, bool Down, TShiftState Shift = {}, Integer Extended = -1);
// Text typed (one WM_CHAR per UTF-16 unit).
void InputChar(TCustomForm* Form, char16_t Char);
// The user asked to close the form's window.
void InputClose(TCustomForm* Form);
// The window of the form was resized (client size) or moved (screen
// position of the client area).
void InputResize(TCustomForm* Form, Integer ClientWidth, Integer ClientHeight);
void InputMove(TCustomForm* Form, Integer ScreenX, Integer ScreenY);
// The form's window got or lost the keyboard focus. Losing it deactivates
// the form and takes the focus from its focused control (WM_KILLFOCUS).
void InputActivate(TCustomForm* Form, bool Active);

// The cursor that should be shown now (the screen's cursor when set, else
// that of the control under the mouse).
TCursor EffectiveCursor();
// The control under the mouse (graphic controls included), or nullptr.
TControl* MouseControl();

}  // namespace kyt
