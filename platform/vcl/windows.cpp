// The window manager: handle table, window procedures, the message queue,
// focus and capture, invalidation, painting and presenting.
//
// [SECTION] Window procedures
// [SECTION] Handle table
// [SECTION] Creating and destroying
// [SECTION] Attributes and geometry
// [SECTION] Messages and the queue
// [SECTION] Focus, capture, cursor
// [SECTION] Keyboard state
// [SECTION] Invalidation and painting
// [SECTION] Input delivery
#include "platform/vcl/windows.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/vcl/timers.h"

namespace kyt {

// [SECTION] Window procedures

struct TWndProcInstance {
  // Either Method or Func is set, depending on which of the two Make functions built the instance.
  // CallWindowProcW tries Func first.
  TWndMethod Method;
  TWndProcFunc Func = nullptr;
};

namespace {
// Lives to the end of the process: windows may still be destroyed by exit
// handlers.
std::unordered_set<const TWndProcInstance*>& LiveProcs() {
  // The set of instances that have not been freed. CallWindowProcW looks a pointer up here before
  // using it, so a window that still refers to a freed procedure gets 0 instead of a call through
  // a dangling pointer.
  static auto* live = new std::unordered_set<const TWndProcInstance*>();
  return *live;
}
}  // namespace

WNDPROC MakeWndProc(TWndProcFunc Func) {
  auto* p = new TWndProcInstance{nullptr, Func};
  LiveProcs().insert(p);
  return p;
}

// The caller owns the result and returns it with FreeObjectInstance. AllocateHWnd does this by
// storing it in OwnedProc, which DestroyWindow frees.
WNDPROC MakeObjectInstance(TWndMethod Method) {
  auto* p = new TWndProcInstance{std::move(Method), nullptr};
  LiveProcs().insert(p);
  return p;
}

void FreeObjectInstance(WNDPROC Instance) {
  // The default instance is shared by the windows that have no procedure of their own, so it must
  // survive a request to free it.
  if (!Instance || Instance == DefWindowProcInstance()) return;
  // erase answers 0 for a pointer that is no longer in the set, so freeing the same instance twice
  // does not delete it twice.
  if (LiveProcs().erase(Instance)) delete Instance;
}

WNDPROC DefWindowProcInstance() {
  // Built on first use and then shared. It is registered in LiveProcs like the others, otherwise
  // CallWindowProcW would refuse it.
  static TWndProcInstance* def = [] {
    auto* p = new TWndProcInstance{nullptr, &DefWindowProcW};
    LiveProcs().insert(p);
    return p;
  }();
  return def;
}

LRESULT CallWindowProcW(WNDPROC Proc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!Proc || !LiveProcs().count(Proc)) return 0;
  if (Proc->Func) return Proc->Func(hWnd, Msg, wParam, lParam);
  if (!Proc->Method) return 0;
  // The method may free its own instance; keep it alive for the call.
  TWndMethod method = Proc->Method;
  // Methods answer through m.Result, which starts at 0; plain functions return their value
  // directly.
  TMessage m{Msg, wParam, lParam, 0};
  method(m);
  return m.Result;
}

// [SECTION] Handle table

