// Window handles and messages: window-procedure replacement and chaining,
// the queue, broadcasts, recreation, alignment, painting with the update
// lock, mouse enter/leave and cursors, and the theme services' details.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/text.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/themeservices.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {
namespace {

// Names in the order they were called, shared by the hooks, the answering controls and the mouse
// handlers. Windows::SetUp empties it, and a test that checks it in several stages clears it in
// between.
std::vector<std::string> gTrace;

// A window system that records what is presented and shown.
class TRecordingSystem : public TWindowSystem {
 public:
  TKytString Name() const override { return u"recording"; }
  bool HasWindows() const override { return false; }
  void FormShown(TCustomForm*) override {}
  void FormHidden(TCustomForm*) override {}
  void FormDestroying(TCustomForm*) override {}
  void FormChanged(TCustomForm*) override {}
  // Areas pile up over the whole test, so clear the list just before the step whose presenting is
  // to be checked.
  void Present(TCustomForm*, const TRect& Area) override { Presented.push_back(Area); }
  void SetCursor(TCursor c) override { Cursor = c; }
  bool PumpEvents() override { return false; }
  void WaitEvents(Integer) override {}
  void ShowMessageBox(const TKytString&, const TKytString&) override {}
  // Only cx decides whether a limit is set; a test that wants one must fill in both sides.
  TSize MaxFormSize() const override { return MaxSize.cx ? MaxSize : TWindowSystem::MaxFormSize(); }
  std::vector<TRect> Presented;
  TCursor Cursor = crDefault;
  TSize MaxSize;  // 0: the default
};

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    gTrace.clear();
    auto sys = std::make_unique<TRecordingSystem>();
    // The plain pointer is taken before the move, because SetWindowSystem takes over ownership.
    // FSystem only looks into the installed system and must not delete it.
    FSystem = sys.get();
    SetWindowSystem(std::move(sys));
    Application->CreateForm(FForm);
    FForm->SetBounds(0, 0, 200, 100);
  }
  void TearDown() override { FreeApplication(); }

  // Chains a recorder in front of a control's window method, as a
  // component that watches the control's messages does.
  struct THook {
    std::string Name;
    // Holds the method found by Install. A second Install on the same hook would overwrite it, so
    // use one THook for each control.
    TWndMethod Old;
    void Install(TControl* c, UINT watch) {
      Old = c->WindowProc();
      // The lambda keeps a pointer to this hook, so the THook must stay in place and alive until
      // Restore.
      c->SetWindowProc([this, watch](TMessage& m) {
        // The name is recorded before the message is passed on, so the trace lists the hook
        // installed last first. Messages that are not watched are passed on as well.
        if (m.Msg == watch) gTrace.push_back(Name);
        Old(m);
      });
    }
    // Puts back what Install found, whatever was installed since, so hooks must be restored in
    // reverse order. If A were restored before B, B would then put A's recorder back.
    void Restore(TControl* c) { c->SetWindowProc(Old); }
  };

  TForm* FForm = nullptr;
  TRecordingSystem* FSystem = nullptr;
};

// Taken from the private range that starts at WM_USER, so system messages do not add to the
// counts.
constexpr UINT WM_PROBE = WM_USER + 7;

TEST_F(Windows, HooksChainInFrontOfTheFormAndRestoreInReverse) {
  THook a{"A", {}}, b{"B", {}};
  // The lambda below holds its own copy of this method and passes every message on to it; the last
  // line of the test puts it back.
  TWndMethod formOwn = FForm->WindowProc();
  FForm->SetWindowProc([formOwn](TMessage& m) {
    if (m.Msg == WM_PROBE) gTrace.push_back("form");
    formOwn(m);
  });
  a.Install(FForm, WM_PROBE);
  b.Install(FForm, WM_PROBE);
  // A message sent to the window reaches the last hook first.
  SendMessageW(FForm->Handle(), WM_PROBE, 0, 0);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"B", "A", "form"}));
  gTrace.clear();
  b.Restore(FForm);
  a.Restore(FForm);
  FForm->Perform(WM_PROBE);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"form"}));
  FForm->SetWindowProc(formOwn);
}

