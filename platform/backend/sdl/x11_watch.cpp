#include "platform/backend/sdl/x11_watch.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <set>

namespace kyt {

namespace {

using TErrorHandler = int (*)(Display*, XErrorEvent*);
using TSetErrorHandler = TErrorHandler (*)(TErrorHandler);
using TSync = int (*)(Display*, int);

TErrorHandler gPrevious = nullptr;
TSync gSync = nullptr;
Display* gDisplay = nullptr;
bool gStarted = false;
std::map<Window, SDL_Window*> gWatched;  // windows of the program, by X id
std::set<Window> gOurs;                  // every X id the program ever had
std::vector<Window> gErrored;            // watched ids that errors were about

// Errors about the program's own windows mean they were destroyed from
// outside; everything else goes to the handler that was there before.
int OnXError(Display* aDisplay, XErrorEvent* anError) {
  const Window id = static_cast<Window>(anError->resourceid);
  if (!gOurs.count(id)) return gPrevious ? gPrevious(aDisplay, anError) : 0;
  if (gWatched.count(id) && std::find(gErrored.begin(), gErrored.end(), id) == gErrored.end())
    gErrored.push_back(id);
  return 0;
}

Window XidOf(SDL_Window* aWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(aWindow, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  gDisplay = info.info.x11.display;
  return info.info.x11.window;
}

// The window behind a watched X id that is gone, or nullptr. SDL replaces
// a window's X window now and then (for its drawing surface): an id it
// replaced itself is no loss; the watch moves to the new one.
SDL_Window* LostWindow(Window anID) {
  auto it = gWatched.find(anID);
  if (it == gWatched.end()) return nullptr;
  SDL_Window* w = it->second;
  gWatched.erase(it);
  const Window now = XidOf(w);
  if (now != anID) {
    WatchX11Window(w);
    return nullptr;
  }
  return w;
}

}  // namespace

bool PrepareX11Watch() {
  if (gSync) return true;
  // Xlib is loaded (it stays loaded; SDL uses the same one) and the handler
  // installed before SDL starts: SDL keeps the handler it finds and puts it
  // back when it stops, when its last requests are flushed.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW);
  if (!xlib) return false;
  auto setHandler = reinterpret_cast<TSetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  auto sync = reinterpret_cast<TSync>(dlsym(xlib, "XSync"));
  if (!setHandler || !sync) return false;
  gPrevious = setHandler(OnXError);
  gSync = sync;
  return true;
}

bool StartX11Watch() {
  if (gStarted) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!gSync || !driver || SDL_strcmp(driver, "x11") != 0) return false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  gStarted = true;
  return true;
}

void WatchX11Window(SDL_Window* aWindow) {
  if (!gStarted || !aWindow) return;
  if (const Window id = XidOf(aWindow)) {
    gWatched[id] = aWindow;
    gOurs.insert(id);
  }
}

void ForgetX11Window(SDL_Window* aWindow) {
  for (auto it = gWatched.begin(); it != gWatched.end();) {
    if (it->second == aWindow)
      it = gWatched.erase(it);
    else
      ++it;
  }
}

void DestroyLostX11Window(SDL_Window* aWindow) {
  ForgetX11Window(aWindow);
  SDL_DestroyWindow(aWindow);
  // The errors about the requests on the lost window arrive now, while
  // they are absorbed (SDL puts the previous handler back when it stops).
  if (gStarted && gDisplay) gSync(gDisplay, 0);
}

SDL_Window* DestroyedX11Window(const SDL_Event& anEvent) {
  if (anEvent.type != SDL_SYSWMEVENT || !anEvent.syswm.msg || anEvent.syswm.msg->subsystem != SDL_SYSWM_X11)
    return nullptr;
  const XEvent& x = anEvent.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify) return nullptr;
  return LostWindow(x.xdestroywindow.window);
}

std::vector<SDL_Window*> TakeX11WindowsFoundDestroyed() {
  std::vector<Window> ids;
  ids.swap(gErrored);
  std::vector<SDL_Window*> r;
  for (Window id : ids)
    if (SDL_Window* w = LostWindow(id)) r.push_back(w);
  return r;
}

}  // namespace kyt
