#include "resources/view_hooks.h"

#include "core/hook_tables.h"

ResourcesViewHooks& TheResourcesViewHooks() {
    return HookTable<ResourcesViewHooks>();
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
