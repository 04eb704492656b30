/*
 * Creates, runs and tears down the process's one application object and one screen object. The
 * first request for either builds it and registers the exit procedure that frees both. Run repeats
 * a round of window-system events, due timers, queued messages and repainting, then updates
 * actions, calls the idle handler and waits if nothing is queued. Exceptions from hooks, message
 * handlers and repainting are caught in the round and passed to HandleException, so the loop goes
 * on.
 */
#include "platform/vcl/application.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/actnman.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdactns.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/timers.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {

// [SECTION] Globals

namespace {
TApplication* gApplication = nullptr;
TScreen* gScreen = nullptr;
bool gAtExitRegistered = false;

void FreeAtExit() { FreeApplication(); }

void EnsureAtExit() {
  // The flag stays set after FreeApplication, so objects created anew do not register a second
  // exit procedure.
  if (gAtExitRegistered) return;
  gAtExitRegistered = true;
  // The graphics layer's tables must outlive the forms freed at exit, so
  // they are built before the exit procedure joins the exit sequence. The
  // forms go before the units are finalised.
  (void)GdiObjectCount();
  AddExitProc(&FreeAtExit);
}
}  // namespace

TApplication* GetApplication() {
  if (!gApplication) {
    EnsureAtExit();
    // The screen is built first, so it exists by the time the application's constructor runs.
    GetScreen();
    gApplication = TComponent::Create<TApplication>(nullptr);
  }
  return gApplication;
}

TApplication* ExistingApplication() { return gApplication; }
TScreen* ExistingScreen() { return gScreen; }

TScreen* GetScreen() {
  if (!gScreen) {
    EnsureAtExit();
    gScreen = TComponent::Create<TScreen>(nullptr);
  }
  return gScreen;
}

void FreeApplication() {
  if (gApplication) {
    TApplication* a = gApplication;
    // gApplication stays set while the object goes. A form that asks for the application during
    // its own destruction gets this one instead of creating another.
    a->Free();
    gApplication = nullptr;
  }
  // Forms owned by nobody are freed with the screen's list.
  if (gScreen) {
    while (gScreen->FormCount() > 0) gScreen->Forms(gScreen->FormCount() - 1)->Free();
    // The loop above ends only because a freed form leaves the list, so the list is empty here.
    gScreen->Free();
    gScreen = nullptr;
  }
  SetWindowSystem(nullptr);
  // No key stays held for the next start.
  for (Word k = 0; k < 256; ++k) SetReportedKeyState(k, false);
  SetKeyboardShiftState({});
}

// [SECTION] TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

void TApplication::BeforeDestruction() {
  // The owned forms go here rather than in ~TComponent, which runs when the hooks, title and event
  // handlers of this class are already destroyed.
  TComponent::BeforeDestruction();
  DestroyOwnedComponents();
  FMainForm = nullptr;
}

TApplication::~TApplication() {
  if (FHandle) DeallocateHWnd(FHandle);
}

void TApplication::Initialize() {
  // Classes are registered before the units are initialised, so a unit's start-up code can already
  // rely on them.
  RegisterStandardClasses();
  RegisterClasses<TTimer, TImageList, TActionList, TAction>();
  RegisterStandardActions();
  RegisterActionManagerClasses();
  InitializeUnits();
}

HWND TApplication::Handle() {
  // The window is made at the first request. Its procedure captures this, so the destructor has to
  // release the window with the object.
  if (!FHandle) FHandle = AllocateHWnd([this](TMessage& m) { WndProc(m); });
  return FHandle;
}

void TApplication::WndProc(TMessage& Message) {
  try {
    // The loop walks a copy, so a hook may add or remove hooks while it runs; such changes take
    // effect from the next message. The first hook that answers true leaves its own Result in
    // place.
    for (TWindowHook& h : std::vector<TWindowHook>(FWindowHooks))
      if (h.Code && h.Code(Message)) return;
    Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
  } catch (...) {
    HandleException(this);
  }
}

void TApplication::HookMainWindow(const TWindowHook& Hook) {
  // Data alone decides: two hooks with null Data count as the same hook, and the second is
  // dropped.
  for (const TWindowHook& h : FWindowHooks)
    if (h.Data == Hook.Data) return;
  FWindowHooks.push_back(Hook);
}

void TApplication::UnhookMainWindow(const TWindowHook& Hook) { UnhookMainWindow(Hook.Data); }

void TApplication::UnhookMainWindow(const void* Data) {
  std::erase_if(FWindowHooks, [Data](const TWindowHook& h) { return h.Data == Data; });
}

void TApplication::FormCreated(TCustomForm* Form) {
  if (!FMainForm) {
    // The handle is made before the form is recorded, so if that throws there is still no main
    // form.
    Form->HandleNeeded();
    FMainForm = Form;
  }
}

void TApplication::Terminate() { FTerminated = true; }

