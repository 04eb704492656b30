// Window handles and the window manager of this system.
//
// A window handle (HWND) is an id in a handle table owned by this layer.
// Every window has a window procedure (WNDPROC), a parent (0 for a
// top-level window), bounds relative to its parent's client area (screen
// coordinates for a top-level window), a visible and an enabled flag and a
// user value. Messages are delivered synchronously by SendMessageW and
// through the application's queue by PostMessageW.
//
// A WNDPROC is an opaque callable made from a plain function (MakeWndProc),
// from a method (MakeObjectInstance), or the default procedure
// (DefWindowProcInstance). GetWindowLongW/SetWindowLongW with GWL_WNDPROC
// read and replace a window's procedure, so that a component can chain
// itself in front of a window and put the old procedure back later;
// CallWindowProcW calls a procedure read that way.
//
// Invalidated areas are collected per top-level window (in its client
// coordinates) and repainted by RedrawInvalidWindows: each visible window
// that meets the invalid area receives WM_ERASEBKGND and WM_PAINT, parents
// before their children, children in creation order. The surface of a
// top-level window (its back buffer) is presented through the present hook
// unless LockWindowUpdate holds that window.
#pragma once

#include <functional>

#include "platform/gdi/colors.h"
#include "platform/gdi/gdiobj.h"
#include "platform/rtl/types.h"
#include "platform/vcl/messages.h"

namespace kyt {

class TBitmap;

using HWND = NativeUInt;  // 0 means "no window"
using LONG_PTR = NativeInt;

struct TWndProcInstance;
using WNDPROC = TWndProcInstance*;
// A method taking the message record: the form library's window method.
using TWndMethod = std::function<void(TMessage& Message)>;
using TWndProcFunc = LRESULT (*)(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// [SECTION] Window procedures
WNDPROC MakeWndProc(TWndProcFunc Func);
// A window procedure that packs its arguments into a TMessage, calls Method
// and answers Message.Result. Freed with FreeObjectInstance.
WNDPROC MakeObjectInstance(TWndMethod Method);
void FreeObjectInstance(WNDPROC Instance);
// The procedure of windows that have no procedure of their own.
WNDPROC DefWindowProcInstance();
// Calls a window procedure; a procedure that is not live (freed, or never
// made) answers 0 without being called.
LRESULT CallWindowProcW(WNDPROC Proc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Default handling: WM_CLOSE destroys the window, WM_QUERYENDSESSION answers
// 1, WM_PRINT forwards to WM_PRINTCLIENT, everything else answers 0.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
inline LRESULT DefWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// [SECTION] Creating and destroying windows
struct TCreateWindowParams {
  WNDPROC Proc = nullptr;  // nullptr: the default procedure
  HWND Parent = 0;
  TRect Bounds;            // relative to the parent's client area
  bool Visible = false;
  bool Enabled = true;
  TKytString Text;
  LONG_PTR UserData = 0;
  // Erased with this color by the default procedure; clNone: not at all.
  TColor Background = clNone;
  LONG_PTR ExStyle = 0;  // WS_EX_*
};
// Creates the window and sends it WM_CREATE.
HWND CreateWindowHandle(const TCreateWindowParams& Params);
// Sends WM_DESTROY to the window, then to its children (and theirs), then
// WM_NCDESTROY in the reverse order, and frees the handles. A window being
// destroyed is still valid while it handles these messages.
bool DestroyWindow(HWND hWnd);
bool IsWindow(HWND hWnd);
// A hidden utility window whose procedure calls Method.
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND hWnd);

// [SECTION] Window attributes
enum : int {
  GWL_WNDPROC = -4,
  GWL_ID = -12,
  GWL_STYLE = -16,
  GWL_EXSTYLE = -20,
  GWL_USERDATA = -21,
};
// Extended styles. A top-most child stays above its siblings: it is painted
// after them and found first under the mouse (menus, drop-downs, hints).
// A transparent window is passed over by the mouse (the hint window).
enum : LONG_PTR { WS_EX_TOPMOST = 0x0008, WS_EX_TRANSPARENT = 0x0020 };
bool IsTopMostWindow(HWND hWnd);

// GWL_WNDPROC gives the procedure as a pointer-sized value (a WNDPROC);
// setting it answers the previous one. 0 for an invalid window.
LONG_PTR GetWindowLongW(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
inline LONG_PTR GetWindowLongPtrW(HWND h, int i) { return GetWindowLongW(h, i); }
inline LONG_PTR SetWindowLongPtrW(HWND h, int i, LONG_PTR v) { return SetWindowLongW(h, i, v); }

HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
// The top-level window that contains hWnd (hWnd itself when it has no parent).
HWND GetAncestorRoot(HWND hWnd);
// Child windows in creation order (the bottom of the z-order first).
Integer GetChildWindowCount(HWND hWnd);
HWND GetChildWindow(HWND hWnd, Integer Index);

bool SetWindowTextW(HWND hWnd, const TKytString& Text);
TKytString GetWindowTextW(HWND hWnd);

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_SHOWNA = 8 };
bool ShowWindow(HWND hWnd, int nCmdShow);
// True when the window and all its ancestors are visible.
bool IsWindowVisible(HWND hWnd);
bool EnableWindow(HWND hWnd, bool bEnable);
bool IsWindowEnabled(HWND hWnd);

// Bounds relative to the parent's client area; a change sends WM_MOVE
// and/or WM_SIZE and invalidates the old and the new area.
bool SetWindowBounds(HWND hWnd, const TRect& Bounds);
bool MoveWindow(HWND hWnd, Integer X, Integer Y, Integer nWidth, Integer nHeight, bool bRepaint);
TRect GetWindowBounds(HWND hWnd);
// Screen coordinates of the whole window.
bool GetWindowRect(HWND hWnd, TRect& lpRect);
// (0, 0, width, height): windows of this system have no non-client area.
bool GetClientRect(HWND hWnd, TRect& lpRect);
bool ClientToScreen(HWND hWnd, TPoint& lpPoint);
bool ScreenToClient(HWND hWnd, TPoint& lpPoint);
// Converts points from the client coordinates of hWndFrom to those of hWndTo
// (0 means the screen). Answers the horizontal offset in the low word and the
// vertical offset in the high word.
Integer MapWindowPoints(HWND hWndFrom, HWND hWndTo, TPoint* lpPoints, UINT cPoints);
Integer MapWindowPoints(HWND hWndFrom, HWND hWndTo, TRect& lpRect);
// The deepest visible child of hWndParent (or hWndParent itself) under Pt,
// given in hWndParent's client coordinates; 0 when Pt is outside.
HWND ChildWindowFromPointDeep(HWND hWndParent, const TPoint& Pt);

// [SECTION] Messages
LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessageW(h, m, w, l); }
// Queues the message for the application's message loop; false for an
// invalid window (hWnd 0 queues a thread message).
bool PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
inline bool PostMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessageW(h, m, w, l); }
void PostQuitMessage(int nExitCode);

