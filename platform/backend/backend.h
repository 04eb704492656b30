// Choosing and installing the window system of the process.
//
// KYT_BACKEND=sdl or KYT_BACKEND=headless chooses; without it the sdl
// backend is used when a display can be opened, the headless one otherwise.
#pragma once

#include "platform/rtl/types.h"

namespace kyt {

// Installs the chosen backend (see above) and answers its name ("sdl" or
// "headless"). A backend that was asked for by name but cannot start is
// reported on stderr and replaced by the headless one.
TKytString InstallBackend();
// Installs the named backend; false when it cannot start (nothing changes).
bool InstallBackend(const TKytString& Name);
// The name of the installed backend, empty when none is installed.
TKytString BackendName();

}  // namespace kyt
