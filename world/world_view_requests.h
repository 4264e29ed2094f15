#pragma once

#include <cstdint>
#include <span>

struct PathPoint;
class WorldObject;

// What the world model asks of the world view as a whole: scrolling after a walk, the light level,
// which object lies under a point, the path follower and the effect sequence the server holds
// open. The view fills these at start-up; an empty hook does nothing (or answers the value named
// beside it), which is what the world model's own tests see.
struct WorldViewRequests {
    // The player walked: the view scrolls, and what is drawn over it moves along.
    void (*scrollView)(int32_t dx, int32_t dy) = nullptr;
    void (*shiftEffects)(int32_t dx, int32_t dy) = nullptr;
    void (*shiftWeather)(int32_t dx, int32_t dy) = nullptr;
    // Recomputes the height above which objects are hidden while the player stands under a roof.
    void (*updateRoofClipHeight)() = nullptr;
    bool (*isViewFrozen)() = nullptr; // empty: false

    // The global light level the server sets, 0 (bright) to 31.
    int32_t (*globalLightLevel)() = nullptr; // empty: 0
    void (*setGlobalLightLevel)(int32_t level) = nullptr;

    // The front-most object whose picture covers a point of the world view (view-local coordinates);
    // land tiles are passed over when skipLand is set.
    WorldObject* (*pickObjectAtScreen)(int32_t x, int32_t y, bool skipLand) = nullptr; // empty: null

    // The path follower takes a copy of the cells from the start to the goal.
    void (*followPath)(std::span<const PathPoint> path) = nullptr;

    // While the server holds an effect sequence open, effects, sounds and animations are recorded into
    // it instead of being played.
    bool (*isEffectSequenceOpen)() = nullptr; // empty: false
    void (*appendToEffectSequence)(uint8_t typeCode, std::span<const uint8_t> record) = nullptr;
};
WorldViewRequests& TheWorldViewRequests();
