#pragma once

#include "gfx/geometry.h"
#include "platform/events.h"

// What the display back end and the windows ask of the application's main window. The shell fills
// these at start-up; an empty hook does nothing.
struct MainWindowRequests {
    // The main window's handling of one event, as if the platform had sent it.
    void (*mainWindowProc)(const platform::Event& event) = nullptr;
    void (*sendFullScreenToggle)() = nullptr;
    // A window opened that needs more of the game area than it has: the size, from the game area's
    // top left corner, that would show it whole. The main window widens towards it where it may.
    void (*needsRoom)(Size size) = nullptr;
    // The window that needed the room has closed.
    void (*roomNoLongerNeeded)() = nullptr;
};
MainWindowRequests& TheMainWindowRequests();
