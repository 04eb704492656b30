#include "platform/backend/backend.h"

#include <cstdlib>

#include "platform/backend/headless/headless.h"
#include "platform/backend/sdl/sdlbackend.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {

bool InstallBackend(const TKytString& Name) {
  std::unique_ptr<TWindowSystem> ws;
  if (SameText(Name, u"sdl")) ws = CreateSdlWindowSystem();
  else if (SameText(Name, u"headless")) ws = CreateHeadlessWindowSystem();
  if (!ws) return false;
  SetWindowSystem(std::move(ws));
  return true;
}

namespace {

// Without a display to connect to, probing the window system's drivers
// only prints their complaints.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

TKytString InstallBackend() {
  const char* env = std::getenv("KYT_BACKEND");
  const TKytString wanted = env ? Utf8ToKyt(env) : TKytString();
  if (wanted.empty()) {
    // The automatic choice: a real window when there is a display.
    if (!(HasDisplay() && InstallBackend(u"sdl"))) InstallBackend(u"headless");
    return BackendName();
  }
  // A backend asked for by name runs, or the program is told why not.
  const TKytString prefix = u"KYT_BACKEND=" + wanted;
  if (!SameText(wanted, u"sdl") && !SameText(wanted, u"headless"))
    throw Exception(prefix + u" names no backend (use \"sdl\" or \"headless\")");
  const TKytString name = LowerCase(wanted);
  if (name == u"sdl" && !HasDisplay())
    throw Exception(prefix + u": the sdl backend cannot start (no display: DISPLAY and WAYLAND_DISPLAY are not set)");
  if (!InstallBackend(name))
    throw Exception(prefix + u": the " + name + u" backend cannot start (" + SdlStartError() + u")");
  return BackendName();
}

TKytString BackendName() {
  TWindowSystem* ws = WindowSystem();
  return ws ? ws->Name() : TKytString();
}

}  // namespace kyt
