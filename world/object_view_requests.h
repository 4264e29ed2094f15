#pragma once

#include "gfx/geometry.h"

#include <cstdint>

class DynamicObject;
class Gump;
class Mobile;
class StretchedLandTile;
class WorldObject;

// What the world model asks of the world view for each of its objects: the picture's bounds, hiding
// and hit tests, the list of running actions, the name plate and the rectangles to paint again. The
// objects' own methods call these; the view fills them at start-up. An empty hook does nothing (or
// answers the value named beside it), which is what the world model's own tests see.
struct ObjectViewRequests {
    void (*computeBounds)(WorldObject* object) = nullptr;
    bool (*isHidden)(const WorldObject* object) = nullptr; // empty: false
    // After a stretched land tile took its graphic, position and corners. A flat tile has nothing for
    // the view to prepare.
    void (*prepareStretchedLandTile)(StretchedLandTile* tile) = nullptr;
    void (*overheadAnchor)(const DynamicObject* object, int32_t& anchorX,
                           int32_t& anchorY) = nullptr; // empty: (0, 0)
    void (*computeAnimatedBounds)(Mobile* mobile) = nullptr;
    bool (*hitTest)(const Mobile* mobile, int32_t screenX, int32_t screenY) = nullptr; // empty: false
    bool (*mountIconRect)(const Mobile* mobile, Rect& rect) = nullptr;                 // empty: false

    // A mobile starts an action: the view's list of running actions takes it in once.
    void (*addToAnimationList)(Mobile* mobile) = nullptr;
    // Takes a mobile out of the list (its running action cleared); true when its death action ended
    // and its death record was resolved.
    bool (*removeFromAnimationList)(Mobile* mobile, bool release) = nullptr; // empty: false

    // A name plate moves above its object again, or goes when the object is gone or off screen.
    void (*namePlateFollowObject)(Gump* namePlate) = nullptr;

    // Adds the screen rectangle of a placed object to the view's dirty rectangles; nothing for an
    // object that is not placed.
    void (*invalidateWorldObject)(WorldObject* object) = nullptr;
    // Invalidates the screen rectangle the object's light picture covers.
    void (*invalidateLightArea)(WorldObject* object) = nullptr;
    // The objects on screen whose in-range answer differs between the old and the new centre and
    // range paint again; forced also repaints every object outside the new range.
    void (*invalidateObjectsOnRangeChange)(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX,
                                           int32_t newY, int32_t newRange, bool forced) = nullptr;
};
ObjectViewRequests& TheObjectViewRequests();

// Invalidates the light areas of the mobile's worn lights; nothing for a mobile not in a cell.
void InvalidateEquipmentLights(Mobile* mobile);
