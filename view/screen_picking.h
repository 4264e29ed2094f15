#pragma once

#include <cstdint>

class WorldObject;

// The front-most object whose picture covers a point of the world view (view-local coordinates);
// land tiles are passed over when skipLand is set.
WorldObject* PickObjectAtScreen(int32_t x, int32_t y, bool skipLand);
