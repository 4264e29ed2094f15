/*
 * Returns the window hook table by reference, so assigned hooks last.
 */
#include "world/container_window_hooks.h"

#include "core/hook_tables.h"

ContainerWindowHooks& TheContainerWindowHooks() {
    return HookTable<ContainerWindowHooks>();
}
