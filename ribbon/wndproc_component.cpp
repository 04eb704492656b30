#include "ribbon/wndproc_component.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/published.h"

namespace kyt {

// What the callbacks of one component share: the component while it lives,
// and the handler it displaced when it last hooked an owner's callback.
struct TKytWndProcLink {
  TKytWndProcComponent* Component = nullptr;  // nullptr once the component is gone
  TWndMethod Displaced;
};

namespace {

// The callback a component installs on its owner. Once the component is
// gone, it hands messages on to the handler the component had displaced.
struct TWndProcThunk {
  std::shared_ptr<TKytWndProcLink> Link;

  void operator()(TMessage& Message) const {
    // The owner's callback may be replaced (and this object destroyed)
    // while the message is handled: work on a copy of the link.
    std::shared_ptr<TKytWndProcLink> link = Link;
    if (link->Component) {
      link->Component->WndProc(Message);
    } else if (link->Displaced) {
      TWndMethod next = link->Displaced;
      next(Message);
    }
  }
};

// The handler with the callbacks of components that are gone taken out, so
// that restoring never reinstalls one of them.
TWndMethod LiveHandler(TWndMethod Handler) {
  // The bound only protects against a chain that loops.
  for (int i = 0; i < 1024; ++i) {
    const TWndProcThunk* thunk = Handler.target<TWndProcThunk>();
    if (!thunk || thunk->Link->Component) break;
    TWndMethod next = thunk->Link->Displaced;
    Handler = std::move(next);
  }
  return Handler;
}

bool IsOwnCallback(const TWndMethod& Handler, const std::shared_ptr<TKytWndProcLink>& Link) {
  const TWndProcThunk* thunk = Handler.target<TWndProcThunk>();
  return thunk && thunk->Link == Link;
}

// Every component alive, so that one that frees its MDI client procedure
// can hand the procedure it had displaced to those that saved the freed one.
// Never destroyed: forms (and the components on them) may be freed at
// exit after static objects are.
std::vector<TKytWndProcComponent*>& LiveComponents() {
  static auto& live = *new std::vector<TKytWndProcComponent*>;
  return live;
}

}  // namespace

// [SECTION] Life cycle

KYT_DEFINE_CLASS(TKytWndProcComponent)
void TKytWndProcComponent::DefinePublished(TClassBuilder<TKytWndProcComponent>&) {}

TKytWndProcComponent::TKytWndProcComponent(TComponent* AOwner)
    : TKytCustomComponent(AOwner), FLink(std::make_shared<TKytWndProcLink>()) {
  FEnabled = true;
  FDesignEnabled = false;
  FSilent = false;
  FHandleMDI = false;
  FHandleApp = false;
  FMDIForm = 0;
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) {
    if (form->FormStyle() == fsMDIChild) FMDIForm = 1;
    else if (form->FormStyle() == fsMDIForm) FMDIForm = 2;
  }
  FLink->Component = this;
  LiveComponents().push_back(this);
}

TKytWndProcComponent::~TKytWndProcComponent() {
  RestoreWndProc();
  // The main-window hook goes even when HandleApp was switched off after
  // it was installed.
  if (FHooked) {
    GetApplication()->UnhookMainWindow(this);
    FHooked = false;
  }
  FDestroying = true;
  FLink->Component = nullptr;
  std::erase(LiveComponents(), this);
}

void TKytWndProcComponent::Loaded() {
  inherited::Loaded();
  if (Designing() && !FDesignEnabled) return;
  Init();
  EnabledChanged();
}

void TKytWndProcComponent::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == this) RestoreWndProc();
}

// [SECTION] Properties

TCustomForm* TKytWndProcComponent::WndOwner() const { return dynamic_cast<TCustomForm*>(Owner()); }

void TKytWndProcComponent::SetEnabled(bool aValue) {
  if (aValue == FEnabled) return;
  FEnabled = aValue;
  if (!Designing()) {
    if (FEnabled) Init();
    else RestoreState();
  }
  EnabledChanged();
}

void TKytWndProcComponent::SetDesignEnabled(bool Value) {
  if (Value == FDesignEnabled) return;
  FDesignEnabled = Value;
  DesignEnabledChanged();
}

bool TKytWndProcComponent::AppWndProc(TMessage&) { return true; }

void TKytWndProcComponent::Init() {
  if (FEnabled && !ExistWndProcOld()) NewWndProc();
}

