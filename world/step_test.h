#pragma once

#include <cstdint>

// Whether the walker may go from the neighbouring cell (x - dx[d], y - dy[d]) at height z into
// (x, y) in direction d; on success newZ is the height it stands at there.
bool CanStepTo(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t& newZ);
