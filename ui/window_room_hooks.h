#pragma once

#include "gfx/geometry.h"

// What the shell is told when a window opens that needs more of the game area than it has: the
// size, from the game area's top left corner, that would show the window whole. The shell widens the
// main window towards it where it may.
struct WindowRoomHooks {
    void (*needsRoom)(Size size) = nullptr;
    // The window that needed the room has closed.
    void (*roomNoLongerNeeded)() = nullptr;
};

// Filled by the shell at start-up.
WindowRoomHooks& TheWindowRoomHooks();