void TKytWndProcComponent::RestoreState() { RestoreWndProc(); }

void TKytWndProcComponent::DesignEnabledChanged() {
  if (Designing() && !FDesignEnabled) RestoreWndProc();
}

void TKytWndProcComponent::EnabledChanged() {}

HWND TKytWndProcComponent::GetOwnerHandle() {
  TComponent* owner = Owner();
  if (!owner) return 0;
  try {
    if (IsMDIParentCase()) {
      auto* form = dynamic_cast<TCustomForm*>(owner);
      if (!form) return 0;
      // The client window comes with the form's window.
      form->HandleNeeded();
      return form->ClientHandle();
    }
    auto* control = dynamic_cast<TWinControl*>(owner);
    return control ? control->Handle() : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

bool TKytWndProcComponent::ExistWndProcOld() const {
  if (IsMDIParentCase()) return FClientWndProcOld != nullptr;
  return static_cast<bool>(FWndProcOld);
}

// [SECTION] Hooking

bool TKytWndProcComponent::NewWndProc() {
  auto* control = dynamic_cast<TControl*>(Owner());
  if (!control) return false;
  HWND handle = GetOwnerHandle();
  if (!handle || ExistWndProcOld() || (Designing() && !FDesignEnabled)) return false;
  try {
    FDestroying = false;
    if (FHandleApp) {
      std::shared_ptr<TKytWndProcLink> link = FLink;
      GetApplication()->HookMainWindow(
          {this, [link](TMessage& Message) { return link->Component && link->Component->AppWndProc(Message); }});
      FHooked = true;
    }
    if (IsMDIParentCase()) {
      FClientWnd = handle;
      FClientWndProcOld = reinterpret_cast<WNDPROC>(GetWindowLongW(handle, GWL_WNDPROC));
      FClientInstance = MakeObjectInstance(TWndProcThunk{FLink});
      SetWindowLongW(handle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FClientInstance));
      return true;
    }
    TWndMethod current = control->WindowProc();
    // Already in front of the owner (put back there by a component that had
    // displaced this one): keep what this component displaced before instead
    // of forwarding to itself.
    FWndProcOld = IsOwnCallback(current, FLink) ? FLink->Displaced : std::move(current);
    FLink->Displaced = FWndProcOld;
    control->SetWindowProc(TWndProcThunk{FLink});
    return true;
  } catch (const Exception&) {
    RestoreWndProc();
    return false;
  }
}

bool TKytWndProcComponent::RestoreWndProc() {
  auto* control = dynamic_cast<TControl*>(Owner());
  if (!FSilent && ExistWndProcOld() && control) {
    if (IsMDIParentCase()) {
      SetWindowLongW(FClientWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FClientWndProcOld));
      if (FClientInstance) {
        // Components that saved this procedure get the one it displaced.
        for (TKytWndProcComponent* other : LiveComponents())
          if (other != this && other->FClientWndProcOld == FClientInstance) other->FClientWndProcOld = FClientWndProcOld;
        FreeObjectInstance(FClientInstance);
      }
      FClientInstance = nullptr;
      FClientWndProcOld = nullptr;
      FClientWnd = 0;
    } else {
      control->SetWindowProc(LiveHandler(FWndProcOld));
    }
  }
  FWndProcOld = nullptr;
  if (FHandleApp && FHooked) {
    GetApplication()->UnhookMainWindow(this);
    FHooked = false;
  }
  FSilent = false;
  FDestroying = false;
  return true;
}

// [SECTION] Messages

void TKytWndProcComponent::CallPrevWndProc(TMessage& Message) {
  if (FWndProcOld) {
    // The handler may unhook this component meanwhile.
    TWndMethod previous = FWndProcOld;
    previous(Message);
  }
  if (FClientWndProcOld)
    Message.Result = CallWindowProcW(FClientWndProcOld, FClientWnd, Message.Msg, Message.WParam, Message.LParam);
}

void TKytWndProcComponent::WndProc(TMessage& Message) {
  if (FDestroying) return;
  if (Message.Msg == WM_DESTROY) {
    if (FMDIForm == 1) RestoreWndProc();
    else CallPrevWndProc(Message);
    return;
  }
  CallPrevWndProc(Message);
  if (Message.Msg == CM_RECREATEWND) Init();
}

}  // namespace kyt
