#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"
#include "ribbon/wndproc_component.h"

namespace kyt::test {
namespace {

constexpr UINT WM_PROBE = WM_USER + 7;

// Logs its name for every probe message it sees, then passes it on.
class TLoggingHook : public TKytWndProcComponent {
 public:
  TLoggingHook(TComponent* AOwner, std::string Name, std::vector<std::string>* Log)
      : TKytWndProcComponent(AOwner), FName(std::move(Name)), FLog(Log) {}

  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_PROBE || Message.Msg == WM_DESTROY) FLog->push_back(FName);
    TKytWndProcComponent::WndProc(Message);
  }
  void Init() override {
    ++InitCalls;
    TKytWndProcComponent::Init();
  }
  void RestoreState() override {
    ++RestoreCalls;
    TKytWndProcComponent::RestoreState();
  }
  void EnabledChanged() override { ++EnabledChangedCalls; }
  bool AppWndProc(TMessage& Message) override {
    if (Message.Msg == WM_PROBE) FLog->push_back(FName + ":app");
    return false;
  }

  Integer InitCalls = 0, RestoreCalls = 0, EnabledChangedCalls = 0;

 private:
  std::string FName;
  std::vector<std::string>* FLog;
};

class WndProcComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { FreeApplication(); }
  void TearDown() override {
    if (Form) Form->Free();
    FreeApplication();
  }

  // A form whose own handling logs "form".
  TForm* MakeForm(TFormStyle Style = fsNormal) {
    Form = TComponent::Create<TForm>(nullptr);
    Form->SetFormStyle(Style);
    TWndMethod own = Form->WindowProc();
    Form->SetWindowProc([this, own](TMessage& m) {
      if (m.Msg == WM_PROBE || m.Msg == WM_DESTROY) Log.push_back("form");
      own(m);
    });
    return Form;
  }
  TLoggingHook* Hook(const std::string& Name, TComponent* Owner = nullptr) {
    auto* h = TComponent::Create<TLoggingHook>(Owner ? Owner : Form, Name, &Log);
    h->Loaded();
    return h;
  }
  std::vector<std::string> Probe() {
    Log.clear();
    Form->Perform(WM_PROBE, 0, 0);
    return Log;
  }

  TForm* Form = nullptr;
  std::vector<std::string> Log;
};

using TLog = std::vector<std::string>;

TEST_F(WndProcComponentTest, LoadingHooksAndCreatesTheWindow) {
  MakeForm();
  ASSERT_FALSE(Form->HandleAllocated());
  TLoggingHook* a = Hook("A");
  EXPECT_TRUE(Form->HandleAllocated());
  EXPECT_TRUE(a->ExistWndProcOld());
  EXPECT_EQ(a->WndHandle(), Form->Handle());
  EXPECT_EQ(a->WndOwner(), Form);
  EXPECT_EQ(a->EnabledChangedCalls, 1);
  EXPECT_EQ(Probe(), (TLog{"A", "form"}));
  // Messages sent to the window take the same way.
  Log.clear();
  SendMessageW(Form->Handle(), WM_PROBE, 0, 0);
  EXPECT_EQ(Log, (TLog{"A", "form"}));
}

TEST_F(WndProcComponentTest, TwoHooksFormAChainUnhookedInReverseOrder) {
  MakeForm();
  TLoggingHook* a = Hook("A");
  TLoggingHook* b = Hook("B");
  EXPECT_EQ(Probe(), (TLog{"B", "A", "form"}));
  b->SetEnabled(false);
  EXPECT_EQ(Probe(), (TLog{"A", "form"}));
  a->SetEnabled(false);
  EXPECT_EQ(Probe(), (TLog{"form"}));
  EXPECT_FALSE(a->ExistWndProcOld());
  // Enabled again: hooked again, in the new order.
  a->SetEnabled(true);
  b->SetEnabled(true);
  EXPECT_EQ(Probe(), (TLog{"B", "A", "form"}));
}

TEST_F(WndProcComponentTest, EnabledToItsValueDoesNothing) {
  MakeForm();
  TLoggingHook* a = Hook("A");
  Integer init = a->InitCalls, restore = a->RestoreCalls, changed = a->EnabledChangedCalls;
  a->SetEnabled(true);
  EXPECT_EQ(a->InitCalls, init);
  EXPECT_EQ(a->RestoreCalls, restore);
  EXPECT_EQ(a->EnabledChangedCalls, changed);
  a->SetEnabled(false);
  EXPECT_EQ(a->RestoreCalls, restore + 1);
  EXPECT_EQ(a->EnabledChangedCalls, changed + 1);
  a->SetEnabled(false);
  EXPECT_EQ(a->RestoreCalls, restore + 1);
  EXPECT_EQ(a->EnabledChangedCalls, changed + 1);
}