namespace {

struct TWindow {
  HWND Handle = 0;
  WNDPROC Proc = nullptr;
  WNDPROC OwnedProc = nullptr;  // made by AllocateHWnd, freed with the window
  HWND Parent = 0;
  std::vector<HWND> Children;  // creation order: bottom of the z-order first
  // Relative to the parent's client area, or to the screen for a top-level window. There is no
  // separate frame: the client area has the full size of Bounds.
  TRect Bounds;
  bool Visible = false;
  bool Enabled = true;
  // Set for a whole subtree before its first WM_DESTROY. From then on DestroyWindow refuses these
  // windows, CreateWindowHandle refuses them as parents, and painting passes them by.
  bool Destroying = false;
  TKytString Text;
  LONG_PTR UserData = 0, Id = 0, Style = 0, ExStyle = 0;
  TColor Background = clNone;
  // Top-level windows only.
  TRect Invalid;         // client coordinates; empty: nothing to paint
  bool InvalidErase = false;
  TRect Unpresented;     // painted but not yet presented
  // Borrowed: nothing here deletes it, so whoever sets it must replace or clear it before freeing
  // the bitmap.
  TBitmap* Surface = nullptr;
  // Set while the window paints.
  TRect UpdateRect;
  bool UpdateErase = false;
  bool UpdateChildrenNext = false;  // its children are painted right after, in the same area
  bool PaintsOpaque = false;        // its WM_PAINT sets every pixel of its client area
};

struct TWindowManager {
  // Windows are held by pointer so that a TWindow keeps its address when the map grows. It becomes
  // invalid when the window is destroyed, which any sent message can cause, so code looks the
  // handle up again after sending.
  std::unordered_map<HWND, std::unique_ptr<TWindow>> Windows;
  std::vector<HWND> TopLevel;  // creation order
  // Counts up with each window and does not go back, so an old handle finds nothing rather than a
  // newer window.
  HWND NextHandle = 0x10000;
  std::deque<TMsg> Queue;
  HWND Focus = 0, Capture = 0, Locked = 0;
  TPoint CursorPos;
  TPresentHook PresentHook;
};

// Lives to the end of the process, like LiveProcs.
TWindowManager& WM() {
  static auto* wm = new TWindowManager();
  return *wm;
}

TWindow* Find(HWND h) {
  if (!h) return nullptr;
  auto& w = WM().Windows;
  auto it = w.find(h);
  // Null for 0 and for unknown or destroyed handles. The public functions rely on this for their
  // handle checks.
  return it == w.end() ? nullptr : it->second.get();
}

TWindow* TopOf(TWindow* w) {
  while (w && w->Parent) w = Find(w->Parent);
  return w;
}

// Origin of w's client area in its top-level window's client coordinates.
TPoint OriginInTop(const TWindow* w) {
  // The top-level window's own position is left out, unlike in ScreenOrigin. A button at (10, 20)
  // on a panel at (5, 5) in a form at (100, 100) gives (15, 25) here and (115, 125) there.
  TPoint p;
  while (w && w->Parent) {
    p.X += w->Bounds.Left;
    p.Y += w->Bounds.Top;
    w = Find(w->Parent);
  }
  return p;
}

// The part of w that its ancestors do not clip away, in top-level client
// coordinates.
TRect VisibleInTop(const TWindow* w) {
  TPoint o = OriginInTop(w);
  // Clipped by every ancestor up to the top, but not by siblings that lie over it. In a 200 by 100
  // window a child at (150, 80) sized 100 by 50 leaves 150..200 by 80..100.
  TRect r = Bounds(o.X, o.Y, w->Bounds.Width(), w->Bounds.Height());
  for (const TWindow* p = w->Parent ? Find(w->Parent) : nullptr; p; p = p->Parent ? Find(p->Parent) : nullptr) {
    TPoint po = OriginInTop(p);
    TRect pr = Bounds(po.X, po.Y, p->Bounds.Width(), p->Bounds.Height());
    IntersectRect(r, r, pr);
  }
  return r;
}

bool VisibleInTree(const TWindow* w) {
  for (; w; w = w->Parent ? Find(w->Parent) : nullptr)
    if (!w->Visible) return false;
  return true;
}

bool IsInSubtree(HWND h, HWND root) {
  for (TWindow* w = Find(h); w; w = Find(w->Parent))
    if (w->Handle == root) return true;
  // Reached when the climb runs out of parents. A window is in its own subtree, and SetParent
  // relies on that to refuse making a window its own parent.
  return false;
}

TPoint ScreenOrigin(const TWindow* w) {
  TPoint p;
  for (; w; w = w->Parent ? Find(w->Parent) : nullptr) {
    p.X += w->Bounds.Left;
    p.Y += w->Bounds.Top;
  }
  return p;
}

void InvalidateInTop(TWindow* w, TRect r, bool erase) {
  TWindow* top = TopOf(w);
  if (!top) return;
  TPoint o = OriginInTop(w);
  OffsetRect(r, o.X, o.Y);
  TRect vis = VisibleInTop(w);
  // Nothing is recorded for a part that is clipped away completely. Visibility is not tested here;
  // the callers have done so.
  if (!IntersectRect(r, r, vis)) return;
  // One bounding rectangle is kept per top-level window, not a region. Two 10 by 10 areas in
  // opposite corners of a 100 by 100 window make the whole window invalid.
  if (top->Invalid.IsEmpty()) top->Invalid = r;
  else UnionRect(top->Invalid, top->Invalid, r);
  // A single request with erase makes the whole collected area erase; later ones without it do not
  // take that back.
  top->InvalidErase = top->InvalidErase || erase;
}

// The area a child covers in its parent, as an invalidation of the parent.
void InvalidateUnder(TWindow* w, const TRect& boundsInParent) {
  TWindow* parent = Find(w->Parent);
  // Tests the parent, not w, so it also works for a window that is just being hidden or removed.
  // Erase is on because the parent's background has to come back where w was.
  if (parent && VisibleInTree(parent)) InvalidateInTop(parent, boundsInParent, true);
}

// Children are kept in z-order, bottom first: top-most ones after the others.
void InsertChild(TWindow* parent, TWindow* child) {
  auto& list = parent->Children;
  // Taking the handle out first lets the same function restack a child that is already in the
  // list, as SetWindowLongW does after a style change.
  std::erase(list, child->Handle);
  if (child->ExStyle & WS_EX_TOPMOST) {
    list.push_back(child->Handle);
    return;
  }
  auto it = std::find_if(list.begin(), list.end(), [](HWND c) {
    TWindow* w = Find(c);
    return w && (w->ExStyle & WS_EX_TOPMOST);
  });
  // Goes in front of the first top-most child, or at the end if there is none: adding C to A, B, T
  // with T top-most gives A, B, C, T.
  list.insert(it, child->Handle);
}

}  // namespace

// [SECTION] Creating and destroying

HWND CreateWindowHandle(const TCreateWindowParams& Params) {
  TWindowManager& wm = WM();
  TWindow* parent = nullptr;
  if (Params.Parent) {
    parent = Find(Params.Parent);
    // A parent that is being destroyed is refused, because DestroyWindow has already listed its
    // subtree and would not free a child added now.
    if (!parent || parent->Destroying) return 0;
  }
  auto w = std::make_unique<TWindow>();
  HWND h = wm.NextHandle++;
  w->Handle = h;
  w->Proc = Params.Proc ? Params.Proc : DefWindowProcInstance();
  w->Parent = Params.Parent;
  w->Bounds = Params.Bounds;
  w->Visible = Params.Visible;
  w->Enabled = Params.Enabled;
  w->Text = Params.Text;
  w->UserData = Params.UserData;
  w->Background = Params.Background;
  w->ExStyle = Params.ExStyle;
  TWindow* raw = w.get();
  // Registered and linked before the first message, so the procedure can use the handle while it
  // handles WM_NCCREATE and WM_CREATE.
  wm.Windows.emplace(h, std::move(w));
  if (parent) InsertChild(parent, raw);
  else wm.TopLevel.push_back(h);
  SendMessageW(h, WM_NCCREATE, 0, 0);
  SendMessageW(h, WM_CREATE, 0, 0);
  // A handler may have destroyed the window meanwhile; raw may be read only if the handle is still
  // found. In that case the caller gets 0.
  if (Find(h) && raw->Visible) {
    if (raw->Parent) InvalidateUnder(raw, raw->Bounds);
    else InvalidateRect(h, nullptr, true);
  }
  return Find(h) ? h : 0;
}

namespace {
void CollectSubtree(TWindow* w, std::vector<HWND>& out) {
  out.push_back(w->Handle);
  // Parents before children, in z-order. The child list is copied so that the recursion does not
  // depend on the original staying unchanged.
  for (HWND c : std::vector<HWND>(w->Children))
    if (TWindow* cw = Find(c)) CollectSubtree(cw, out);
}
}  // namespace

