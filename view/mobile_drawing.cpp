/*
 * Paints mobiles and corpses from back to front: the mount, the body raised onto it, then the worn
 * items in the layer order for the direction. Each draw settles the hue and the clip first,
 * resolves a record and frame, and only then paints. Equipment is drawn on human bodies alone. The
 * slice drawing state decides whether the clip is cut at the object's row. DrawMobile works out
 * its reference point afresh, while DrawCorpse relies on the referenceRow already stored in the
 * corpse.
 */
#include "view/mobile_drawing.h"

#include "core/hook_tables.h"
#include "display/system_lines.h"
#include "resources/def_tables.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "view/animation_frames.h"
#include "view/animation_mounts.h"
#include "view/animation_records.h"
#include "view/game_area_gump.h"
#include "view/mobile_animation.h"
#include "view/mobile_looks.h"
#include "view/mobile_placement.h"
#include "view/sitting_mobiles.h"
#include "view/world_view_frame.h"
#include "world/container.h"
#include "world/death_records.h"
#include "world/equipment_layers.h"
#include "world/grid_changes.h"
#include "world/help_page_mark.h"
#include "world/mobile.h"
#include "world/play_state.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/world_model.h"

#include <algorithm>

namespace {

// Keeps an index inside a record: index 7 of 5 frames becomes 4. A count of 0 yields index 0
// rather than an inverted range for clamp.
int32_t ClampedFrame(int32_t frame, int32_t count) {
    return std::clamp(frame, 0, std::max(count - 1, 0));
}

// Draws nothing when the frame is missing, so one absent item or mount does not stop the rest of
// the figure. The shadow goes first so that the frame covers it.
void DrawFrameAt(const Painter& painter, int32_t recordId, int32_t frameIndex, bool mirrored, uint32_t hue,
                 int32_t x, int32_t y, const Rect& clip, bool shadow) {
    AnimationFrame frame;
    const std::array<uint16_t, 256>* palette = nullptr;
    if (LoadAnimationFrame(recordId, frameIndex, frame, &palette, nullptr) == nullptr) {
        return;
    }
    if (shadow) {
        DrawAnimationShadow(painter, mirrored, x, y, clip, frame.runs);
    }
    DrawAnimationFrame(painter, mirrored, hue, x, y, clip, *palette, frame.runs);
}

} // namespace

SliceDrawingState& TheSliceDrawing() {
    return ContextObject<SliceDrawingState>();
}

