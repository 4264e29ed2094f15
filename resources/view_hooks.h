#pragma once

#include <cstdint>

// Redraw requests of the world view after the art or the tile data of a graphic changed. The view
// fills these at start-up; an empty hook does nothing.
struct ResourcesViewHooks {
    void (*invalidateLandTilesWithGraphic)(int32_t landTileId) = nullptr;
    void (*refreshObjectsWithGraphic)(int32_t staticGraphic) = nullptr;
};
ResourcesViewHooks& TheResourcesViewHooks();
