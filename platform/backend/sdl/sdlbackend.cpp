#include "platform/backend/sdl/sdlbackend.h"

#include <SDL.h>

#include "platform/backend/sdl/x11_watch.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/gdi/bitmap.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"

namespace kyt {

namespace {

Word KeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Word>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Word>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Word>(VK_F1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
  }
}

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

class TSdlWindowSystem : public TWindowSystem {
 public:
  ~TSdlWindowSystem() override {
    for (auto& [form, w] : FWindows) SDL_DestroyWindow(w);
    for (auto& [id, c] : FCursors) SDL_FreeCursor(c);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  TKytString Name() const override { return u"sdl"; }
  bool HasWindows() const override { return true; }

  void FormShown(TCustomForm* Form) override {
    SDL_Window* w = WindowOf(Form);
    if (!w) {
      std::string title = KytToUtf8(Form->Caption());
      w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                           std::max(Form->ClientWidth(), 1), std::max(Form->ClientHeight(), 1),
                           SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
      if (!w) return;
      FWindows[Form] = w;
      FForms[SDL_GetWindowID(w)] = Form;
      // The form learns where the window manager put the window.
      int x, y;
      SDL_GetWindowPosition(w, &x, &y);
      FUpdating = true;
      InputMove(Form, x, y);
      FUpdating = false;
    }
    SDL_ShowWindow(w);
    PresentAll(Form);
    WatchX11Window(w);
  }

  void FormHidden(TCustomForm* Form) override {
    if (SDL_Window* w = WindowOf(Form)) SDL_HideWindow(w);
  }

  void FormDestroying(TCustomForm* Form) override {
    auto it = FWindows.find(Form);
    if (it == FWindows.end()) return;
    FForms.erase(SDL_GetWindowID(it->second));
    ForgetX11Window(it->second);
    SDL_DestroyWindow(it->second);
    FWindows.erase(it);
  }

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
    SDL_Surface* dst = SDL_GetWindowSurface(w);
    if (!dst) return;
    TSurfaceData& s = buf->Surface();
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(s.Bits.data(), s.Width, s.Height, 32, s.Stride,
                                                          SDL_PIXELFORMAT_BGRA32);
    if (!src) return;
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect r{Area.Left, Area.Top, Area.Width(), Area.Height()};
    SDL_BlitSurface(src, &r, dst, &r);
    SDL_FreeSurface(src);
    SDL_UpdateWindowSurfaceRects(w, &r, 1);
  }

  void SetCursor(TCursor Cursor) override {
    SDL_SystemCursor id = SystemCursorOf(Cursor);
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
    for (SDL_Window* w : TakeX11WindowsFoundDestroyed()) {
      WindowDestroyed(w);
      any = true;
    }
    return any;
  }

  void WaitEvents(Integer TimeoutMs) override { SDL_WaitEventTimeout(nullptr, TimeoutMs); }

  void ShowMessageBox(const TKytString& Title, const TKytString& Text) override {
    std::string t = KytToUtf8(Title), m = KytToUtf8(Text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), nullptr);
  }

 private:
  SDL_Window* WindowOf(TCustomForm* f) {
    auto it = FWindows.find(f);
    return it == FWindows.end() ? nullptr : it->second;
  }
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
          InputMouseButton(f, b, down, Point(e.button.x, e.button.y), ShiftOf(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr)),
                           down && e.button.clicks == 2);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (TCustomForm* f = FormOf(e.wheel.windowID)) {
          int x, y;
          SDL_GetMouseState(&x, &y);
          InputMouseWheel(f, e.wheel.y * 120, Point(x, y), ShiftOf(SDL_GetModState(), 0));
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (TCustomForm* f = FormOf(e.key.windowID)) {
          Word vk = KeyOf(e.key.keysym.sym);
          if (!vk) break;
          bool down = e.type == SDL_KEYDOWN;
          InputKey(f, vk, down, ShiftOf(e.key.keysym.mod, 0));
          // Keys that produce characters of their own (text input covers
          // the printable ones).
          if (down && (vk == VK_BACK || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB))
            if (vk != VK_TAB) InputChar(f, static_cast<char16_t>(vk));
        }
        break;
      case SDL_TEXTINPUT:
        if (TCustomForm* f = FormOf(e.text.windowID))
          for (char16_t c : Utf8ToKyt(e.text.text)) InputChar(f, c);
        break;
      default: break;
    }
  }

  std::map<TCustomForm*, SDL_Window*> FWindows;
  std::map<Uint32, TCustomForm*> FForms;
  std::map<SDL_SystemCursor, SDL_Cursor*> FCursors;
  bool FUpdating = false;
};

}  // namespace

namespace {
std::string gStartError;
}  // namespace

TKytString SdlStartError() { return Utf8ToKyt(gStartError); }

std::unique_ptr<TWindowSystem> CreateSdlWindowSystem() {
  if (std::getenv("DISPLAY")) PrepareX11Watch();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    gStartError = SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
      SDL_GetNumVideoDisplays() < 1) {
    gStartError = driver ? std::string("no display for the video driver ") + driver : "no video driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_StartTextInput();
  StartX11Watch();
  return std::make_unique<TSdlWindowSystem>();
}

}  // namespace kyt
