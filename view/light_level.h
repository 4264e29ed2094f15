#pragma once

#include <cstdint>

// The global light level of the world view, 0 (bright) to 31.
int32_t GetGlobalLightLevel();
void SetGlobalLightLevel(int32_t level);