TEST_F(Windows, FormsAreClampedToWhatTheWindowSystemShows) {
  EXPECT_EQ(KytMaxFormSize(), (TSize{KytMaxFormExtent, KytMaxFormExtent}));  // no screen to limit it
  FSystem->MaxSize = {300, 200};
  struct Case {
    Integer Width, Height, WantWidth, WantHeight;
  } cases[] = {{20000, 20000, 300, 200}, {250, 20000, 250, 200}, {120, 80, 120, 80}, {301, 199, 300, 199}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
    FForm->SetBounds(10, 20, c.Width, c.Height);
    EXPECT_EQ(FForm->Left(), 10);
    EXPECT_EQ(FForm->Width(), c.WantWidth);
    EXPECT_EQ(FForm->Height(), c.WantHeight);
    ASSERT_NE(FForm->BackBuffer(), nullptr);
    // The back buffer has to follow the limited size, not the requested one, so 20000 x 20000
    // allocates only 300 x 200.
    EXPECT_EQ(FForm->BackBuffer()->Width(), c.WantWidth);
    EXPECT_EQ(FForm->BackBuffer()->Height(), c.WantHeight);
  }
  // Setting the client width goes through the same limit as SetBounds.
  FForm->SetClientWidth(5000);
  EXPECT_EQ(FForm->Width(), 300);
}

TEST_F(Windows, RecreatingTheWindowKeepsWindowProcAndSendsDestroyThroughIt) {
  THook a{"A", {}};
  // Watching WM_DESTROY shows that the old window is taken down through the control's replaced
  // window method.
  a.Install(FForm, WM_DESTROY);
  HWND before = FForm->Handle();
  FForm->RecreateWnd();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"A"}));
  EXPECT_TRUE(FForm->HandleAllocated());
  // A handle saved before RecreateWnd is dead afterwards, so code that keeps one must ask for
  // Handle() again.
  EXPECT_NE(FForm->Handle(), before);
  EXPECT_FALSE(IsWindow(before));
  gTrace.clear();
  // Still hooked on the new window.
  FForm->Perform(WM_DESTROY);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"A"}));
  a.Restore(FForm);
}

LRESULT CALLBACK_Count = 0;
// Answers 42 to every message but counts only the probe, so creating and destroying the window
// does not disturb the count.
LRESULT CountingProc(HWND, UINT Msg, WPARAM, LPARAM) {
  if (Msg == WM_PROBE) ++CALLBACK_Count;
  return 42;
}

TEST(WindowProcedures, SetWindowLongReplacesAndCallWindowProcChains) {
  CALLBACK_Count = 0;
  TCreateWindowParams p;
  p.Proc = MakeWndProc(&CountingProc);
  HWND h = CreateWindowHandle(p);
  ASSERT_TRUE(IsWindow(h));
  auto old = reinterpret_cast<WNDPROC>(GetWindowLongW(h, GWL_WNDPROC));
  EXPECT_EQ(old, p.Proc);
  std::vector<UINT> seen;
  // Passes each message to the old procedure and adds 1 to its answer. A result of 43 therefore
  // shows that both procedures ran: 42 from CountingProc and 1 from here.
  WNDPROC mine = MakeObjectInstance([&](TMessage& m) {
    seen.push_back(m.Msg);
    m.Result = CallWindowProcW(old, h, m.Msg, m.WParam, m.LParam) + 1;
  });
  // SetWindowLongW returns the value it replaces, which is what a caller needs for chaining and
  // for putting it back.
  EXPECT_EQ(SetWindowLongW(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(mine)), reinterpret_cast<LONG_PTR>(old));
  EXPECT_EQ(SendMessageW(h, WM_PROBE, 0, 0), 43);
  EXPECT_EQ(CALLBACK_Count, 1);
  // The old procedure goes back before the instance is freed; otherwise the window would still
  // point at a freed instance.
  SetWindowLongW(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  FreeObjectInstance(mine);
  EXPECT_EQ(SendMessageW(h, WM_PROBE, 0, 0), 42);
  // A freed instance is no longer called.
  EXPECT_EQ(CallWindowProcW(mine, h, WM_PROBE, 0, 0), 0);
  // A single entry shows that neither the message sent after restoring nor the call on the freed
  // instance reached the lambda.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_PROBE}));
  DestroyWindow(h);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetWindowLongW(h, GWL_WNDPROC), 0);
}

