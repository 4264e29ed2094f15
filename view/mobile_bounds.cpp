/*
 * Measures the rectangle of a mobile or corpse from its current animation frame, then, for human
 * bodies, merges in the frames of what is worn and ridden. Results are stored on the object itself
 * as bounds, referenceRow and cellShift. The reference point is found first, since each frame is
 * placed around it. A body number of 1000 or more has no frame measured and shrinks to that point.
 * Sitting mobiles are handed to ComputeSittingBounds instead.
 */
#include "view/mobile_bounds.h"

#include "resources/mob_types.h"
#include "view/animation_frames.h"
#include "view/animation_mounts.h"
#include "view/animation_records.h"
#include "view/mobile_animation.h"
#include "view/mobile_looks.h"
#include "view/mobile_placement.h"
#include "view/sitting_mobiles.h"
#include "world/container.h"
#include "world/equipment_layers.h"
#include "world/mobile.h"
#include "world/mount_bodies.h"
#include "world/static_object.h"

#include <algorithm>

void GetMobileOverheadAnchor(const Mobile& mobile, int32_t& x, int32_t& y) {
    const ReferencePoint point = ReferenceOf(mobile);
    x = point.x;
    y = point.y;
}

bool GetMobileMountRect(const Mobile& mobile, Rect& rect) {
    const DynamicObject* mount = WornItem(mobile, Layer::Mount);
    if (mount == nullptr) {
        return false;
    }
    const ReferencePoint point = ReferenceOf(mobile);
    // GetMountRect takes right before left, unlike the usual order of a rectangle. It is given the
    // row here, not the point's y that GetMobileOverheadAnchor returns.
    GetMountRect(mount->graphic, point.x, point.row, rect.right, rect.left, rect.top, rect.bottom);
    return true;
}

// The body's own rectangle has to be finished before equipment is merged, because cellShift is
// taken from the body alone. The early returns below leave cellShift at its previous value.
void ComputeMobileBounds(Mobile& mobile) {
    if (IsSittingOnChair(mobile)) {
        ComputeSittingBounds(mobile);
        return;
    }
    const ReferencePoint point = ReferenceOf(mobile);
    mobile.referenceRow = point.row;
    const Rect pointRect{point.x, point.y, point.x, point.y};
    int32_t body = mobile.Body();
    if (body >= 1000) {
        mobile.bounds = pointRect;
        return;
    }
    // Bodies 402 and 403 are measured with the frames of 400 and 401, the same substitution
    // DrawMobile makes.
    if (body == 402 || body == 403) {
        body -= 2;
    }
    const WearerState state = StateOf(mobile);
    int32_t recordId = 0;
    int32_t frameIndex = 0;
    int32_t group = 0;
    ResolveFor(body, state, mobile, recordId, frameIndex, &group);
    AnimationFrame frame;
    int32_t frameCount = 0;
    if (LoadAnimationFrame(recordId, frameIndex, frame, nullptr, &frameCount) == nullptr) {
        // An index past the end of an existing record, such as 7 of 5 frames, keeps the previous
        // bounds. With no frames at all, or a failed load at a valid index, the bounds collapse to
        // the point.
        if (frameCount == 0 || frameIndex < frameCount) {
            mobile.bounds = pointRect;
        }
        return;
    }
    const bool mirrored = StoredDirectionOf(state.direction).mirrored;
    // Mirroring swaps the sides of the centre: a frame 40 wide with centre x 15 reaches 15 pixels
    // left, or 25 when mirrored.
    const int32_t reach = mirrored ? frame.width - frame.centreX : frame.centreX;
    // The frame is drawn from X - reach to X - reach + width - 1 and down to Y - centre y - 1; the
    // rectangle reaches one pixel further left and up, and covers those last column and row too.
    Rect rect{point.x - reach - 1, 0, point.x - reach + frame.width, point.y - frame.centreY};
    int32_t height = frame.height;
    rect.top = rect.bottom - 1 - height;
    // Stretches the rectangle down to the reference point when the frame ends above it. With
    // height 60 and centre y 5, height becomes 65, which the widening below then uses.
    if (frame.centreY >= 0) {
        rect.bottom = point.y;
        height += frame.centreY;
    }
    // A spread of exactly 44 still gives 0, while 45 gives 1 and 88 gives 2. This is read before
    // the widening below, which therefore never changes cellShift.
    const int32_t spread = rect.right - point.x + 22;
    mobile.cellShift = spread > 44 ? spread / 44 : 0;
    // These are the bodies DrawMobile may give a shadow, so the rectangle is widened on both
    // sides; a height of 65 adds 32 on the right.
    if (!IsPlainBody(body)) {
        rect.left = point.x - reach - 21;
        rect.right += height / 2;
    }
    if (MobTypes::IsHuman(body)) {
        for (int32_t layer = 1; layer <= Layer::Mount; ++layer) {
            const DynamicObject* item = WornItem(mobile, layer);
            if (layer == 21 || item == nullptr) {
                continue;
            }
            if (layer == Layer::Mount) {
                // The mount table is used only while body.def leaves the mount body unchanged. A
                // converted body shows other frames, so its actual frame is measured below.
                if (IsInMountTable(item->graphic) &&
                    ConvertBody(MountItemToBody(item->graphic), nullptr) == MountItemToBody(item->graphic)) {
                    Rect mount;
                    GetMountRect(item->graphic, point.x, point.row, mount.right, mount.left, mount.top,
                                 mount.bottom);
                    MergeRect(rect, mount);
                    continue;
                }
                const MountPicture picture = MountPictureOf(*item);
                int32_t mountRecord = 0;
                int32_t mountFrame = 0;
                ResolveFor(picture.body, state, mobile, mountRecord, mountFrame, nullptr);
                AnimationFrame worn;
                if (LoadAnimationFrame(mountRecord, mountFrame, worn, nullptr, nullptr) != nullptr) {
                    Rect wornRect = FrameRect(worn, mirrored, point.x, point.y);
                    // DrawMobile draws the mount frame with a shadow, so half the frame width is
                    // added on the right: 60 wide adds 30.
                    wornRect.right += worn.width / 2;
                    MergeRect(rect, wornRect);
                }
                continue;
            }
            int32_t hue = 0;
            int32_t animation = WornAnimation(*item, hue);
            // Must match the substitution in DrawMobile, or the bounds would be measured from a
            // different animation than the one drawn.
            if (layer == 4 && animation >= 487 && animation <= 489 &&
                ItemAnimation(mobile.layers[3]) == 476) {
                animation = 431;
            }
            if (animation < 400 || animation > 999) {
                continue;
            }
            int32_t wornRecord = 0;
            int32_t wornFrame = 0;
            ResolveWornFor(*item, animation, state, mobile, wornRecord, wornFrame);
            AnimationFrame worn;
            if (LoadAnimationFrame(wornRecord, wornFrame, worn, nullptr, nullptr) != nullptr) {
                MergeRect(rect, FrameRect(worn, mirrored, point.x, point.y));
            }
        }
    }
    mobile.bounds = rect;
}

