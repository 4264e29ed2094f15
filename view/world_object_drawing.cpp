/*
 * Sends each world object to the drawing or bounds routine of its kind. Both entry points test the
 * kinds in a fixed order in which the first match wins, and the casts rely on it. A draw slice has
 * no picture of its own: drawing one calls back into DrawWorldObject for its owner, cut to the
 * slice's band, and no rectangle is computed for it here.
 */
#include "view/world_object_drawing.h"

#include "view/graphical_effects.h"
#include "view/land_tiles.h"
#include "view/mobile_bounds.h"
#include "view/mobile_drawing.h"
#include "view/static_drawing.h"
#include "view/world_view_frame.h"
#include "world/container.h"
#include "world/grid_changes.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/static_object.h"
#include "world/world_grid.h"

#include <algorithm>

namespace {

bool IsCorpseObject(const WorldObject& object) {
    return object.IsStaticObject() && static_cast<const StaticObject&>(object).IsCorpse();
}

void DrawSliceOfOwner(Painter& painter, const DrawSlice& slice, const Rect& clip) {
    const Point topLeft = ViewTopLeft();
    Rect band = clip;
    // The band is kept in world pixels and the clip in view pixels: with the view's top at 1000, a
    // band from 1100 to 1144 covers view rows 100 to 143.
    band.top = std::max(band.top, slice.bandTop - topLeft.y);
    band.bottom = std::min(band.bottom, slice.bandBottom - topLeft.y);
    if (band.IsEmpty()) {
        return;
    }
    bool& drawingSlice = TheSliceDrawing().drawingSlice;
    // The former value is put back instead of false, so a nested call leaves the flag as it found
    // it.
    const bool previous = drawingSlice;
    drawingSlice = true;
    DrawWorldObject(painter, slice.Owner(), band, 0);
    drawingSlice = previous;
}

} // namespace

void DrawWorldObject(Painter& painter, WorldObject* object, const Rect& clip, uint32_t addedTileFlags) {
    if (object == nullptr) {
        return;
    }
    if (object->IsDrawSlice()) {
        DrawSliceOfOwner(painter, static_cast<const DrawSlice&>(*object), clip);
    } else if (object->IsEffect()) {
        DrawEffectObject(painter, static_cast<EffectWorldObject&>(*object), clip);
    } else if (object->IsStretchedLand()) {
        DrawStretchedLandTile(painter, static_cast<StretchedLandTile&>(*object), clip);
    } else if (object->IsLand()) {
        DrawLandTile(painter, static_cast<LandTile&>(*object), clip);
    } else if (object->IsMobile()) {
        DrawMobile(painter, static_cast<Mobile&>(*object), clip);
        DrawAttachedEffects(painter, static_cast<Mobile&>(*object), clip);
    } else if (IsCorpseObject(*object)) {
        // Corpses pass the static test below as well, so they have to be picked out before it.
        DrawCorpse(painter, static_cast<Corpse&>(*object), clip);
    } else if (object->IsStaticObject()) {
        auto& item = static_cast<StaticObject&>(*object);
        if (item.IsPlacementPiece()) {
            DrawPlacementPiece(painter, item, clip);
        } else if ((item.drawMode & DrawModes::NotDrawn) == 0) {
            // The object's own draw mode bends its tile's flags for this draw only.
            DrawStaticObject(painter, item, clip,
                             item.GetTileFlags() | addedTileFlags | (item.drawMode & DrawModes::Translucent));
        }
    }
}

void ComputeWorldObjectBounds(WorldObject* object) {
    if (object == nullptr || object->IsDrawSlice()) {
        return;
    }
    NoteGridChange();
    if (object->IsStretchedLand()) {
        ComputeStretchedLandTileBounds(static_cast<StretchedLandTile&>(*object));
    } else if (object->IsLand()) {
        ComputeLandTileBounds(static_cast<LandTile&>(*object));
    } else if (object->IsMobile()) {
        ComputeMobileBounds(static_cast<Mobile&>(*object));
        // Starts from the rectangle just computed, so the two calls must keep this order.
        WidenForAttachedEffects(static_cast<Mobile&>(*object), object->bounds);
    } else if (IsCorpseObject(*object)) {
        ComputeCorpseBounds(static_cast<Corpse&>(*object));
    } else if (object->IsStaticObject()) {
        ComputeStaticBounds(static_cast<StaticObject&>(*object));
    }
}