TEST_F(Windows, PostedMessagesWaitForTheLoopAndUtilityWindowsReceiveThem) {
  std::vector<WPARAM> got;
  HWND h = AllocateHWnd([&](TMessage& m) {
    // Other messages may reach the window too, so only probes are kept.
    if (m.Msg == WM_PROBE) got.push_back(m.WParam);
  });
  EXPECT_TRUE(PostMessageW(h, WM_PROBE, 1, 0));
  EXPECT_TRUE(PostMessageW(h, WM_PROBE, 2, 0));
  // Posting only queues the message. Nothing arrives until ProcessMessages runs, which then
  // delivers in posting order.
  EXPECT_TRUE(got.empty());
  Application->ProcessMessages();
  EXPECT_EQ(got, (std::vector<WPARAM>{1, 2}));
  DeallocateHWnd(h);
  // Once the window is gone, posting reports failure instead of queueing for a dead handle.
  EXPECT_FALSE(PostMessageW(h, WM_PROBE, 3, 0));
}

// A control that answers a probe with a fixed result.
class TAnswering : public TGraphicControl {
 public:
  explicit TAnswering(TComponent* AOwner) : TGraphicControl(AOwner) {}
  LRESULT Answer = 0;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_PROBE) {
      gTrace.push_back(KytToUtf8(Name()));
      m.Result = Answer;
      // Returning here keeps the inherited method from changing Result, which is the value
      // Broadcast looks at.
      return;
    }
    TGraphicControl::WndProc(m);
  }
};

TEST_F(Windows, BroadcastStopsAtTheFirstNonZeroResult) {
  auto make = [&](const char16_t* name, LRESULT answer) {
    auto* c = TComponent::Create<TAnswering>(FForm);
    c->SetName(name);
    c->Answer = answer;
    c->SetParent(FForm);
  };
  make(u"C1", 0);
  make(u"C2", 5);
  make(u"C3", 0);
  // Result starts at 0. C1 leaves it so and the broadcast goes on; C2 sets 5, which ends it before
  // C3 and stays in m for the caller.
  TMessage m{WM_PROBE, 0, 0, 0};
  FForm->Broadcast(m);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"C1", "C2"}));
  EXPECT_EQ(m.Result, 5);
}

TEST_F(Windows, AlignmentOrderTopBottomLeftRightClient) {
  auto make = [&](TAlign a, Integer size) {
    TButton* b = TComponent::Create<TButton>(FForm);
    // Alignment uses one side of the size: the height for top and bottom, the width for left and
    // right. The client control's size is replaced altogether.
    b->SetBounds(0, 0, size, size);
    b->SetParent(FForm);
    b->SetAlign(a);
    return b;
  };
  // The buttons are created in the reverse of the layout order, so the result must come from their
  // alignment and not from the order of creation.
  TButton* client = make(alClient, 10);
  TButton* right = make(alRight, 30);
  TButton* left = make(alLeft, 20);
  TButton* bottom = make(alBottom, 15);
  TButton* top = make(alTop, 10);
  // In the 200 x 100 form, top and bottom take the full width first and leave rows 10 to 85. Left
  // and right then take 20 and 30 columns of those rows, and the client gets what remains, columns
  // 20 to 170.
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 200, 10));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, 85, 200, 100));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 10, 20, 85));
  EXPECT_EQ(right->BoundsRect(), Rect(170, 10, 200, 85));
  EXPECT_EQ(client->BoundsRect(), Rect(20, 10, 170, 85));
  // With 100 more columns the right button moves to 270, and the client control takes up all the
  // growth.
  FForm->SetBounds(0, 0, 300, 100);
  EXPECT_EQ(client->BoundsRect(), Rect(20, 10, 270, 85));
}

