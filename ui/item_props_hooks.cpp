#include "ui/item_props_hooks.h"

#include "core/hook_tables.h"

ItemPropsHooks& TheItemPropsHooks() {
    return HookTable<ItemPropsHooks>();
}

void ItemProps::Hide() {
    if (auto hook = TheItemPropsHooks().hideItemProps) {
        hook();
    }
}

void ItemProps::Tick() {
    if (auto hook = TheItemPropsHooks().tickItemProps) {
        hook();
    }
}
