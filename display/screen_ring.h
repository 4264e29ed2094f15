#pragma once

#include <cstdint>

// The world view's ring start: the screen buffer pixel shown at the top left of the game area. The
// world view moves it to scroll; the display back end and the cursor only read it.
extern int32_t ScreenRingStart;
