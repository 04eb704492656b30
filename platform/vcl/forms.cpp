/*
 * Implements the life of a form: creation with its stored description, showing and activation,
 * closing, and the modal loop. AfterConstruction reads the description before OnCreate runs and
 * shows the form last, so a Visible value read earlier is merely remembered. While its window
 * exists, the form keeps a back buffer that follows the client size and serves as the window's
 * surface. Showing leads to activation, which moves the active state from the previous form and
 * places the focus. ShowModal runs its own message loop, and a shared alive flag lets that loop
 * notice that the form was freed under it.
 */
#include "platform/vcl/forms.h"

#include "platform/gdi/bitmap.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/popups.h"
#include "platform/vcl/timers.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(ControlStyle() | csAcceptsControls | csSetCaption | csDoubleClicks);
  // The form starts hidden; AfterConstruction shows it if the description asked for that.
  FVisible = false;
  FColor = clBtnFace;
  FParentColor = false;
  FParentFont = false;
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  FCanvas = CreateControlCanvas();
  Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // The window is gone (BeforeDestruction); the buffer can go now.
}

// FCreated has to be set after the description is read and before the form is shown: until then
// SetVisible just stores the value.
void TCustomForm::AfterConstruction() {
  TWinControl::AfterConstruction();
  InitInheritedComponent(this);
  FCreated = true;
  DoCreate();
  if (FVisible) {
    // Cleared first because SetVisible returns early when the window is already on screen, and
    // OnShow and the activation would then be missed.
    FVisible = false;
    SetVisible(true);
  }
}

// Takes the form out of everything that refers to it while the object is still whole. The window
// system is told while the handle exists, and the inherited teardown comes last.
void TCustomForm::BeforeDestruction() {
  if (FDestroyStarted) return;
  *FAlive = false;
  SetPopupParent(nullptr);
  if (FCreated) {
    try {
      // OnDestroy runs only for a form whose creation was completed. An exception in it is
      // reported to the application, if there still is one, and the teardown goes on.
      DoDestroy();
    } catch (...) {
      if (TApplication* app = ExistingApplication()) app->HandleException(this);
    }
  }
  if (FHandle)
    if (TWindowSystem* ws = WindowSystem()) ws->FormDestroying(this);
  // The screen and the application may be gone already at shutdown, so they are used only if they
  // exist.
  if (TScreen* screen = ExistingScreen()) screen->RemoveForm(this);
  if (TApplication* app = ExistingApplication(); app && app->FMainForm == this) app->FMainForm = nullptr;
  if (FClientHandle) {
    DestroyWindow(FClientHandle);
    FClientHandle = 0;
  }
  TWinControl::BeforeDestruction();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
  if (FFormStyle == v) return;
  FFormStyle = v;
  // The MDI client window is made in CreateWnd, so a change of style needs a new window.
  if (FHandle && !HasState(csLoading)) RecreateWnd();
}

// The focus moves now only if the form is active; otherwise the choice is kept for Activate.
void TCustomForm::SetActiveControl(TWinControl* v) {
  FActiveControl = v;
  if (v && FActive && v->CanFocus()) v->SetFocus();
}

Integer TCustomForm::MDIChildCount() const {
  if (FFormStyle != fsMDIForm) return 0;
  Integer n = 0;
  for (Integer i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->FFormStyle == fsMDIChild) ++n;
  return n;
}

TCustomForm* TCustomForm::MDIChildren(Integer I) const {
  if (FFormStyle != fsMDIForm) return nullptr;
  for (Integer i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->FFormStyle == fsMDIChild && I-- == 0) return Screen->Forms(i);
  return nullptr;
}

