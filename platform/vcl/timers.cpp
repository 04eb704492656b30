#include "platform/vcl/timers.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/published.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {

// [SECTION] The clock

namespace {
UInt64 SteadyTickCount() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<UInt64>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}
}  // namespace

UInt64 TWindowSystem::TickCount() const { return SteadyTickCount(); }

UInt64 GetTickCount64() {
  if (TWindowSystem* ws = WindowSystem()) return ws->TickCount();
  return SteadyTickCount();
}

// [SECTION] The timer table

namespace {

constexpr UINT kMinInterval = 10;
constexpr UINT kMaxInterval = 0x7FFFFFFF;
// Thread timers get ids from here on, far from the small ids windows use.
constexpr UINT_PTR kFirstThreadTimerId = 0x7F00;

struct TTimerEntry {
  HWND Window;
  UINT_PTR Id;
  UINT Interval;
  TIMERPROC Proc;
  UInt64 Due;
};

struct TTimerTable {
  std::vector<TTimerEntry> Timers;  // in order of creation
  UINT_PTR NextThreadId = kFirstThreadTimerId;
};

// Lives to the end of the process, like the window manager's tables.
TTimerTable& Table() {
  static auto* t = new TTimerTable();
  return *t;
}

std::vector<TTimerEntry>::iterator Find(HWND hWnd, UINT_PTR Id) {
  auto& v = Table().Timers;
  return std::find_if(v.begin(), v.end(), [&](const TTimerEntry& e) { return e.Window == hWnd && e.Id == Id; });
}

}  // namespace

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  if (hWnd && !IsWindow(hWnd)) return 0;
  if (!hWnd && !lpTimerFunc) return 0;
  TTimerTable& t = Table();
  UINT interval = std::clamp(uElapse, kMinInterval, kMaxInterval);
  UInt64 due = GetTickCount64() + interval;
  if (!hWnd) {
    auto it = nIDEvent ? Find(0, nIDEvent) : t.Timers.end();
    if (it != t.Timers.end()) {
      it->Interval = interval;
      it->Proc = lpTimerFunc;
      it->Due = due;
      return it->Id;
    }
    UINT_PTR id = t.NextThreadId++;
    t.Timers.push_back({0, id, interval, lpTimerFunc, due});
    return id;
  }
  auto it = Find(hWnd, nIDEvent);
  if (it != t.Timers.end()) {
    it->Interval = interval;
    it->Proc = lpTimerFunc;
    it->Due = due;
  } else {
    t.Timers.push_back({hWnd, nIDEvent, interval, lpTimerFunc, due});
  }
  // The id of a window timer is the caller's, 0 included; the answer must
  // not be 0 for success, so a zero id answers 1.
  return nIDEvent ? nIDEvent : 1;
}

bool KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  auto& v = Table().Timers;
  auto it = Find(hWnd, uIDEvent);
  if (it == v.end()) return false;
  v.erase(it);
  RemoveQueuedMessages(hWnd, WM_TIMER, uIDEvent);
  return true;
}

void KillWindowTimers(HWND hWnd) {
  auto& v = Table().Timers;
  std::erase_if(v, [&](const TTimerEntry& e) { return e.Window == hWnd; });
}

void PostDueTimers() {
  auto& v = Table().Timers;
  if (v.empty()) return;
  UInt64 now = GetTickCount64();
  for (TTimerEntry& e : v) {
    // A clock that went back (another window system) restarts the interval.
    if (e.Due > now + e.Interval) e.Due = now + e.Interval;
    if (e.Due > now) continue;
    e.Due = now + e.Interval;
    if (!IsMessageQueued(e.Window, WM_TIMER, e.Id))
      PostMessageW(e.Window, WM_TIMER, e.Id, e.Proc ? reinterpret_cast<LPARAM>(e.Proc) : 0);
  }
}

Integer MillisecondsToNextTimer() {
  const auto& v = Table().Timers;
  if (v.empty()) return -1;
  UInt64 now = GetTickCount64();
  UInt64 next = UINT64_MAX;
  for (const TTimerEntry& e : v) next = std::min(next, e.Due);
  return next <= now ? 0 : static_cast<Integer>(std::min<UInt64>(next - now, kMaxInterval));
}

Integer TimerCount() { return static_cast<Integer>(Table().Timers.size()); }

bool DispatchTimerProc(const TMsg& Msg) {
  if (Msg.message != WM_TIMER || !Msg.lParam) return false;
  // Only procedures of running timers are called: lParam comes from a
  // message anyone may post.
  auto it = Find(Msg.hwnd, Msg.wParam);
  if (it == Table().Timers.end() || reinterpret_cast<LPARAM>(it->Proc) != Msg.lParam) return true;
  TIMERPROC proc = it->Proc;
  proc(Msg.hwnd, WM_TIMER, Msg.wParam, GetTickCount());
  return true;
}

// [SECTION] TTimer

KYT_DEFINE_CLASS(TTimer)
void TTimer::DefinePublished(TClassBuilder<TTimer>& B) {
  B.Prop(u"Enabled", &TTimer::Enabled, &TTimer::SetEnabled)
      .Prop(u"Interval", &TTimer::Interval, &TTimer::SetInterval)
      .Prop(u"OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  FWindowHandle = AllocateHWnd([this](TMessage& m) { WndProc(m); });
}

TTimer::~TTimer() {
  FEnabled = false;
  UpdateTimer();
  DeallocateHWnd(FWindowHandle);
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(UINT Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  KillTimer(FWindowHandle, 1);
  // A timer read from a form description starts once the form is loaded.
  if (FEnabled && FInterval != 0 && FOnTimer && !HasState(csLoading) && !HasState(csDestroying))
    SetTimer(FWindowHandle, 1, FInterval);
}

void TTimer::Timer() {
  if (FOnTimer) FOnTimer(this);
}

void TTimer::WndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProcW(FWindowHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  try {
    Timer();
  } catch (...) {
    if (TApplication* app = ExistingApplication()) app->HandleException(this);
    else throw;
  }
}

}  // namespace kyt
