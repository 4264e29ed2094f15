#pragma once

#include <SDL.h>

namespace platform {

// The descriptor of the window system connection the window lives on, which becomes readable when the
// window system has something for the program; -1 where it cannot be had (drivers other than X11).
int WindowSystemConnection(SDL_Window* window);

} // namespace platform
