#pragma once

#include <cstdint>

// Redraw requests of the world view after the art or the tile data of a graphic changed.
void InvalidateLandTilesWithGraphic(int32_t landTileId);
void RefreshObjectsWithGraphic(int32_t staticGraphic);