struct TMsg {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };
// Takes (or looks at) the oldest queued message for hWnd (0: any window)
// whose number lies in [MsgFilterMin, MsgFilterMax] (both 0: any).
bool PeekMessageW(TMsg& Msg, HWND hWnd, UINT MsgFilterMin, UINT MsgFilterMax, UINT RemoveMsg);
LRESULT DispatchMessageW(const TMsg& Msg);
// Number of messages waiting in the queue.
Integer QueuedMessageCount();
// Whether a message for hWnd with this number and word parameter waits in
// the queue; RemoveQueuedMessages takes such messages out and answers how
// many there were.
bool IsMessageQueued(HWND hWnd, UINT Msg, WPARAM wParam);
Integer RemoveQueuedMessages(HWND hWnd, UINT Msg, WPARAM wParam);

// [SECTION] Focus, capture, cursor position
HWND GetFocus();
// Sends WM_KILLFOCUS to the window losing the focus and WM_SETFOCUS to the
// one gaining it; answers the previous focus window.
HWND SetFocus(HWND hWnd);
HWND GetCapture();
HWND SetCapture(HWND hWnd);
bool ReleaseCapture();
// The cursor position in screen coordinates, as the backend last reported it.
bool GetCursorPos(TPoint& lpPoint);
bool SetCursorPos(Integer X, Integer Y);

