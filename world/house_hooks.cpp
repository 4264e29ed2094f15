/*
 * Gives walking its way to the house designer, through a table of hooks.
 */
#include "world/house_hooks.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

WorldHouseHooks& TheWorldHouseHooks() {
    return HookTable<WorldHouseHooks>();
}

void GetHouseFloorZRange(int32_t level, int32_t& low, int32_t& high) {
    low = 0;
    high = 0;
    CallHook(&WorldHouseHooks::floorZRange, level, low, high);
}
