/*
 * Answers whether a world pixel falls on the drawn picture of a mobile or a corpse. The mobile
 * test resolves the animation frame from the mobile's current state, tries the body first and
 * then, for human bodies, what is worn or ridden layer by layer, ending at the first hit. The
 * corpse test makes a single frame test. Both compare the pixel with the frame's runs around a
 * reference point, so gaps in the picture do not count.
 */
#include "view/mobile_hit_test.h"

#include "resources/mob_types.h"
#include "view/animation_frames.h"
#include "view/animation_records.h"
#include "view/mobile_animation.h"
#include "view/mobile_looks.h"
#include "view/mobile_placement.h"
#include "view/sitting_mobiles.h"
#include "world/equipment_layers.h"
#include "world/mobile.h"
#include "world/mount_bodies.h"
#include "world/static_object.h"

bool HitTestMobilePicture(const Mobile& mobile, int32_t x, int32_t y) {
    int32_t body = mobile.Body();
    if (body >= 1000) {
        return false;
    }
    // A seated mobile is answered wholly by the sitting test; the standing frames below are not
    // tried for it.
    if (IsSittingOnChair(mobile)) {
        return SittingHitTest(mobile, x, y) != 0;
    }
    // Bodies 402 and 403 are tested as 400 and 401. This has to come before the frame is resolved
    // and before the human check, since both use the changed number.
    if (body == 402 || body == 403) {
        body -= 2;
    }
    const ReferencePoint point = ReferenceOf(mobile);
    const WearerState state = StateOf(mobile);
    const bool mirrored = StoredDirectionOf(state.direction).mirrored;
    int32_t recordId = 0;
    int32_t frameIndex = 0;
    ResolveFor(body, state, mobile, recordId, frameIndex, nullptr);
    AnimationFrame frame;
    if (LoadAnimationFrame(recordId, frameIndex, frame, nullptr, nullptr) != nullptr &&
        HitTestAnimationFrame(x, y, mirrored, point.x, point.y, frame.runs)) {
        return true;
    }
    // Only human bodies go on to the worn layers, so for other bodies a miss on the body frame is
    // final.
    if (!MobTypes::IsHuman(body)) {
        return false;
    }
    for (const uint8_t layer : EquipmentDrawOrder(state.direction, false)) {
        const DynamicObject* item = WornItem(mobile, layer);
        if (layer == 21 || item == nullptr || IsEquipmentLayerHidden(layer, mobile.layers)) {
            continue;
        }
        int32_t animation = 0;
        if (layer == Layer::Mount) {
            // A mount body that ConvertBody changes takes its animation from the mount picture;
            // one it leaves alone uses the item's own animation.
            const int32_t mountBody = MountItemToBody(item->graphic);
            animation = ConvertBody(mountBody, nullptr) != mountBody ? MountPictureOf(*item).body
                                                                     : ItemAnimation(item);
        } else {
            int32_t hue = 0;
            animation = WornAnimation(*item, hue);
        }
        // Only animations 400 to 999 are tested as worn pictures; an item outside that range can't
        // be hit.
        if (animation < 400 || animation > 999) {
            continue;
        }
        int32_t wornRecord = 0;
        int32_t wornFrame = 0;
        ResolveWornFor(*item, animation, state, mobile, wornRecord, wornFrame);
        AnimationFrame worn;
        if (LoadAnimationFrame(wornRecord, wornFrame, worn, nullptr, nullptr) != nullptr &&
            HitTestAnimationFrame(x, y, mirrored, point.x, point.y, worn.runs)) {
            return true;
        }
    }
    return false;
}

bool HitTestCorpsePicture(const Corpse& corpse, int32_t x, int32_t y) {
    // A corpse's amount holds its body number, so this is the same limit of 1000 that mobiles
    // have.
    if (corpse.amount >= 1000) {
        return false;
    }
    int32_t recordId = 0;
    int32_t frameIndex = 0;
    ResolveCorpseAnimation(corpse.amount, corpse.direction, recordId, frameIndex);
    AnimationFrame frame;
    if (LoadAnimationFrame(recordId, frameIndex, frame, nullptr, nullptr) == nullptr) {
        return false;
    }
    const int32_t referenceX = CorpseReferenceX(corpse);
    const int32_t referenceY = CorpseReferenceRow(corpse);
    return HitTestAnimationFrame(x, y, StoredDirectionOf(corpse.direction).mirrored, referenceX, referenceY,
                                 frame.runs);
}
