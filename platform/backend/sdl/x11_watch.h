// Windows destroyed from outside the program (a window manager that kills
// them, xdotool windowclose): on X11 the window system reports errors for
// every later request on such a window, and Xlib's default answer to an
// error ends the process. These helpers watch the program's own X windows:
// errors about them are absorbed, and their destruction is reported so
// that the backend treats it as a close. On other video drivers they do
// nothing.
#pragma once

#include <SDL.h>

#include <vector>

namespace kyt {

// Installs the error handler; called before the video subsystem starts.
// False when Xlib cannot be loaded.
bool PrepareX11Watch();
// Starts watching (once the video subsystem runs); false when the driver is
// not X11 or Xlib could not be loaded.
bool StartX11Watch();
// Watches a window of the program.
void WatchX11Window(SDL_Window* aWindow);
// Stops watching a window before the program destroys it (errors about it
// are still absorbed).
void ForgetX11Window(SDL_Window* aWindow);
// Destroys the SDL window of a window destroyed from outside, absorbing
// the errors that causes.
void DestroyLostX11Window(SDL_Window* aWindow);
// The window an SDL_SYSWMEVENT says was destroyed, or nullptr.
SDL_Window* DestroyedX11Window(const SDL_Event& anEvent);
// Windows found destroyed through the errors about them since the last call.
std::vector<SDL_Window*> TakeX11WindowsFoundDestroyed();

}  // namespace kyt
