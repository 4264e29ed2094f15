#pragma once

#include "gfx/geometry.h"

#include <cstdint>

// Where the game is shown in the main window, kept together because the back end, the cursor and
// the windows read them as one picture of the screen.
struct DisplayGeometry {
    // The size of the game area: the main window's client area, at least the view's size (640 x 480
    // at start).
    Size GameAreaSize{640, 480};
    // Where the game area sits inside the client window.
    Point GameAreaOffset;
    // The world view's ring start: the screen buffer pixel shown at the top left of the game area.
    // The world view moves it to scroll; the display back end and the cursor only read it.
    int32_t ScreenRingStart = 0;
};

DisplayGeometry& TheDisplayGeometry();
