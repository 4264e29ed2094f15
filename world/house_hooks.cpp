#include "world/house_hooks.h"

WorldHouseHooks& TheWorldHouseHooks() {
    static WorldHouseHooks hooks;
    return hooks;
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
