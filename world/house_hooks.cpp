#include "world/house_hooks.h"

#include "core/hook_tables.h"

WorldHouseHooks& TheWorldHouseHooks() {
    return HookTable<WorldHouseHooks>();
}

int32_t HouseDesignerTool() {
    auto hook = TheWorldHouseHooks().currentTool;
    return hook != nullptr ? hook() : -1;
}

void GetHouseFloorZRange(int32_t level, int32_t& low, int32_t& high) {
    low = 0;
    high = 0;
    if (auto hook = TheWorldHouseHooks().floorZRange) {
        hook(level, low, high);
    }
}

bool HouseDesignerCanPlaceAt(int32_t x, int32_t y) {
    auto hook = TheWorldHouseHooks().canPlaceAt;
    return hook != nullptr && hook(x, y);
}

void ClearHouseDesignValidator(HouseDesignValidator* validator) {
    if (auto hook = TheWorldHouseHooks().clearValidator) {
        hook(validator);
    }
}

void AddToHouseDesignValidator(HouseDesignValidator* validator, int32_t x, int32_t y, int32_t z,
                               uint16_t graphic) {
    if (auto hook = TheWorldHouseHooks().addToValidator) {
        hook(validator, x, y, z, graphic);
    }
}

bool IsHouseDesignerActive() {
    auto hook = TheWorldHouseHooks().isDesignerActive;
    return hook != nullptr && hook();
}

void RefreshHouseDesignerAfterStep() {
    if (auto hook = TheWorldHouseHooks().refreshAfterStep) {
        hook();
    }
}

int32_t HouseDesignerViewHeightOffset() {
    auto hook = TheWorldHouseHooks().viewHeightOffset;
    return hook != nullptr ? hook() : 0;
}
