#pragma once

#include "gfx/geometry.h"

#include <cstdint>

class WorldObject;

// Draws an object of the grid into the render pass's painter, clipped to the clip (view pixels).
// The added tile flags are or-ed into a static's own for this draw only (the render pass draws
// hidden foliage translucent that way).
void DrawWorldObject(WorldObject* object, const Rect& clip, uint32_t addedTileFlags);
// Sets the object's world-pixel rectangle.
void ComputeWorldObjectBounds(WorldObject* object);
