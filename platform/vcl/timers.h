// Timers: SetTimer / KillTimer with WM_TIMER messages, the tick count they
// are measured with, and the TTimer component.
//
// A timer belongs to a window (or, with hWnd 0, to the thread, and then it
// names a procedure to call). When its interval has elapsed the message loop
// finds it due and queues one WM_TIMER (wParam the timer id, lParam the
// timer procedure or 0); a timer that is due again while its message still
// waits does not queue a second one, and a late loop does not catch up on
// missed intervals. Dispatching a WM_TIMER that names a procedure calls the
// procedure instead of the window procedure. Destroying a window kills its
// timers and drops their waiting messages.
//
// Time is the window system's tick count: the real clock for the sdl
// backend, a virtual clock that tests move forward for the headless one
// (HeadlessAdvanceTime), and the real clock when no window system is
// installed.
#pragma once

#include <functional>

#include "platform/vcl/classes.h"
#include "platform/vcl/windows.h"

namespace kyt {

using UINT_PTR = NativeUInt;
using TIMERPROC = void (*)(HWND hWnd, UINT Msg, UINT_PTR IdEvent, DWORD Time);

// Milliseconds since an arbitrary start, from the window system's clock.
UInt64 GetTickCount64();
inline DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

// Starts or restarts timer nIDEvent of hWnd with an interval of uElapse
// milliseconds (at least 10, at most 0x7FFFFFFF). With hWnd 0 a new id is
// chosen (nIDEvent replaces that thread timer when it names one). Answers
// the id, 0 when hWnd is not a window or a thread timer has no procedure.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc = nullptr);
// Stops the timer and drops its waiting WM_TIMER; false when there is none.
bool KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// The message loop's side: queues WM_TIMER for the timers that are due now.
void PostDueTimers();
// Milliseconds until the next timer is due (0 when one is due now), -1
// when no timer runs.
Integer MillisecondsToNextTimer();
// Number of running timers (tests check that none outlives its window).
Integer TimerCount();
// Calls the procedure of a WM_TIMER message that names one; false when it
// names none (DispatchMessageW uses it).
bool DispatchTimerProc(const TMsg& Msg);
// Forgets the timers of a window being destroyed (DestroyWindow drops its
// waiting messages).
void KillWindowTimers(HWND hWnd);

// A component that raises OnTimer every Interval milliseconds while Enabled
// (and OnTimer is assigned), through a timer of a utility window of its own.
class TTimer : public TComponent {
  KYT_PUBLISHED(TTimer, TComponent)

 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Milliseconds; 0 stops the timer.
  UINT Interval() const { return FInterval; }
  void SetInterval(UINT Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

 protected:
  virtual void Timer();
  void Loaded() override;

 private:
  void UpdateTimer();
  void WndProc(TMessage& Message);

  HWND FWindowHandle = 0;
  bool FEnabled = true;
  UINT FInterval = 1000;
  TNotifyEvent FOnTimer;
};

}  // namespace kyt
