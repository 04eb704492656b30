/*
 * Shows forms in SDL2 windows and turns SDL events into input for those forms.
 * CreateSdlWindowSystem starts the video subsystem and returns the window system, or nullptr with
 * the reason kept for SdlStartError. Output goes from a form's back buffer through Present to the
 * surface of its window. Input goes from PumpEvents to Handle, which finds the form by window id,
 * translates keys, buttons and modifiers, and calls the Input functions. Two maps tie forms to
 * windows and must change together. A flag stops a move or resize reported by SDL from being sent
 * back to the window.
 */
#include "platform/backend/sdl/sdlbackend.h"

#include <SDL.h>

#include "platform/backend/sdl/x11_watch.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"

namespace kyt {

namespace {

// The virtual key of a key event and whether it is an extended key. Letters,
// digits and punctuation follow the key's symbol (so the layout's letters
// give their keys); keys whose symbol is not one of those fall back to the
// key's position. Keypad keys give digits with Num Lock on, navigation keys
// (not extended) with it off.
struct TSdlKey {
  SDL_Keycode Sym;
  Word Key;
  bool Extended;
};
// Searched from the top by symbol. Several symbols may give one key: both Enter keys give
// VK_RETURN, and only the extended flag tells them apart.
constexpr TSdlKey kSdlKeys[] = {
    {SDLK_BACKSPACE, VK_BACK, false},     {SDLK_TAB, VK_TAB, false},
    {SDLK_RETURN, VK_RETURN, false},      {SDLK_KP_ENTER, VK_RETURN, true},
    {SDLK_ESCAPE, VK_ESCAPE, false},      {SDLK_SPACE, VK_SPACE, false},
    {SDLK_PAGEUP, VK_PRIOR, true},        {SDLK_PAGEDOWN, VK_NEXT, true},
    {SDLK_END, VK_END, true},             {SDLK_HOME, VK_HOME, true},
    {SDLK_LEFT, VK_LEFT, true},           {SDLK_UP, VK_UP, true},
    {SDLK_RIGHT, VK_RIGHT, true},         {SDLK_DOWN, VK_DOWN, true},
    {SDLK_INSERT, VK_INSERT, true},       {SDLK_DELETE, VK_DELETE, true},
    {SDLK_LSHIFT, VK_SHIFT, false},       {SDLK_RSHIFT, VK_SHIFT, false},
    {SDLK_LCTRL, VK_CONTROL, false},      {SDLK_RCTRL, VK_CONTROL, true},
    {SDLK_LALT, VK_MENU, false},          {SDLK_RALT, VK_MENU, true},
    {SDLK_LGUI, VK_LWIN, true},           {SDLK_RGUI, VK_RWIN, true},
    {SDLK_APPLICATION, VK_APPS, true},    {SDLK_MENU, VK_APPS, true},
    {SDLK_PAUSE, VK_PAUSE, false},        {SDLK_CAPSLOCK, VK_CAPITAL, false},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK, true}, {SDLK_SCROLLLOCK, VK_SCROLL, false},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT, true}, {SDLK_HELP, VK_HELP, false},
    {SDLK_SEMICOLON, VK_OEM_1, false},    {SDLK_EQUALS, VK_OEM_PLUS, false},
    {SDLK_PLUS, VK_OEM_PLUS, false},      {SDLK_COMMA, VK_OEM_COMMA, false},
    {SDLK_MINUS, VK_OEM_MINUS, false},    {SDLK_PERIOD, VK_OEM_PERIOD, false},
    {SDLK_SLASH, VK_OEM_2, false},        {SDLK_BACKQUOTE, VK_OEM_3, false},
    {SDLK_LEFTBRACKET, VK_OEM_4, false},  {SDLK_BACKSLASH, VK_OEM_5, false},
    {SDLK_RIGHTBRACKET, VK_OEM_6, false}, {SDLK_QUOTE, VK_OEM_7, false},
    {SDLK_LESS, VK_OEM_102, false},       {SDLK_KP_MULTIPLY, VK_MULTIPLY, false},
    {SDLK_KP_PLUS, VK_ADD, false},        {SDLK_KP_MINUS, VK_SUBTRACT, false},
    {SDLK_KP_DIVIDE, VK_DIVIDE, true},    {SDLK_KP_COMMA, VK_SEPARATOR, false},
};

