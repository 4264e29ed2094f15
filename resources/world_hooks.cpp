#include "resources/world_hooks.h"

#include "core/hook_tables.h"

ResourcesWorldHooks& TheResourcesWorldHooks() {
    return HookTable<ResourcesWorldHooks>();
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
