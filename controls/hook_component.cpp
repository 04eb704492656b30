#include "controls/hook_component.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <utility>

#include "platform/rtl/debug.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/published.h"

namespace kyt {

// What the dispatcher callback of one TCtlHook shares with it: the hook while
// it lives, and the callback it displaced.
struct TCtlHookLink {
  TCtlHook* Hook = nullptr;  // nullptr once the TCtlHook is gone
  TWndMethod Displaced;
};

namespace {

TKytHookList* gHookList = nullptr;

// The callback installed on a hooked control. Once its TCtlHook is gone it
// hands messages on to the callback the hook had displaced.
struct TCtlHookThunk {
  std::shared_ptr<TCtlHookLink> Link;

  void operator()(TMessage& Message) const {
    // The control's callback may be replaced (destroying this object) while
    // the message is handled: work on a copy of the link.
    std::shared_ptr<TCtlHookLink> link = Link;
    if (link->Hook) {
      link->Hook->HookWndProc(Message);
    } else if (link->Displaced) {
      TWndMethod next = link->Displaced;
      next(Message);
    }
  }
};

// The callback with dispatchers of freed hooks taken out, so that putting a
// callback back never installs one of them.
TWndMethod LiveHandler(TWndMethod Handler) {
  for (int i = 0; i < 1024; ++i) {
    const TCtlHookThunk* thunk = Handler.target<TCtlHookThunk>();
    if (!thunk || thunk->Link->Hook) break;
    TWndMethod next = thunk->Link->Displaced;
    Handler = std::move(next);
  }
  return Handler;
}

void FreeAtExit() { FreeKytHookList(); }

TKytHookList* HookListNeeded() {
  if (!gHookList) {
    static bool atExitRegistered = false;
    gHookList = new TKytHookList();
    // Registered once the window layer's tables exist (the registry's window
    // was just made), so the registry goes before them.
    if (!atExitRegistered) {
      atExitRegistered = true;
      std::atexit(&FreeAtExit);
    }
  }
  return gHookList;
}

}  // namespace

TKytHookList* KytHookList() { return gHookList; }

void FreeKytHookList() {
  TKytHookList* list = std::exchange(gHookList, nullptr);
  try {
    delete list;
  } catch (const std::exception& e) {
    OutputDebugStringW(Utf8ToKyt(e.what()));
  }
}

// [SECTION] TKytCustomHookComponent

KYT_DEFINE_CLASS(TKytCustomHookComponent)
void TKytCustomHookComponent::DefinePublished(TClassBuilder<TKytCustomHookComponent>&) {}

TKytCustomHookComponent::TKytCustomHookComponent(TComponent* AOwner) : TKytCustomComponent(AOwner) {
  FActive = true;
  FEnabled = true;
}

TKytCustomHookComponent::~TKytCustomHookComponent() { SetControl(nullptr); }

void TKytCustomHookComponent::BeforeDestruction() {
  Include(csDestroying);
  SetControl(nullptr);
  inherited::BeforeDestruction();
}

bool TKytCustomHookComponent::CanHook() const {
  bool designing = HasState(csDesigning) || (Owner() && Owner()->HasState(csDesigning));
  return !designing || FDesignActive;
}

void TKytCustomHookComponent::Detach() {
  if (!gHookList || !FControl) return;
  if (TCtlHook* hook = gHookList->GetCtlHook(FControl)) hook->RemoveHook(this);
}

void TKytCustomHookComponent::SetActive(bool Value) {
  if (Value == FActive) return;
  if (!Value) {
    // Whatever the design state, a component that is attached leaves its
    // control: the dispatcher must never keep a component that may go away.
    Detach();
    if (CanHook()) RestoreState();
  } else if (CanHook() && FControl) {
    TKytHookList* list = HookListNeeded();
    TCtlHook* hook = list->GetCtlHook(FControl);
    if (!hook) hook = list->AddCtlHook(FControl);
    hook->AddHook(this);
    Init();
  }
  FActive = Value;
}

void TKytCustomHookComponent::SetControl(TControl* Value) {
  if (Value == FControl) return;
  bool wasActive = FActive;
  SetActive(false);
  if (FControl && !FControl->HasState(csDestroying)) FControl->RemoveFreeNotification(this);
  FControl = Value;
  if (FControl) {
    SetActive(wasActive);
    FControl->FreeNotification(this);
  }
}

void TKytCustomHookComponent::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent && AComponent == FControl) SetControl(nullptr);
}

void TKytCustomHookComponent::TriggerBeforeProcessEvent(TMessage& Msg, bool& Handled) {
  if (FOnBeforeProcess) FOnBeforeProcess(this, Msg, Handled);
}

void TKytCustomHookComponent::TriggerAfterProcessEvent(TMessage& Msg, bool& Handled) {
  if (FOnAfterProcess) FOnAfterProcess(this, Msg, Handled);
}

void TKytCustomHookComponent::Init() {}
void TKytCustomHookComponent::RestoreState() {}

// [SECTION] TKytHookComponent

KYT_DEFINE_CLASS(TKytHookComponent)
void TKytHookComponent::DefinePublished(TClassBuilder<TKytHookComponent>& B) {
  B.Prop(u"About", &TKytHookComponent::About, &TKytHookComponent::SetAbout)
      .Prop(u"Control", &TKytHookComponent::Control, &TKytHookComponent::SetControl)
      .Prop(u"OnMessage", &TKytHookComponent::OnMessage, &TKytHookComponent::SetOnMessage);
}