// A form's window has no parent and is created hidden; CreateWnd shows it once the back buffer is
// attached.
void TCustomForm::CreateParams(TCreateWindowParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Parent = 0;
  Params.Visible = false;
}

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateBackBuffer();
  if (FFormStyle == fsMDIForm) {
    TCreateWindowParams p;
    p.Parent = FHandle;
    p.Bounds = ClientRect();
    p.Visible = true;
    p.Background = clAppWorkSpace;
    FClientHandle = ::kyt::CreateWindowHandle(p);
  }
  if (FVisible) ShowWindow(FHandle, SW_SHOW);
}

void TCustomForm::DestroyWnd() {
  if (FHandle)
    if (TWindowSystem* ws = WindowSystem()) ws->FormDestroying(this);
  if (FClientHandle) {
    DestroyWindow(FClientHandle);
    FClientHandle = 0;
  }
  // The surface is detached before the buffer is freed, so the window does not keep a pointer to a
  // dead bitmap.
  if (FHandle) SetWindowSurface(FHandle, nullptr);
  TWinControl::DestroyWnd();
  FBackBuffer.reset();
  FActive = false;
}

void TCustomForm::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  const TSize most = KytMaxFormSize();
  TWinControl::SetBounds(ALeft, ATop, std::min(AWidth, most.cx), std::min(AHeight, most.cy));
}

// Keeps the buffer at the client size, but at least 1 by 1 so that an empty form still has a
// bitmap. Without a window there is nothing to do.
void TCustomForm::UpdateBackBuffer() {
  if (!FHandle) return;
  Integer w = std::max(ClientWidth(), 1), h = std::max(ClientHeight(), 1);
  if (!FBackBuffer) FBackBuffer = std::make_unique<TBitmap>(w, h, pfDevice);
  else if (FBackBuffer->Width() != w || FBackBuffer->Height() != h) FBackBuffer->SetSize(w, h);
  SetWindowSurface(FHandle, FBackBuffer.get());
}

void TCustomForm::BoundsChanged(bool Moved, bool Resized) {
  // The buffer takes the new size before the inherited code reacts to the change.
  if (Resized) UpdateBackBuffer();
  TWinControl::BoundsChanged(Moved, Resized);
  if (FClientHandle && Resized) SetWindowBounds(FClientHandle, ClientRect());
  if (FHandle && (Moved || Resized) && FVisible)
    if (TWindowSystem* ws = WindowSystem()) ws->FormChanged(this);
}

TPoint TCustomForm::ClientOrigin() const { return {Left(), Top()}; }

// The client area is the whole form: a frame counts neither in Width and Height nor in the client
// origin.
TRect TCustomForm::ClientRect() const { return Rect(0, 0, Width(), Height()); }

bool TCustomForm::Showing() const { return Visible() && FHandle && IsWindowVisible(FHandle); }

void TCustomForm::SetVisible(bool v) {
  if (HasState(csLoading) || !FCreated) {
    // Shown once the form is created and read.
    FVisible = v;
    return;
  }
  // Hiding a hidden form does nothing. Showing is skipped only if the window is really on screen,
  // so a form marked visible without a shown window still goes through.
  if (v == FVisible && (!v || (FHandle && IsWindowVisible(FHandle)))) return;
  FVisible = v;
  if (v) {
    HandleNeeded();
    ShowWindow(FHandle, SW_SHOW);
    if (TWindowSystem* ws = WindowSystem()) ws->FormShown(this);
    DoShow();
    Activate();
  } else {
    // Popups close while the form is still up; OnHide runs before the window disappears.
    CloseAllPopups(this);
    DoHide();
    if (FHandle) ShowWindow(FHandle, SW_HIDE);
    if (TWindowSystem* ws = WindowSystem()) ws->FormHidden(this);
    if (Screen->FActiveForm == this) Screen->SetActiveForm(nullptr);
    FActive = false;
    FWasActive = false;
  }
  Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
}

void TCustomForm::Show() { SetVisible(true); }

