// Control hooks: an object observes, and may swallow, every window message
// of a platform control without subclassing it.
//
// TKytCustomHookComponent / TKytHookComponent are the components an
// application attaches to a control. All components watching one control
// share one TCtlHook, which replaces the control's WindowProc callback by a
// dispatcher: each message is offered to the attached components (the most
// recently attached first) before the control's own handling, which a
// component can prevent by setting Handled, and again afterwards. The
// process-wide TKytHookList holds the TCtlHook of every hooked control.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/kyt_component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/windows.h"

namespace kyt {

using TKytHookEvent = std::function<void(TObject* Sender, TMessage& Message, bool& Handled)>;

// Messages of the registry's utility window; the long parameter is a TCtlHook.
constexpr UINT WM_REMOVECTLHOOK = WM_USER + 115;    // 1139
constexpr UINT WM_RECREATECTLHOOK = WM_USER + 116;  // 1140

class TCtlHook;

class TKytCustomHookComponent : public TKytCustomComponent {
  KYT_PUBLISHED(TKytCustomHookComponent, TKytCustomComponent)

 public:
  explicit TKytCustomHookComponent(TComponent* AOwner);
  ~TKytCustomHookComponent() override;
  // Detaches from the control while the component is still whole.
  void BeforeDestruction() override;

  // Stored and published; no effect on dispatching.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  bool DesignActive() const { return FDesignActive; }
  void SetDesignActive(bool Value) { FDesignActive = Value; }
  TControl* Control() const { return FControl; }
  // Deactivates, moves to the new control and, when there is one, takes the
  // previous Active state back; so setting none leaves the component
  // inactive.
  void SetControl(TControl* Value);
  bool HasControl() const { return FControl != nullptr; }
  const TKytHookEvent& OnBeforeProcess() const { return FOnBeforeProcess; }
  void SetOnBeforeProcess(TKytHookEvent Value) { FOnBeforeProcess = std::move(Value); }
  const TKytHookEvent& OnAfterProcess() const { return FOnAfterProcess; }
  void SetOnAfterProcess(TKytHookEvent Value) { FOnAfterProcess = std::move(Value); }

  virtual void TriggerBeforeProcessEvent(TMessage& Msg, bool& Handled);
  virtual void TriggerAfterProcessEvent(TMessage& Msg, bool& Handled);

 protected:
  // Notification points after attaching and after detaching; nothing here.
  virtual void Init();
  virtual void RestoreState();
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool CanHook() const;
  void Detach();

  bool FActive = true;
  bool FDesignActive = false;
  bool FEnabled = true;
  TKytHookEvent FOnBeforeProcess;
  TKytHookEvent FOnAfterProcess;
  TControl* FControl = nullptr;  // not owned; cleared by the control's free notification
};

class TKytHookComponent : public TKytCustomHookComponent {
  KYT_PUBLISHED(TKytHookComponent, TKytCustomHookComponent)

 public:
  explicit TKytHookComponent(TComponent* AOwner) : TKytCustomHookComponent(AOwner) {}

  const TKytHookEvent& OnMessage() const { return FOnMessage; }
  void SetOnMessage(TKytHookEvent Value) { FOnMessage = std::move(Value); }

  // OnBeforeProcess, then OnMessage with the same Handled.
  void TriggerBeforeProcessEvent(TMessage& Msg, bool& Handled) override;

 private:
  TKytHookEvent FOnMessage;
};

struct TCtlHookLink;

// The dispatcher of one control.
class TCtlHook : public TObject {
 public:
  explicit TCtlHook(TControl* AControl);
  ~TCtlHook() override;

  TControl* Control() const { return FControl; }
  // The attached components, in attachment order (not owned).
  const std::vector<TKytCustomHookComponent*>& Hooks() const { return FHooks; }
  bool Installed() const { return FInstalled; }
  const TWndMethod& OldWndProc() const { return FOldWndProc; }

  // Appends the component; the first one installs the dispatcher.
  void AddHook(TKytCustomHookComponent* Hook);
  // Removes the component; the last one puts the control's previous
  // callback back.
  void RemoveHook(TKytCustomHookComponent* Hook);
  // Installs the dispatcher again in front of whatever the control's
  // callback is now.
  void RecreateHook();
  // The dispatcher: before pass, the control's previous handling, after pass.
  void HookWndProc(TMessage& Msg);
  bool Dispatching() const { return FDispatchDepth > 0; }

 private:
  std::vector<TKytCustomHookComponent*> FHooks;
  TControl* FControl;  // not owned
  TWndMethod FOldWndProc;
  bool FInstalled = false;
  std::shared_ptr<TCtlHookLink> FLink;  // shared with the dispatcher callback
  bool FDestroying = false;
  Integer FDispatchDepth = 0;
};

// The registry of every hooked control's TCtlHook, with a utility window.
class TKytHookList : public TObject {
 public:
  TKytHookList();
  ~TKytHookList() override;

  HWND Handle() const { return FHandle; }
  Integer Count() const { return static_cast<Integer>(FCtlHooks.size()); }
  TCtlHook* Items(Integer Index) const { return FCtlHooks.at(static_cast<size_t>(Index)).get(); }
  TCtlHook* GetCtlHook(TControl* AControl) const;
  // Registers (and from then on owns) a new TCtlHook for the control.
  TCtlHook* AddCtlHook(TControl* AControl);
  bool Contains(const TCtlHook* Hook) const;
  void WndProc(TMessage& Message);

 private:
  std::vector<std::unique_ptr<TCtlHook>> FCtlHooks;
  HWND FHandle = 0;
  bool FDestroying = false;
};

// The registry, or nullptr before the first activation (and after it was
// freed).
TKytHookList* KytHookList();
// Frees the registry now, restoring every hooked control's callback.
void FreeKytHookList();

}  // namespace kyt
