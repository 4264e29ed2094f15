#pragma once

#include <cstdint>

struct GameAreaDimensions {
    int32_t width = 640, height = 480;
};

struct GameAreaPosition {
    int32_t x = 0, y = 0;
};

// The size of the game area: the client area of the main window, or the full-screen mode.
extern GameAreaDimensions GameAreaSize;
// Where the game area sits inside the client window.
extern GameAreaPosition GameAreaOffset;
