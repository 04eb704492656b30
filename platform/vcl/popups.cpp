// [SECTION] The layer
// [SECTION] TPopupWindow
// [SECTION] THintWindow
#include "platform/vcl/popups.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/edges.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] The layer

namespace {
// Open input popups, the first opened first (not owned).
std::vector<TPopupWindow*>& Open() {
  static auto* list = new std::vector<TPopupWindow*>();  // lives to the end of the process
  return *list;
}
// Set while the layer itself moves the capture between its popups.
bool gMovingCapture = false;

// The layer's list must already be up to date: the capture goes to its last entry, or to no
// control when it is empty. The flag is raised because moving the capture produces
// WM_CAPTURECHANGED, which WndProc would otherwise take as a sign to close the popups.
void CaptureTop() {
  gMovingCapture = true;
  SetCaptureControl(Open().empty() ? nullptr : Open().back());
  gMovingCapture = false;
}

bool IsOpenPopupWindow(HWND h) {
  for (TPopupWindow* p : Open())
    if (p->HandleAllocated() && p->Handle() == h) return true;
  return false;
}
}  // namespace

TPopupWindow* TopPopup() { return Open().empty() ? nullptr : Open().back(); }

Integer OpenPopupCount() { return static_cast<Integer>(Open().size()); }

void CloseAllPopups(TCustomForm* Form) {
  // From the top, so that each closes after the ones opened from it.
  for (size_t i = Open().size(); i-- > 0;) {
    // Closing one popup also closes those opened from it, and close handlers run in between, so
    // the list can shrink by more than one entry per step. If three are open and the first close
    // empties the list, indexes 1 and 0 are skipped here.
    if (i >= Open().size()) continue;
    TPopupWindow* p = Open()[i];
    if (!Form || GetParentForm(p) == Form) p->ClosePopup();
  }
}

bool PopupLayerKey(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TPopupWindow* top = TopPopup();
  // With no input popup open the message is left to its normal receiver.
  if (!top) return false;
  switch (Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return top->PopupKey(static_cast<Word>(WParam), KeyDataToShiftState(LParam));
    case WM_CHAR:
    case WM_SYSCHAR: return top->PopupChar(static_cast<char16_t>(WParam));
    default: return true;  // key releases belong to the popup as well
  }
}

// [SECTION] TPopupWindow

TPopupWindow::TPopupWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(csOpaque | csDoubleClicks);
  SetVisible(false);
  SetColor(clMenu);
  SetTabStop(false);
}

void TPopupWindow::BeforeDestruction() {
  if (FDestroyStarted) return;
  if (FOpen) {
    // The loop runs over a copy because ClosePopup erases entries from the list itself.
    for (TPopupWindow* p : std::vector<TPopupWindow*>(Open()))
      if (p->FParentPopup == this) p->ClosePopup();
    // The entry goes before CaptureTop runs, so the capture passes to the popup below and not back
    // to the one being destroyed. Neither PopupClosed nor the close event is raised on this path.
    std::erase(Open(), this);
    FOpen = false;
    if (GetCaptureControl() == this) CaptureTop();
  }
  // Popups still open must not keep a pointer to a destroyed parent.
  for (TPopupWindow* p : Open())
    if (p->FParentPopup == this) p->FParentPopup = nullptr;
  TCustomControl::BeforeDestruction();
}

