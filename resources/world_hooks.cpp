#include "resources/world_hooks.h"

ResourcesWorldHooks& TheResourcesWorldHooks() {
    static ResourcesWorldHooks hooks;
    return hooks;
}

void WorldRebuildLightAndAnimatedLists() {
    if (auto hook = TheResourcesWorldHooks().rebuildLightAndAnimatedLists) {
        hook();
    }
}

void WorldStepAnimatedObjects() {
    if (auto hook = TheResourcesWorldHooks().stepAnimatedObjects) {
        hook();
    }
}
