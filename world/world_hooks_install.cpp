#include "world/world_hooks_install.h"

#include "resources/world_hooks.h"
#include "world/tile_lists.h"

void InstallWorldHooks() {
    InstallWorldStubs();
    ResourcesWorldHooks& resources = TheResourcesWorldHooks();
    resources.rebuildLightAndAnimatedLists = RebuildLightAndAnimatedLists;
    resources.stepAnimatedObjects = StepAnimatedObjects;
}