TEST_F(Windows, LockWindowUpdateHoldsPresentingUntilReleased) {
  FForm->SetColor(clRed);
  FForm->Show();
  Application->ProcessMessages();
  ASSERT_FALSE(FSystem->Presented.empty());
  // A COLORREF holds blue, green and red from high byte to low, so red is 0x0000FF and blue is
  // 0xFF0000. The mask drops the top byte.
  EXPECT_EQ(FForm->BackBuffer()->Surface().GetColor(5, 5) & 0xFFFFFF, COLORREF(0x0000FF));
  // Emptied so that the list holds only what is presented from the lock onwards.
  FSystem->Presented.clear();
  ASSERT_TRUE(LockWindowUpdate(FForm->Handle()));
  // Only one window can hold the lock.
  TForm* other = nullptr;
  Application->CreateForm(other);
  EXPECT_FALSE(LockWindowUpdate(other->Handle()));
  FForm->SetColor(clBlue);
  FForm->Repaint();
  Application->ProcessMessages();
  EXPECT_TRUE(FSystem->Presented.empty());
  // Passing 0 releases the lock. What was held back is presented during this call, without another
  // ProcessMessages, as one area covering the form.
  EXPECT_TRUE(LockWindowUpdate(0));
  ASSERT_EQ(FSystem->Presented.size(), 1u);
  EXPECT_EQ(FSystem->Presented[0], Rect(0, 0, 200, 100));
  EXPECT_EQ(FForm->BackBuffer()->Surface().GetColor(5, 5) & 0xFFFFFF, COLORREF(0xFF0000));
}

TEST_F(Windows, GraphicChildrenPaintAfterTheirWindowedParent) {
  {
    TLabel* label = TComponent::Create<TLabel>(FForm);
    // With automatic sizing on, the empty caption could shrink the label; the pixel checks need
    // its full 50 x 20.
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 50, 20);
    label->SetColor(clLime);
    label->SetCaption(u"");
    label->SetParent(FForm);
    FForm->SetColor(clNavy);
    FForm->Show();
    Application->ProcessMessages();
    const TSurfaceData& s = FForm->BackBuffer()->Surface();
    // The label covers columns 10 to 59 and rows 10 to 29. Its lime at (20, 20) survives only if
    // it is painted after the form's navy background; (60, 20) is the first column to its right.
    EXPECT_EQ(s.GetColor(20, 20) & 0xFFFFFF, COLORREF(0x00FF00));
    EXPECT_EQ(s.GetColor(5, 5) & 0xFFFFFF, COLORREF(0x800000));
    EXPECT_EQ(s.GetColor(60, 20) & 0xFFFFFF, COLORREF(0x800000));
  }
}

// A windowed child that paints nothing at all: where its area keeps the
// old pixels, the form's erase left it out.
class TSilentChild : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void EraseBackground(HDC) override {}
  void PaintWindow(HDC) override {}
};

