#pragma once

#include <cstdint>

class WorldObject;

// Which object the world view shows at a point. The view fills it at start-up; an empty hook answers
// null.
struct ScreenPickHooks {
    // The front-most object whose picture covers a point of the world view (view-local coordinates);
    // land tiles are passed over when skipLand is set.
    WorldObject* (*pickObjectAtScreen)(int32_t x, int32_t y, bool skipLand) = nullptr; // empty: null
};
ScreenPickHooks& TheScreenPickHooks();
