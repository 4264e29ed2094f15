#include "world/repaint_hooks.h"

#include "core/hook_tables.h"
#include "world/mobile.h"

RepaintHooks& TheRepaintHooks() {
    return HookTable<RepaintHooks>();
}

void InvalidateWorldObject(WorldObject* object) {
    if (auto hook = TheRepaintHooks().invalidateWorldObject) {
        hook(object);
    }
}

void InvalidateLightArea(WorldObject* object) {
    if (auto hook = TheRepaintHooks().invalidateLightArea) {
        hook(object);
    }
}

void InvalidateObjectsOnRangeChange(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY,
                                    int32_t newRange, bool forced) {
    if (auto hook = TheRepaintHooks().invalidateObjectsOnRangeChange) {
        hook(oldX, oldY, oldRange, newX, newY, newRange, forced);
    }
}

void InvalidateEquipmentLights(Mobile* mobile) {
    if (mobile == nullptr || !mobile->inCell) {
        return;
    }
    for (int32_t layer = 0; layer <= Layer::Mount; ++layer) {
        DynamicObject* item = mobile->layers[static_cast<size_t>(layer)];
        if (item != nullptr && item->IsLightGiving()) {
            InvalidateLightArea(item);
        }
    }
}
