/*
 * Hands out the world model's update hooks, obtained from HookTable.
 */
#include "resources/world_hooks.h"

#include "core/hook_tables.h"

ResourcesWorldHooks& TheResourcesWorldHooks() {
    return HookTable<ResourcesWorldHooks>();
}