// Stores referenceRow, which DrawCorpse later uses as its y. The body number is held in the
// corpse's amount.
void ComputeCorpseBounds(Corpse& corpse) {
    const int32_t x = CorpseReferenceX(corpse);
    corpse.referenceRow = CorpseReferenceRow(corpse);
    const int32_t y = corpse.referenceRow;
    const Rect pointRect{x, y, x, y};
    int32_t body = corpse.amount;
    if (body >= 1000) {
        corpse.bounds = pointRect;
        return;
    }
    int32_t recordId = 0;
    int32_t frameIndex = 0;
    ResolveCorpseAnimation(body, corpse.direction, recordId, frameIndex);
    AnimationFrame frame;
    if (LoadAnimationFrame(recordId, frameIndex, frame, nullptr, nullptr) == nullptr) {
        corpse.bounds = pointRect;
        return;
    }
    const bool mirrored = StoredDirectionOf(corpse.direction).mirrored;
    Rect rect = FrameRect(frame, mirrored, x, y);
    if (frame.centreY >= 0) {
        rect.bottom = y;
    }
    const int32_t spread = rect.right - x + 22;
    corpse.cellShift = spread > 44 ? spread / 44 : 0;
    if (MobTypes::IsHuman(body)) {
        for (DynamicObject* child = corpse.FirstChild(); child != nullptr;
             child = Container::NextChild(*child)) {
            // A corpse can hold items that were not worn; only children whose serial is listed in
            // layerItems count towards the rectangle.
            if (std::find(corpse.layerItems.begin(), corpse.layerItems.end(), child->Serial()) ==
                corpse.layerItems.end()) {
                continue;
            }
            int32_t hue = 0;
            const int32_t animation = WornAnimation(*child, hue);
            if (animation < 400 || animation > 999) {
                continue;
            }
            int32_t wornRecord = 0;
            int32_t wornFrame = 0;
            ResolveCorpseAnimation(animation, corpse.direction, wornRecord, wornFrame);
            AnimationFrame worn;
            if (LoadAnimationFrame(wornRecord, wornFrame, worn, nullptr, nullptr) != nullptr) {
                MergeRect(rect, FrameRect(worn, mirrored, x, y));
            }
        }
    }
    corpse.bounds = rect;
}