// A child marked as painting opaque is left out of its parent's erase in a
// repaint of both, and only there: a hidden one, or an erase asked for
// outside painting, covers its area.
TEST_F(Windows, ParentEraseLeavesOutChildrenThatPaintOpaque) {
  TSilentChild* child = TComponent::Create<TSilentChild>(FForm);
  child->SetBounds(10, 10, 30, 30);
  child->SetParent(FForm);
  FForm->SetColor(clRed);
  FForm->Show();
  Application->ProcessMessages();
  const TSurfaceData& s = FForm->BackBuffer()->Surface();
  auto at = [&](Integer x, Integer y) { return s.GetColor(x, y) & 0xFFFFFF; };
  // Without the mark the form's erase also covers the child, which leaves the red that the next
  // repaint must keep.
  ASSERT_EQ(at(20, 20), COLORREF(0x0000FF));
  SetWindowPaintsOpaque(child->Handle(), true);
  FForm->SetColor(clBlue);
  FForm->Repaint();
  Application->ProcessMessages();
  EXPECT_EQ(at(5, 5), COLORREF(0xFF0000));
  // The child covers pixels 10 to 39 both ways. Columns 9 and 40 lie just outside it and turn
  // blue, while its corners (10, 10) and (39, 39) keep the old red.
  EXPECT_EQ(at(9, 20), COLORREF(0xFF0000));
  EXPECT_EQ(at(10, 10), COLORREF(0x0000FF));
  EXPECT_EQ(at(39, 39), COLORREF(0x0000FF));
  EXPECT_EQ(at(40, 39), COLORREF(0xFF0000));
  // Outside painting the erase covers everything.
  FForm->SetColor(clLime);
  HDC dc = GetDC(FForm->Handle());
  // The device context comes from GetDC and not from a paint in progress, so the opaque mark does
  // not hold the erase back.
  FForm->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(FForm->Handle(), dc);
  EXPECT_EQ(at(20, 20), COLORREF(0x00FF00));
  // A hidden child paints nothing: its area is erased with the form.
  child->SetVisible(false);
  // The child is still marked as opaque; being hidden is enough for the form to erase its area
  // again.
  FForm->SetColor(clRed);
  FForm->Repaint();
  Application->ProcessMessages();
  EXPECT_EQ(at(20, 20), COLORREF(0x0000FF));
}

TEST_F(Windows, MouseEnterLeaveAndTheScreenCursor) {
  TButton* b = TComponent::Create<TButton>(FForm);
  b->SetBounds(10, 10, 50, 20);
  b->SetParent(FForm);
  b->SetCursor(crHandPoint);
  b->SetOnMouseEnter([](TObject*) { gTrace.push_back("enter"); });
  b->SetOnMouseLeave([](TObject*) { gTrace.push_back("leave"); });
  FForm->Show();
  InputMouseMove(FForm, Point(20, 20));
  EXPECT_EQ(MouseControl(), b);
  EXPECT_EQ(FSystem->Cursor, crHandPoint);
  // This move stays inside the button and must not cause a second "enter"; the next one, to (150,
  // 80), leaves it.
  InputMouseMove(FForm, Point(25, 20));
  InputMouseMove(FForm, Point(150, 80));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(FSystem->Cursor, crDefault);
  // A screen cursor wins over every control's.
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(FSystem->Cursor, crHourGlass);
  // crDefault gives up the override, so that the control under the mouse decides again.
  Screen->SetCursor(crDefault);
  EXPECT_TRUE(Screen->HasCursor(crHandPoint));
}

TEST(ScreenDC, AnswersTheScreenResolutionAndMeasuresText) {
  HDC dc = GetDC(0);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
  // An index that is not known answers 0.
  EXPECT_EQ(GetDeviceCaps(dc, 12345), 0);
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
  TSize size{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, u"Wide", 4, &size));
  EXPECT_GT(size.cx, 0);
  EXPECT_GT(size.cy, 0);
  EXPECT_EQ(ReleaseDC(0, dc), 1);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 0);  // released

  // A resolution the window system reports reaches the screen and fonts.
  const TScreenMetrics saved = ScreenMetrics();
  TScreenMetrics hi = saved;
  hi.PixelsPerInchX = hi.PixelsPerInchY = 120;
  SetScreenMetrics(hi);
  EXPECT_EQ(Screen->PixelsPerInch(), 120);
  TFont font;
  font.SetSize(9);
  // 9 points at 120 pixels per inch are 9 * 120 / 72 = 15 pixels. The minus sign marks a character
  // height as opposed to a cell height.
  EXPECT_EQ(font.Height(), -15);
  Screen->SetSize(800, 600);
  HDC screen = GetDC(0);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 600);
  // 800 pixels / 120 * 25.4 is 169.3, given in whole millimetres.
  EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 169);  // millimetres at 120 pixels per inch
  ReleaseDC(0, screen);
  SetScreenMetrics(saved);
  EXPECT_EQ(Screen->Width(), saved.Width);
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
  // This test has no fixture whose TearDown would do this.
  FreeApplication();
}

