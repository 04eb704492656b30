// Choosing and installing the window system of the process.
//
// KYT_BACKEND=sdl or KYT_BACKEND=headless chooses; without it the sdl
// backend is used when a display can be opened, the headless one otherwise.
// Only that automatic choice falls back: a backend asked for by name that
// cannot start, or a name that is no backend, is an error.
#pragma once

#include "platform/rtl/types.h"

namespace kyt {

// Installs the chosen backend (see above) and answers its name ("sdl" or
// "headless"). Raises Exception, with a message naming the setting and
// why, for a backend asked for by name that cannot start or is unknown.
TKytString InstallBackend();
// Installs the named backend; false when it cannot start (nothing changes).
bool InstallBackend(const TKytString& Name);
// The name of the installed backend, empty when none is installed.
TKytString BackendName();

}  // namespace kyt
