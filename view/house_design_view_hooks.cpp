/*
 * Hands out the HouseDesignViewHooks set from HookTable by reference.
 */
#include "view/house_design_view_hooks.h"

#include "core/hook_tables.h"

HouseDesignViewHooks& TheHouseDesignViewHooks() {
    return HookTable<HouseDesignViewHooks>();
}
