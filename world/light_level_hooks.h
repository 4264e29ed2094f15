#pragma once

#include <cstdint>

// The world view keeps the global light level the server sets. The view fills these at start-up; an
// empty hook does nothing (or answers the value named beside it).
struct LightLevelHooks {
    // The global light level of the world view, 0 (bright) to 31.
    int32_t (*globalLightLevel)() = nullptr; // empty: 0
    void (*setGlobalLightLevel)(int32_t level) = nullptr;
};
LightLevelHooks& TheLightLevelHooks();