// Keypad digits and the decimal key: with Num Lock, and without it.
struct TSdlPadKey {
  SDL_Keycode Sym;
  Word Digit, Navigation;
};
constexpr TSdlPadKey kSdlPadKeys[] = {
    {SDLK_KP_0, VK_NUMPAD0, VK_INSERT}, {SDLK_KP_1, VK_NUMPAD1, VK_END},   {SDLK_KP_2, VK_NUMPAD2, VK_DOWN},
    {SDLK_KP_3, VK_NUMPAD3, VK_NEXT},   {SDLK_KP_4, VK_NUMPAD4, VK_LEFT},  {SDLK_KP_5, VK_NUMPAD5, VK_CLEAR},
    {SDLK_KP_6, VK_NUMPAD6, VK_RIGHT},  {SDLK_KP_7, VK_NUMPAD7, VK_HOME},  {SDLK_KP_8, VK_NUMPAD8, VK_UP},
    {SDLK_KP_9, VK_NUMPAD9, VK_PRIOR},  {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

// Tries the symbol first, in ranges and then in the tables, and the position last. Returns 0 for a
// key without a virtual key code, which Handle then drops. Extended is written on every path, so
// the caller need not initialise it.
Word KeyOf(const SDL_Keysym& ks, bool& Extended) {
  SDL_Keycode k = ks.sym;
  Extended = false;
  // Virtual keys of letters are the capital letters' codes, while SDL's symbols are the small
  // ones: SDLK_c is 2 past SDLK_a and gives 'A' + 2 = 'C'.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Word>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Word>('0' + (k - SDLK_0));
  // SDL's symbols for F1 to F12 and F13 to F24 are two separate runs, so each needs its own base.
  // F5 gives VK_F1 + 4.
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Word>(VK_F1 + (k - SDLK_F1));
  if (k >= SDLK_F13 && k <= SDLK_F24) return static_cast<Word>(VK_F13 + (k - SDLK_F13));
  for (const TSdlKey& e : kSdlKeys)
    if (e.Sym == k) {
      Extended = e.Extended;
      return e.Key;
    }
  for (const TSdlPadKey& e : kSdlPadKeys)
    if (e.Sym == k) return (ks.mod & KMOD_NUM) ? e.Digit : e.Navigation;
  // A symbol of another layout: the key at that position.
  SDL_Scancode sc = ks.scancode;
  // Reached with a Cyrillic layout, for example: the symbol matches nothing above, but the key in
  // the place of A still gives 'A', so shortcuts keep working.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<Word>('A' + (sc - SDL_SCANCODE_A));
  // SDL orders the digit row 1 to 9 and then 0, so 0 cannot be part of this range. On a French
  // layout the first key of the row has the symbol & and gives '1' here.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<Word>('1' + (sc - SDL_SCANCODE_1));
  if (sc == SDL_SCANCODE_0) return '0';
  SDL_Keycode us = SDL_GetKeyFromScancode(sc);
  if (us != k)
    for (const TSdlKey& e : kSdlKeys)
      if (e.Sym == us) return e.Key;
  // Punctuation by position, for layouts that put some other character on these keys.
  switch (sc) {
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    default: return 0;
  }
}

// The masks cover the left and right key of each modifier. Callers pass 0 for buttons when the
// event should carry modifiers alone, as for keys and the wheel.
TShiftState ShiftOf(Uint16 mod, Uint32 buttons) {
  TShiftState s;
  if (mod & KMOD_SHIFT) s.Include(ssShift);
  if (mod & KMOD_CTRL) s.Include(ssCtrl);
  if (mod & KMOD_ALT) s.Include(ssAlt);
  if (buttons & SDL_BUTTON_LMASK) s.Include(ssLeft);
  if (buttons & SDL_BUTTON_RMASK) s.Include(ssRight);
  if (buttons & SDL_BUTTON_MMASK) s.Include(ssMiddle);
  return s;
}

// Several cursors share one system shape, and a cursor without a case gets the arrow. SetCursor
// caches by the result, so crNo and crNoDrop use the same SDL cursor.
SDL_SystemCursor SystemCursorOf(TCursor c) {
  switch (c) {
    case crCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case crSizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeNS:
    case crVSplit: return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeWE:
    case crHSplit: return SDL_SYSTEM_CURSOR_SIZEWE;
    case crSizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case crHourGlass:
    case crSQLWait: return SDL_SYSTEM_CURSOR_WAIT;
    case crAppStart: return SDL_SYSTEM_CURSOR_WAITARROW;
    case crNo:
    case crNoDrop: return SDL_SYSTEM_CURSOR_NO;
    case crHandPoint: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// Owns the SDL windows and cursors. A window is made when its form is first shown, survives
// hiding, and goes when the form is destroyed or the window is lost from outside.
class TSdlWindowSystem : public TWindowSystem {
 public:
  // Windows and cursors must go while the video subsystem still runs. The last call balances the
  // SDL_InitSubSystem in CreateSdlWindowSystem.
  ~TSdlWindowSystem() override {
    for (auto& [form, w] : FWindows) SDL_DestroyWindow(w);
    for (auto& [id, c] : FCursors) SDL_FreeCursor(c);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  TKytString Name() const override { return u"sdl"; }
  bool HasWindows() const override { return true; }
  // A window no larger than the screen it is on.
  TSize MaxFormSize() const override {
    TSize most = TWindowSystem::MaxFormSize();
    SDL_DisplayMode mode;
    // Display 0 is the one asked. If it gives no usable size, the inherited limit stands;
    // otherwise the smaller value wins in each direction.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
      most = {std::min(mode.w, most.cx), std::min(mode.h, most.cy)};
    return most;
  }

  // Creates the window on the first show and reuses it later. It is created hidden, so that its
  // position and its link to a parent are settled before it appears.
  void FormShown(TCustomForm* Form) override {
    SDL_Window* w = WindowOf(Form);
    // A dialog sits where its form placed it, above the form it belongs to.
    TCustomForm* over = Form->PopupParent();
    // A modal form without a popup parent goes above the main form. The comparison keeps the main
    // form from becoming its own parent.
    if (!over && Form->Modal() && Application->MainForm() != Form) over = Application->MainForm();
    if (!w) {
      std::string title = KytToUtf8(Form->Caption());
      bool placed = over != nullptr;
      bool fixed = Form->BorderStyle() == bsDialog || Form->BorderStyle() == bsSingle;
      // Only a form with an owner below it dictates its position; others leave it to the window
      // manager. An empty client area still asks for one pixel each way.
      w = SDL_CreateWindow(title.c_str(), placed ? Form->Left() : SDL_WINDOWPOS_UNDEFINED,
                           placed ? Form->Top() : SDL_WINDOWPOS_UNDEFINED, std::max(Form->ClientWidth(), 1),
                           std::max(Form->ClientHeight(), 1),
                           (fixed ? 0 : SDL_WINDOW_RESIZABLE) | SDL_WINDOW_HIDDEN);
      if (!w) return;
      FWindows[Form] = w;
      FForms[SDL_GetWindowID(w)] = Form;
      // The form learns where the window manager put the window.
      int x, y;
      SDL_GetWindowPosition(w, &x, &y);
      // InputMove changes the form's position. Should that reach FormChanged, the flag makes it
      // return instead of moving the window again.
      FUpdating = true;
      InputMove(Form, x, y);
      FUpdating = false;
    }
    // WindowOf gives nullptr when the form below was never shown; the dialog then opens without
    // the modal link.
    if (SDL_Window* parent = over ? WindowOf(over) : nullptr) SDL_SetWindowModalFor(w, parent);
    SDL_ShowWindow(w);
    if (over) SDL_RaiseWindow(w);
    PresentAll(Form);
    // Comes after PresentAll because SDL may replace the X window when it makes the drawing
    // surface, and the watch should record the id in use.
    WatchX11Window(w);
  }

  void FormHidden(TCustomForm* Form) override {
    if (SDL_Window* w = WindowOf(Form)) SDL_HideWindow(w);
  }

  // The id is read and the watch dropped while the window still exists; afterwards the pointer is
  // no longer valid. A form that was never shown has nothing to release.
  void FormDestroying(TCustomForm* Form) override {
    auto it = FWindows.find(Form);
    if (it == FWindows.end()) return;
    FForms.erase(SDL_GetWindowID(it->second));
    ForgetX11Window(it->second);
    SDL_DestroyWindow(it->second);
    FWindows.erase(it);
  }

  // Brings the window in line with the form. Each property is compared first, so a new caption
  // alone causes no resize or move request. During input from SDL it does nothing, as the window
  // already has the new bounds.
  void FormChanged(TCustomForm* Form) override {
    SDL_Window* w = WindowOf(Form);
    if (!w || FUpdating) return;
    int cw, ch, x, y;
    SDL_GetWindowSize(w, &cw, &ch);
    if (cw != Form->ClientWidth() || ch != Form->ClientHeight())
      SDL_SetWindowSize(w, std::max(Form->ClientWidth(), 1), std::max(Form->ClientHeight(), 1));
    SDL_GetWindowPosition(w, &x, &y);
    if (x != Form->Left() || y != Form->Top()) SDL_SetWindowPosition(w, Form->Left(), Form->Top());
    std::string title = KytToUtf8(Form->Caption());
    if (title != SDL_GetWindowTitle(w)) SDL_SetWindowTitle(w, title.c_str());
  }

  void Present(TCustomForm* Form, const TRect& Area) override {
    SDL_Window* w = WindowOf(Form);
    TBitmap* buf = Form->BackBuffer();
    if (!w || !buf) return;
    // Fetched on every call, since a resize makes the earlier window surface invalid.
    SDL_Surface* dst = SDL_GetWindowSurface(w);
    if (!dst) return;
    TSurfaceData& s = buf->Surface();
    // Wraps the back buffer's pixels without copying them; freeing this surface later leaves the
    // pixels alone.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(s.Bits.data(), s.Width, s.Height, 32, s.Stride,
                                                          SDL_PIXELFORMAT_BGRA32);
    if (!src) return;
    // SDL blends surfaces that have an alpha channel by default. The buffer's pixels must replace
    // the old ones whatever their alpha is.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect r{Area.Left, Area.Top, Area.Width(), Area.Height()};
    // The same rectangle serves both sides, as buffer and window share client coordinates. SDL
    // writes the clipped result back into r: an area from x 150, 100 wide, in a window 200 wide
    // leaves r 50 wide for the update below.
    SDL_BlitSurface(src, &r, dst, &r);
    SDL_FreeSurface(src);
    SDL_UpdateWindowSurfaceRects(w, &r, 1);
  }

  void SetCursor(TCursor Cursor) override {
    SDL_SystemCursor id = SystemCursorOf(Cursor);
    // A reference into the map, so a new cursor is stored at once. If creation fails the slot
    // stays null and the next call tries again.
    SDL_Cursor*& c = FCursors[id];
    if (!c) c = SDL_CreateSystemCursor(id);
    if (c) SDL_SetCursor(c);
  }

  bool PumpEvents() override {
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      any = true;
      Handle(e);
    }
    // Losses seen only through X errors are collected after the queue is empty. A window already
    // reported by an event has left the watch and does not appear twice.
    for (SDL_Window* w : TakeX11WindowsFoundDestroyed()) {
      WindowDestroyed(w);
      any = true;
    }
    return any;
  }

  // With a null event SDL leaves the event in the queue, where PumpEvents finds it.
  void WaitEvents(Integer TimeoutMs) override { SDL_WaitEventTimeout(nullptr, TimeoutMs); }

  void ShowMessageBox(const TKytString& Title, const TKytString& Text) override {
    std::string t = KytToUtf8(Title), m = KytToUtf8(Text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), nullptr);
  }

  // The desktop's clipboard, shared with other programs.
  bool GetClipboardText(TKytString& Text) const override {
    // SDL allocates this text for the caller, hence the SDL_free after the conversion.
    char* t = SDL_GetClipboardText();
    if (!t) return false;
    Text = Utf8ToKyt(t);
    SDL_free(t);
    return true;
  }
  bool SetClipboardText(const TKytString& Text) override {
    return SDL_SetClipboardText(KytToUtf8(Text).c_str()) == 0;
  }

 private:
  SDL_Window* WindowOf(TCustomForm* f) {
    auto it = FWindows.find(f);
    return it == FWindows.end() ? nullptr : it->second;
  }
  // Events can still be queued for a window that is gone; nullptr lets Handle ignore them.
  TCustomForm* FormOf(Uint32 id) {
    auto it = FForms.find(id);
    return it == FForms.end() ? nullptr : it->second;
  }
  void PresentAll(TCustomForm* f) {
    if (f->BackBuffer()) Present(f, Rect(0, 0, f->ClientWidth(), f->ClientHeight()));
  }

  // A window destroyed from outside: the form loses it (a later show makes
  // a new one) and is asked to close, as by the window's close button.
  void WindowDestroyed(SDL_Window* w) {
    for (auto it = FWindows.begin(); it != FWindows.end(); ++it) {
      if (it->second != w) continue;
      TCustomForm* f = it->first;
      FForms.erase(SDL_GetWindowID(w));
      FWindows.erase(it);
      DestroyLostX11Window(w);
      InputClose(f);
      return;
    }
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_SYSWMEVENT:
        if (SDL_Window* w = DestroyedX11Window(e)) WindowDestroyed(w);
        break;
      // Asks the main form to close, so the form can handle it like its close button; without a
      // main form the application ends directly.
      case SDL_QUIT:
        if (Application->MainForm()) InputClose(Application->MainForm());
        else Application->Terminate();
        break;
      case SDL_WINDOWEVENT: {
        TCustomForm* f = FormOf(e.window.windowID);
        if (!f) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: InputClose(f); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The window already has this size, so FormChanged must not answer with a resize of
            // its own.
            FUpdating = true;
            InputResize(f, e.window.data1, e.window.data2);
            FUpdating = false;
            break;
          case SDL_WINDOWEVENT_MOVED:
            FUpdating = true;
            InputMove(f, e.window.data1, e.window.data2);
            FUpdating = false;
            break;
          case SDL_WINDOWEVENT_EXPOSED: PresentAll(f); break;
          case SDL_WINDOWEVENT_LEAVE: InputMouseMove(nullptr, {}); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: InputActivate(f, true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: InputActivate(f, false); break;
          default: break;
        }
        break;
      }
      case SDL_MOUSEMOTION:
        if (TCustomForm* f = FormOf(e.motion.windowID))
          InputMouseMove(f, Point(e.motion.x, e.motion.y), ShiftOf(SDL_GetModState(), e.motion.state));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (TCustomForm* f = FormOf(e.button.windowID)) {
          TMouseButton b = e.button.button == SDL_BUTTON_RIGHT ? mbRight
                           : e.button.button == SDL_BUTTON_MIDDLE ? mbMiddle
                                                                  : mbLeft;
          bool down = e.type == SDL_MOUSEBUTTONDOWN;
          // A double click is flagged on the second press alone: its release is an ordinary one,
          // and a third quick press has a count of 3 and is ordinary too.
          InputMouseButton(f, b, down, Point(e.button.x, e.button.y), ShiftOf(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr)),
                           down && e.button.clicks == 2);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (TCustomForm* f = FormOf(e.wheel.windowID)) {
          int x, y;
          // The wheel position is asked for separately. Two steps down make y -2 and are passed on
          // as -240.
          SDL_GetMouseState(&x, &y);
          InputMouseWheel(f, e.wheel.y * 120, Point(x, y), ShiftOf(SDL_GetModState(), 0));
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (TCustomForm* f = FormOf(e.key.windowID)) {
          bool extended;
          Word vk = KeyOf(e.key.keysym, extended);
          if (!vk) break;
          // Modifiers come from the event itself, not from the keyboard's state by now.
          // Auto-repeat arrives as more SDL_KEYDOWN events and is passed on as further presses.
          InputKey(f, vk, e.type == SDL_KEYDOWN, ShiftOf(e.key.keysym.mod, 0), extended ? 1 : 0);
        }
        break;
      // Text typed with both Ctrl and Alt held is kept, as some layouts produce characters that
      // way.
      case SDL_TEXTINPUT:
        // Alt+key gives its character as a system character of the key
        // event; the text of the same key is dropped.
        if ((SDL_GetModState() & KMOD_ALT) && !(SDL_GetModState() & KMOD_CTRL)) break;
        // Each UTF-16 unit is sent by itself, so a character outside the basic plane arrives as
        // two calls, high surrogate first.
        if (TCustomForm* f = FormOf(e.text.windowID))
          for (char16_t c : Utf8ToKyt(e.text.text)) InputChar(f, c);
        break;
      default: break;
    }
  }

  std::map<TCustomForm*, SDL_Window*> FWindows;
  // The reverse of FWindows, keyed by the id that SDL events carry.
  std::map<Uint32, TCustomForm*> FForms;
  std::map<SDL_SystemCursor, SDL_Cursor*> FCursors;
  // True only while InputMove or InputResize reports what SDL already did.
  bool FUpdating = false;
};

}  // namespace

namespace {
// Written on failure and not cleared on success, so it has meaning only after a nullptr result.
std::string gStartError;
}  // namespace

TKytString SdlStartError() { return Utf8ToKyt(gStartError); }

std::unique_ptr<TWindowSystem> CreateSdlWindowSystem() {
  // Has to precede SDL_InitSubSystem, so that SDL finds the error handler already installed.
  if (std::getenv("DISPLAY")) PrepareX11Watch();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    gStartError = SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // These drivers start without a screen. Accepting them would give windows nobody can see, so
  // they count as a failure.
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
      SDL_GetNumVideoDisplays() < 1) {
    gStartError = driver ? std::string("no display for the video driver ") + driver : "no video driver";
    // The subsystem did start, so it must be stopped again before reporting failure.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Handle takes characters from SDL_TEXTINPUT events, which SDL sends only while text input is
  // on.
  SDL_StartTextInput();
  StartX11Watch();
  // The screen's size, for the screen device context and the screen object.
  // The resolution stays at 96 pixels per inch, which the forms' stored
  // font heights and layouts assume.
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    // Starts from the current metrics so that the fields not set here keep their values.
    TScreenMetrics m = ScreenMetrics();
    m.Width = mode.w;
    m.Height = mode.h;
    SetScreenMetrics(m);
  }
  return std::make_unique<TSdlWindowSystem>();
}

}  // namespace kyt
