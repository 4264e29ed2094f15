#pragma once

#include "ui/gump_rect.h"

#include <cstdint>

// The container window art of an item graphic (9 for graphics without one of their own).
int32_t GetContainerGumpArt(uint16_t itemGraphic);
// Where item pictures may lie in a container window of that art: left, top, right, bottom.
GumpRect GetContainerDropArea(int32_t gumpArt);