TEST(ThemeServices, DetailsFollowThePlatformOrdinals) {
  // Part and State are the numbers the native theme functions take: a checked, normal check box is
  // button part 3, state 5. A root element has 0 for both.
  struct {
    TThemedElementDetails Got;
    TThemedElement Element;
    Integer Part, State;
  } rows[] = {
      {ThemeServices()->GetElementDetails(tbPushButtonHot), teButton, 1, 2},
      {ThemeServices()->GetElementDetails(tbCheckBoxCheckedNormal), teButton, 3, 5},
      {ThemeServices()->GetElementDetails(twSmallCloseButtonNormal), teWindow, 19, 1},
      {ThemeServices()->GetElementDetails(ttTopTabItemSelected), teTab, 5, 3},
      {ThemeServices()->GetElementDetails(ttbToolBarRoot), teToolBar, 0, 0},
      {ThemeServices()->GetElementDetails(tsGripperVertNormal), teScrollBar, 9, 1},
  };
  for (auto& r : rows) {
    EXPECT_EQ(r.Got.Element, r.Element);
    EXPECT_EQ(r.Got.Part, r.Part);
    EXPECT_EQ(r.Got.State, r.State);
  }
  // The switch is global and must be turned on again before the test ends, or later theme tests
  // would get null handles.
  SetThemesAvailable(false);
  EXPECT_FALSE(ThemeServices()->ThemesAvailable());
  EXPECT_EQ(OpenThemeData(0, u"BUTTON"), HTHEME(0));
  SetThemesAvailable(true);
  EXPECT_NE(OpenThemeData(0, u"BUTTON"), HTHEME(0));
}

TEST(ThemeServices, TextIsDrawnAndMeasuredAsFormattedText) {
  TBitmap bmp{80, 30, pf24bit};
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 80, 30));
  HDC dc = c->Handle();
  HTHEME button = OpenThemeData(0, u"BUTTON");
  // "&" marks the underlined character and takes no room.
  TRect extent, plain;
  // A length of -1 means the text ends at its null character.
  ASSERT_EQ(GetThemeTextExtent(button, dc, 1, 1, u"&Save", -1, DT_SINGLELINE, nullptr, &extent), S_OK);
  // DT_CALCRECT only measures and draws nothing, so the bitmap is still blank for the pixel count
  // below.
  DrawTextW(dc, u"Save", 4, &plain, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(extent, plain);
  ASSERT_GT(extent.Width(), 0);
  TRect empty;
  ASSERT_EQ(GetThemeTextExtent(button, dc, 1, 1, u"", -1, 0, nullptr, &empty), S_OK);
  // Empty text still has the height of one line.
  EXPECT_EQ(empty.Height(), extent.Height());
  // Centred both ways, the ink stays inside the centred extent, and the row
  // under the baseline is drawn below the first letter.
  TRect r = Rect(0, 0, 80, 30);
  ASSERT_EQ(DrawThemeText(button, dc, 1, 1, u"&Save", -1, DT_SINGLELINE | DT_CENTER | DT_VCENTER, 0, &r), S_OK);
  // Centring splits the spare room in whole pixels, and this box is worked out the same way from
  // the measured extent.
  TRect box = Bounds((80 - extent.Width()) / 2, (30 - extent.Height()) / 2, extent.Width(), extent.Height());
  // The bitmap was filled with white, so any other colour counts as ink. The minimum of 20 pixels
  // rules out a call that succeeds but draws nothing.
  Integer inside = 0, outside = 0;
  for (Integer y = 0; y < 30; ++y)
    for (Integer x = 0; x < 80; ++x)
      if (c->Pixel(x, y) != 0xFFFFFFu) ++(PtInRect(box, Point(x, y)) ? inside : outside);
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  // The ascent leads from the top of the box to the baseline, and the underline is looked for one
  // row below that, across the whole width of the "S".
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  TSize s;
  GetTextExtentPoint32W(dc, u"S", 1, &s);
  for (Integer x = box.Left; x < box.Left + s.cx; ++x)
    EXPECT_NE(c->Pixel(x, box.Top + tm.tmAscent + 1), 0xFFFFFFu) << x;
}

}  // namespace
}  // namespace kyt

