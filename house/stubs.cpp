// Services of the house designer whose own code is not written yet.
#include "house/house_designer_services.h"
#include "house/house_hooks_install.h"
#include "settings/option_hooks.h"
#include "world/house_hooks.h"

void HouseDesignCache::ApplySizeLimit() {}
void ResetOpenHouseDesignerTool() {}

namespace {

// No house is being designed: no tool, and every floor at 0.
int32_t NoTool() {
    return -1;
}
void FloorAtGround(int32_t, int32_t& low, int32_t& high) {
    low = 0;
    high = 0;
}
bool CannotPlace(int32_t, int32_t) {
    return false;
}
void ClearNothing(HouseDesignValidator*) {}
void AddNothing(HouseDesignValidator*, int32_t, int32_t, int32_t, uint16_t) {}

} // namespace

void InstallHouseStubs() {
    TheOptionHooks().applyHouseCacheSizeLimit = HouseDesignCache::ApplySizeLimit;
    WorldHouseHooks& world = TheWorldHouseHooks();
    world.currentTool = NoTool;
    world.floorZRange = FloorAtGround;
    world.canPlaceAt = CannotPlace;
    world.clearValidator = ClearNothing;
    world.addToValidator = AddNothing;
}