bool DestroyWindow(HWND hWnd) {
  TWindow* w = Find(hWnd);
  if (!w || w->Destroying) return false;
  TWindowManager& wm = WM();
  std::vector<HWND> all;
  CollectSubtree(w, all);
  // Marked before any message goes out, so a handler that calls DestroyWindow on one of these
  // windows gets false instead of starting a second teardown.
  for (HWND h : all)
    if (TWindow* x = Find(h)) x->Destroying = true;
  if (w->Visible && w->Parent) InvalidateUnder(w, w->Bounds);
  // Focus, capture and lock are simply dropped: the windows get no WM_KILLFOCUS or
  // WM_CAPTURECHANGED for it. This comes before WM_DESTROY, so handlers already see them cleared.
  if (wm.Focus && IsInSubtree(wm.Focus, hWnd)) wm.Focus = 0;
  if (wm.Capture && IsInSubtree(wm.Capture, hWnd)) wm.Capture = 0;
  if (wm.Locked && IsInSubtree(wm.Locked, hWnd)) wm.Locked = 0;
  // Parent first, then its children; WM_NCDESTROY the other way round.
  for (HWND h : all) SendMessageW(h, WM_DESTROY, 0, 0);
  // For a form F with children A and B, and C inside A, WM_DESTROY goes F, A, C, B and
  // WM_NCDESTROY goes B, C, A, F.
  for (auto it = all.rbegin(); it != all.rend(); ++it) SendMessageW(*it, WM_NCDESTROY, 0, 0);
  // Unlink and free.
  if (TWindow* parent = Find(w->Parent)) std::erase(parent->Children, hWnd);
  std::erase(wm.TopLevel, hWnd);
  // After the handlers, so that messages posted from them are removed as well. Messages without a
  // window, such as WM_QUIT, stay in the queue.
  std::erase_if(wm.Queue, [&](const TMsg& m) { return m.hwnd && std::find(all.begin(), all.end(), m.hwnd) != all.end(); });
  for (HWND h : all) KillWindowTimers(h);
  for (HWND h : all) {
    auto it = wm.Windows.find(h);
    if (it == wm.Windows.end()) continue;
    // Read before the erase, which destroys the window record. The procedure is freed after the
    // window that used it.
    WNDPROC owned = it->second->OwnedProc;
    wm.Windows.erase(it);
    if (owned) FreeObjectInstance(owned);
  }
  return true;
}

bool IsWindow(HWND hWnd) { return Find(hWnd) != nullptr; }

HWND AllocateHWnd(TWndMethod Method) {
  WNDPROC proc = MakeObjectInstance(std::move(Method));
  TCreateWindowParams p;
  p.Proc = proc;
  HWND h = CreateWindowHandle(p);
  // Ownership passes to the window. If creation failed, or the window destroyed itself in
  // WM_CREATE, nobody else would free the procedure, so it is done here. OwnedProc is apart from
  // Proc, so replacing the procedure later does not lose it.
  if (TWindow* w = Find(h)) w->OwnedProc = proc;
  else FreeObjectInstance(proc);
  return h;
}

void DeallocateHWnd(HWND hWnd) { DestroyWindow(hWnd); }

// [SECTION] Attributes and geometry

LONG_PTR GetWindowLongW(HWND hWnd, int nIndex) {
  TWindow* w = Find(hWnd);
  if (!w) return 0;
  switch (nIndex) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->Proc);
    case GWL_ID: return w->Id;
    case GWL_STYLE: return w->Style;
    case GWL_EXSTYLE: return w->ExStyle;
    case GWL_USERDATA: return w->UserData;
    default: return 0;
  }
}

LONG_PTR SetWindowLongW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  TWindow* w = Find(hWnd);
  if (!w) return 0;
  // 0 is a possible old value as well as the answer for an unknown window or index, so callers
  // cannot tell them apart.
  LONG_PTR old = GetWindowLongW(hWnd, nIndex);
  switch (nIndex) {
    case GWL_WNDPROC: {
      auto* p = reinterpret_cast<WNDPROC>(dwNewLong);
      // Null puts the default procedure back, so a window is not left without one.
      w->Proc = p ? p : DefWindowProcInstance();
      break;
    }
    case GWL_ID: w->Id = dwNewLong; break;
    case GWL_STYLE: w->Style = dwNewLong; break;
    case GWL_EXSTYLE:
      w->ExStyle = dwNewLong;
      if (TWindow* parent = Find(w->Parent)) {
        // The top-most bit decides the place among the siblings, so the child is sorted in again.
        // Top-level windows have no such list and just keep the style.
        InsertChild(parent, w);
        if (w->Visible) InvalidateRect(hWnd, nullptr, true);
      }
      break;
    case GWL_USERDATA: w->UserData = dwNewLong; break;
    default: return 0;
  }
  return old;
}

bool IsTopMostWindow(HWND hWnd) {
  TWindow* w = Find(hWnd);
  return w && (w->ExStyle & WS_EX_TOPMOST);
}

HWND GetParent(HWND hWnd) {
  TWindow* w = Find(hWnd);
  return w ? w->Parent : 0;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  TWindow* w = Find(hWndChild);
  if (!w) return 0;
  // Moving a window under itself or one of its descendants would close the parent chain into a
  // ring, and loops such as TopOf would not end.
  if (hWndNewParent && (!Find(hWndNewParent) || IsInSubtree(hWndNewParent, hWndChild))) return 0;
  HWND old = w->Parent;
  if (old == hWndNewParent) return old;
  // The old place is invalidated while Parent still names the old parent; further down the new
  // place follows through the new one.
  if (w->Visible) {
    if (w->Parent) InvalidateUnder(w, w->Bounds);
  }
  TWindowManager& wm = WM();
  if (TWindow* op = Find(old)) std::erase(op->Children, hWndChild);
  else std::erase(wm.TopLevel, hWndChild);
  // Bounds is kept as it is, so the same numbers now count from the new parent's origin and the
  // window may appear elsewhere on the screen.
  w->Parent = hWndNewParent;
  if (TWindow* np = Find(hWndNewParent)) InsertChild(np, w);
  else wm.TopLevel.push_back(hWndChild);
  if (w->Visible) {
    if (w->Parent) InvalidateUnder(w, w->Bounds);
    else InvalidateRect(hWndChild, nullptr, true);
  }
  return old;
}

HWND GetAncestorRoot(HWND hWnd) {
  TWindow* t = TopOf(Find(hWnd));
  return t ? t->Handle : 0;
}

Integer GetChildWindowCount(HWND hWnd) {
  TWindow* w = Find(hWnd);
  return w ? static_cast<Integer>(w->Children.size()) : 0;
}

HWND GetChildWindow(HWND hWnd, Integer Index) {
  TWindow* w = Find(hWnd);
  if (!w || Index < 0 || Index >= static_cast<Integer>(w->Children.size())) return 0;
  return w->Children[static_cast<size_t>(Index)];
}

bool SetWindowTextW(HWND hWnd, const TKytString& Text) {
  TWindow* w = Find(hWnd);
  if (!w) return false;
  w->Text = Text;
  return true;
}

TKytString GetWindowTextW(HWND hWnd) {
  TWindow* w = Find(hWnd);
  return w ? w->Text : TKytString();
}

