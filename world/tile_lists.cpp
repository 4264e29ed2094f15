/*
 * Rebuilds the world model's lists of light sources and animated objects from the tile flags, and
 * moves the animated objects to their next graphic.
 */
#include "world/tile_lists.h"

#include "core/call_hook.h"
#include "resources/anim_data.h"
#include "resources/tile_data.h"
#include "world/object_view_requests.h"
#include "world/world_model.h"

void RebuildLightAndAnimatedLists() {
    WorldModel& model = TheWorldModel();
    // Always takes the front object, since each removal changes the list being walked. Every light
    // is out, with its flag cleared, before the loop below adds any again.
    while (StaticObject* light = model.lightSources.Front()) {
        model.lightSources.Remove(*light);
        light->inLightList = 0;
        CallHook(&ObjectViewRequests::invalidateLightArea, light);
    }
    model.animatedObjects.Clear();
    for (StaticObject& object : model.placedObjects) {
        if ((object.BaseTile().flags & TileFlags::Animated) != 0) {
            model.animatedObjects.PushFront(object);
        }
        if (object.IsLightGiving()) {
            model.lightSources.PushFront(object);
            object.inLightList = 1;
            CallHook(&ObjectViewRequests::invalidateLightArea, &object);
        }
    }
}

void StepAnimatedObjects() {
    for (StaticObject& object : TheWorldModel().animatedObjects) {
        const auto offset = AnimData::AdvanceFrame(object.graphic);
        // No offset, or the one already shown, costs no repaint.
        if (offset && *offset != object.animationOffset) {
            object.animationOffset = *offset;
            CallHook(&ObjectViewRequests::invalidateWorldObject, &object);
        }
    }
}
