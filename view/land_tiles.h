#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"

class LandTile;
class StretchedLandTile;

// The view's part of setting up a stretched land tile: what it draws with, worked out once
// (back-facing flag, corner lights from the neighbouring cells' normals, triangles, highest corners).
void ComputeStretchedLandShading(StretchedLandTile& tile);

// Bounds in world pixels.
void ComputeLandTileBounds(LandTile& tile);
void ComputeStretchedLandTileBounds(StretchedLandTile& tile);

// Draw the tile through the painter, cut to the clip (view pixels) as well.
void DrawLandTile(const Painter& painter, const LandTile& tile, const Rect& clip);
void DrawStretchedLandTile(const Painter& painter, const StretchedLandTile& tile, const Rect& clip);
