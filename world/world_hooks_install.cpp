#include "world/world_hooks_install.h"

#include "resources/world_hooks.h"
#include "settings/option_hooks.h"
#include "world/player_services.h"
#include "world/tile_lists.h"
#include "world/world_update_services.h"

void InstallWorldHooks() {
    TheOptionHooks().updatePlayerWalkDrawZ = UpdatePlayerWalkDrawZ;
    TheOptionHooks().setColorOutOfRange = SetColorOutOfRange;
    ResourcesWorldHooks& resources = TheResourcesWorldHooks();
    resources.rebuildLightAndAnimatedLists = RebuildLightAndAnimatedLists;
    resources.stepAnimatedObjects = StepAnimatedObjects;
}