namespace kyt {
namespace {

TEST_F(Windows, MainWindowHooksSeeTheApplicationWindowFirst) {
  struct TWatcher {
    std::vector<UINT> Seen;
    bool Swallow = true;
    bool Hook(TMessage& m) {
      if (m.Msg == WM_PROBE) Seen.push_back(m.Msg), m.Result = 7;
      // Returning true ends the handling, so the 7 put in Result reaches the sender. Once the hook
      // is removed, the same message answers 0.
      return Swallow && m.Msg == WM_PROBE;
    }
  } w;
  TWindowHook h = MakeWindowHook(&w, &TWatcher::Hook);
  Application->HookMainWindow(h);
  // The second call finds the same object and method and adds nothing, so one message is seen once
  // and a single unhook is enough. Unhooking must come before w goes out of scope.
  Application->HookMainWindow(h);  // added once
  EXPECT_EQ(SendMessageW(Application->Handle(), WM_PROBE, 0, 0), 7);
  EXPECT_EQ(w.Seen.size(), 1u);
  Application->UnhookMainWindow(h);
  EXPECT_EQ(SendMessageW(Application->Handle(), WM_PROBE, 0, 0), 0);
  EXPECT_EQ(w.Seen.size(), 1u);
}

TEST_F(Windows, MdiParentHasAClientWindowWhoseProcedureCanBeReplaced) {
  // The main form has its window already: the style change recreates it.
  FForm->SetFormStyle(fsMDIForm);
  // Asked for only after the style change, because the recreated form has new handles.
  HWND client = FForm->ClientHandle();
  ASSERT_TRUE(IsWindow(client));
  EXPECT_EQ(GetParent(client), FForm->Handle());
  auto old = reinterpret_cast<WNDPROC>(GetWindowLongW(client, GWL_WNDPROC));
  Integer seen = 0;
  WNDPROC inst = MakeObjectInstance([&](TMessage& m) {
    if (m.Msg == WM_PROBE) ++seen;
    m.Result = CallWindowProcW(old, client, m.Msg, m.WParam, m.LParam);
  });
  SetWindowLongW(client, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(inst));
  SendMessageW(client, WM_PROBE, 0, 0);
  EXPECT_EQ(seen, 1);
  // As with any replaced procedure, the old one goes back before the instance is freed.
  SetWindowLongW(client, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  FreeObjectInstance(inst);
}

TEST_F(Windows, EditTakesTypedTextAndKeys) {
  TEdit* e = TComponent::Create<TEdit>(FForm);
  e->SetParent(FForm);
  std::vector<TKytString> changes;
  e->SetOnChange([&](TObject*) { changes.push_back(e->Text()); });
  FForm->Show();
  e->SetFocus();
  for (char16_t c : TKytString(u"abc")) InputChar(FForm, c);
  EXPECT_EQ(e->Text(), u"abc");
  // The caret moves from 3 to 2, so Backspace removes the "b" and leaves it at 1; Delete then
  // removes the "c" after it. Backspace is sent as a character, Delete as a key.
  InputKey(FForm, VK_LEFT, true);
  InputChar(FForm, VK_BACK);
  EXPECT_EQ(e->Text(), u"ac");
  EXPECT_EQ(e->SelStart(), 1);
  InputKey(FForm, VK_DELETE, true);
  EXPECT_EQ(e->Text(), u"a");
  EXPECT_EQ(changes.back(), u"a");
  // Three typed letters, one Backspace and one Delete make five changes; moving the caret does not
  // count as one.
  EXPECT_EQ(changes.size(), 5u);
}

}  // namespace
}  // namespace kyt