// Makes this the active form. The previous one loses its active state and hears OnDeactivate
// before this one hears OnActivate. The focus goes to the remembered control, else to the first
// one that can take it, else to the form's window.
void TCustomForm::Activate() {
  if (!FVisible) return;
  TCustomForm* old = Screen->FActiveForm;
  if (old == this && FActive) return;
  if (old && old != this) {
    old->FActive = false;
    if (old->FOnDeactivate) old->FOnDeactivate(old);
  }
  Screen->SetActiveForm(this);
  FActive = true;
  if (FOnActivate) FOnActivate(this);
  TWinControl* target = FActiveControl;
  // Shown anew, the form's first control is entered as usual; activated
  // again, the control that had the focus gets it back as it was.
  const bool returning = FWasActive && target && target->CanFocus();
  FWasActive = true;
  if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true, false);
  if (target && target->CanFocus()) {
    TFocusReturn back(returning);
    target->SetFocus();
  }
  else ::kyt::SetFocus(FHandle);
}

bool TCustomForm::CloseQuery() {
  bool can = true;
  if (FOnCloseQuery) FOnCloseQuery(this, can);
  return can;
}

void TCustomForm::Close() {
  if (FModal) {
    // The modal loop asks OnCloseQuery and OnClose when it ends.
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  // The proposed action, which OnClose may change: caFree for the main form, caHide for others.
  TCloseAction action = (Application->MainForm() == this) ? caFree : caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the application, whatever the action was, unless it was caNone.
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  if (action == caHide) SetVisible(false);
  else if (action == caMinimize) FWindowState = wsMinimized;
  else Release();
}

// Freeing is put off through a posted message, so a handler of this form can finish before the
// object goes. The flag keeps a second call from posting again.
void TCustomForm::Release() {
  if (FReleasing) return;
  FReleasing = true;
  PostMessageW(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE: Close(); return;
    // The object is gone after Free, so nothing may touch it before the return.
    case CM_RELEASE: Free(); return;
    case CM_ACTIONEXECUTE:
    case CM_ACTIONUPDATE:
      Message.Result = DispatchActionToForm(this, reinterpret_cast<TBasicAction*>(Message.LParam),
                                            Message.Msg == CM_ACTIONEXECUTE)
                           ? 1
                           : 0;
      return;
    case CM_DIALOGKEY:
      Message.Result = DialogKey(static_cast<Word>(Message.WParam), KeyboardShiftState()) ? 1 : 0;
      if (!Message.Result) TWinControl::WndProc(Message);
      return;
    case WM_ACTIVATE:
      if (Message.WParam) {
        Activate();
      } else {
        // The window system gave the keyboard to another window: the focused
        // control loses the focus (and stops drawing its focus mark); it gets
        // it back when the form is activated again.
        bool was = FActive;
        FActive = false;
        // The focus is dropped only if it lies in this form's window; by now it may belong to
        // another form.
        if (HWND focus = GetFocus(); focus && FHandle && GetAncestorRoot(focus) == FHandle) ::kyt::SetFocus(0);
        if (was && FOnDeactivate) FOnDeactivate(this);
      }
      return;
    default: TWinControl::WndProc(Message);
  }
}

// The form's action lists are asked before the popup menus, and the first taker ends the search.
bool TCustomForm::IsShortCut(Word Key, TShiftState Shift) {
  if (FormActionListsShortCut(this, Key, Shift)) return true;
  // The items of the popup menus of the focused control and its parents.
  for (TControl* c = FActiveControl ? static_cast<TControl*>(FActiveControl) : this; c; c = c->Parent())
    if (c->PopupMenu() && c->PopupMenu()->IsShortCut(Key, Shift)) return true;
  return false;
}

// Moves the focus by keyboard and answers whether the key was used. Tab goes forward, or backward
// with Shift; Right and Down go to the next control within the focused control's parent, Left and
// Up to the previous. With Alt or Ctrl held the key is left to others.
bool TCustomForm::DialogKey(Word Key, TShiftState Shift) {
  if (Shift.Contains(ssAlt) || Shift.Contains(ssCtrl)) return false;
  switch (Key) {
    case VK_TAB: SelectNext(FActiveControl, !Shift.Contains(ssShift), true); return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (!FActiveControl || !FActiveControl->Parent()) return false;
      FActiveControl->Parent()->SelectNext(FActiveControl, Key == VK_RIGHT || Key == VK_DOWN, false);
      return true;
    default: return false;
  }
}

void TCustomForm::PaintWindow(HDC DC) {
  if (!FOnPaint || !FCanvas) return;
  // The canvas is tied to this device context just for the handler, and is released even if the
  // handler throws.
  CanvasBeginPaint(FCanvas.get(), DC, Font());
  try {
    FOnPaint(this);
  } catch (...) {
    CanvasEndPaint(FCanvas.get());
    throw;
  }
  CanvasEndPaint(FCanvas.get());
}

// Forgets the active control and the popup parent when they are freed, so neither pointer is left
// dangling.
void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
  if (Operation == TOperation::opRemove && AComponent == FPopupParent) FPopupParent = nullptr;
}

