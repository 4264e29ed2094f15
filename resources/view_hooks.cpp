#include "resources/view_hooks.h"

ResourcesViewHooks& TheResourcesViewHooks() {
    static ResourcesViewHooks hooks;
    return hooks;
}

void InvalidateLandTilesWithGraphic(int32_t landTileId) {
    if (auto hook = TheResourcesViewHooks().invalidateLandTilesWithGraphic) {
        hook(landTileId);
    }
}

void RefreshObjectsWithGraphic(int32_t staticGraphic) {
    if (auto hook = TheResourcesViewHooks().refreshObjectsWithGraphic) {
        hook(staticGraphic);
    }
}
