/*
 * Drives the application's single hint window from two timers. HintMouseMove passes the control
 * under the mouse to the controller, which closes the open hint and starts the show timer. When
 * that timer fires, Show opens the window and starts the hide timer. CancelHint and a new control
 * both go through Cancel, which stops both timers. The controller is created with Application as
 * its owner when the mouse first reaches a control.
 */
#include "platform/vcl/hints.h"

#include "platform/vcl/application.h"
#include "platform/vcl/published.h"
#include "platform/vcl/timers.h"

namespace kyt {

// Callers get the live settings; a changed value applies the next time a timer is started.
THintTimes& HintTimes() {
  static THintTimes times;
  return times;
}

// "Save|Saves the file" gives "Save"; "|Saves the file" gives an empty text, so no hint opens.
TKytString GetShortHint(const TKytString& Hint) {
  size_t bar = Hint.find(u'|');
  return bar == TKytString::npos ? Hint : Hint.substr(0, bar);
}

// Only the first bar splits: "a|b|c" gives "b|c".
TKytString GetLongHint(const TKytString& Hint) {
  size_t bar = Hint.find(u'|');
  return bar == TKytString::npos ? Hint : Hint.substr(bar + 1);
}

namespace {

constexpr UINT_PTR kShowTimer = 1, kHideTimer = 2;
// Below the mouse: the height of the arrow cursor.
constexpr Integer kBelowCursor = 20;

// The application's hint state; owned by the application, so that it goes
// with it.
class THintController : public TComponent {
 public:
  explicit THintController(TComponent* AOwner) : TComponent(AOwner) {}
  ~THintController() override {
    if (FHandle) DeallocateHWnd(FHandle);
  }
  static THintController* Instance(bool Create);
  void BeforeDestruction() override;

  void MouseAt(TControl* Control);
  void Cancel();
  // The window object is kept after it closes, so the pointer alone does not tell whether a hint
  // shows.
  THintWindow* Shown() const { return FWindow && FWindow->IsOpen() ? FWindow : nullptr; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void SetControl(TControl* Control);
  void Hide();
  void Show();
  void WndProc(TMessage& Message);
  HWND Handle();

  HWND FHandle = 0;
  TControl* FControl = nullptr;      // under the mouse; not owned
  THintWindow* FWindow = nullptr;    // owned as a component
};

THintController* gController = nullptr;

THintController* THintController::Instance(bool Create) {
  if (!gController && Create) gController = TComponent::Create<THintController>(Application);
  return gController;
}

// The global is cleared first so that Instance no longer hands out the dying controller. Cancel
// runs while the timer window still exists; the destructor releases it afterwards.
void THintController::BeforeDestruction() {
  if (gController == this) gController = nullptr;
  Cancel();
  TComponent::BeforeDestruction();
}

void THintController::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FWindow) FWindow = nullptr;
  // The pointer is cleared directly, without SetControl, because the control is already being
  // removed. Cancel then keeps a pending timer from showing its hint.
  if (AComponent == FControl) {
    FControl = nullptr;
    Cancel();
  }
}

HWND THintController::Handle() {
  if (!FHandle) FHandle = AllocateHWnd([this](TMessage& m) { WndProc(m); });
  return FHandle;
}

void THintController::SetControl(TControl* Control) {
  if (FControl == Control) return;
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = Control;
  if (Control) Control->FreeNotification(this);
}

// FControl is left as it is, so MouseAt sees the same control and does not reopen a hint that
// timed out.
void THintController::Hide() {
  if (FHandle) KillTimer(FHandle, kHideTimer);
  if (FWindow) FWindow->ClosePopup();
}

void THintController::Cancel() {
  if (FHandle) KillTimer(FHandle, kShowTimer);
  Hide();
}

// The text a control shows: its own hint, else its nearest parent's.
TKytString HintOf(TControl* Control) {
  // The nearest control with a Hint decides alone: if its ShowHint is off, the parents are not
  // asked.
  for (TControl* c = Control; c; c = c->Parent())
    if (!c->Hint().empty()) return c->ShowHint() ? GetShortHint(c->Hint()) : TKytString();
  return TKytString();
}

void THintController::MouseAt(TControl* Control) {
  if (Control && dynamic_cast<TPopupWindow*>(Control)) return;
  if (Control == FControl) return;
  // Read before Cancel, which closes the window and would lose the answer.
  bool wasShowing = Shown() != nullptr;
  Cancel();
  SetControl(Control);
  if (!Control || !Application->ShowHint() || HintOf(Control).empty()) return;
  SetTimer(Handle(), kShowTimer, wasShowing ? HintTimes().ShortPause : HintTimes().Pause);
}

void THintController::Show() {
  // A timer keeps firing until it is killed, and this one must fire once.
  KillTimer(Handle(), kShowTimer);
  TCustomForm* form = FControl ? GetParentForm(FControl) : nullptr;
  TKytString text = HintOf(FControl);
  // Things may have changed during the pause, so the form, text and popups are looked at now.
  if (!form || text.empty() || TopPopup() || !form->Showing()) return;
  if (!FWindow) FWindow = TComponent::Create<THintWindow>(this);
  TPoint p;
  GetCursorPos(p);
  p = form->ScreenToClient(p);
  FWindow->ActivateHint(form, Point(p.X, p.Y + kBelowCursor), text);
  SetTimer(Handle(), kHideTimer, HintTimes().HidePause);
}

void THintController::WndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  if (Message.WParam == kShowTimer) Show();
  else if (Message.WParam == kHideTimer) Hide();
}

}  // namespace

void HintMouseMove(TControl* Control) {
  if (THintController* c = THintController::Instance(Control != nullptr)) c->MouseAt(Control);
}

void CancelHint() {
  if (THintController* c = THintController::Instance(false)) c->Cancel();
}

THintWindow* ShownHintWindow() {
  THintController* c = THintController::Instance(false);
  return c ? c->Shown() : nullptr;
}

}  // namespace kyt