bool TApplication::HandleMessage() {
  TMsg msg;
  // The result says whether the queue held a message, not whether handling it succeeded: WM_QUIT
  // and a message whose handler threw both give true.
  if (!PeekMessageW(msg, 0, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  try {
    DispatchMessageW(msg);
  } catch (...) {
    HandleException(this);
  }
  return true;
}

void TApplication::ProcessMessages() {
  if (TWindowSystem* ws = WindowSystem()) {
    try {
      ws->PumpEvents();
    } catch (...) {
      HandleException(this);
    }
  }
  // Timers are posted before the count below is taken, so those due now are handled in this round.
  PostDueTimers();
  // Messages posted while these are handled wait for the next round, so
  // that a message that posts itself cannot hold the loop.
  Integer n = QueuedMessageCount();
  // With 3 messages queued and the first handler posting 2 more, 3 are handled and 2 wait. A
  // handler may also drain the queue itself; HandleMessage then answers false and the round ends
  // early.
  for (Integer i = 0; i < n && HandleMessage(); ++i) {
  }
  try {
    // Painting comes last, so what this round's messages made invalid is painted in the same
    // round.
    RedrawInvalidWindows();
  } catch (...) {
    HandleException(this);
  }
}

void TApplication::DoActionIdle() {
  try {
    UpdateFormActions();
  } catch (...) {
    HandleException(this);
  }
}

void TApplication::Idle() {
  DoActionIdle();
  bool done = true;
  if (FOnIdle) {
    try {
      FOnIdle(this, done);
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::Run() {
  FRunning = true;
  if (FMainForm && FShowMainForm) FMainForm->Show();
  while (!FTerminated) {
    ProcessMessages();
    if (FTerminated) break;
    Idle();
    TWindowSystem* ws = WindowSystem();
    if (!ws || !ws->HasWindows()) {
      // Without windows nothing can arrive from outside: stop when idle.
      if (QueuedMessageCount() == 0) break;
      continue;
    }
    if (QueuedMessageCount() == 0) {
      // Wake up for the next timer when it is due before the usual tick.
      Integer wait = MillisecondsToNextTimer();
      // A timer due in 20 ms gives a wait of 20; one due in 200 ms, or a negative answer, gives
      // 50.
      ws->WaitEvents(wait >= 0 && wait < 50 ? wait : 50);
    }
  }
  FRunning = false;
}

// Call this from inside a catch block: rethrowing the current exception recovers its type, so
// callers need only catch (...). Something not derived from std::exception is replaced by an
// Exception, so handlers can rely on the type.
void TApplication::HandleException(TObject* Sender) {
  ++FExceptionCount;
  std::exception_ptr p = std::current_exception();
  if (!p) return;
  try {
    std::rethrow_exception(p);
  } catch (const std::exception& e) {
    if (FOnException) FOnException(Sender, e);
    else ShowException(e);
  } catch (...) {
    Exception unknown(u"Unknown exception");
    if (FOnException) FOnException(Sender, unknown);
    else ShowException(unknown);
  }
}

void TApplication::ShowException(const std::exception& E) {
  TKytString text;
  if (auto* k = dynamic_cast<const Exception*>(&E)) text = k->Message();
  else text = Utf8ToKyt(E.what());
  // The text goes to stderr first, so it is out before a message box can block, and also when
  // there is no window.
  std::fprintf(stderr, "%s\n", KytToUtf8(text).c_str());
  std::fflush(stderr);
  if (TWindowSystem* ws = WindowSystem(); ws && ws->HasWindows())
    ws->ShowMessageBox(FTitle.empty() ? TKytString(u"Error") : FTitle, text);
}

// [SECTION] TScreen

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() = default;

Integer TScreen::PixelsPerInch() const {
  HDC dc = GetDC(0);
  Integer ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(0, dc);
  return ppi;
}

void TScreen::AddForm(TCustomForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TCustomForm* Form) {
  std::erase(FForms, Form);
  // Clearing the active form keeps ActiveControl from following a pointer to a form that has gone.
  if (FActiveForm == Form) FActiveForm = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* Form) { FActiveForm = Form; }

TWinControl* TScreen::ActiveControl() const { return FActiveForm ? FActiveForm->ActiveControl() : nullptr; }

void TScreen::SetCursor(TCursor v) {
  FCursor = v;
  if (TWindowSystem* ws = WindowSystem()) ws->SetCursor(EffectiveCursor());
}

bool TScreen::HasCursor(TCursor Id) const {
  // The standard ids run downwards from crDefault to crSizeAll, so crDefault is the upper bound;
  // both ends count as present.
  if (Id <= crDefault && Id >= crSizeAll) return true;
  return std::find(FCursors.begin(), FCursors.end(), Id) != FCursors.end();
}

void TScreen::AddCursor(TCursor Id) {
  if (!HasCursor(Id)) FCursors.push_back(Id);
}

}  // namespace kyt
