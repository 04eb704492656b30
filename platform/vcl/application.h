// TApplication, the process's application object (message loop, main form,
// main-window hooks, exception handling), and TScreen (the forms in creation
// order, the active form, cursors). Both exist once: Application and Screen.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/rtl/files.h"
#include "platform/vcl/forms.h"

namespace kyt {

// A main-window hook: answers true when it handled the message, which ends
// the application's own processing of it. Data identifies the hook for
// UnhookMainWindow (normally the object whose method Code calls).
struct TWindowHook {
  const void* Data = nullptr;
  std::function<bool(TMessage& Message)> Code;
};
template <typename T>
TWindowHook MakeWindowHook(T* Object, bool (T::*Method)(TMessage&)) {
  return {Object, [Object, Method](TMessage& m) { return (Object->*Method)(m); }};
}

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

class TApplication : public TComponent {
  KYT_PUBLISHED(TApplication, TComponent)

 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Registers the standard classes and initialises the registered units
  // (platform/rtl/units.h); they are finalised at exit after the forms.
  void Initialize();
  // Creates a form owned by the application; Reference is set before the
  // form reads its description, and reset to nullptr when creation fails.
  // The first form created becomes the main form.
  template <typename T>
  void CreateForm(T*& Reference) {
    std::unique_ptr<T> form(new T(this));
    Reference = form.get();
    try {
      form->AfterConstruction();
    } catch (...) {
      Reference = nullptr;
      form.release()->Free();
      throw;
    }
    FormCreated(form.release());
  }
  // Shows the main form and runs the message loop until Terminate.
  void Run();
  // Frees the forms while the application is still whole.
  void BeforeDestruction() override;
  // Handles every pending event and message, then repaints what is invalid.
  void ProcessMessages();
  // Handles one message or window-system event; false when there was none.
  bool HandleMessage();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  TCustomForm* MainForm() const { return FMainForm; }
  // The hidden window of the application; main-window hooks see its
  // messages first.
  HWND Handle();
  bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool v) { FMainFormOnTaskBar = v; }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool v) { FShowMainForm = v; }
  const TKytString& Title() const { return FTitle; }
  void SetTitle(const TKytString& v) { FTitle = v; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool v) { FShowHint = v; }

  // Hooks run in the order they were added; adding a hook with the Data of
  // one already there replaces nothing and adds nothing.
  void HookMainWindow(const TWindowHook& Hook);
  void UnhookMainWindow(const TWindowHook& Hook);
  void UnhookMainWindow(const void* Data);

  // Reports the exception being handled: OnException when assigned, else
  // ShowException.
  void HandleException(TObject* Sender);
  // Writes the message to stderr and, where a window backend runs, shows it
  // in a small message window.
  void ShowException(const std::exception& E);
  const TExceptionEvent& OnException() const { return FOnException; }
  void SetOnException(TExceptionEvent v) { FOnException = std::move(v); }
  const TIdleEvent& OnIdle() const { return FOnIdle; }
  void SetOnIdle(TIdleEvent v) { FOnIdle = std::move(v); }
  // Updates the actions of every form (OnUpdate, standard actions' targets);
  // the message loop does it when idle.
  void DoActionIdle();
  // The full path of the program's executable.
  TKytString ExeName() const { return ExecutableFileName(); }
  // Number of exceptions reported so far (tests check that none escaped).
  Integer ExceptionCount() const { return FExceptionCount; }

 private:
  void FormCreated(TCustomForm* Form);
  void WndProc(TMessage& Message);
  void Idle();
  friend class TCustomForm;

  TCustomForm* FMainForm = nullptr;  // owned as a component
  HWND FHandle = 0;
  bool FTerminated = false;
  bool FRunning = false;
  bool FMainFormOnTaskBar = false;
  bool FShowMainForm = true;
  bool FShowHint = true;
  TKytString FTitle;
  std::vector<TWindowHook> FWindowHooks;
  TExceptionEvent FOnException;
  TIdleEvent FOnIdle;
  Integer FExceptionCount = 0;
};

class TScreen : public TComponent {
  KYT_PUBLISHED(TScreen, TComponent)

 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  // Forms in creation order.
  Integer FormCount() const { return static_cast<Integer>(FForms.size()); }
  TCustomForm* Forms(Integer Index) const { return FForms.at(static_cast<size_t>(Index)); }
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const;

  // The screen cursor: crDefault lets every control show its own cursor;
  // any other value is shown everywhere.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v);
  // True for the standard cursors (crArrow ... crSizeAll) and those added.
  bool HasCursor(TCursor Id) const;
  // Registers an application cursor id (positive ids).
  void AddCursor(TCursor Id);

  // The screen's size, as the screen device context reports it.
  Integer Width() const { return ScreenMetrics().Width; }
  Integer Height() const { return ScreenMetrics().Height; }
  void SetSize(Integer W, Integer H) {
    TScreenMetrics m = ScreenMetrics();
    m.Width = W;
    m.Height = H;
    SetScreenMetrics(m);
  }
  // The screen's resolution: LOGPIXELSY of the screen device context.
  Integer PixelsPerInch() const;

 private:
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void SetActiveForm(TCustomForm* Form);
  friend class TCustomForm;
  friend class TApplication;

  std::vector<TCustomForm*> FForms;  // not owned
  TCustomForm* FActiveForm = nullptr;
  TCursor FCursor = crDefault;
  std::vector<TCursor> FCursors;
};

// The application and screen objects, created at first use and freed at
// exit (or by FreeApplication). Application->... and Screen->... reach them.
TApplication* GetApplication();
TScreen* GetScreen();
// The application object when it exists (no creation), else nullptr.
TApplication* ExistingApplication();
TScreen* ExistingScreen();
// Frees every form and the application and screen objects now; the next use
// creates new ones (tests use it to start from a clean state).
void FreeApplication();

template <typename T, T* (*Get)()>
struct TGlobalRef {
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator T*() const { return Get(); }
};
inline constexpr TGlobalRef<TApplication, &GetApplication> Application{};
inline constexpr TGlobalRef<TScreen, &GetScreen> Screen{};

}  // namespace kyt
