// Timers in virtual time on the headless backend: intervals, restarting and
// killing, thread timers with procedures, no piling up of messages, the
// TTimer component, and nothing left behind when a form goes away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/timers.h"

namespace kyt {
namespace {

struct TTick {
  UINT_PTR Id;
  UInt64 Time;
  bool operator==(const TTick&) const = default;
  friend void PrintTo(const TTick& t, std::ostream* os) { *os << "{" << t.Id << ", " << t.Time << "}"; }
};
std::vector<TTick> gTicks;

class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallBackend(u"headless"));
    gTicks.clear();
    FWnd = AllocateHWnd([this](TMessage& m) {
      if (m.Msg != WM_TIMER) return;
      gTicks.push_back({m.WParam, GetTickCount64()});
      if (OnTick) OnTick(m.WParam);
    });
  }
  void TearDown() override {
    DeallocateHWnd(FWnd);
    EXPECT_EQ(TimerCount(), 0);
    FreeApplication();
  }
  // Ticks relative to the clock at the start of the test.
  std::vector<TTick> Since(UInt64 start) const {
    std::vector<TTick> v = gTicks;
    for (TTick& t : v) t.Time -= start;
    return v;
  }
  HWND FWnd = 0;
  std::function<void(UINT_PTR)> OnTick;
};

TEST_F(Timers, IntervalsFallDueInVirtualTimeAndInOrder) {
  const UInt64 t0 = GetTickCount64();
  ASSERT_EQ(SetTimer(FWnd, 7, 100), 7u);
  ASSERT_EQ(SetTimer(FWnd, 8, 250), 8u);
  Application->ProcessMessages();
  EXPECT_TRUE(gTicks.empty());  // the clock stands still
  HeadlessAdvanceTime(99);
  EXPECT_TRUE(gTicks.empty());
  HeadlessAdvanceTime(1);
  HeadlessAdvanceTime(500);
  // Timers due at the same moment come in the order they were set.
  const std::vector<TTick> expected = {{7, 100}, {7, 200}, {8, 250}, {7, 300}, {7, 400},
                                       {7, 500}, {8, 500}, {7, 600}};
  EXPECT_EQ(Since(t0), expected);
  EXPECT_EQ(MillisecondsToNextTimer(), 100);
  EXPECT_TRUE(KillTimer(FWnd, 7));
  EXPECT_TRUE(KillTimer(FWnd, 8));
  EXPECT_FALSE(KillTimer(FWnd, 8));
  EXPECT_EQ(MillisecondsToNextTimer(), -1);
}

TEST_F(Timers, SettingAgainRestartsAndHandlersMayKillOrRestart) {
  const UInt64 t0 = GetTickCount64();
  SetTimer(FWnd, 1, 100);
  HeadlessAdvanceTime(80);
  SetTimer(FWnd, 1, 100);  // restarts the interval from now
  // The handler stops timer 1 after its second tick and starts timer 2.
  OnTick = [this](UINT_PTR id) {
    if (id == 1 && gTicks.size() == 2) {
      KillTimer(FWnd, 1);
      SetTimer(FWnd, 2, 30);
    } else if (id == 2) {
      KillTimer(FWnd, 2);
    }
  };
  HeadlessAdvanceTime(1000);
  const std::vector<TTick> expected = {{1, 180}, {1, 280}, {2, 310}};
  EXPECT_EQ(Since(t0), expected);
  EXPECT_EQ(TimerCount(), 0);
}

TEST_F(Timers, ALateLoopDeliversOneMessagePerTimer) {
  SetTimer(FWnd, 3, 10);
  // The clock jumps without the loop running: one WM_TIMER waits, however
  // many intervals went by, and no interval is made up later.
  auto* hs = dynamic_cast<THeadlessWindowSystem*>(WindowSystem());
  ASSERT_NE(hs, nullptr);
  hs->SetTickCount(hs->TickCount() + 1000);
  PostDueTimers();
  PostDueTimers();
  EXPECT_EQ(QueuedMessageCount(), 1);
  Application->ProcessMessages();
  EXPECT_EQ(gTicks.size(), 1u);
  // A waiting WM_TIMER goes when its timer is killed.
  hs->SetTickCount(hs->TickCount() + 10);
  PostDueTimers();
  EXPECT_TRUE(IsMessageQueued(FWnd, WM_TIMER, 3));
  KillTimer(FWnd, 3);
  EXPECT_EQ(QueuedMessageCount(), 0);
}

std::vector<UINT_PTR> gProcCalls;
void TimerProc(HWND hWnd, UINT Msg, UINT_PTR Id, DWORD) {
  EXPECT_EQ(hWnd, 0u);
  EXPECT_EQ(Msg, static_cast<UINT>(WM_TIMER));
  gProcCalls.push_back(Id);
}