void TPopupWindow::CreateParams(TCreateWindowParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.ExStyle |= WS_EX_TOPMOST;
  if (!FTakesInput) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TPopupWindow::Popup(TCustomForm* Form, const TRect& Bounds, TPopupWindow* ParentPopup) {
  if (!Form) return;
  if (FTakesInput) {
    // A parent that is not open counts as no parent: the whole layer closes and a new chain
    // starts. With an open parent, its other children close first, so a menu shows one sub-menu at
    // a time.
    if (ParentPopup && ParentPopup->FOpen) {
      for (TPopupWindow* p : std::vector<TPopupWindow*>(Open()))
        if (p != ParentPopup && p->FParentPopup == ParentPopup && p->FOpen) p->ClosePopup();
    } else {
      CloseAllPopups();
      ParentPopup = nullptr;
    }
  }
  // An input popup that was open without a parent has been closed above; this also covers the hint
  // window, which is closed and shown afresh.
  if (FOpen) ClosePopup();
  FParentPopup = ParentPopup;
  if (Parent() != Form) SetParent(Form);
  // Inside the form: moved left and up as far as needed, never past 0.
  TRect c = Form->ClientRect();
  // The size is cut to the client area first, so the position can then be moved to fit. In a
  // client area of 400 by 300, a 100 by 50 popup asked for at (350, 280) lands at (300, 250).
  Integer w = std::min(Bounds.Width(), c.Width()), h = std::min(Bounds.Height(), c.Height());
  Integer x = std::max(std::min(Bounds.Left, c.Right - w), 0);
  Integer y = std::max(std::min(Bounds.Top, c.Bottom - h), 0);
  SetBounds(x, y, w, h);
  HandleNeeded();
  // Above the popups opened before it.
  SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE));
  FOpen = true;
  SetVisible(true);
  Invalidate();
  if (FTakesInput) {
    // The popup joins the list before CaptureTop, which gives the mouse to the last entry. Hint
    // windows skip both steps and so do not show up in TopPopup or OpenPopupCount.
    Open().push_back(this);
    CaptureTop();
  }
}

void TPopupWindow::ClosePopup() {
  if (!FOpen) return;
  for (TPopupWindow* p : std::vector<TPopupWindow*>(Open()))
    if (p->FParentPopup == this) p->ClosePopup();
  // Cleared before the window is hidden and the handlers run, so a nested ClosePopup on this popup
  // returns at once.
  FOpen = false;
  bool wasInput = std::find(Open().begin(), Open().end(), this) != Open().end();
  std::erase(Open(), this);
  SetVisible(false);
  // The capture moves down the chain just when this popup still holds it; if another control has
  // taken it, it stays there.
  if (wasInput && GetCaptureControl() == this) CaptureTop();
  // The hook and then the event come last, when the popup is out of the list and hidden, so a
  // handler sees it closed and may open another.
  PopupClosed();
  if (FOnClose) FOnClose(this);
}

bool TPopupWindow::PopupKey(Word Key, TShiftState) {
  if (Key == VK_ESCAPE) {
    ClosePopup();
    return true;
  }
  return false;
}

// Code 27 is the Esc character. If it arrives after PopupKey closed a sub-menu, the popup below
// takes it here without closing as well.
bool TPopupWindow::PopupChar(char16_t Ch) { return Ch == 27; }

void TPopupWindow::MouseMessage(UINT Msg, WPARAM Keys, const TPoint& Pt) {
  // Double clicks are delivered as plain presses, so quick clicking on a popup loses none of them.
  TShiftState shift = KeysToShiftState(Keys);
  switch (Msg) {
    case WM_MOUSEMOVE: MouseMove(shift, Pt.X, Pt.Y); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: MouseDown(mbLeft, shift, Pt.X, Pt.Y); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: MouseDown(mbRight, shift, Pt.X, Pt.Y); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: MouseDown(mbMiddle, shift, Pt.X, Pt.Y); break;
    case WM_LBUTTONUP: MouseUp(mbLeft, shift, Pt.X, Pt.Y); break;
    case WM_RBUTTONUP: MouseUp(mbRight, shift, Pt.X, Pt.Y); break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, shift, Pt.X, Pt.Y); break;
    default: break;
  }
}

// Mouse messages of the captured layer: the popup of the chain under the
// point gets them in its own coordinates; a press outside every popup closes
// them all.
void TPopupWindow::HandlePopupMouse(TMessage& Message) {
  // The point arrives in the coordinates of the popup holding the capture, so it goes through
  // screen coordinates to be compared with the others. The search runs from the top, which gives
  // overlapping areas to the popup opened last.
  TPoint screen = ClientToScreen(PointFromLParam(Message.LParam));
  TPopupWindow* hit = nullptr;
  for (auto it = Open().rbegin(); it != Open().rend() && !hit; ++it)
    if (PtInRect((*it)->ClientRect(), (*it)->ScreenToClient(screen))) hit = *it;
  UINT m = Message.Msg;
  bool press = m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
               m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
  // Outside all popups a press closes the layer, while moves and releases go to the capturing
  // popup, with coordinates that may be negative or beyond its size.
  if (!hit) {
    if (press) CloseAllPopups();
    else if (FOpen) MouseMessage(m, Message.WParam, ScreenToClient(screen));
    return;
  }
  hit->MouseMessage(m, Message.WParam, hit->ScreenToClient(screen));
}

