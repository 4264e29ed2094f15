/*
 * Reaches the house designer through its hook table; a floor's z range is zeroed before the call,
 * so an empty hook leaves 0 and 0.
 */
#include "world/house_designer_requests.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

HouseDesignerRequests& TheHouseDesignerRequests() {
    return HookTable<HouseDesignerRequests>();
}

void GetHouseFloorZRange(int32_t level, int32_t& low, int32_t& high) {
    low = 0;
    high = 0;
    CallHook(&HouseDesignerRequests::floorZRange, level, low, high);
}
