#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"

class LandTile;
class StretchedLandTile;
class WorldObject;

// The view's part of setting up a land tile: a stretched tile works out once what it draws with
// (back-facing flag, corner lights from the neighbouring cells' normals, triangles, highest corners).
void PrepareLandTileForView(WorldObject* tile);
void ComputeStretchedLandShading(StretchedLandTile& tile);

// Bounds in world pixels.
void ComputeLandTileBounds(LandTile& tile);
void ComputeStretchedLandTileBounds(StretchedLandTile& tile);

// Draw the tile through the painter, cut to the clip (view pixels) as well.
void DrawLandTile(const Painter& painter, const LandTile& tile, const Rect& clip);
void DrawStretchedLandTile(const Painter& painter, const StretchedLandTile& tile, const Rect& clip);
