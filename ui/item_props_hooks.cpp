/*
 * Gives access to the hooks of the hover item-properties window.
 */
#include "ui/item_props_hooks.h"

#include "core/hook_tables.h"

ItemPropsHooks& TheItemPropsHooks() {
    return HookTable<ItemPropsHooks>();
}