// [SECTION] Modal forms

namespace {
TModalDriver& Driver() {
  static auto* d = new TModalDriver();  // lives to the end of the process
  return *d;
}
// The forms whose modal loops run, the innermost last.
std::vector<TCustomForm*>& ModalStack() {
  static auto* v = new std::vector<TCustomForm*>();
  return *v;
}

// What a modal loop takes from the rest of the application and gives back:
// the windows it disabled and the focus it found, kept as window handles so
// that a form or control freed meanwhile is simply skipped.
class TModalState {
 public:
  explicit TModalState(TCustomForm* Modal) {
    FFocus = GetFocus();
    if (TCustomForm* active = Screen->ActiveForm(); active && active->HandleAllocated())
      FActive = active->Handle();
    for (Integer i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* f = Screen->Forms(i);
      if (f == Modal || !f->HandleAllocated() || !f->Visible()) continue;
      HWND h = f->Handle();
      // A window that was already disabled, for instance by an outer modal loop, is not recorded,
      // so this loop does not enable it at its end.
      if (!IsWindowEnabled(h)) continue;
      EnableWindow(h, false);
      FDisabled.push_back(h);
    }
  }
  ~TModalState() {
    // The windows are enabled before the focus returns, because a disabled window cannot take it.
    for (auto it = FDisabled.rbegin(); it != FDisabled.rend(); ++it) EnableWindow(*it, true);
    if (auto* form = dynamic_cast<TCustomForm*>(FindControl(FActive)); form && form->Visible()) form->Activate();
    if (TWinControl* c = FindControl(FFocus); c && c->CanFocus()) {
      TFocusReturn back;
      c->SetFocus();
    }
  }
  TModalState(const TModalState&) = delete;
  TModalState& operator=(const TModalState&) = delete;

 private:
  HWND FFocus = 0, FActive = 0;
  std::vector<HWND> FDisabled;
};
}  // namespace

void SetModalDriver(TModalDriver Value) { Driver() = std::move(Value); }
const TModalDriver& ModalDriver() { return Driver(); }
TCustomForm* ActiveModalForm() { return ModalStack().empty() ? nullptr : ModalStack().back(); }

// The free notification follows the pointer, so Notification can clear it when the parent is freed
// first.
void TCustomForm::SetPopupParent(TCustomForm* Value) {
  if (Value == FPopupParent) return;
  if (FPopupParent) FPopupParent->RemoveFreeNotification(this);
  FPopupParent = Value;
  if (FPopupParent) FPopupParent->FreeNotification(this);
}

