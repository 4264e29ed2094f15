/*
 * Returns the reach hook table by reference, so assigned hooks last.
 */
#include "world/container_reach_hooks.h"

#include "core/hook_tables.h"

ContainerReachHooks& TheContainerReachHooks() {
    return HookTable<ContainerReachHooks>();
}
