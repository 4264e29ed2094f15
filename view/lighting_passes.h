#pragma once

#include "gfx/geometry.h"

// The lighting of a rectangle of the view (view pixels) just drawn: each pixel scaled by its
// light level, and repacked when the screen is 5-6-5.
void MonoLightingPass(const Rect& rect);
void ColouredLightingPass(const Rect& rect);
