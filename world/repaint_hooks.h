#pragma once

#include <cstdint>

class Mobile;
class WorldObject;

// An object changed where it stands, what it shows or what it lights: the world view paints its
// rectangles again. The view fills these at start-up; an empty hook does nothing.
struct RepaintHooks {
    // Adds the screen rectangle of a placed object to the view's dirty rectangles; nothing for an
    // object that is not placed.
    void (*invalidateWorldObject)(WorldObject* object) = nullptr;
    // Invalidates the screen rectangle the object's light picture covers.
    void (*invalidateLightArea)(WorldObject* object) = nullptr;
    void (*invalidateObjectsOnRangeChange)(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX,
                                           int32_t newY, int32_t newRange, bool forced) = nullptr;
};
RepaintHooks& TheRepaintHooks();

// Invalidates the light areas of the mobile's worn lights; nothing for a mobile not in a cell.
void InvalidateEquipmentLights(Mobile* mobile);