void TPopupWindow::WndProc(TMessage& Message) {
  UINT m = Message.Msg;
  // The wheel is the last number in the mouse range and is left to the base class. Other mouse
  // messages end here, even for a popup that takes no input.
  if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEWHEEL) {
    if (FTakesInput) HandlePopupMouse(Message);
    return;
  }
  switch (m) {
    // The long parameter is the window gaining the capture. If it belongs to an open popup, the
    // capture stays within the layer and nothing closes.
    case WM_CAPTURECHANGED:
      // Someone else took the mouse: the layer closes.
      if (!gMovingCapture && FOpen && !IsOpenPopupWindow(static_cast<HWND>(Message.LParam))) CloseAllPopups();
      return;
    case WM_CANCELMODE:
      CloseAllPopups();
      return;
    // A result of 0 lets the mouse reach what lies under a hint.
    case CM_HITTEST: Message.Result = FTakesInput ? 1 : 0; return;
    // Dialog keys stop here with Result unchanged, so the base class does not act on them.
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR: return;
    default: TCustomControl::WndProc(Message);
  }
}

// [SECTION] THintWindow

THintWindow::THintWindow(TComponent* AOwner) : TPopupWindow(AOwner) {
  // Set before any window exists, since CreateParams reads it to choose the transparent style.
  FTakesInput = false;
  SetColor(clInfoBk);
}

TRect THintWindow::CalcHintRect(const TKytString& Hint) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFontHandle(this));
  // Text wraps at 300 pixels; DT_CALCRECT draws nothing and replaces the rectangle with the
  // measured one. Text measuring 120 by 13 gives a window of 126 by 17.
  TRect r = Rect(0, 0, 300, 0);
  DrawTextW(dc, Hint.data(), static_cast<Integer>(Hint.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  // The control's font must be out of the device context before that is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  // A frame pixel and two pixels of space on each side.
  return Rect(0, 0, r.Width() + 6, r.Height() + 4);
}

void THintWindow::ActivateHint(TCustomForm* Form, const TPoint& Pos, const TKytString& Hint) {
  SetText(Hint);
  TRect r = CalcHintRect(Hint);
  OffsetRect(r, Pos.X, Pos.Y);
  Popup(Form, r);
}

void THintWindow::WndProc(TMessage& Message) {
  // The size is not recomputed here; ActivateHint does that when it shows a text.
  if (Message.Msg == CM_TEXTCHANGED) Invalidate();
  TPopupWindow::WndProc(Message);
}

void THintWindow::Paint() {
  HDC dc = CanvasHandle(Canvas());
  if (!dc) return;
  TRect r = ClientRect();
  // The frame is what remains of this fill after the inside is painted over it.
  FillSolid(dc, r, clWindowFrame);
  InflateRect(r, -1, -1);
  FillSolid(dc, r, Color());
  // Together with the frame pixel this leaves 3 pixels at the sides and 2 above and below,
  // matching the 6 and 4 added in CalcHintRect. Change them together, or the text wraps
  // differently from how it was measured.
  InflateRect(r, -2, -1);
  HGDIOBJ old = SelectObject(dc, ControlFontHandle(this));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clInfoText)));
  TKytString t = GetText();
  DrawTextW(dc, t.data(), static_cast<Integer>(t.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
}

KYT_DEFINE_CLASS(TPopupWindow)
void TPopupWindow::DefinePublished(TClassBuilder<TPopupWindow>&) {}
KYT_DEFINE_CLASS(THintWindow)
void THintWindow::DefinePublished(TClassBuilder<THintWindow>&) {}

}  // namespace kyt
