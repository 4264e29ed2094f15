#pragma once

#include <cstdint>

// The player walked: the world view scrolls, and what is drawn over it moves along. The view fills
// these at start-up; an empty hook does nothing (or answers the value named beside it).
struct ViewScrollHooks {
    void (*scrollView)(int32_t dx, int32_t dy) = nullptr;
    void (*shiftEffects)(int32_t dx, int32_t dy) = nullptr;
    void (*shiftWeather)(int32_t dx, int32_t dy) = nullptr;
    // Recomputes the height above which objects are hidden while the player stands under a roof.
    void (*updateRoofClipHeight)() = nullptr;
    bool (*isViewFrozen)() = nullptr; // empty: false
};
ViewScrollHooks& TheViewScrollHooks();
