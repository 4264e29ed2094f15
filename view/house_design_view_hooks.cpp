#include "view/house_design_view_hooks.h"

#include "core/hook_tables.h"

HouseDesignViewHooks& TheHouseDesignViewHooks() {
    return HookTable<HouseDesignViewHooks>();
}

int32_t HouseDesignTintOf(const StaticObject& object) {
    auto hook = TheHouseDesignViewHooks().tintOf;
    return hook != nullptr ? hook(object) : -1;
}

bool IsHiddenByHouseDesign(const StaticObject& object) {
    auto hook = TheHouseDesignViewHooks().hidesObject;
    return hook != nullptr && hook(object);
}

void TellHouseDesignPointerMoved() {
    if (auto hook = TheHouseDesignViewHooks().pointerMoved) {
        hook();
    }
}

bool GiveHouseDesignPress() {
    auto hook = TheHouseDesignViewHooks().pressTaken;
    return hook != nullptr && hook();
}

bool GiveHouseDesignTarget(WorldObject* object) {
    auto hook = TheHouseDesignViewHooks().targetTaken;
    return hook != nullptr && hook(object);
}