TEST_F(WndProcComponentTest, AnOwnerThatIsNoControlIsNeverHooked) {
  TComponentPtr<TComponent> module = MakeComponent<TComponent>();
  auto* h = TComponent::Create<TLoggingHook>(module.get(), "H", &Log);
  h->Loaded();
  EXPECT_FALSE(h->ExistWndProcOld());
  EXPECT_EQ(h->WndHandle(), 0u);
  h->SetEnabled(false);
  h->SetEnabled(true);
  EXPECT_TRUE(h->Enabled());
  EXPECT_FALSE(h->ExistWndProcOld());
  EXPECT_FALSE(h->NewWndProc());
}

TEST_F(WndProcComponentTest, DesignModeWithoutDesignEnabledDoesNotHook) {
  MakeForm();
  auto* h = TComponent::Create<TLoggingHook>(Form, "H", &Log);
  h->SetDesigning(true);
  h->Loaded();
  EXPECT_FALSE(h->ExistWndProcOld());
  h->SetEnabled(false);
  h->SetEnabled(true);
  EXPECT_FALSE(h->ExistWndProcOld());
  EXPECT_EQ(h->EnabledChangedCalls, 2);  // still told in design mode
  h->SetDesignEnabled(true);
  h->Init();
  EXPECT_EQ(Probe(), (TLog{"H", "form"}));
  h->SetDesignEnabled(false);  // leaves the form again
  EXPECT_EQ(Probe(), (TLog{"form"}));
}

TEST_F(WndProcComponentTest, RecreatingTheWindowKeepsTheHookOnce) {
  MakeForm();
  TLoggingHook* a = Hook("A");
  HWND before = Form->Handle();
  Integer init = a->InitCalls;
  Form->RecreateWnd();
  EXPECT_NE(Form->Handle(), before);
  EXPECT_EQ(a->InitCalls, init + 1);  // asked again after the recreate message
  EXPECT_EQ(Probe(), (TLog{"A", "form"}));
  Log.clear();
  SendMessageW(Form->Handle(), WM_PROBE, 0, 0);
  EXPECT_EQ(Log, (TLog{"A", "form"}));
}

TEST_F(WndProcComponentTest, DestroyingTheOwnerUnhooksWhileTheFormIsWhole) {
  MakeForm();
  Hook("A");
  Log.clear();
  Form->Free();
  Form = nullptr;
  // The window goes first, and its WM_DESTROY passes the hook on the way.
  EXPECT_EQ(Log, (TLog{"A", "form"}));
}

TEST_F(WndProcComponentTest, MDIChildUnhooksOnDestroyWithoutForwarding) {
  MakeForm(fsMDIChild);
  TLoggingHook* a = Hook("A");
  EXPECT_EQ(a->MDIForm(), 1);
  Log.clear();
  Form->Perform(WM_DESTROY, 0, 0);
  EXPECT_EQ(Log, (TLog{"A"}));
  EXPECT_FALSE(a->ExistWndProcOld());
  EXPECT_EQ(Probe(), (TLog{"form"}));
}

// [SECTION] Hooks that go away out of order

TEST_F(WndProcComponentTest, DestroyingTheFirstHookDropsTheSecondSafely) {
  MakeForm();
  TLoggingHook* a = Hook("A");
  TLoggingHook* b = Hook("B");
  a->Free();
  // The callback the form had before A is back; B no longer hears anything.
  EXPECT_EQ(Probe(), (TLog{"form"}));
  // B still holds what it displaced (A's callback); forwarding through it
  // reaches what A had displaced, never A.
  Log.clear();
  TMessage m{WM_PROBE, 0, 0, 0};
  b->CallPrevWndProc(m);
  EXPECT_EQ(Log, (TLog{"form"}));
  // Restoring B puts back a live handler, not A's.
  b->SetEnabled(false);
  EXPECT_EQ(Probe(), (TLog{"form"}));
  b->SetEnabled(true);
  EXPECT_EQ(Probe(), (TLog{"B", "form"}));
  b->Free();
  EXPECT_EQ(Probe(), (TLog{"form"}));
}