void TKytHookComponent::TriggerBeforeProcessEvent(TMessage& Msg, bool& Handled) {
  inherited::TriggerBeforeProcessEvent(Msg, Handled);
  if (FOnMessage) FOnMessage(this, Msg, Handled);
}

// [SECTION] TCtlHook

TCtlHook::TCtlHook(TControl* AControl) : FControl(AControl), FLink(std::make_shared<TCtlHookLink>()) {
  FLink->Hook = this;
}

TCtlHook::~TCtlHook() {
  FDestroying = true;
  FHooks.clear();
  if (FInstalled && FControl) {
    try {
      FControl->SetWindowProc(LiveHandler(FOldWndProc));
    } catch (...) {
      // The control may be going away itself.
    }
  }
  FInstalled = false;
  FLink->Hook = nullptr;
}

void TCtlHook::AddHook(TKytCustomHookComponent* Hook) {
  if (!Hook || std::find(FHooks.begin(), FHooks.end(), Hook) != FHooks.end()) return;
  FHooks.push_back(Hook);
  if (!FInstalled && FControl) {
    FOldWndProc = LiveHandler(FControl->WindowProc());
    FLink->Displaced = FOldWndProc;
    FControl->SetWindowProc(TCtlHookThunk{FLink});
    FInstalled = true;
  }
}

void TCtlHook::RemoveHook(TKytCustomHookComponent* Hook) {
  std::erase(FHooks, Hook);
  if (!FHooks.empty() || !FInstalled || !FControl) return;
  try {
    FControl->SetWindowProc(LiveHandler(FOldWndProc));
  } catch (...) {
    // The control may be going away itself.
  }
  FOldWndProc = nullptr;
  FInstalled = false;
}

void TCtlHook::RecreateHook() {
  if (!FControl) return;
  TWndMethod current = FControl->WindowProc();
  const TCtlHookThunk* own = current.target<TCtlHookThunk>();
  // Still in place: saving itself would make the dispatcher call itself.
  if (own && own->Link == FLink) return;
  FOldWndProc = LiveHandler(std::move(current));
  FLink->Displaced = FOldWndProc;
  FControl->SetWindowProc(TCtlHookThunk{FLink});
  FInstalled = true;
}

void TCtlHook::HookWndProc(TMessage& Msg) {
  struct TDepth {
    Integer& Depth;
    explicit TDepth(Integer& d) : Depth(d) { ++Depth; }
    ~TDepth() { --Depth; }
  } depth(FDispatchDepth);
  // Handlers may attach or detach components while they run: walk a copy
  // and skip those that left meanwhile.
  const std::vector<TKytCustomHookComponent*> hooks = FHooks;
  auto attached = [this](TKytCustomHookComponent* h) {
    return std::find(FHooks.begin(), FHooks.end(), h) != FHooks.end();
  };
  bool Handled = false;
  if (Msg.Msg != WM_QUIT && !FDestroying) {
    for (auto it = hooks.rbegin(); it != hooks.rend() && !Handled; ++it)
      if (attached(*it)) (*it)->TriggerBeforeProcessEvent(Msg, Handled);
  }
  if (!Handled && FOldWndProc) {
    TWndMethod previous = FOldWndProc;
    previous(Msg);
  }
  Handled = false;
  for (auto it = hooks.rbegin(); it != hooks.rend() && !Handled; ++it)
    if (attached(*it)) (*it)->TriggerAfterProcessEvent(Msg, Handled);
}

// [SECTION] TKytHookList

TKytHookList::TKytHookList() {
  FHandle = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
}

TKytHookList::~TKytHookList() {
  FDestroying = true;
  // Deleting an entry frees its TCtlHook, which restores its control.
  while (!FCtlHooks.empty()) FCtlHooks.pop_back();
  if (FHandle) DeallocateHWnd(std::exchange(FHandle, 0));
}

TCtlHook* TKytHookList::GetCtlHook(TControl* AControl) const {
  for (const auto& h : FCtlHooks)
    if (h->Control() == AControl) return h.get();
  return nullptr;
}

TCtlHook* TKytHookList::AddCtlHook(TControl* AControl) {
  FCtlHooks.push_back(std::make_unique<TCtlHook>(AControl));
  return FCtlHooks.back().get();
}

bool TKytHookList::Contains(const TCtlHook* Hook) const {
  return std::any_of(FCtlHooks.begin(), FCtlHooks.end(), [Hook](const auto& h) { return h.get() == Hook; });
}

void TKytHookList::WndProc(TMessage& Message) {
  if (FDestroying) {
    Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  try {
    switch (Message.Msg) {
      case WM_REMOVECTLHOOK: {
        // Only a hook of this registry is trusted; any other value is ignored.
        auto* hook = reinterpret_cast<TCtlHook*>(Message.LParam);
        if (!Contains(hook) || !hook->Hooks().empty() || hook->Dispatching()) break;
        std::erase_if(FCtlHooks, [hook](const auto& h) { return h.get() == hook; });
        if (FCtlHooks.empty() && gHookList == this) {
          gHookList = nullptr;
          delete this;  // nothing of the object is touched after this
          return;
        }
        break;
      }
      case WM_RECREATECTLHOOK: {
        auto* hook = reinterpret_cast<TCtlHook*>(Message.LParam);
        if (!Contains(hook)) break;
        try {
          hook->RecreateHook();
        } catch (...) {
          // A control that cannot take the dispatcher stays as it is.
        }
        break;
      }
      case WM_QUERYENDSESSION:
        Message.Result = 1;
        break;
      default:
        Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
        break;
    }
  } catch (...) {
    GetApplication()->HandleException(this);
  }
}

}  // namespace kyt
