#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"

#include <cstdint>

class WorldObject;

// Draws an object of the grid through the painter, cut to the clip (view pixels) as well.
// The added tile flags are or-ed into a static's own for this draw only (the render pass draws
// hidden foliage translucent that way).
void DrawWorldObject(Painter& painter, WorldObject* object, const Rect& clip, uint32_t addedTileFlags);
// Sets the object's world-pixel rectangle.
void ComputeWorldObjectBounds(WorldObject* object);
