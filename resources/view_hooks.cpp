/*
 * Hands out the world view's redraw hooks, obtained from HookTable.
 */
#include "resources/view_hooks.h"

#include "core/hook_tables.h"

ResourcesViewHooks& TheResourcesViewHooks() {
    return HookTable<ResourcesViewHooks>();
}
