#pragma once

#include "gfx/geometry.h"

// The size of the game area: the main window's client area, at least the view's size (640 x 480 at
// start).
extern Size GameAreaSize;
// Where the game area sits inside the client window.
extern Point GameAreaOffset;
