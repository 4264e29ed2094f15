#pragma once

#include "display/display_geometry.h"

#include <cstdint>

namespace testkit {

// The game area and the screen ring where a test wants them, set together, so that no test keeps an
// offset or a ring start that an earlier step left behind.
inline void SetDisplayGeometry(Size gameAreaSize, Point gameAreaOffset = {}, int32_t screenRingStart = 0) {
    TheDisplayGeometry() = {gameAreaSize, gameAreaOffset, screenRingStart};
}

} // namespace testkit
