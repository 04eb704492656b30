#include "platform/backend/backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/backend/headless/headless.h"
#include "platform/backend/sdl/sdlbackend.h"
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
  TKytString wanted = env ? Utf8ToKyt(env) : TKytString();
  if (!wanted.empty()) {
    if (InstallBackend(wanted)) return BackendName();
    std::fprintf(stderr, "The backend \"%s\" cannot start; using headless.\n", env);
  } else if (HasDisplay() && InstallBackend(u"sdl")) {
    return BackendName();
  }
  InstallBackend(u"headless");
  return BackendName();
}

TKytString BackendName() {
  TWindowSystem* ws = WindowSystem();
  return ws ? ws->Name() : TKytString();
}

}  // namespace kyt