void DrawMobile(Painter& painter, Mobile& mobile, const Rect& clipIn) {
    if (IsSittingOnChair(mobile)) {
        DrawSittingMobile(painter, mobile, clipIn);
        return;
    }
    Rect clip = clipIn;
    int32_t body = mobile.Body();
    if (body >= 1000) {
        return;
    }
    int32_t baseHue = mobile.hue;
    if (mobile.hue == 0) {
        // Only the hue is wanted here; the converted body is ignored. It is looked up with the
        // original number, before 402 and 403 are changed below.
        ConvertBody(body, &baseHue);
    }
    const bool player = mobile.IsPlayer();
    // -1 means no override, so hue 0 still counts as one. The checks below run from weakest to
    // strongest, each replacing the hue chosen before it.
    int32_t overrideHue = -1;
    // When set, the override survives the ghost hue on worn items and on an unmounted body.
    bool overrideHolds = false;
    if (!player) {
        const DynamicObject* combatant = ThePlayState().Combatant.Get();
        const PlayerMobile* self = ThePlayer();
        if (IsHoveredMobileInView(&mobile) || (combatant != nullptr && combatant == &mobile) ||
            (self != nullptr && self->highlightSerial != 0 && self->highlightSerial == mobile.Serial())) {
            overrideHue = GetNotorietyHue(&mobile);
            // Being hovered or being the combatant does not make the override hold; only the
            // player's highlighted serial does.
            overrideHolds = self != nullptr && self->highlightSerial == mobile.Serial();
        }
    }
    if ((mobile.statusFlags & ObjectStatus::Hidden) != 0) {
        overrideHue = GhostHue;
    }
    if (!player && IsMarkedSerial(mobile.Serial())) {
        overrideHue = 8;
        overrideHolds = true;
    }
    if (!player) {
        const int32_t paged = ForcedHueWithHelpPage(mobile.Serial(), overrideHue);
        // The call is also given the current override, so only the two help page hues are taken as
        // a new choice; other results are ignored.
        if (paged == HelpPageHue || paged == MarkedHelpPageHue) {
            overrideHue = paged;
            overrideHolds = true;
        }
    }
    const ReferencePoint point = ReferenceOf(mobile);
    const Point topLeft = ViewTopLeft();
    const DynamicObject* mount = mobile.layers[Layer::Mount];
    const MountPicture mountPicture = mount != nullptr ? MountPictureOf(*mount) : MountPicture{};
    // Outside slice drawing, a creature or a rider on a creature is cut off at its own row. The
    // row is a world position and the clip is relative to the view, hence the subtraction.
    if (!TheSliceDrawing().drawingSlice &&
        (MobTypes::IsCreatureBody(body) ||
         (mount != nullptr && MobTypes::IsCreatureBody(mountPicture.body)))) {
        clip.bottom = std::min(clip.bottom, point.row - topLeft.y);
    }
    if (clip.IsEmpty()) {
        return;
    }
    if (body == 402 || body == 403) {
        body -= 2;
    }
    const WearerState state = StateOf(mobile);
    int32_t recordId = 0;
    int32_t frameIndex = 0;
    int32_t group = 0;
    ResolveFor(body, state, mobile, recordId, frameIndex, &group);
    AnimationFrame frame;
    const std::array<uint16_t, 256>* palette = nullptr;
    if (LoadAnimationFrame(recordId, frameIndex, frame, &palette, nullptr) == nullptr) {
        // Only the player's own figure reports a missing animation; other mobiles are skipped
        // silently.
        if (player) {
            ShowSystemMessage(0, 3, "Missing animation!");
        }
        return;
    }
    // While the player is a ghost, every mobile counts as one here, not just those that are ghosts
    // themselves.
    const bool ghost = IsPlayerGhost() || mobile.IsGhost();
    int32_t hue = overrideHue >= 0 ? overrideHue : baseHue;
    if (ghost && !overrideHolds) {
        hue = GhostHue;
    }
    const bool mirrored = StoredDirectionOf(state.direction).mirrored;
    const bool hiddenPlayer = player && (mobile.statusFlags & ObjectStatus::Hidden) != 0;
    // The shadow is dropped for the player's own figure when hidden or a ghost; other mobiles keep
    // theirs in both cases.
    const bool shadow = !IsPlainBody(body) && !(player && (hiddenPlayer || ghost));
    int32_t raise = 0;
    if (mount != nullptr) {
        // The mount's action depends on the group the first ResolveFor settled on, so the rider is
        // resolved before the mount although painted after it.
        const int32_t mountAction = MountAction(mountPicture.body, group);
        if (mountAction != 13) {
            // Selects the mount's animation file, which has to happen before the record is
            // computed from it.
            const int32_t fileBody = SelectFileBody(mountPicture.body);
            const int32_t mountRecord =
                AnimationRecordFor(mountPicture.body, fileBody, mountAction, state.direction);
            int32_t count = 0;
            AnimationFrame probe;
            // Loaded only to learn the frame count. The mount follows the rider's frame index,
            // which may exceed the mount's own frames and is clamped for that reason.
            LoadAnimationFrame(mountRecord, 0, probe, nullptr, &count);
            const bool mountGhost = ghost || hiddenPlayer;
            // The mount keeps its own hue or the ghost hue; a highlight on the rider does not
            // colour it.
            DrawFrameAt(painter, mountRecord, ClampedFrame(frameIndex, count), mirrored,
                        HueWord(mountGhost ? GhostHue : mountPicture.hue, false), point.x, point.y, clip,
                        true);
        }
        // The raise applies even when action 13 shows no mount frame.
        raise = mountPicture.raise;
        // Drawing the mount moved the animation lookup to the mount's file, so the rider's record
        // and frame are resolved and loaded again before painting.
        ResolveFor(body, state, mobile, recordId, frameIndex, &group);
        hue = overrideHue >= 0 ? overrideHue : baseHue;
        if (ghost) {
            hue = GhostHue;
        }
        if (LoadAnimationFrame(recordId, frameIndex, frame, &palette, nullptr) == nullptr) {
            return;
        }
    }
    // Worn items use this y too, so they rise with the rider while the mount stays at the
    // reference point: y 300 with a raise of 10 gives 290.
    const int32_t bodyY = point.y - raise;
    if (shadow) {
        DrawAnimationShadow(painter, mirrored, point.x, bodyY, clip, frame.runs);
    }
    DrawAnimationFrame(painter, mirrored, HueWord(hue, false), point.x, bodyY, clip, *palette, frame.runs);
    if (!MobTypes::IsHuman(body)) {
        return;
    }
    const DynamicObject* cloak = mobile.layers[22];
    // An item with graphic 8270 on layer 22 suppresses the hair items in the loop below.
    const bool hairHidden = cloak != nullptr && cloak->graphic == 8270;
    // Starts at 1 because position 0 is the mount, which is already painted.
    for (size_t position = 1; position < 25; ++position) {
        const int32_t layer = EquipmentDrawOrder(state.direction, UsesAlternateOrder(mobile))[position];
        const DynamicObject* item = WornItem(mobile, layer);
        if (layer == 21 || layer == Layer::Mount || item == nullptr ||
            (hairHidden && IsHairLayerItem(*item)) || IsEquipmentLayerHidden(layer, mobile.layers)) {
            continue;
        }
        int32_t itemHue = 0;
        int32_t animation = WornAnimation(*item, itemHue);
        if (animation < 400 || animation > 999) {
            continue;
        }
        // With animation 476 on layer 3, a layer 4 item showing 487 to 489 is drawn as 431. Hue
        // 1175 is applied only if the item has no hue of its own.
        if (layer == 4 && animation >= 487 && animation <= 489 && ItemAnimation(mobile.layers[3]) == 476) {
            animation = 431;
            if (itemHue == 0) {
                itemHue = 1175;
            }
        }
        // Runs after the range test and the substitution above, so both judge the animation that
        // WornAnimation gave.
        FemaleEquipmentAnim(body, animation);
        int32_t wornRecord = 0;
        int32_t wornFrame = 0;
        ResolveWornFor(*item, animation, state, mobile, wornRecord, wornFrame);
        int32_t wornHue = overrideHue >= 0 ? overrideHue : itemHue;
        if (ghost && !overrideHolds) {
            wornHue = GhostHue;
        }
        // The flag comes from the item's tile, not from its animation, and is packed into the hue
        // word.
        const bool partial = (StaticTileOf(item->graphic).flags & PartialHueFlag) != 0;
        DrawFrameAt(painter, wornRecord, wornFrame, mirrored, HueWord(wornHue, partial), point.x, bodyY, clip,
                    false);
    }
}