bool ShowWindow(HWND hWnd, int nCmdShow) {
  TWindow* w = Find(hWnd);
  if (!w) return false;
  bool was = w->Visible;
  bool now = nCmdShow != SW_HIDE;
  if (was == now) return was;
  // Asks the parent to repaint before the flag changes. For showing, the order is reversed:
  // InvalidateRect ignores a hidden window, so Visible must be set first.
  if (!now && w->Parent) InvalidateUnder(w, w->Bounds);
  w->Visible = now;
  SendMessageW(hWnd, WM_SHOWWINDOW, now ? 1 : 0, 0);
  if (now) InvalidateRect(hWnd, nullptr, true);
  // A hidden window cannot keep the focus, nor can one inside it. The focus goes to nobody,
  // without WM_KILLFOCUS.
  if (!now && WM().Focus && IsInSubtree(WM().Focus, hWnd)) WM().Focus = 0;
  return was;
}

bool IsWindowVisible(HWND hWnd) {
  TWindow* w = Find(hWnd);
  return w && VisibleInTree(w);
}

bool EnableWindow(HWND hWnd, bool bEnable) {
  TWindow* w = Find(hWnd);
  if (!w) return false;
  // The answer is the former state, true if the window was disabled, and not whether the call
  // worked. WM_ENABLE goes out on a change, and to this window but not its children.
  bool wasDisabled = !w->Enabled;
  if (w->Enabled != bEnable) {
    w->Enabled = bEnable;
    SendMessageW(hWnd, WM_ENABLE, bEnable ? 1 : 0, 0);
  }
  return wasDisabled;
}

bool IsWindowEnabled(HWND hWnd) {
  TWindow* w = Find(hWnd);
  return w && w->Enabled;
}

bool SetWindowBounds(HWND hWnd, const TRect& NewBounds) {
  TWindow* w = Find(hWnd);
  if (!w) return false;
  TRect old = w->Bounds;
  if (old == NewBounds) return true;
  bool moved = old.Left != NewBounds.Left || old.Top != NewBounds.Top;
  bool sized = old.Width() != NewBounds.Width() || old.Height() != NewBounds.Height();
  // The old area is invalidated before the change and the new one after it, so the parent repaints
  // both.
  if (w->Visible && w->Parent) InvalidateUnder(w, old);
  w->Bounds = NewBounds;
  if (moved) SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(NewBounds.Left, NewBounds.Top));
  if (sized) SendMessageW(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(NewBounds.Width(), NewBounds.Height()));
  // The WM_MOVE and WM_SIZE handlers may have destroyed the window or moved it again, hence the
  // new lookup and the use of its current Bounds. A top-level window that just moved needs no
  // painting, as its contents do not depend on its position.
  if ((w = Find(hWnd)) && w->Visible) {
    if (w->Parent) InvalidateUnder(w, w->Bounds);
    else if (sized) InvalidateRect(hWnd, nullptr, true);
  }
  return true;
}

bool MoveWindow(HWND hWnd, Integer X, Integer Y, Integer nWidth, Integer nHeight, bool) {
  // The repaint argument is ignored; SetWindowBounds decides by itself what to invalidate.
  return SetWindowBounds(hWnd, Bounds(X, Y, nWidth, nHeight));
}

TRect GetWindowBounds(HWND hWnd) {
  TWindow* w = Find(hWnd);
  return w ? w->Bounds : TRect();
}

bool GetWindowRect(HWND hWnd, TRect& lpRect) {
  TWindow* w = Find(hWnd);
  if (!w) return false;
  TPoint o = ScreenOrigin(w);
  lpRect = Bounds(o.X, o.Y, w->Bounds.Width(), w->Bounds.Height());
  return true;
}

bool GetClientRect(HWND hWnd, TRect& lpRect) {
  TWindow* w = Find(hWnd);
  if (!w) return false;
  lpRect = Rect(0, 0, w->Bounds.Width(), w->Bounds.Height());
  return true;
}

bool ClientToScreen(HWND hWnd, TPoint& lpPoint) {
  TWindow* w = Find(hWnd);
  if (!w) return false;
  TPoint o = ScreenOrigin(w);
  lpPoint.X += o.X;
  lpPoint.Y += o.Y;
  return true;
}

bool ScreenToClient(HWND hWnd, TPoint& lpPoint) {
  TWindow* w = Find(hWnd);
  if (!w) return false;
  TPoint o = ScreenOrigin(w);
  lpPoint.X -= o.X;
  lpPoint.Y -= o.Y;
  return true;
}

Integer MapWindowPoints(HWND hWndFrom, HWND hWndTo, TPoint* lpPoints, UINT cPoints) {
  // No window, or an unknown one, stands for the screen with origin (0, 0).
  TPoint from = hWndFrom ? (Find(hWndFrom) ? ScreenOrigin(Find(hWndFrom)) : TPoint{}) : TPoint{};
  TPoint to = hWndTo ? (Find(hWndTo) ? ScreenOrigin(Find(hWndTo)) : TPoint{}) : TPoint{};
  Integer dx = from.X - to.X, dy = from.Y - to.Y;
  for (UINT i = 0; i < cPoints; ++i) {
    lpPoints[i].X += dx;
    lpPoints[i].Y += dy;
  }
  // The shift, packed as two 16-bit halves: x low, y high. From origin (115, 125) to (100, 100) it
  // is (15, 25), so 0x0019000F. Going through Cardinal keeps the sign of a negative x out of the
  // upper half.
  return static_cast<Integer>((static_cast<Cardinal>(dx) & 0xFFFF) | ((static_cast<Cardinal>(dy) & 0xFFFF) << 16));
}

Integer MapWindowPoints(HWND hWndFrom, HWND hWndTo, TRect& lpRect) {
  TPoint pts[2] = {lpRect.TopLeft(), lpRect.BottomRight()};
  Integer r = MapWindowPoints(hWndFrom, hWndTo, pts, 2);
  lpRect = Rect(pts[0].X, pts[0].Y, pts[1].X, pts[1].Y);
  return r;
}

HWND ChildWindowFromPointDeep(HWND hWndParent, const TPoint& Pt) {
  TWindow* w = Find(hWndParent);
  if (!w || !PtInRect(Rect(0, 0, w->Bounds.Width(), w->Bounds.Height()), Pt)) return 0;
  // From the back of the list, because the last child lies on top. The first hit decides: the
  // search goes down into it and does not try siblings underneath. Disabled children do count;
  // DeliverMouseMessage deals with them.
  for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) {
    TWindow* c = Find(*it);
    if (!c || !c->Visible || (c->ExStyle & WS_EX_TRANSPARENT) || !PtInRect(c->Bounds, Pt)) continue;
    // The point moves into the child's coordinates: (30, 40) over a child at (10, 20) becomes (20,
    // 20).
    return ChildWindowFromPointDeep(c->Handle, Point(Pt.X - c->Bounds.Left, Pt.Y - c->Bounds.Top));
  }
  return hWndParent;
}

