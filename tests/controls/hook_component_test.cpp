/*
 * Sends a private probe message to a control and compares the logged route it takes through the
 * attached hook components, the control's own callback and the components' after handlers. The
 * fixture's helpers build a control that logs its name and components that log both passes, so
 * each expected TLog is the dispatch order. Components on one control share one dispatcher, which
 * is looked up through a global registry. Since that registry outlives a single call, the fixture
 * frees it on both sides of every test. The last tests talk to the registry's window directly and
 * check reinstalling, removal and teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/hook_component.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"

namespace kyt::test {
namespace {

// Handlers filter on this value, so other messages the control receives pass through without
// touching the log or Result.
constexpr UINT WM_PROBE = WM_USER + 9;
using TLog = std::vector<std::string>;

class TTestControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
};

class HookComponentTest : public ::testing::Test {
 protected:
  // Application and registry are globals; freeing them first gives each test the null registry
  // that the first test checks before hooking anything.
  void SetUp() override {
    FreeApplication();
    FreeKytHookList();
    Form = TComponent::Create<TForm>(nullptr);
    Control = MakeControl("control");
  }
  // The form goes first and takes the controls and hook components it owns with it, so components
  // detach while the registry still exists.
  void TearDown() override {
    if (Form) Form->Free();
    FreeApplication();
    FreeKytHookList();
  }

  // A control on the form whose own handling logs its name.
  TTestControl* MakeControl(const std::string& Name) {
    auto* c = TComponent::Create<TTestControl>(Form);
    c->SetParent(Form);
    // The earlier callback is saved before it is replaced and called last, so messages other than
    // the probe are still handled. Result is increased rather than set, which lets a test see what
    // a before handler put there.
    TWndMethod own = c->WindowProc();
    c->SetWindowProc([this, own, Name](TMessage& m) {
      if (m.Msg == WM_PROBE) {
        Log.push_back(Name);
        m.Result += 100;
      }
      own(m);
    });
    return c;
  }
  // A hook component that logs "<name>:before" / "<name>:after"; it sets
  // Handled in the pass named by HandleIn.
  TKytHookComponent* Hook(const std::string& Name, TControl* Target, const std::string& HandleIn = "") {
    auto* h = TComponent::Create<TKytHookComponent>(Form);
    h->SetOnMessage([this, Name, HandleIn](TObject*, TMessage& m, bool& Handled) {
      if (m.Msg != WM_PROBE) return;
      Log.push_back(Name + ":before");
      if (HandleIn == "before") Handled = true;
    });
    h->SetOnAfterProcess([this, Name, HandleIn](TObject*, TMessage& m, bool& Handled) {
      if (m.Msg != WM_PROBE) return;
      Log.push_back(Name + ":after");
      if (HandleIn == "after") Handled = true;
    });
    // Set last, so both handlers are in place when the component attaches. A fresh component
    // becomes active through this alone; no SetActive call is needed.
    h->SetControl(Target);
    return h;
  }
  TLog Probe(TControl* Target = nullptr) {
    Log.clear();
    (Target ? Target : Control)->Perform(WM_PROBE, 0, 0);
    return Log;
  }
  // Null when there is no registry as well as when the registry has no dispatcher for the control,
  // so tests assert on it before dereferencing.
  TCtlHook* CtlHook(TControl* Target = nullptr) {
    return KytHookList() ? KytHookList()->GetCtlHook(Target ? Target : Control) : nullptr;
  }

  TForm* Form = nullptr;
  // The form owns it. A test that frees it must set it to null, because Probe and CtlHook fall
  // back to it.
  TTestControl* Control = nullptr;
  TLog Log;
};

TEST_F(HookComponentTest, TwoComponentsShareOneDispatcherLaterAttachedFirst) {
  EXPECT_EQ(KytHookList(), nullptr);
  TKytHookComponent* a = Hook("A", Control);
  ASSERT_NE(CtlHook(), nullptr);
  EXPECT_TRUE(CtlHook()->Installed());
  TKytHookComponent* b = Hook("B", Control);
  EXPECT_EQ(KytHookList()->Count(), 1);
  // Hooks() keeps the order of attachment while dispatch starts at its end. Both passes run in
  // that same direction: B comes before A in the after pass too, so the passes are not nested.
  EXPECT_EQ(CtlHook()->Hooks(), (std::vector<TKytCustomHookComponent*>{a, b}));
  EXPECT_EQ(Probe(), (TLog{"B:before", "A:before", "control", "B:after", "A:after"}));

  a->SetActive(false);
  EXPECT_TRUE(CtlHook()->Installed());
  EXPECT_EQ(Probe(), (TLog{"B:before", "control", "B:after"}));
  b->SetActive(false);
  EXPECT_FALSE(CtlHook()->Installed());
  EXPECT_EQ(Probe(), (TLog{"control"}));
  // The empty dispatcher stays registered.
  EXPECT_EQ(KytHookList()->Count(), 1);
}

TEST_F(HookComponentTest, HandledBeforeSkipsTheControlButNotTheAfterPass) {
  Hook("A", Control);
  // Handled counts per pass: set in the before pass, it does not carry over, otherwise B:after
  // would be the last entry.
  Hook("B", Control, "before");
  // B, attached last, handles it first: A's before pass and the control are
  // skipped; both after passes run.
  EXPECT_EQ(Probe(), (TLog{"B:before", "B:after", "A:after"}));
}

TEST_F(HookComponentTest, HandledAfterStopsTheAfterPass) {
  Hook("A", Control);
  Hook("B", Control, "after");
  EXPECT_EQ(Probe(), (TLog{"B:before", "A:before", "control", "B:after"}));
}

TEST_F(HookComponentTest, ComponentsMayChangeTheMessage) {
  TKytHookComponent* a = Hook("A", Control);
  // This adds to the logging OnMessage that Hook installed, while the OnAfterProcess below
  // replaces Hook's logger. Result goes 0, 5, 105, 210; doubling ahead of the control would give
  // 110 instead.
  a->SetOnBeforeProcess([](TObject*, TMessage& m, bool&) {
    if (m.Msg == WM_PROBE) m.Result = 5;
  });
  a->SetOnAfterProcess([](TObject*, TMessage& m, bool&) {
    if (m.Msg == WM_PROBE) m.Result *= 2;
  });
  EXPECT_EQ(Control->Perform(WM_PROBE, 0, 0), 210);  // (5 + 100) * 2
}

TEST_F(HookComponentTest, OnBeforeProcessAndOnMessageShareHandled) {
  TKytHookComponent* a = Hook("A", Control);
  a->SetOnBeforeProcess([this](TObject*, TMessage& m, bool& Handled) {
    if (m.Msg != WM_PROBE) return;
    Log.push_back("A:first");
    Handled = true;
  });
  // OnMessage still runs after OnBeforeProcess set Handled, and sees it.
  a->SetOnMessage([this](TObject*, TMessage& m, bool& Handled) {
    if (m.Msg == WM_PROBE) Log.push_back(Handled ? "A:message handled" : "A:message");
  });
  EXPECT_EQ(Probe(), (TLog{"A:first", "A:message handled", "A:after"}));
}

TEST_F(HookComponentTest, ControlToNoneAndBackLeavesTheComponentInactive) {
  TKytHookComponent* a = Hook("A", Control);
  // Losing the control also clears Active, and setting a control again does not bring it back.
  // That differs from the first SetControl in Hook, so a caller has to reactivate explicitly.
  a->SetControl(nullptr);
  EXPECT_FALSE(a->Active());
  EXPECT_FALSE(a->HasControl());
  EXPECT_EQ(Probe(), (TLog{"control"}));
  a->SetControl(Control);
  EXPECT_FALSE(a->Active());
  EXPECT_EQ(Probe(), (TLog{"control"}));
  a->SetActive(true);
  EXPECT_EQ(Probe(), (TLog{"A:before", "control", "A:after"}));
}

TEST_F(HookComponentTest, MovingToAnotherControlKeepsTheActiveState) {
  TTestControl* other = MakeControl("other");
  TKytHookComponent* a = Hook("A", Control);
  a->SetControl(other);
  EXPECT_TRUE(a->Active());
  EXPECT_EQ(Probe(), (TLog{"control"}));
  EXPECT_EQ(Probe(other), (TLog{"A:before", "other", "A:after"}));
}

TEST_F(HookComponentTest, DesignTimeActivationOnlyStoresTheFlag) {
  auto* a = TComponent::Create<TKytHookComponent>(Form);
  // Switched off before the control is set, so nothing is attached at run time and the later null
  // dispatcher can only result from design mode.
  a->SetActive(false);
  a->SetControl(Control);
  Form->SetDesigning(true);
  a->SetActive(true);
  EXPECT_TRUE(a->Active());
  EXPECT_EQ(CtlHook(), nullptr);
  a->SetActive(false);
  // DesignActive is set while the component is inactive; the SetActive(true) that follows is then
  // a real change from false and attaches despite design mode.
  a->SetDesignActive(true);
  a->SetActive(true);
  ASSERT_NE(CtlHook(), nullptr);
  EXPECT_EQ(CtlHook()->Hooks().size(), 1u);
  Form->SetDesigning(false);
}

TEST_F(HookComponentTest, ComponentAttachedBeforeDesignModeStillDetachesWhenFreed) {
  TKytHookComponent* a = Hook("A", Control);
  Form->SetDesigning(true);
  // Design mode holds back activation, but detaching must not depend on it, or the dispatcher
  // would keep a pointer to a freed component.
  a->Free();
  EXPECT_TRUE(CtlHook()->Hooks().empty());
  EXPECT_EQ(Probe(), (TLog{"control"}));
  Form->SetDesigning(false);
}

TEST_F(HookComponentTest, FreeingTheHookedControlDetachesAndClearsControl) {
  TKytHookComponent* a = Hook("A", Control);
  TKytHookComponent* b = Hook("B", Control);
  Control->Free();
  Control = nullptr;
  EXPECT_EQ(a->Control(), nullptr);
  EXPECT_EQ(b->Control(), nullptr);
  EXPECT_FALSE(a->Active());
  // Both detached: nothing refers to the freed control any more.
  a->SetActive(true);
  b->Free();
  a->Free();
}

TEST_F(HookComponentTest, DestroyingAComponentDetachesIt) {
  TKytHookComponent* a = Hook("A", Control);
  Hook("B", Control);
  a->Free();
  EXPECT_EQ(Probe(), (TLog{"B:before", "control", "B:after"}));
}

TEST_F(HookComponentTest, AHandlerThatFreesTheControlEndsTheDispatchSafely) {
  TKytHookComponent* a = Hook("A", Control);
  TKytHookComponent* b = Hook("B", Control);
  b->SetOnMessage([this](TObject*, TMessage& m, bool&) {
    if (m.Msg != WM_PROBE) return;
    Log.push_back("B:frees");
    // The control dies while its own Perform is still on the stack. The dispatch has to notice
    // this before it offers the message to A, the control or the after handlers.
    Control->Free();
    Control = nullptr;
  });
  Log.clear();
  TControl* target = Control;
  target->Perform(WM_PROBE, 0, 0);
  // Once the control is gone, nobody else is offered the message.
  EXPECT_EQ(Log, (TLog{"B:frees"}));
  EXPECT_EQ(a->Control(), nullptr);
  EXPECT_EQ(b->Control(), nullptr);
}

TEST_F(HookComponentTest, AHandlerThatDetachesAnotherComponentSkipsIt) {
  TKytHookComponent* a = Hook("A", Control);
  TKytHookComponent* b = Hook("B", Control);
  b->SetOnMessage([a](TObject*, TMessage& m, bool&) {
    // Removes an entry from the list being dispatched, before its turn has come. The handler works
    // for a single probe only, since the captured pointer dangles afterwards.
    if (m.Msg == WM_PROBE) a->Free();
  });
  EXPECT_EQ(Probe(), (TLog{"control", "B:after"}));
}

// [SECTION] The registry and its window

TEST_F(HookComponentTest, RecreateMessageInstallsTheDispatcherInFrontAgain) {
  Hook("A", Control);
  // Something replaces the control's callback by one of its own that
  // bypasses the dispatcher.
  Control->SetWindowProc([this](TMessage& m) {
    if (m.Msg == WM_PROBE) Log.push_back("replacement");
    // Calls the control's WndProc directly instead of the previous callback, so neither the
    // dispatcher nor the logging callback from MakeControl sees the message.
    Control->WndProc(m);
  });
  EXPECT_EQ(Probe(), (TLog{"replacement"}));
  HWND list = KytHookList()->Handle();
  SendMessageW(list, WM_RECREATECTLHOOK, 0, reinterpret_cast<LPARAM>(CtlHook()));
  EXPECT_EQ(Probe(), (TLog{"A:before", "replacement", "A:after"}));
  // Asked again while in front, it stays as it is.
  SendMessageW(list, WM_RECREATECTLHOOK, 0, reinterpret_cast<LPARAM>(CtlHook()));
  EXPECT_EQ(Probe(), (TLog{"A:before", "replacement", "A:after"}));
}

TEST_F(HookComponentTest, RemoveMessageDropsOnlyEmptyHooksAndTheEmptyRegistry) {
  TKytHookComponent* a = Hook("A", Control);
  HWND list = KytHookList()->Handle();
  // Handle and hook are fetched while they exist; the window handle is needed again after the
  // registry is gone, to show that its window went too.
  TCtlHook* hook = CtlHook();
  SendMessageW(list, WM_REMOVECTLHOOK, 0, reinterpret_cast<LPARAM>(hook));
  EXPECT_EQ(KytHookList()->Count(), 1);  // still has a component
  // A value that is no hook of the registry is ignored.
  SendMessageW(list, WM_REMOVECTLHOOK, 0, 12345);
  SendMessageW(list, WM_RECREATECTLHOOK, 0, 12345);
  EXPECT_EQ(KytHookList()->Count(), 1);
  // Windows takes a zero answer to this message as a veto against ending the session, so the
  // registry's window must return nonzero.
  EXPECT_EQ(SendMessageW(list, WM_QUERYENDSESSION, 0, 0), 1);

  // This empties the dispatcher. The same remove message that had no effect above now drops it,
  // and as it was the last one, the registry goes as well.
  a->SetActive(false);
  SendMessageW(list, WM_REMOVECTLHOOK, 0, reinterpret_cast<LPARAM>(hook));
  EXPECT_EQ(KytHookList(), nullptr);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(Probe(), (TLog{"control"}));
  // The next activation builds a new registry.
  a->SetActive(true);
  ASSERT_NE(KytHookList(), nullptr);
  EXPECT_EQ(Probe(), (TLog{"A:before", "control", "A:after"}));
}

TEST_F(HookComponentTest, FreeingTheRegistryRestoresTheControls) {
  TKytHookComponent* a = Hook("A", Control);
  // Freed under an attached component: the control gets its own callback back, and the component
  // must cope with a null registry when it is deactivated and freed.
  FreeKytHookList();
  EXPECT_EQ(Probe(), (TLog{"control"}));
  // The component outlives the registry and lets go without it.
  a->SetActive(false);
  a->Free();
}

}  // namespace
}  // namespace kyt::test
