/*
 * Hands out the table of requests to the view, and uses it to repaint the light around a mobile's
 * worn items.
 */
#include "world/object_view_requests.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "world/mobile.h"

ObjectViewRequests& TheObjectViewRequests() {
    return HookTable<ObjectViewRequests>();
}

void InvalidateEquipmentLights(Mobile* mobile) {
    if (mobile == nullptr || !mobile->inCell) {
        return;
    }
    // The mount layer is included, and layers with nothing worn hold null.
    for (int32_t layer = 0; layer <= Layer::Mount; ++layer) {
        DynamicObject* item = mobile->layers[static_cast<size_t>(layer)];
        if (item != nullptr && item->IsLightGiving()) {
            CallHook(&ObjectViewRequests::invalidateLightArea, item);
        }
    }
}