// [SECTION] Messages and the queue

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM) {
  switch (Msg) {
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_QUERYENDSESSION: return 1;
    case WM_ERASEBKGND: {
      TWindow* w = Find(hWnd);
      // 0 tells the sender that nothing was erased: the window is gone, has no background colour,
      // or no device context came along.
      if (!w || w->Background == clNone || !wParam) return 0;
      HDC dc = reinterpret_cast<HDC>(wParam);
      HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(w->Background)));
      HGDIOBJ old = SelectObject(dc, b);
      PatBlt(dc, 0, 0, w->Bounds.Width(), w->Bounds.Height(), PATCOPY);
      // The brush must be out of the device context before it is deleted.
      SelectObject(dc, old);
      DeleteObject(b);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The pair does real work although nothing is drawn between: BeginPaint sends WM_ERASEBKGND,
      // so a window without its own painting still shows its background.
      BeginPaint(hWnd, ps);
      EndPaint(hWnd, ps);
      return 0;
    }
    case WM_PRINT: return SendMessageW(hWnd, WM_PRINTCLIENT, wParam, PRF_CLIENT);
    default: return 0;
  }
}

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  TWindow* w = Find(hWnd);
  if (!w) return 0;
  // A direct call that bypasses the queue. The window may no longer exist when it returns.
  return CallWindowProcW(w->Proc, hWnd, Msg, wParam, lParam);
}

bool PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // A handle of 0 is accepted and queues a message for no window in particular; an unknown handle
  // is refused.
  if (hWnd && !Find(hWnd)) return false;
  WM().Queue.push_back({hWnd, Msg, wParam, lParam});
  return true;
}

void PostQuitMessage(int nExitCode) { WM().Queue.push_back({0, WM_QUIT, static_cast<WPARAM>(nExitCode), 0}); }

bool PeekMessageW(TMsg& Msg, HWND hWnd, UINT MsgFilterMin, UINT MsgFilterMax, UINT RemoveMsg) {
  auto& q = WM().Queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (hWnd && it->hwnd != hWnd) continue;
    // Both limits 0 means no filter. The first match in posting order is taken, and messages that
    // do not match keep their place. WM_QUIT is filtered like the rest.
    if ((MsgFilterMin || MsgFilterMax) && (it->message < MsgFilterMin || it->message > MsgFilterMax)) continue;
    Msg = *it;
    if (RemoveMsg & PM_REMOVE) q.erase(it);
    return true;
  }
  return false;
}

LRESULT DispatchMessageW(const TMsg& Msg) {
  // A timer message that DispatchTimerProc takes care of does not reach the window procedure.
  if (Msg.message == WM_TIMER && DispatchTimerProc(Msg)) return 0;
  return Msg.hwnd ? SendMessageW(Msg.hwnd, Msg.message, Msg.wParam, Msg.lParam) : 0;
}

Integer QueuedMessageCount() { return static_cast<Integer>(WM().Queue.size()); }

bool IsMessageQueued(HWND hWnd, UINT Msg, WPARAM wParam) {
  const auto& q = WM().Queue;
  return std::any_of(q.begin(), q.end(),
                     [&](const TMsg& m) { return m.hwnd == hWnd && m.message == Msg && m.wParam == wParam; });
}

Integer RemoveQueuedMessages(HWND hWnd, UINT Msg, WPARAM wParam) {
  // Compares window, message and wParam but not lParam, and answers how many entries were removed.
  return static_cast<Integer>(std::erase_if(
      WM().Queue, [&](const TMsg& m) { return m.hwnd == hWnd && m.message == Msg && m.wParam == wParam; }));
}

// [SECTION] Focus, capture, cursor

HWND GetFocus() { return WM().Focus; }

HWND SetFocus(HWND hWnd) {
  TWindowManager& wm = WM();
  if (hWnd && !Find(hWnd)) return 0;
  HWND old = wm.Focus;
  if (old == hWnd) return old;
  // Set before either message, so GetFocus already names the new window while the old one handles
  // WM_KILLFOCUS.
  wm.Focus = hWnd;
  if (old && Find(old)) SendMessageW(old, WM_KILLFOCUS, hWnd, 0);
  // The WM_KILLFOCUS handler may have moved the focus on or destroyed hWnd, which clears it.
  // WM_SETFOCUS then must not go to a window without the focus.
  if (hWnd && wm.Focus == hWnd) SendMessageW(hWnd, WM_SETFOCUS, old, 0);
  return old;
}

HWND GetCapture() { return WM().Capture; }

HWND SetCapture(HWND hWnd) {
  HWND old = WM().Capture;
  // An unknown handle or 0 ends the capture. The previous holder is told afterwards, with the new
  // one in lParam; setting the same window again sends nothing.
  WM().Capture = Find(hWnd) ? hWnd : 0;
  if (old && old != WM().Capture) SendMessageW(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(WM().Capture));
  return old;
}

