/*
 * Hands out the hook table through which a lift from a container reaches its window.
 */
#include "world/item_lift_hooks.h"

#include "core/hook_tables.h"

ItemLiftHooks& TheItemLiftHooks() {
    return HookTable<ItemLiftHooks>();
}