void DrawCorpse(Painter& painter, Corpse& corpse, const Rect& clipIn) {
    Rect clip = clipIn;
    const int32_t body = corpse.amount;
    // A corpse whose death record is still pending is not drawn at all.
    if (body >= 1000 || IsDeathRecordPending(corpse.Serial(), 0)) {
        return;
    }
    int32_t hue = corpse.hue;
    if (corpse.hue == 0) {
        // A corpse without a hue takes the one listed for its body in the corpse table; with no
        // table or entry it stays 0.
        if (const DefTable* table = DefTables::Get(DefTableSlot::Corpse)) {
            if (const DefEntry* entry = table->Find(static_cast<uint16_t>(body))) {
                hue = entry->value;
            }
        }
    }
    if ((corpse.statusFlags & ObjectStatus::Hidden) != 0) {
        hue = GhostHue;
    }
    const bool ghost = IsPlayerGhost();
    if (ghost) {
        hue = GhostHue;
    }
    const Point topLeft = ViewTopLeft();
    if (!TheSliceDrawing().drawingSlice) {
        // Unlike in DrawMobile, this cut applies to every body, not just creatures.
        clip.bottom = std::min(clip.bottom, corpse.referenceRow - topLeft.y);
    }
    if (clip.IsEmpty()) {
        return;
    }
    const int32_t x = CorpseReferenceX(corpse);
    const int32_t y = corpse.referenceRow;
    int32_t recordId = 0;
    int32_t frameIndex = 0;
    ResolveCorpseAnimation(body, corpse.direction, recordId, frameIndex);
    const bool mirrored = StoredDirectionOf(corpse.direction).mirrored;
    AnimationFrame frame;
    const std::array<uint16_t, 256>* palette = nullptr;
    if (LoadAnimationFrame(recordId, frameIndex, frame, &palette, nullptr) == nullptr) {
        // A corpse without a frame shrinks to its reference point, and the grid is told because
        // its bounds changed.
        corpse.bounds = {x, y, x, y};
        NoteGridChange();
        return;
    }
    DrawAnimationFrame(painter, mirrored, HueWord(hue, false), x, y, clip, *palette, frame.runs);
    if (!MobTypes::IsHuman(body)) {
        return;
    }
    for (size_t position = 1; position < 25; ++position) {
        const int32_t layer = EquipmentDrawOrder(corpse.direction, false)[position];
        // The range check protects the index below: layer 1 reads slot 0 and layer 25 reads slot
        // 24.
        if (layer == 21 || layer == Layer::Mount || layer < 1 || layer > 25) {
            continue;
        }
        const uint32_t serial = corpse.layerItems[static_cast<size_t>(layer - 1)];
        if (serial == 0) {
            continue;
        }
        // The slot holds only a serial, so the item is looked up among the corpse's contents. One
        // that is no longer there is simply not drawn.
        for (DynamicObject* child = corpse.FirstChild(); child != nullptr;
             child = Container::NextChild(*child)) {
            if (child->Serial() != serial) {
                continue;
            }
            int32_t itemHue = 0;
            const int32_t animation = WornAnimation(*child, itemHue);
            if (animation >= 400 && animation <= 999) {
                int32_t wornRecord = 0;
                int32_t wornFrame = 0;
                ResolveCorpseAnimation(animation, corpse.direction, wornRecord, wornFrame);
                const bool partial = (StaticTileOf(child->graphic).flags & PartialHueFlag) != 0;
                DrawFrameAt(painter, wornRecord, wornFrame, mirrored,
                            HueWord(ghost ? GhostHue : itemHue, partial), x, y, clip, false);
            }
            break;
        }
    }
}