bool ReleaseCapture() {
  HWND old = WM().Capture;
  // Cleared first, so a WM_CAPTURECHANGED handler that releases again finds no capture and the
  // messages do not repeat.
  WM().Capture = 0;
  if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

bool GetCursorPos(TPoint& lpPoint) {
  lpPoint = WM().CursorPos;
  return true;
}

bool SetCursorPos(Integer X, Integer Y) {
  WM().CursorPos = Point(X, Y);
  return true;
}

void SetReportedCursorPos(const TPoint& ScreenPt) { WM().CursorPos = ScreenPt; }

// [SECTION] Keyboard state

namespace {
bool gKeyDown[256] = {};

// Scan codes of set 1 by virtual key; the keypad's navigation keys share
// theirs with the keys of the extended block.
struct TKeyScan {
  Word Key;
  Byte Scan;
};
// The order matters for MAPVK_VSC_TO_VK, which takes the first entry with a scan code: 0x1D gives
// VK_CONTROL rather than VK_LCONTROL, and 0x47 gives VK_HOME rather than VK_NUMPAD7.
constexpr TKeyScan kScanCodes[] = {
    {VK_ESCAPE, 0x01}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07},
    {'7', 0x08}, {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B}, {VK_OEM_MINUS, 0x0C}, {VK_OEM_PLUS, 0x0D},
    {VK_BACK, 0x0E}, {VK_TAB, 0x0F}, {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14},
    {'Y', 0x15}, {'U', 0x16}, {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {VK_OEM_4, 0x1A}, {VK_OEM_6, 0x1B},
    {VK_RETURN, 0x1C}, {VK_CONTROL, 0x1D}, {VK_LCONTROL, 0x1D}, {VK_RCONTROL, 0x1D}, {'A', 0x1E},
    {'S', 0x1F}, {'D', 0x20}, {'F', 0x21}, {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26},
    {VK_OEM_1, 0x27}, {VK_OEM_7, 0x28}, {VK_OEM_3, 0x29}, {VK_SHIFT, 0x2A}, {VK_LSHIFT, 0x2A},
    {VK_OEM_5, 0x2B}, {'Z', 0x2C}, {'X', 0x2D}, {'C', 0x2E}, {'V', 0x2F}, {'B', 0x30}, {'N', 0x31},
    {'M', 0x32}, {VK_OEM_COMMA, 0x33}, {VK_OEM_PERIOD, 0x34}, {VK_OEM_2, 0x35}, {VK_DIVIDE, 0x35},
    {VK_RSHIFT, 0x36}, {VK_MULTIPLY, 0x37}, {VK_SNAPSHOT, 0x37}, {VK_MENU, 0x38}, {VK_LMENU, 0x38},
    {VK_RMENU, 0x38}, {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A}, {VK_F1, 0x3B}, {VK_F2, 0x3C}, {VK_F3, 0x3D},
    {VK_F4, 0x3E}, {VK_F5, 0x3F}, {VK_F6, 0x40}, {VK_F7, 0x41}, {VK_F8, 0x42}, {VK_F9, 0x43},
    {VK_F10, 0x44}, {VK_NUMLOCK, 0x45}, {VK_PAUSE, 0x45}, {VK_SCROLL, 0x46}, {VK_HOME, 0x47},
    {VK_NUMPAD7, 0x47}, {VK_UP, 0x48}, {VK_NUMPAD8, 0x48}, {VK_PRIOR, 0x49}, {VK_NUMPAD9, 0x49},
    {VK_SUBTRACT, 0x4A}, {VK_LEFT, 0x4B}, {VK_NUMPAD4, 0x4B}, {VK_CLEAR, 0x4C}, {VK_NUMPAD5, 0x4C},
    {VK_RIGHT, 0x4D}, {VK_NUMPAD6, 0x4D}, {VK_ADD, 0x4E}, {VK_END, 0x4F}, {VK_NUMPAD1, 0x4F},
    {VK_DOWN, 0x50}, {VK_NUMPAD2, 0x50}, {VK_NEXT, 0x51}, {VK_NUMPAD3, 0x51}, {VK_INSERT, 0x52},
    {VK_NUMPAD0, 0x52}, {VK_DELETE, 0x53}, {VK_DECIMAL, 0x53}, {VK_OEM_102, 0x56}, {VK_F11, 0x57},
    {VK_F12, 0x58}, {VK_LWIN, 0x5B}, {VK_RWIN, 0x5C}, {VK_APPS, 0x5D},
};

// US layout: unshifted and shifted characters of the punctuation keys.
struct TKeyChars {
  Word Key;
  char16_t Plain, Shifted;
};
constexpr TKeyChars kPunctuation[] = {
    {VK_OEM_1, u';', u':'},     {VK_OEM_PLUS, u'=', u'+'},   {VK_OEM_COMMA, u',', u'<'},
    {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},
    {VK_OEM_3, u'`', u'~'},     {VK_OEM_4, u'[', u'{'},      {VK_OEM_5, u'\\', u'|'},
    {VK_OEM_6, u']', u'}'},     {VK_OEM_7, u'\'', u'"'},     {VK_OEM_102, u'<', u'>'},
    {VK_MULTIPLY, u'*', u'*'},  {VK_ADD, u'+', u'+'},        {VK_SUBTRACT, u'-', u'-'},
    {VK_DECIMAL, u'.', u'.'},   {VK_DIVIDE, u'/', u'/'},     {VK_SPACE, u' ', u' '},
};
// Indexed by the digit, so it starts with the character above 0: Shift+1 is entry 1, the
// exclamation mark.
constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";
}  // namespace

SmallInt GetKeyState(Integer nVirtKey) {
  auto down = [](Integer k) { return k >= 0 && k < 256 && gKeyDown[k]; };
  bool d = down(nVirtKey);
  // The general keys are down if either side is. It does not work the other way: a key reported as
  // plain VK_SHIFT does not make VK_LSHIFT look pressed.
  if (nVirtKey == VK_SHIFT) d = d || down(VK_LSHIFT) || down(VK_RSHIFT);
  if (nVirtKey == VK_CONTROL) d = d || down(VK_LCONTROL) || down(VK_RCONTROL);
  if (nVirtKey == VK_MENU) d = d || down(VK_LMENU) || down(VK_RMENU);
  // -32768 sets just the high bit, so callers can test for a negative value. The low bit, the
  // toggle state on Windows, stays 0.
  return d ? static_cast<SmallInt>(-32768) : SmallInt(0);
}

void SetReportedKeyState(Word Key, bool Down) {
  if (Key < 256) gKeyDown[Key] = Down;
}

UINT MapVirtualKeyW(UINT uCode, UINT uMapType) {
  switch (uMapType) {
    case MAPVK_VK_TO_VSC:
      for (const TKeyScan& k : kScanCodes)
        if (k.Key == uCode) return k.Scan;
      return 0;
    case MAPVK_VSC_TO_VK:
      for (const TKeyScan& k : kScanCodes)
        if (k.Scan == uCode) return k.Key;
      return 0;
    case MAPVK_VK_TO_CHAR: {
      char16_t c = KeyToChar(static_cast<Word>(uCode), false);
      // KeyToChar gives the unshifted, lower-case letter, but this mapping answers capitals: VK
      // 'A' gives 'a' and then 65.
      return c >= u'a' && c <= u'z' ? UINT(c - u'a' + u'A') : UINT(c);
    }
    default: return 0;
  }
}

char16_t KeyToChar(Word Key, bool Shifted) {
  if (Key >= 'A' && Key <= 'Z') return static_cast<char16_t>(Shifted ? Key : Key - 'A' + 'a');
  if (Key >= '0' && Key <= '9') return Shifted ? kShiftedDigits[Key - '0'] : static_cast<char16_t>(Key);
  // The keypad digits ignore Shift. A key that matches nothing below either gives 0, meaning it
  // types no character.
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<char16_t>(u'0' + (Key - VK_NUMPAD0));
  for (const TKeyChars& k : kPunctuation)
    if (k.Key == Key) return Shifted ? k.Shifted : k.Plain;
  return 0;
}

bool IsExtendedKey(Word Key) {
  // Tells apart keys that share a scan code: VK_HOME is extended, VK_NUMPAD7 with the same 0x47 is
  // not. VK_RSHIFT is missing because it has a scan code of its own.
  switch (Key) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_SNAPSHOT:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_RCONTROL:
    case VK_RMENU: return true;
    default: return false;
  }
}

