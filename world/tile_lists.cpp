#include "world/tile_lists.h"

#include "resources/anim_data.h"
#include "resources/tile_data.h"
#include "world/repaint_hooks.h"
#include "world/world_model.h"

void RebuildLightAndAnimatedLists() {
    WorldModel& model = TheWorldModel();
    while (StaticObject* light = model.lightSources.Front()) {
        model.lightSources.Remove(*light);
        light->inLightList = 0;
        InvalidateLightArea(light);
    }
    model.animatedObjects.Clear();
    for (StaticObject& object : model.placedObjects) {
        if ((object.BaseTile().flags & TileFlags::Animated) != 0) {
            model.animatedObjects.PushFront(object);
        }
        if (object.IsLightGiving()) {
            model.lightSources.PushFront(object);
            object.inLightList = 1;
            InvalidateLightArea(&object);
        }
    }
}

void StepAnimatedObjects() {
    for (StaticObject& object : TheWorldModel().animatedObjects) {
        const auto offset = AnimData::AdvanceFrame(object.graphic);
        if (offset && *offset != object.animationOffset) {
            object.animationOffset = *offset;
            InvalidateWorldObject(&object);
        }
    }
}
