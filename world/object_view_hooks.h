#pragma once

#include "gfx/geometry.h"

#include <cstdint>

class DynamicObject;
class Mobile;
class StretchedLandTile;
class WorldObject;

// What the world view does for each world object: drawing, bounds, hiding and hit tests. The
// objects' own methods call these; the view fills them at start-up. An empty hook does nothing (or
// answers the value named beside it), which is what the world model's own tests see.
struct ObjectViewHooks {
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
};
ObjectViewHooks& TheObjectViewHooks();