// [SECTION] Invalidation and painting

bool InvalidateRect(HWND hWnd, const TRect* lpRect, bool bErase) {
  TWindow* w = Find(hWnd);
  if (!w) return false;
  // Success, but nothing is recorded: ShowWindow invalidates the whole window when it becomes
  // visible.
  if (!VisibleInTree(w)) return true;
  TRect r = lpRect ? *lpRect : Rect(0, 0, w->Bounds.Width(), w->Bounds.Height());
  InvalidateInTop(w, r, bErase);
  return true;
}

bool ValidateRect(HWND hWnd, const TRect* lpRect) {
  TWindow* w = Find(hWnd);
  TWindow* top = TopOf(w);
  if (!top) return false;
  if (!lpRect) {
    // Only an exact cover can be validated with a single rectangle.
    TRect vis = VisibleInTop(w);
    TRect inter;
    if (IntersectRect(inter, vis, top->Invalid) && inter == top->Invalid) top->Invalid = TRect();
    return true;
  }
  TRect r = *lpRect;
  TPoint o = OriginInTop(w);
  OffsetRect(r, o.X, o.Y);
  TRect inter;
  // A partial cover changes nothing, since the rest could not be kept as one rectangle in general.
  // With 0..100 invalid, validating 0..50 leaves 0..100.
  if (IntersectRect(inter, r, top->Invalid) && inter == top->Invalid) top->Invalid = TRect();
  return true;
}

bool GetUpdateRect(HWND hWnd, TRect& lpRect) {
  TWindow* w = Find(hWnd);
  TWindow* top = TopOf(w);
  if (!top) return false;
  // While a window paints, PaintTop has already cleared the top-level rectangle, so the area comes
  // from UpdateRect, which is in client coordinates already.
  if (!w->UpdateRect.IsEmpty()) {
    lpRect = w->UpdateRect;
    return true;
  }
  TRect r;
  if (!IntersectRect(r, top->Invalid, VisibleInTop(w))) {
    lpRect = TRect();
    return false;
  }
  TPoint o = OriginInTop(w);
  OffsetRect(r, -o.X, -o.Y);
  lpRect = r;
  return true;
}

void SetWindowSurface(HWND hWnd, TBitmap* Surface) {
  // Stored on the window given, but looked up on the top-level one, so a surface set on a child
  // has no effect while it is a child.
  if (TWindow* w = Find(hWnd)) w->Surface = Surface;
}

TBitmap* GetWindowSurface(HWND hWnd) {
  TWindow* t = TopOf(Find(hWnd));
  return t ? t->Surface : nullptr;
}

void SetPresentHook(TPresentHook Hook) { WM().PresentHook = std::move(Hook); }

namespace {

// A device context on w's part of its top-level surface, limited to Area
// (top-level client coordinates).
HDC SurfaceDC(TWindow* w, const TRect& Area) {
  TWindow* top = TopOf(w);
  if (!top || !top->Surface || !top->Surface->Handle()) return nullptr;
  TPoint o = OriginInTop(w);
  TRect vis;
  // When nothing is visible the context is still made, with an empty clip rectangle. Null is kept
  // for a missing surface.
  if (!IntersectRect(vis, VisibleInTop(w), Area)) vis = TRect();
  OffsetRect(vis, -o.X, -o.Y);
  return CreateSurfaceDC(top->Surface->Handle(), o, vis);
}

void AddUnpresented(TWindow* top, const TRect& r) {
  if (r.IsEmpty()) return;
  if (top->Unpresented.IsEmpty()) top->Unpresented = r;
  else UnionRect(top->Unpresented, top->Unpresented, r);
}

// Takes out of dc's clip (w's client coordinates) the parts of Area (top-level
// client coordinates) that w's visible children marked as painting opaque
// cover. Answers the SaveDC level to restore, 0 when nothing was taken out.
Integer ExcludeOpaqueChildren(TWindow* w, HDC dc, const TRect& Area) {
  Integer saved = 0;
  const TPoint o = OriginInTop(w);
  for (HWND h : w->Children) {
    TWindow* c = Find(h);
    if (!c || !c->Visible || c->Destroying || !c->PaintsOpaque) continue;
    TRect r;
    if (!IntersectRect(r, VisibleInTop(c), Area)) continue;
    // Saved once, before the first exclusion, so a single RestoreDC brings the whole clip back.
    if (!saved) saved = SaveDC(dc);
    OffsetRect(r, -o.X, -o.Y);
    ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  }
  return saved;
}

void PaintTree(HWND h, const TRect& Area, bool Erase) {
  TWindow* w = Find(h);
  if (!w || !w->Visible || w->Destroying) return;
  TRect upd;
  // Windows that do not touch the area get no WM_PAINT, and their children are not visited, as
  // they are clipped to them.
  if (!IntersectRect(upd, VisibleInTop(w), Area)) return;
  TPoint o = OriginInTop(w);
  OffsetRect(upd, -o.X, -o.Y);
  w->UpdateRect = upd;
  w->UpdateErase = Erase;
  // Tells BeginPaint that the children follow at once, so their opaque areas need not be erased
  // first.
  w->UpdateChildrenNext = true;
  SendMessageW(h, WM_PAINT, 0, 0);
  if ((w = Find(h))) {
    w->UpdateRect = TRect();
    w->UpdateChildrenNext = false;
    // Children come after their parent and from the bottom up, so later ones draw over earlier
    // ones. They always erase, because the parent may just have painted over them. The copy guards
    // against handlers that change the list.
    for (HWND c : std::vector<HWND>(w->Children)) PaintTree(c, Area, true);
  }
}

void PresentTop(TWindow* top) {
  if (top->Unpresented.IsEmpty() || !top->Visible) return;
  if (WM().Locked && TopOf(Find(WM().Locked)) == top) return;
  TRect area = top->Unpresented;
  // Cleared before the hook is called, so drawing that happens inside it is noted for the next
  // time. Without a hook the area is dropped.
  top->Unpresented = TRect();
  if (WM().PresentHook) WM().PresentHook(top->Handle, area);
}

void PaintTop(HWND h) {
  TWindow* top = Find(h);
  if (!top || top->Destroying) return;
  // While any window of this tree is locked, invalid and unpresented areas go on collecting and
  // nothing is painted or shown.
  if (WM().Locked && TopOf(Find(WM().Locked)) == top) return;
  if (!top->Invalid.IsEmpty() && top->Visible && top->Surface) {
    TRect area = top->Invalid;
    bool erase = top->InvalidErase;
    // Cleared before painting, so areas that handlers invalidate meanwhile are kept for the next
    // pass. Without a surface this block is skipped and the area stays pending.
    top->Invalid = TRect();
    top->InvalidErase = false;
    PaintTree(h, area, erase);
    if ((top = Find(h))) AddUnpresented(top, area);
  }
  if ((top = Find(h))) PresentTop(top);
}

}  // namespace

