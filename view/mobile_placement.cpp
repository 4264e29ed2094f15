/*
 * Turns map cells and heights into world pixels for the pictures of mobiles and corpses, and works
 * with frame rectangles there. A cell's column grows with x minus y and its row with x plus y, 22
 * pixels a step.
 */
#include "view/mobile_placement.h"

#include "view/animation_frames.h"
#include "view/animation_records.h"
#include "world/mobile.h"
#include "world/static_object.h"
#include "world/walk_services.h"
#include "world/world_model.h"

#include <algorithm>

namespace {

// The map width is added so that cells with y greater than x don't give negative columns: x 10, y
// 12 and width 100 give 98.
int32_t ColumnKey(const WorldObject& object) {
    return object.x - object.y + TheWorldModel().terrain.mapWidth;
}

int32_t RowKey(const WorldObject& object) {
    return object.x + object.y;
}

} // namespace

// The row leaves out the vertical walking offset, while y includes it. The player's offsets come
// from the walk queue and are added; other mobiles carry their own, which are subtracted.
ReferencePoint ReferenceOf(const Mobile& mobile) {
    ReferencePoint point;
    if (mobile.IsPlayer()) {
        const WalkQueue& walk = TheWorldModel().walk;
        point.x = ColumnKey(mobile) * 22 + walk.walkOffsetX + 1;
        point.row = RowKey(mobile) * 22 - 4 * walk.playerDrawZ + 20;
        point.y = point.row + walk.walkOffsetY;
        return point;
    }
    point.x = ColumnKey(mobile) * 22 - mobile.drawOffsetX + 1;
    point.row = RowKey(mobile) * 22 - 4 * mobile.GetWalkDrawZ() + 20;
    point.y = point.row - mobile.drawOffsetY;
    return point;
}

int32_t CorpseReferenceX(const Corpse& corpse) {
    return ColumnKey(corpse) * 22 + 1;
}

// Each unit of height lifts the row by 4 pixels: x 10, y 12, z 5 gives 484 - 20 + 20 = 484.
int32_t CorpseReferenceRow(const Corpse& corpse) {
    return RowKey(corpse) * 22 - 4 * corpse.z + 20;
}

// Mirroring measures the centre from the other edge: with width 40, centre 10 and x 100, left is
// 90, or 70 when mirrored.
Rect FrameRect(const AnimationFrame& frame, bool mirrored, int32_t x, int32_t y) {
    const int32_t left = x - (mirrored ? frame.width - frame.centreX : frame.centreX);
    const int32_t bottom = y - frame.centreY;
    return {left, bottom - frame.height, left + frame.width, bottom};
}

void MergeRect(Rect& into, const Rect& other) {
    into.left = std::min(into.left, other.left);
    into.top = std::min(into.top, other.top);
    into.right = std::max(into.right, other.right);
    into.bottom = std::max(into.bottom, other.bottom);
}
