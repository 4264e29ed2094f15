#pragma once

#include "platform/geometry.h"

#include <SDL.h>

#include <optional>

namespace platform {

// The descriptor of the window system connection the window lives on, which becomes readable when the
// window system has something for the program; -1 where it cannot be had (drivers other than X11).
int WindowSystemConnection(SDL_Window* window);

// When the X server the window lives on goes away, the program says so on its standard error and ends
// at once with exit code 1: nothing may talk to the X server any more, so no window is closed and no
// exit handler runs (closing the window would wait for the X server for ever). Nothing for other
// drivers.
void EndWhenWindowSystemIsLost(SDL_Window* window);

// The size the window system gives the window now (on X11, asked of the X server); nothing for other
// drivers. SDL reports the size it asked for, which a window nobody resizes never gets.
std::optional<Size> WindowSystemWindowSize(SDL_Window* window);

// Whether a window manager runs on the window's X server (one that honours a request for a full-screen
// window); true for other drivers, whose desktops always have one.
bool WindowManagerRuns(SDL_Window* window);

// What the program says when its X server has gone; exposed for its test.
inline constexpr char LostDisplayMessage[] =
    "qx: the program lost its display (the X server went away) and ends\n";
[[noreturn]] void EndForLostDisplay();

} // namespace platform
