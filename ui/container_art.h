#pragma once

#include "gfx/geometry.h"

#include <cstdint>

// The container window art of an item graphic (9 for graphics without one of their own).
int32_t GetContainerGumpArt(uint16_t itemGraphic);
// Where item pictures may lie in a container window of that art: left, top, right, bottom.
Rect GetContainerDropArea(int32_t gumpArt);
