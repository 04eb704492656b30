/*
 * Drives forms from code, without a user or a screen. The input helpers hand an event to the
 * shared Input functions and then call Settle, so message handling and idle work have run when
 * they return. Time moves by setting the window system's tick count, and screenshots are taken
 * from a form's back buffer or from a fresh painting.
 */
#include "platform/backend/headless/headless.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/png.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formframe.h"
#include "platform/vcl/timers.h"

namespace kyt {

void THeadlessWindowSystem::Present(TCustomForm*, const TRect&) { ++FPresentCount; }

std::unique_ptr<TWindowSystem> CreateHeadlessWindowSystem() { return std::make_unique<THeadlessWindowSystem>(); }

namespace {
// What the message loop does for input: handles the messages, then, idle,
// updates the actions.
void Settle() {
  Application->ProcessMessages();
  Application->DoActionIdle();
}
}  // namespace

void HeadlessMouseMove(TCustomForm* Form, Integer X, Integer Y, TShiftState Shift) {
  InputMouseMove(Form, Point(X, Y), Shift);
  Settle();
}

void HeadlessMouseDown(TCustomForm* Form, Integer X, Integer Y, TMouseButton Button, TShiftState Shift) {
  InputMouseButton(Form, Button, true, Point(X, Y), Shift);
  Settle();
}

void HeadlessMouseUp(TCustomForm* Form, Integer X, Integer Y, TMouseButton Button, TShiftState Shift) {
  InputMouseButton(Form, Button, false, Point(X, Y), Shift);
  Settle();
}

void HeadlessClick(TCustomForm* Form, Integer X, Integer Y, TMouseButton Button, TShiftState Shift) {
  HeadlessMouseMove(Form, X, Y, Shift);
  HeadlessMouseDown(Form, X, Y, Button, Shift);
  HeadlessMouseUp(Form, X, Y, Button, Shift);
}

// Both key events go in before a single Settle, whereas HeadlessClick settles after each step.
void HeadlessKey(TCustomForm* Form, Word Key, TShiftState Shift) {
  InputKey(Form, Key, true, Shift);
  InputKey(Form, Key, false, Shift);
  Settle();
}

// Sends one UTF-16 unit at a time, so a surrogate pair arrives as two characters.
void HeadlessType(TCustomForm* Form, const TKytString& Text) {
  for (char16_t c : Text) InputChar(Form, c);
  Settle();
}

// Steps from timer to timer instead of jumping to the end. From tick 1000, advancing 100 with a 40
// ms timer stops at 1040 and 1080, then goes to 1100. Does nothing under another window system.
void HeadlessAdvanceTime(UInt64 Milliseconds) {
  auto* hs = dynamic_cast<THeadlessWindowSystem*>(WindowSystem());
  if (!hs) return;
  const UInt64 target = hs->TickCount() + Milliseconds;
  Settle();
  while (true) {
    Integer next = MillisecondsToNextTimer();
    if (next < 0 || hs->TickCount() + static_cast<UInt64>(next) > target) break;
    // A timer due in 0 ms still moves the clock by 1, so each round makes progress.
    hs->SetTickCount(hs->TickCount() + static_cast<UInt64>(std::max(next, 1)));
    Settle();
  }
  hs->SetTickCount(target);
  Settle();
}

bool SaveScreenshot(TCustomForm* Form, const TKytString& Path) {
  if (!Form) return false;
  Form->HandleNeeded();
  Settle();
  try {
    std::vector<TCustomForm*> dialogs = DialogsOver(Form);
    if (Form->Showing() && Form->BackBuffer() && dialogs.empty()) {
      SavePngToFile(*Form->BackBuffer(), Path);
      return true;
    }
    if (Form->Showing() && Form->BackBuffer()) {
      // The dialogs open over the form, framed as a window manager would.
      TBitmap shot;
      // Works on a copy, so the dialogs are not painted into the form's own buffer.
      shot.Assign(*Form->BackBuffer());
      for (TCustomForm* d : dialogs)
        PaintFormWithFrame(shot, d, Point(d->Left() - Form->Left(), d->Top() - Form->Top()));
      SavePngToFile(shot, Path);
      return true;
    }
    // A hidden form has nothing in its buffer: paint it for the picture.
    TBitmap shot(std::max(Form->ClientWidth(), 1), std::max(Form->ClientHeight(), 1), pf24bit);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, shot.Handle());
    Form->PaintTo(dc, 0, 0);
    // The bitmap is taken out of the context before the context is deleted and the picture saved.
    SelectObject(dc, old);
    DeleteDC(dc);
    SavePngToFile(shot, Path);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace kyt