TEST_F(WndProcComponentTest, FreeingTheFirstHookWhileTheSecondStaysThenRestoringTheSecond) {
  MakeForm();
  TLoggingHook* a = Hook("A");
  TLoggingHook* b = Hook("B");
  a->Free();
  b->RestoreWndProc();
  EXPECT_EQ(Probe(), (TLog{"form"}));
  Log.clear();
  SendMessageW(Form->Handle(), WM_PROBE, 0, 0);
  EXPECT_EQ(Log, (TLog{"form"}));
}

TEST_F(WndProcComponentTest, AHookPutBackInFrontOfItselfDoesNotCallItself) {
  MakeForm();
  TLoggingHook* a = Hook("A");
  TLoggingHook* b = Hook("B");
  a->SetEnabled(false);  // out of order: B drops out
  b->SetEnabled(false);  // B puts A's callback back in front
  EXPECT_EQ(Probe(), (TLog{"A"}));  // A hooked nothing: the message ends there
  a->SetEnabled(true);
  EXPECT_EQ(Probe(), (TLog{"A", "form"}));
  a->SetEnabled(false);
  EXPECT_EQ(Probe(), (TLog{"form"}));
}

TEST_F(WndProcComponentTest, SilentRestoreForgetsWithoutPuttingBack) {
  MakeForm();
  TLoggingHook* a = Hook("A");
  a->SetSilent(true);
  a->RestoreWndProc();
  EXPECT_FALSE(a->Silent());
  EXPECT_FALSE(a->ExistWndProcOld());
  // Still in front, with nothing behind it.
  EXPECT_EQ(Probe(), (TLog{"A"}));
  // Hooking again finds itself in front and keeps what it displaced first,
  // instead of forwarding to itself.
  a->Init();
  EXPECT_EQ(Probe(), (TLog{"A", "form"}));
}

// [SECTION] MDI parent and the application's main window

TEST_F(WndProcComponentTest, MDIParentHooksTheClientWindow) {
  MakeForm(fsMDIForm);
  TLoggingHook* a = Hook("A");
  EXPECT_EQ(a->MDIForm(), 2);
  HWND client = Form->ClientHandle();
  ASSERT_NE(client, 0u);
  WNDPROC original = a->ClientWndProcOld();
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(client, GWL_WNDPROC)), a->ClientInstance());
  Log.clear();
  EXPECT_EQ(SendMessageW(client, WM_QUERYENDSESSION, 0, 0), 1);  // answered by the old procedure
  SendMessageW(client, WM_PROBE, 0, 0);
  EXPECT_EQ(Log, (TLog{"A"}));
  // The form's own callback is not touched.
  EXPECT_EQ(Probe(), (TLog{"form"}));
  a->SetEnabled(false);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(client, GWL_WNDPROC)), original);
  EXPECT_EQ(a->ClientInstance(), nullptr);
}

TEST_F(WndProcComponentTest, MDIParentFirstHookFreedHandsTheOldProcedureOn) {
  MakeForm(fsMDIForm);
  TLoggingHook* a = Hook("A");
  WNDPROC original = a->ClientWndProcOld();
  TLoggingHook* b = Hook("B");
  EXPECT_EQ(b->ClientWndProcOld(), a->ClientInstance());
  a->Free();
  HWND client = Form->ClientHandle();
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(client, GWL_WNDPROC)), original);
  EXPECT_EQ(b->ClientWndProcOld(), original);
  b->SetEnabled(false);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(client, GWL_WNDPROC)), original);
  EXPECT_EQ(SendMessageW(client, WM_QUERYENDSESSION, 0, 0), 1);
}

TEST_F(WndProcComponentTest, ApplicationHookFollowsTheComponent) {
  MakeForm();
  auto* h = TComponent::Create<TLoggingHook>(Form, "H", &Log);
  h->SetHandleApp(true);
  h->Loaded();
  EXPECT_TRUE(h->Hooked());
  Log.clear();
  SendMessageW(Application->Handle(), WM_PROBE, 0, 0);
  EXPECT_EQ(Log, (TLog{"H:app"}));
  // Switching HandleApp off after hooking must not leave the hook behind a
  // freed component.
  h->SetHandleApp(false);
  h->Free();
  Log.clear();
  SendMessageW(Application->Handle(), WM_PROBE, 0, 0);
  EXPECT_TRUE(Log.empty());
}

}  // namespace
}  // namespace kyt::test