HDC BeginPaint(HWND hWnd, PAINTSTRUCT& lpPaint) {
  lpPaint = PAINTSTRUCT();
  TWindow* w = Find(hWnd);
  if (!w) return nullptr;
  TRect upd = w->UpdateRect;
  // Outside PaintTree no UpdateRect is set, so the area is worked out from what is still invalid
  // in the top-level window.
  if (upd.IsEmpty()) GetUpdateRect(hWnd, upd);
  lpPaint.rcPaint = upd;
  lpPaint.fErase = w->UpdateErase;
  TPoint o = OriginInTop(w);
  TRect area = upd;
  OffsetRect(area, o.X, o.Y);
  HDC dc = SurfaceDC(w, area);
  lpPaint.hdc = dc;
  if (dc && w->UpdateErase) {
    // Reset before the message, so another BeginPaint during the same WM_PAINT does not erase what
    // has been drawn.
    w->UpdateErase = false;
    // Children that paint all their pixels right after are left out.
    const Integer saved = w->UpdateChildrenNext ? ExcludeOpaqueChildren(w, dc, area) : 0;
    SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // The exclusion is meant for the erase alone; the window's own painting gets the full clip
    // back.
    if (saved) RestoreDC(dc, saved);
  }
  return dc;
}

void SetWindowPaintsOpaque(HWND hWnd, bool aValue) {
  // A promise by the window: the parent no longer erases under it, so pixels that its WM_PAINT
  // leaves out show whatever was on the surface before.
  if (TWindow* w = Find(hWnd)) w->PaintsOpaque = aValue;
}

bool EndPaint(HWND, const PAINTSTRUCT& lpPaint) {
  // Just frees the context. The area was already marked valid in PaintTop, before the window got
  // its WM_PAINT.
  if (lpPaint.hdc) DeleteDC(lpPaint.hdc);
  return true;
}

HDC GetDC(HWND hWnd) {
  if (!hWnd) return CreateScreenDC();
  TWindow* w = Find(hWnd);
  if (!w) return nullptr;
  TRect all = VisibleInTop(w);
  HDC dc = SurfaceDC(w, all);
  // Drawing through the context is not tracked, so the whole visible part is noted as changed
  // right away. It reaches the screen with the next PaintTop, not on ReleaseDC.
  if (dc) AddUnpresented(TopOf(w), all);
  return dc;
}

Integer ReleaseDC(HWND, HDC hDC) { return hDC ? (DeleteDC(hDC) ? 1 : 0) : 0; }

bool UpdateWindow(HWND hWnd) {
  TWindow* top = TopOf(Find(hWnd));
  if (!top) return false;
  // Paints the whole top-level window that hWnd belongs to, with everything invalid in it, not
  // just hWnd.
  PaintTop(top->Handle);
  return true;
}

void RedrawInvalidWindows() {
  // Goes over a copy, since paint handlers may create or destroy top-level windows; PaintTop
  // ignores handles that are gone.
  for (HWND h : std::vector<HWND>(WM().TopLevel)) PaintTop(h);
}

bool LockWindowUpdate(HWND hWndLock) {
  TWindowManager& wm = WM();
  if (hWndLock) {
    // One lock at a time: a second one fails until the first is released with 0.
    if (!Find(hWndLock) || wm.Locked) return false;
    wm.Locked = hWndLock;
    return true;
  }
  HWND was = wm.Locked;
  // Must be cleared before UpdateWindow, as PaintTop does nothing while the lock is set. The
  // update then paints what has collected.
  wm.Locked = 0;
  if (was) UpdateWindow(was);
  return true;
}

HWND GetLockedWindow() { return WM().Locked; }

// [SECTION] Input delivery

HWND DeliverMouseMessage(HWND hTop, UINT Msg, WPARAM Keys, const TPoint& Pt) {
  TWindow* top = Find(hTop);
  if (!top) return 0;
  TPoint screen = Pt;
  ClientToScreen(hTop, screen);
  // Updated even if no window takes the message, so GetCursorPos follows the pointer over disabled
  // windows too.
  WM().CursorPos = screen;
  // A capturing window gets the message wherever the pointer is, and without the check for
  // disabled windows below.
  HWND target = WM().Capture;
  if (!target) {
    target = ChildWindowFromPointDeep(hTop, Pt);
    if (!target) return 0;
    for (HWND h = target; h; h = GetParent(h))
      if (!IsWindowEnabled(h)) return 0;
  }
  TPoint local = screen;
  ScreenToClient(target, local);
  // The wheel message carries screen coordinates, as on Windows; the other mouse messages carry
  // the target's client coordinates.
  if (Msg == WM_MOUSEWHEEL) SendMessageW(target, Msg, Keys, PointToLParam(screen));
  else SendMessageW(target, Msg, Keys, PointToLParam(local));
  return target;
}

HWND DeliverKeyMessage(HWND hTop, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!Find(hTop)) return 0;
  HWND target = WM().Focus;
  // Focus in another top-level window does not count here; the keys then go to hTop itself.
  if (!target || !IsInSubtree(target, hTop)) target = hTop;
  SendMessageW(target, Msg, wParam, lParam);
  return target;
}

}  // namespace kyt
