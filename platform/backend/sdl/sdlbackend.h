// The sdl backend: one real window per visible top-level form, mouse and
// keyboard input, cursors, resizing and presenting of the form's back buffer
// (SDL2).
#pragma once

#include <memory>

#include "platform/vcl/windowsystem.h"

namespace kyt {

// nullptr when no display can be opened (SdlStartError tells why).
std::unique_ptr<TWindowSystem> CreateSdlWindowSystem();
// Why the last CreateSdlWindowSystem failed.
TKytString SdlStartError();

}  // namespace kyt