// [SECTION] Keyboard state
// The state of a virtual key as the window system last reported it: the
// high bit (a negative answer) while the key is down. Shift, Control and
// Menu also answer for their left and right keys.
SmallInt GetKeyState(Integer nVirtKey);
void SetReportedKeyState(Word Key, bool Down);
enum : UINT { MAPVK_VK_TO_VSC = 0, MAPVK_VSC_TO_VK = 1, MAPVK_VK_TO_CHAR = 2 };
// VK_TO_VSC: the scan code of a key (set 1, as the platform's keyboard
// reports it); VSC_TO_VK: the key of a scan code; VK_TO_CHAR: the unshifted
// character of a key (letters upper case) on the US layout. 0 when none.
UINT MapVirtualKeyW(UINT uCode, UINT uMapType);
// The character a key gives with or without Shift on the US layout (letters
// lower case without Shift), 0 for keys without one.
char16_t KeyToChar(Word Key, bool Shifted);
// True for keys that the keyboard sends with the extended flag when they come
// from their own block (arrows, Ins/Del/Home/End/PgUp/PgDn, keypad /, Num
// Lock, the Windows and menu keys, right Ctrl and Alt).
bool IsExtendedKey(Word Key);

// [SECTION] Invalidation and painting
// Adds Rect (client coordinates of hWnd; nullptr: the whole client area) to
// the invalid area of hWnd's top-level window.
bool InvalidateRect(HWND hWnd, const TRect* lpRect, bool bErase);
bool ValidateRect(HWND hWnd, const TRect* lpRect);
// The invalid area of hWnd's top-level window, in hWnd's client coordinates
// and clipped to its client area; false when there is none.
bool GetUpdateRect(HWND hWnd, TRect& lpRect);
// Repaints the invalid area of hWnd's top-level window now.
bool UpdateWindow(HWND hWnd);
// Repaints every top-level window that has an invalid area.
void RedrawInvalidWindows();

// Painting inside WM_PAINT: BeginPaint erases the update area (sending
// WM_ERASEBKGND with the device context in WParam when the area asked for it)
// and answers a device context on the window's part of its top-level
// window's surface, clipped to the update area; EndPaint releases it. 0 when
// the window has no surface to paint on.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  bool fErase = false;
  TRect rcPaint;  // client coordinates
};
HDC BeginPaint(HWND hWnd, PAINTSTRUCT& lpPaint);
bool EndPaint(HWND hWnd, const PAINTSTRUCT& lpPaint);
// Tells that the window's WM_PAINT sets every pixel of its client area,
// whatever lay there before. When its parent repaints in the same pass as
// the window, the parent's background erase leaves the window's part out:
// the window paints over it right after.
void SetWindowPaintsOpaque(HWND hWnd, bool aValue);
// A device context on the window's client area outside painting; what is
// drawn is shown at the next presenting.
HDC GetDC(HWND hWnd);
Integer ReleaseDC(HWND hWnd, HDC hDC);

// Holds presenting of one window (its top-level window) until released with
// LockWindowUpdate(0). Only one window can be locked at a time: locking
// another one while a lock is held fails. Releasing presents what was painted
// meanwhile.
bool LockWindowUpdate(HWND hWndLock);
HWND GetLockedWindow();

// The back buffer of a top-level window; painting goes there. Not owned.
void SetWindowSurface(HWND hWnd, TBitmap* Surface);
TBitmap* GetWindowSurface(HWND hWnd);
// Called with a top-level window and the area (its client coordinates) that
// was painted and is ready to be shown.
using TPresentHook = std::function<void(HWND hWnd, const TRect& Area)>;
void SetPresentHook(TPresentHook Hook);

// [SECTION] Input from the window system
// Mouse messages (WM_MOUSEMOVE, WM_xBUTTONDOWN/UP/DBLCLK, WM_MOUSEWHEEL) at Pt
// in the client coordinates of the top-level window hTop: delivered to the
// capture window, or to the deepest enabled visible window under Pt, in that
// window's client coordinates. Answers the window that received it.
HWND DeliverMouseMessage(HWND hTop, UINT Msg, WPARAM Keys, const TPoint& Pt);
// Key and character messages go to the focus window when it lies in hTop,
// else to hTop itself.
HWND DeliverKeyMessage(HWND hTop, UINT Msg, WPARAM wParam, LPARAM lParam);
// Records the cursor position reported by the window system.
void SetReportedCursorPos(const TPoint& ScreenPt);

}  // namespace kyt
