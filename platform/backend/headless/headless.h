// The headless backend: no window system. Forms paint into their back
// buffers; a script moves the mouse, clicks and types at form coordinates,
// and SaveScreenshot writes a form's back buffer to a PNG file. Every input
// call handles the resulting messages and repaints before it returns.
#pragma once

#include <memory>

#include "platform/vcl/forms.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {

class THeadlessWindowSystem : public TWindowSystem {
 public:
  TKytString Name() const override { return u"headless"; }
  bool HasWindows() const override { return false; }
  void FormShown(TCustomForm*) override {}
  void FormHidden(TCustomForm*) override {}
  void FormDestroying(TCustomForm*) override {}
  void FormChanged(TCustomForm*) override {}
  void Present(TCustomForm* Form, const TRect& Area) override;
  void SetCursor(TCursor Cursor) override { FCursor = Cursor; }
  bool PumpEvents() override { return false; }
  void WaitEvents(Integer) override {}
  void ShowMessageBox(const TKytString&, const TKytString&) override {}
  // The virtual clock: it stands still until a script moves it.
  UInt64 TickCount() const override { return FClock; }
  void SetTickCount(UInt64 Value) { FClock = Value; }

  // The cursor the application last asked for.
  TCursor CurrentCursor() const { return FCursor; }
  // How many times a form's buffer was presented.
  Integer PresentCount() const { return FPresentCount; }

 private:
  TCursor FCursor = crDefault;
  Integer FPresentCount = 0;
  UInt64 FClock = 0;
};

std::unique_ptr<TWindowSystem> CreateHeadlessWindowSystem();

// [SECTION] Scripted input (form client coordinates)
void HeadlessMouseMove(TCustomForm* Form, Integer X, Integer Y, TShiftState Shift = {});
void HeadlessMouseDown(TCustomForm* Form, Integer X, Integer Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
void HeadlessMouseUp(TCustomForm* Form, Integer X, Integer Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
// Move, press and release at one point.
void HeadlessClick(TCustomForm* Form, Integer X, Integer Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
// A key pressed and released (a virtual key code).
void HeadlessKey(TCustomForm* Form, Word Key, TShiftState Shift = {});
// Text typed into the focused control.
void HeadlessType(TCustomForm* Form, const TKytString& Text);

// Moves the virtual clock forward by Milliseconds, stopping at every moment a
// timer falls due so that each of its intervals is delivered and handled in
// order (timers restarted by their handlers included). Does nothing unless
// the headless backend is installed.
void HeadlessAdvanceTime(UInt64 Milliseconds);

// Repaints what is invalid and writes the form's client area to a PNG file,
// with the dialogs open over it drawn in their frames; false when the file
// cannot be written. A hidden form is painted for the screenshot.
bool SaveScreenshot(TCustomForm* Form, const TKytString& Path);

}  // namespace kyt