TEST_F(Timers, ThreadTimersCallTheirProcedureAndBadRequestsFail) {
  gProcCalls.clear();
  UINT_PTR a = SetTimer(0, 0, 50, &TimerProc);
  UINT_PTR b = SetTimer(0, 0, 50, &TimerProc);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  HeadlessAdvanceTime(100);
  EXPECT_EQ(gProcCalls, (std::vector<UINT_PTR>{a, b, a, b}));
  // A posted WM_TIMER naming a procedure of no running timer calls nothing.
  PostMessageW(0, WM_TIMER, 12345, reinterpret_cast<LPARAM>(&TimerProc));
  Application->ProcessMessages();
  EXPECT_EQ(gProcCalls.size(), 4u);
  EXPECT_TRUE(KillTimer(0, a));
  EXPECT_TRUE(KillTimer(0, b));

  EXPECT_EQ(SetTimer(0, 0, 50), 0u);                // a thread timer needs a procedure
  EXPECT_EQ(SetTimer(0xDEAD, 1, 50), 0u);           // not a window
  EXPECT_EQ(SetTimer(FWnd, 0, 1), 1u);              // id 0 works; short intervals become 10 ms
  EXPECT_EQ(MillisecondsToNextTimer(), 10);
  EXPECT_TRUE(KillTimer(FWnd, 0));
}

class TTimerForm : public TForm {
  KYT_PUBLISHED(TTimerForm, TForm)

 public:
  using TForm::TForm;
  void Timer1Timer(TObject*) { ++Ticks; }
  TTimer* Timer1 = nullptr;
  int Ticks = 0;
};

KYT_DEFINE_CLASS(TTimerForm)
void TTimerForm::DefinePublished(TClassBuilder<TTimerForm>& B) {
  B.Field(u"Timer1", &TTimerForm::Timer1).Method(u"Timer1Timer", &TTimerForm::Timer1Timer);
}

TEST_F(Timers, TimerComponentFromAFormDescription) {
  Application->Initialize();
  RegisterFormDescription(u"TTimerForm",
                          u"object TimerForm: TTimerForm\n"
                          u"  object Timer1: TTimer\n"
                          u"    Interval = 40\n"
                          u"    OnTimer = Timer1Timer\n"
                          u"  end\n"
                          u"end\n",
                          u"timer.kfm");
  TTimerForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form->Timer1, nullptr);
  EXPECT_EQ(TimerCount(), 1);
  HeadlessAdvanceTime(200);
  EXPECT_EQ(form->Ticks, 5);
  form->Timer1->SetEnabled(false);
  HeadlessAdvanceTime(200);
  EXPECT_EQ(form->Ticks, 5);
  form->Timer1->SetEnabled(true);
  form->Timer1->SetInterval(100);
  HeadlessAdvanceTime(200);
  EXPECT_EQ(form->Ticks, 7);
  // Freed with its timer running: the timer goes with it.
  form->Free();
  EXPECT_EQ(TimerCount(), 0);
  HeadlessAdvanceTime(200);
  UnregisterFormDescription(u"TTimerForm");
}

TEST_F(Timers, DestroyingAWindowKillsItsTimersAndDropsTheirMessages) {
  HWND other = AllocateHWnd([](TMessage& m) { EXPECT_NE(m.Msg, static_cast<UINT>(WM_TIMER)); });
  SetTimer(other, 1, 10);
  SetTimer(other, 2, 20);
  auto* hs = dynamic_cast<THeadlessWindowSystem*>(WindowSystem());
  hs->SetTickCount(hs->TickCount() + 20);
  PostDueTimers();
  EXPECT_EQ(QueuedMessageCount(), 2);
  DeallocateHWnd(other);
  EXPECT_EQ(QueuedMessageCount(), 0);
  EXPECT_EQ(TimerCount(), 0);
}

// The sdl backend runs timers on the real clock inside the message loop
// (run under a virtual X server by the backend_timers_under_xvfb test;
// skipped where no display can be opened).
TEST(SdlTimers, FireInRealTimeInTheMessageLoop) {
  if (!InstallBackend(u"sdl")) GTEST_SKIP() << "no display for the sdl backend";
  // The backend reports the screen's size (the virtual X server's, when the
  // test that starts one says which).
  if (const char* size = std::getenv("KYT_EXPECT_SCREEN")) {
    EXPECT_EQ(std::to_string(Screen->Width()) + "x" + std::to_string(Screen->Height()), size);
  }
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetBounds(10, 10, 120, 80);
  int ticks = 0;
  const UInt64 start = GetTickCount64();
  TTimer* timer = TComponent::Create<TTimer>(form);
  timer->SetInterval(30);
  timer->SetOnTimer([&](TObject*) {
    if (++ticks == 3) Application->Terminate();
  });
  // A watchdog ends the loop should the timer never fire.
  TTimer* watchdog = TComponent::Create<TTimer>(form);
  watchdog->SetInterval(5000);
  watchdog->SetOnTimer([](TObject*) { Application->Terminate(); });
  Application->Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_GE(GetTickCount64() - start, 90u);
  FreeApplication();
  EXPECT_EQ(TimerCount(), 0);
}

}  // namespace
}  // namespace kyt