// Centers the form over its popup parent, over the main form for the two center positions, or else
// on the screen. Over a parent at (100, 100) of 600 by 400, a form of 320 by 240 goes to left 100
// + 140 = 240 and top 100 + 80 = 180.
void TCustomForm::PlaceModal() {
  TCustomForm* over = FPopupParent;
  if (!over && (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter))
    if (TApplication* app = ExistingApplication(); app && app->MainForm() != this) over = app->MainForm();
  TRect area = over && over->Visible() ? over->BoundsRect() : Rect(0, 0, Screen->Width(), Screen->Height());
  if (FPosition == poDesigned || FPosition == poDefault || FPosition == poDefaultPosOnly) {
    // These positions keep the designed place unless a popup parent was set.
    if (!over) return;
  }
  SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

// One round of the modal loop; false when the loop ends.
bool TCustomForm::ModalLoopStep() {
  if (FModalResult != mrNone) {
    // Closing may be refused (OnCloseQuery, or OnClose answering caNone).
    bool can = CloseQuery();
    TCloseAction action = caHide;
    if (can) DoClose(action);
    if (can && action != caNone) return false;
    // The close was refused, so the result is cleared and the dialog goes on.
    FModalResult = mrNone;
  }
  // A form hidden from within its loop, or an application that is ending, counts as cancelled.
  if (!FVisible || Application->Terminated()) {
    FModalResult = mrCancel;
    return false;
  }
  // Handlers may free the form during message processing. The local copy keeps the flag alive, so
  // it can be tested before any member is touched.
  std::shared_ptr<bool> alive = FAlive;
  Application->ProcessMessages();
  if (!*alive) return false;
  if (FModalResult != mrNone) return true;
  Application->DoActionIdle();
  if (!*alive) return false;
  // New messages or a result are dealt with at once instead of waiting first.
  if (FModalResult != mrNone || QueuedMessageCount() > 0) return true;
  TWindowSystem* ws = WindowSystem();
  if (ws && ws->HasWindows()) {
    Integer wait = MillisecondsToNextTimer();
    // Waits for the next timer but at most 50 milliseconds: a timer due in 20 gives 20, while one
    // due in 200, or a negative answer, gives 50.
    ws->WaitEvents(wait >= 0 && wait < 50 ? wait : 50);
    return true;
  }
  // Nothing can arrive from outside: the driver answers, or nobody does.
  if (!Driver() || !Driver()(this)) {
    // Without an answer the dialog is cancelled; the next round then closes it the usual way.
    if (*alive && FModalResult == mrNone) FModalResult = mrCancel;
  }
  return true;
}

// Shows the form and runs its loop until a result is accepted. Other windows are disabled before
// it appears, and the state object gives them back at the return, after leave has hidden the form.
TModalResult TCustomForm::ShowModal() {
  if (FVisible || FModal || !Enabled()) throw EInvalidOperation(u"Cannot make a visible window modal");
  if (GetCapture()) ReleaseCapture();
  CloseAllPopups(nullptr);
  std::shared_ptr<bool> alive = FAlive;
  TModalState state(this);
  FModal = true;
  FModalResult = mrNone;
  ModalStack().push_back(this);
  auto leave = [&] {
    // This compares pointers only, so it also works for a form already freed; the members below
    // are reached only while it is alive.
    std::erase(ModalStack(), this);
    if (!*alive) return;
    FModal = false;
    if (FVisible) SetVisible(false);
  };
  try {
    PlaceModal();
    Show();
    while (*alive && ModalLoopStep()) {
    }
  } catch (...) {
    leave();
    throw;
  }
  leave();
  // The form may have been freed under its loop: its result is gone with it.
  return *alive ? FModalResult : mrCancel;
}

void TCustomForm::DoCreate() {
  if (FOnCreate) FOnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (FOnDestroy) FOnDestroy(this);
}

void TCustomForm::DoShow() {
  if (FOnShow) FOnShow(this);
}

void TCustomForm::DoHide() {
  if (FOnHide) FOnHide(this);
}

// The handler gets the action by reference and may replace it; without a handler the caller's
// proposal stands.
void TCustomForm::DoClose(TCloseAction& Action) {
  if (FOnClose) FOnClose(this, Action);
}

}  // namespace kyt
