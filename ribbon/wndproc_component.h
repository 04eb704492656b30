// TKytWndProcComponent: the base of non-visual components that must see
// every window message of the form they are placed on.
//
// Hooking puts the component's WndProc in front of the owner control's
// message handling (its WindowProc callback); the component forwards what
// it does not consume to the handler it displaced and puts that handler
// back when it is disabled, removed or destroyed. For an MDI parent form the
// component hooks the form's MDI client window at the window level instead.
// Several components on one owner form a chain in the order they hooked (the
// last one sees messages first); they must be unhooked in the reverse order,
// otherwise the handler of one hooked later drops out of the chain.
//
// The callbacks a component installs stay safe after the component is gone:
// whoever still holds one (another hook that displaced it, the owner itself)
// reaches the handler the component had displaced instead, and a component
// that puts such a handler back installs that one. The callable window
// procedures made for MDI client windows are tracked the same way after they
// were freed.
#pragma once

#include <memory>

#include "core/kyt_component.h"
#include "platform/vcl/windows.h"

namespace kyt {

class TControl;
class TCustomForm;
struct TKytWndProcLink;

class TKytWndProcComponent : public TKytCustomComponent {
  KYT_PUBLISHED(TKytWndProcComponent, TKytCustomComponent)

 public:
  explicit TKytWndProcComponent(TComponent* AOwner);
  ~TKytWndProcComponent() override;

  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool aValue);
  bool DesignEnabled() const { return FDesignEnabled; }
  void SetDesignEnabled(bool Value);
  bool HandleApp() const { return FHandleApp; }
  void SetHandleApp(bool Value) { FHandleApp = Value; }
  bool HandleMDI() const { return FHandleMDI; }
  void SetHandleMDI(bool Value) { FHandleMDI = Value; }
  bool Silent() const { return FSilent; }
  void SetSilent(bool Value) { FSilent = Value; }
  // 0: the owner is not an MDI form (or not a form), 1: MDI child, 2: MDI
  // parent. Fixed at construction.
  Byte MDIForm() const { return FMDIForm; }
  // The owner's previous window-procedure callback; empty while not hooked
  // through the callback.
  const TWndMethod& PrevWndProc() const { return FWndProcOld; }
  // The previous window procedure of the MDI client window, and the one this
  // component installed there; nullptr while not hooked that way.
  WNDPROC ClientWndProcOld() const { return FClientWndProcOld; }
  WNDPROC ClientInstance() const { return FClientInstance; }
  bool Hooked() const { return FHooked; }
  HWND WndHandle() { return GetOwnerHandle(); }
  TCustomForm* WndOwner() const;

  // The application main-window hook; true means handled.
  virtual bool AppWndProc(TMessage& Message);
  // Hooks when enabled and not hooked yet.
  virtual void Init();
  virtual void RestoreState();
  virtual void WndProc(TMessage& Message);
  virtual void DesignEnabledChanged();
  // Notification point for subclasses; nothing here.
  virtual void EnabledChanged();

  // Installs the hook; true when it was installed.
  bool NewWndProc();
  // Puts the displaced handler back (unless Silent) and forgets it; always
  // true.
  bool RestoreWndProc();
  // Hands the message to the displaced handler.
  void CallPrevWndProc(TMessage& Message);
  // The owner's window (the MDI client window in the MDI parent case),
  // created when it does not exist yet; 0 without owner or window.
  HWND GetOwnerHandle();
  bool ExistWndProcOld() const;

  void Loaded() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool IsMDIParentCase() const { return FMDIForm == 2 && !FHandleMDI; }
  bool Designing() const { return HasState(csDesigning); }

  bool FEnabled = true;
  bool FDesignEnabled = false;
  bool FHooked = false;
  bool FSilent = false;
  Byte FMDIForm = 0;
  TWndMethod FWndProcOld;
  WNDPROC FClientWndProcOld = nullptr;
  WNDPROC FClientInstance = nullptr;  // owned: freed when the hook is removed
  bool FDestroying = false;
  bool FHandleApp = false;
  bool FHandleMDI = false;
  HWND FClientWnd = 0;  // the MDI client window hooked
  // Shared with every callback this component hands out.
  std::shared_ptr<TKytWndProcLink> FLink;
};

}  // namespace kyt
