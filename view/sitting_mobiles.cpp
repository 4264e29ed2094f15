/*
 * Draws a seated human by composing its standing frames off screen and reading them back through a
 * fixed pixel remap. IsSittingOnChair comes first: it accepts the mobile and records its chair in
 * the shared SittingState, from which facing, offset and redrawn chair front are derived. Bounds,
 * drawing and hit testing all rely on that recorded chair, so they must run before another mobile
 * is accepted. Drawing and hit testing each compose the body and its equipment afresh, then look
 * up pixels through the same remap, so a click meets the shape that is shown.
 */
#include "view/sitting_mobiles.h"

#include "core/hook_tables.h"
#include "resources/indexed_records.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "view/animation_frames.h"
#include "view/animation_mounts.h"
#include "view/animation_records.h"
#include "view/mobile_animation.h"
#include "view/mobile_looks.h"
#include "view/mobile_placement.h"
#include "view/world_object_drawing.h"
#include "view/world_view_frame.h"
#include "world/dynamic_object.h"
#include "world/equipment_layers.h"
#include "world/help_page_mark.h"
#include "world/mobile.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/world_grid.h"
#include "world/world_model.h"

#include <algorithm>

namespace {

// The masks 21, 26 and 31 below carry this bit, so IsChairFor turns those graphics down whatever
// directions they also list.
constexpr uint8_t PoseOnlyBit = 0x10;
// A player with this body sees hidden mobiles.
constexpr int32_t SeeingBody = 987;

// For example {2911, 10, 3, 14, 0}: mask 10 is 2 + 8, so directions 2 and 6 are allowed, and the
// sitter is lowered 3 pixels facing 2 and 14 facing 6. SittingState::chair is an index into this
// array.
constexpr std::array<ChairEntry, 73> Chairs{
    {{2862, 4, 6, 6, 0},    {2863, 2, 6, 6, 0},    {2894, 2, 0, 0, 0},   {2895, 4, 0, 0, 0},
     {2898, 2, 0, 0, 0},    {2899, 4, 0, 0, 0},    {2902, 2, 4, 4, 0},   {2903, 4, 4, 4, 0},
     {2906, 2, 8, 8, 0},    {2907, 4, 8, 8, 0},    {4632, 4, 4, 4, 0},   {4633, 2, 4, 4, 0},
     {2864, 8, -8, 8, 1},   {2865, 1, 0, 4, 1},    {2896, 1, 0, 0, 1},   {2897, 8, 0, 0, 1},
     {2900, 1, 0, 0, 1},    {2901, 8, 0, 0, 1},    {2904, 8, 0, 8, 1},   {2905, 1, 0, 8, 1},
     {2908, 1, 0, 8, 1},    {2909, 8, 0, 8, 1},    {4634, 1, 0, 8, 3},   {4635, 8, 0, 8, 3},
     {2866, 4, 0, 0, 0},    {2867, 2, 0, 0, 0},    {5415, 2, 0, 0, 0},   {1113, 5, 2, 2, 0},
     {1114, 10, 2, 2, 0},   {1115, 5, 2, 2, 0},    {1116, 10, 2, 2, 0},  {2860, 10, 2, 2, 0},
     {2861, 5, 2, 2, 0},    {15871, 5, 2, 2, 0},   {15872, 10, 2, 2, 0}, {2911, 10, 3, 14, 0},
     {2912, 10, 3, 14, 0},  {2913, 10, 3, 14, 0},  {2914, 10, 3, 10, 0}, {2915, 10, 3, 10, 0},
     {2916, 10, 3, 10, 0},  {2917, 5, 3, 10, 0},   {2918, 5, 3, 10, 0},  {2919, 5, 3, 10, 0},
     {2920, 5, 3, 10, 0},   {2921, 5, 3, 10, 0},   {2922, 5, 3, 10, 0},  {2961, 4, 6, 6, 0},
     {2962, 4, 6, 6, 0},    {2963, 2, 6, 6, 0},    {2964, 2, 6, 6, 0},   {7623, 10, 3, 10, 0},
     {7624, 10, 3, 10, 0},  {7625, 10, 3, 10, 0},  {7626, 5, 3, 10, 0},  {7627, 5, 3, 10, 0},
     {7628, 5, 3, 10, 0},   {7629, 10, 3, 10, 0},  {7630, 10, 3, 10, 0}, {7631, 10, 3, 10, 0},
     {7632, 5, 3, 10, 0},   {7633, 5, 3, 10, 0},   {7634, 10, 3, 10, 0}, {4604, 15, 2, 7, 0},
     {2602, 15, -4, -4, 0}, {2603, 15, -8, -8, 0}, {3315, 26, 2, 8, 0},  {3316, 26, 2, 8, 0},
     {3318, 21, 2, 8, 0},   {3319, 21, 2, 8, 0},   {6001, 31, 0, 0, 0},  {6006, 31, 0, 0, 0},
     {6009, 31, 0, 0, 0}}};

using RemapTable = std::array<int32_t, CompositeWidth * CompositeHeight>;

// One table for each even direction (0, 2, 4, 6), built once on first use. An entry is found by
// destination pixel and holds the composite index to read, so subtracting from r moves the picture
// down and subtracting from c moves it right.
const std::array<RemapTable, 4>& Remaps() {
    static const std::array<RemapTable, 4> tables = [] {
        std::array<RemapTable, 4> built{};
        for (int32_t k = 0; k < 4; ++k) {
            for (int32_t r = 0; r < CompositeHeight; ++r) {
                for (int32_t c = 0; c < CompositeWidth; ++c) {
                    int32_t sx = c;
                    int32_t sy = r;
                    const int32_t i = r - 56;
                    // Directions 0 and 6 only shift the whole picture: 26 rows down, and 3 columns
                    // right for 0 or left for 6.
                    if (k == 0 || k == 3) {
                        sx = c + (k == 0 ? -3 : 3);
                        sy = r - 26;
                    } else if (r < 56) {
                        // Directions 2 and 4 keep the upper body's shape and lower it by 12 rows.
                        sy = r - 12;
                    } else if (r < 72) {
                        // Over 16 rows the legs slant sideways, up to the 8 columns used below.
                        // For direction 2 at r = 64, i is 8, so sx = c - 4 and sy = 64 - 12 + 2 =
                        // 54.
                        sx = c + (k == 1 ? -8 * i : 8 * i) / 16;
                        sy = r - 12 + (4 * i) / 16;
                    } else {
                        // From here down the slant stays at its full 8 columns, and the drop is 8
                        // rows instead of 12 because the band above squeezed out 4 source rows.
                        sx = c + (k == 1 ? -8 : 8);
                        sy = r - 8;
                    }
                    // Destination rows above the shifted picture read entry 0, the composite's
                    // corner pixel. Clamping keeps each index inside the composite, so readers
                    // need to check only the destination row and column.
                    built[static_cast<size_t>(k)][static_cast<size_t>(r * CompositeWidth + c)] =
                        sy < 0 ? 0
                               : std::min(sy, CompositeHeight - 1) * CompositeWidth +
                                     std::clamp(sx, 0, CompositeWidth - 1);
                }
            }
        }
        return built;
    }();
    return tables;
}

// Layer order of sitting mobiles other than the player, entries 0 to 24 by direction.
const std::array<uint8_t, 25>& SittingOrderA(int32_t direction) {
    using Order = std::array<uint8_t, 25>;
    // Position 0 is skipped by Compose, so its 25 is not drawn. Later entries are painted over
    // earlier ones; the four orders differ only in where layers 1, 2, 6, 20 and 21 fall.
    static constexpr Order Front{25, 5,  4,  3,  24, 19, 13, 8, 9, 14, 15, 7, 23,
                                 17, 22, 12, 10, 11, 16, 18, 1, 2, 21, 20, 6};
    static constexpr Order Right{25, 5,  4,  3,  24, 19, 13, 8, 9,  14, 15, 7, 23,
                                 17, 22, 12, 10, 11, 16, 18, 1, 21, 20, 2,  6};
    static constexpr Order Back{25, 20, 5,  4,  3,  24, 19, 13, 8, 9, 14, 15, 7,
                                23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2,  21};
    static constexpr Order Left{25, 5,  4,  3,  24, 19, 13, 8, 9,  14, 15, 7, 23,
                                17, 22, 12, 10, 11, 16, 18, 1, 21, 20, 6,  2};
    switch (direction & 7) {
    case 1:
    case 2:
        return Right;
    case 3:
        return Back;
    case 4:
    case 5:
        return Left;
    default:
        return Front;
    }
}

// A chair shares the mobile's cell and lies within 1 of its height. The cast to StaticObject is
// reached only after IsStaticObject has passed.
bool IsChairFor(const WorldObject& object, const Mobile& mobile) {
    if (object.x != mobile.x || object.y != mobile.y || std::abs(object.z - mobile.z) > 1 ||
        !object.IsStaticObject() || object.IsMobile()) {
        return false;
    }
    const int32_t entry = FindChairEntry(static_cast<const StaticObject&>(object).graphic);
    // The mobile record keeps no extra pose, so chairs that need it seat nobody.
    return entry >= 0 && (Chairs[static_cast<size_t>(entry)].mask & PoseOnlyBit) == 0;
}

const StaticObject* FindChairUnder(const Mobile& mobile) {
    // A still mobile is filed in its own cell; its bounds are asked for before it is filed there.
    for (const WorldObject* object = GridHeadOfMapCell(mobile.x, mobile.y); object != nullptr;
         object = object->cellNext) {
        if (IsChairFor(*object, mobile)) {
            return static_cast<const StaticObject*>(object);
        }
    }
    return nullptr;
}

// A negative index returns before the record is written, so callers that pass one must set it to
// null first.
const AnimationFrame* FirstFrame(int32_t index, const AnimationRecord** record) {
    if (index < 0) {
        return nullptr;
    }
    const AnimationRecord* found = GetAnimationRecord(index);
    if (record != nullptr) {
        *record = found;
    }
    return found != nullptr ? found->Frame(0) : nullptr;
}

// The player's body is compared unconverted, and without a player hidden mobiles stay unseen.
bool CanSee(const Mobile& mobile) {
    const PlayerMobile* player = ThePlayer();
    return (mobile.statusFlags & ObjectStatus::Hidden) == 0 ||
           (player != nullptr && player->Body() == SeeingBody);
}

// The tests go by priority: the player uses the equipment order, then an animation of 538 on layer
// 13 forces the normal order even where the alternate one would apply. Animation 528 on layer 19
// counts only after the alternate order was ruled out.
const std::array<uint8_t, 25>& LayerOrder(const Mobile& mobile, int32_t direction) {
    if (mobile.IsPlayer()) {
        return EquipmentDrawOrder(direction, UsesAlternateOrder(mobile));
    }
    if (ItemAnimation(mobile.layers[13]) == 538) {
        return EquipmentDrawOrder(direction, false);
    }
    if (UsesAlternateOrder(mobile)) {
        return EquipmentDrawOrder(direction, true);
    }
    if (ItemAnimation(mobile.layers[19]) == 528) {
        return EquipmentDrawOrder(direction, false);
    }
    return SittingOrderA(direction);
}

// The forced hue of a sitter other than the player, or -1.
int32_t ForcedHue(const Mobile& mobile) {
    if (mobile.IsPlayer()) {
        return (mobile.statusFlags & ObjectStatus::Hidden) != 0 ? GhostHue : -1;
    }
    // Later rules win: a marked serial replaces the ghost hue with 8, and the help page rule gets
    // the result and has the last word.
    int32_t hue = (mobile.statusFlags & ObjectStatus::Hidden) != 0 ? GhostHue : -1;
    if (IsMarkedSerial(mobile.Serial())) {
        hue = 8;
    }
    return ForcedHueWithHelpPage(mobile.Serial(), hue);
}

// IsSittingOnChair refuses ghosts, so for an accepted sitter this is true just when the player is
// a ghost.
bool GhostStatesDiffer(const Mobile& mobile) {
    const PlayerMobile* player = ThePlayer();
    return !mobile.IsPlayer() && player != nullptr && player->IsGhost() != mobile.IsGhost();
}

// A missing frame leaves the composite as it was. The record needs no test of its own, because
// FirstFrame can return a frame only from a record it found.
void ComposeFrame(int32_t index, uint32_t hueWord) {
    const AnimationRecord* record = nullptr;
    const AnimationFrame* frame = FirstFrame(index, &record);
    if (frame != nullptr) {
        DrawFrameIntoComposite(TheSittingState().composite, *frame, record->Palette(),
                               TheSittingState().mirrored, hueWord);
    }
}

// Builds the sitter's picture in the composite and its placement; false when it shows nothing.
bool Compose(const Mobile& mobile) {
    SittingState& state = TheSittingState();
    // The facing comes from the recorded chair, so the chair must be this mobile's. The mirroring
    // and each frame below follow from this facing.
    state.direction = AdjustSittingDirection(mobile.direction & 7);
    state.mirrored = StoredDirectionOf(state.direction).mirrored;
    // The composite is shared by all sitters; without clearing, the last one's pixels would show
    // wherever this one has none. Zero stands for no pixel.
    std::fill(state.composite.begin(), state.composite.end(), uint16_t{0});
    const ReferencePoint point = ReferenceOf(mobile);
    const Point topLeft = ViewTopLeft();
    // Places the composite so that its point (32, 80) falls on the mobile's reference point, in
    // view pixels. The chair's offset is added later by the drawing and the hit test.
    state.placementX = point.x - topLeft.x - CompositeReferenceX;
    state.placementY = point.y - topLeft.y - CompositeReferenceY;
    const int32_t forced = ForcedHue(mobile);
    const bool ghostly = GhostStatesDiffer(mobile);
    int32_t bodyHue = mobile.hue;
    // The mobile's own hue comes first, and the body conversion supplies one only when that is 0.
    // A forced hue replaces either, and the ghost hue replaces them all.
    if (bodyHue == 0) {
        ConvertBody(mobile.Body(), &bodyHue);
    }
    if (forced >= 0) {
        bodyHue = forced;
    }
    if (ghostly) {
        bodyHue = GhostHue;
    }
    // SittingAnimIndex also selects the animation file, so each index is used to fetch its frame
    // before the next one is computed.
    ComposeFrame(SittingAnimIndex(mobile.Body(), state.direction), static_cast<uint32_t>(bodyHue));
    const DynamicObject* cloak = mobile.layers[22];
    const bool hairHidden = cloak != nullptr && cloak->graphic == 8270;
    const std::array<uint8_t, 25>& order = LayerOrder(mobile, state.direction);
    // The body is already in the composite, so equipment covers it, and each later layer covers
    // the ones before.
    for (size_t position = 1; position < order.size(); ++position) {
        const int32_t layer = order[position];
        const DynamicObject* item = mobile.layers[static_cast<size_t>(layer)];
        if (layer == 21 || layer == Layer::Mount || item == nullptr ||
            IsEquipmentLayerHidden(layer, mobile.layers) || (hairHidden && IsHairLayerItem(*item))) {
            continue;
        }
        int32_t animation = ItemAnimation(item);
        // Only animations from 400 to 999 are worn on people; anything else on a layer has no
        // picture here.
        if (animation < 400 || animation > 999) {
            continue;
        }
        FemaleEquipmentAnim(mobile.Body(), animation);
        uint32_t hue = item->hue;
        // An unhued item takes the default hue of its converted animation, but only when the
        // conversion really changes the animation.
        if (hue == 0) {
            int32_t defHue = 0;
            if (ConvertBody(animation, &defHue) != animation) {
                hue = static_cast<uint32_t>(defHue);
            }
        }
        // A forced hue replaces the whole word, so the item is coloured throughout; the partial
        // bit is added only to the item's own or default hue.
        if (forced >= 0) {
            hue = static_cast<uint32_t>(forced);
        } else if ((StaticTileOf(item->graphic).flags & PartialHueFlag) != 0) {
            hue |= PartialHueBit;
        }
        // Comes last so that it also drops the partial bit: the item turns grey as a whole.
        if (ghostly) {
            hue = GhostHue;
        }
        ComposeFrame(SittingAnimIndex(animation, state.direction), hue);
    }
    return true;
}

// Directions 0 and 6 share one offset and 2 and 4 the other, the same split that SittingAnimIndex
// and the remap tables use.
int32_t ChairOffset(int32_t direction) {
    const SittingState& state = TheSittingState();
    if (state.chair < 0) {
        return 0;
    }
    const ChairEntry& chair = Chairs[static_cast<size_t>(state.chair)];
    return direction == 0 || direction == 6 ? chair.frontOffset : chair.sideOffset;
}

} // namespace

std::span<const ChairEntry> ChairTable() {
    return Chairs;
}

int32_t FindChairEntry(int32_t graphic) {
    for (size_t i = 0; i < Chairs.size(); ++i) {
        if (Chairs[i].graphic == graphic && Chairs[i].mask != 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Holds the data of the mobile handled last; a reference to it sees every later change.
SittingState& TheSittingState() {
    return ContextObject<SittingState>();
}

// The raw body must lie in 400 to 999 and its converted form must be human. Moving, mounted,
// detached and ghost mobiles are refused.
bool IsSittingOnChair(const Mobile& mobile) {
    const int32_t body = mobile.Body();
    if (!MobTypes::IsHuman(ConvertBody(body, nullptr)) || mobile.detached != 0 || body < 400 || body > 999 ||
        mobile.IsGhost() || IsMovingMobile(&mobile) || mobile.layers[Layer::Mount] != nullptr) {
        return false;
    }
    const StaticObject* chair = FindChairUnder(mobile);
    if (chair == nullptr) {
        return false;
    }
    // Written only on success: after a refusal the state still names the chair of the mobile
    // accepted before.
    TheSittingState().chair = FindChairEntry(chair->graphic);
    return true;
}

// Tries the direction itself, then steps of 1, 2 and 3 to either side, the positive side first, so
// it wins a tie. Needs the chair recorded by IsSittingOnChair.
int32_t AdjustSittingDirection(int32_t direction) {
    const int32_t chair = TheSittingState().chair;
    const uint32_t mask = chair >= 0 ? Chairs[static_cast<size_t>(chair)].mask : 0;
    // Only even directions can be allowed; direction 4 tests bit 1 << 2, which is mask value 4.
    const auto allowed = [mask](int32_t d) { return (d & 1) == 0 && (mask & (1u << (d >> 1))) != 0; };
    static constexpr std::array<int32_t, 7> Tries{0, 1, -1, 2, -2, 3, -3};
    for (const int32_t step : Tries) {
        const int32_t candidate = (direction + step + 8) & 7;
        if (allowed(candidate)) {
            return candidate;
        }
    }
    // The steps reach every direction but the opposite one. With mask 4 and direction 0 all seven
    // tries fail, and 0 + 4 gives the allowed 4.
    return (direction + 4) & 7;
}

// The row must be 0 to 127 and the column 0 to 63, which nothing checks here: DrawSittingMobile
// cuts its loop to that range and SittingHitTest tests for it.
int32_t SittingRemapIndex(int32_t direction, int32_t row, int32_t column) {
    return Remaps()[static_cast<size_t>((direction >> 1) & 3)]
                   [static_cast<size_t>(row * CompositeWidth + column)];
}

// For a converted body 400 facing 2: 175 * 400 - 35000 + 20 = 35020, plus the stored direction.
// Facing 0 or 6 adds 125 instead of 20.
int32_t SittingAnimIndex(int32_t body, int32_t direction) {
    const int32_t converted = SelectFileBody(ConvertBody(body, nullptr));
    const int32_t d = direction & 7;
    const int32_t action = d == 0 || d == 6 ? 125 : 20;
    const int32_t index = 175 * converted - 35000 + action + StoredDirectionOf(d).direction;
    // Bodies below the people's first record have no standing frames here.
    return index < 0 ? -1 : index;
}

void DrawFrameIntoComposite(std::vector<uint16_t>& composite, const AnimationFrame& frame,
                            const std::array<uint16_t, 256>& palette, bool mirrored, uint32_t hueWord) {
    const auto hue = static_cast<int32_t>(hueWord & HueWordNumberMask);
    const bool partial = (hueWord & HueWordPartial) != 0;
    const int32_t wholeHue = static_cast<int32_t>(hueWord) > 3000 ? 1 : static_cast<int32_t>(hueWord);
    AnimationRunReader reader(frame.runs);
    AnimationRun run;
    const uint8_t* indexes = nullptr;
    while (reader.Next(run, indexes)) {
        // The last row is 127 and the reference row 80, so offsets above 47 fall below the
        // composite. Stopping here relies on runs coming in order of row; runs above the top are
        // merely skipped.
        if (run.yOffset > CompositeHeight - 1 - CompositeReferenceY) {
            break;
        }
        if (run.yOffset < -CompositeReferenceY) {
            continue;
        }
        const int32_t row = CompositeReferenceY + run.yOffset;
        // Mirroring flips the run about the reference column. With xOffset 3 and count 5 the plain
        // run fills columns 35 to 39 and the mirrored one 24 to 28.
        const int32_t start =
            mirrored ? CompositeReferenceX - run.xOffset - run.count : CompositeReferenceX + run.xOffset;
        for (int32_t k = 0; k < run.count; ++k) {
            const int32_t column = start + k;
            if (column > CompositeWidth - 1) {
                break;
            }
            if (column < 0) {
                continue;
            }
            // A mirrored run is also read from its end, so its first pixel lands in its rightmost
            // column.
            const uint16_t c = palette[indexes[mirrored ? run.count - 1 - k : k]];
            uint16_t out = c;
            if (hue != 0) {
                if (partial) {
                    // Comparing the low ten bits with the next ten shifted down shows whether all
                    // three 5-bit channels are equal. 0x4210 gives 0x210 both times, so it is grey
                    // and gets hued; coloured pixels keep their colour.
                    out = (c & 0x3FF) == ((c >> 5) & 0x3FF) ? HueColour(hue, c) : c;
                } else {
                    out = HueColour(wholeHue, c);
                }
            }
            composite[static_cast<size_t>(row * CompositeWidth + column)] = out;
        }
    }
}

void ComputeSittingBounds(Mobile& mobile) {
    SittingState& state = TheSittingState();
    state.direction = AdjustSittingDirection(mobile.direction & 7);
    const bool mirrored = StoredDirectionOf(state.direction).mirrored;
    const ReferencePoint point = ReferenceOf(mobile);
    mobile.referenceRow = point.row;
    // Starts as an empty rectangle at the reference point, which is what remains for an unseen
    // mobile or one without a frame. The player gets full bounds even when hidden.
    mobile.bounds = {point.x, point.y, point.x, point.y};
    if (!mobile.IsPlayer() && !CanSee(mobile)) {
        return;
    }
    const AnimationRecord* record = nullptr;
    const AnimationFrame* frame = FirstFrame(SittingAnimIndex(mobile.Body(), state.direction), &record);
    // The frame count is stored whenever the record exists, even if its first frame is missing.
    if (record != nullptr) {
        mobile.actionState.frameCount = record->FrameCount();
    }
    if (frame == nullptr) {
        return;
    }
    Rect rect = FrameRect(*frame, mirrored, point.x, point.y);
    for (int32_t layer = 1; layer <= Layer::Mount; ++layer) {
        const DynamicObject* item = mobile.layers[static_cast<size_t>(layer)];
        const int32_t animation = ItemAnimation(item);
        // Only the player's own bounds know what its clothes hide.
        if (layer == 21 || animation < 400 || animation > 999 ||
            (mobile.IsPlayer() && IsEquipmentLayerHidden(layer, mobile.layers))) {
            continue;
        }
        if (const AnimationFrame* worn = FirstFrame(SittingAnimIndex(animation, state.direction), nullptr)) {
            MergeRect(rect, FrameRect(*worn, mirrored, point.x, point.y));
        }
    }
    // The frames were measured standing, before the remap and the chair's offset move them, and
    // the margins are added around that. (100, 50, 140, 120) becomes (84, 34, 156, 152).
    mobile.bounds = {rect.left - 16, rect.top - 16, rect.right + 16, rect.bottom + 32};
}

void DrawSittingMobile(Painter& painter, Mobile& mobile, const Rect& clip) {
    if ((!mobile.IsPlayer() && !CanSee(mobile)) || !Compose(mobile)) {
        return;
    }
    const SittingState& state = TheSittingState();
    const int32_t left = state.placementX;
    const int32_t top = state.placementY + ChairOffset(state.direction);
    // Pixels are written directly below, so this cut must hold the clip, the painter's own clip
    // and the composite's rectangle; the last keeps the remap lookup in range.
    const Rect cut =
        Intersect(Intersect(clip, painter.Clip()), {left, top, left + CompositeWidth, top + CompositeHeight});
    for (int32_t y = cut.top; y < cut.bottom; ++y) {
        for (int32_t x = cut.left; x < cut.right; ++x) {
            const uint16_t pixel =
                state.composite[static_cast<size_t>(SittingRemapIndex(state.direction, y - top, x - left))];
            if (pixel != 0) {
                *painter.PixelAt(x, y) = pixel;
            }
        }
    }
    const ChairEntry& entry = Chairs[static_cast<size_t>(std::max(state.chair, 0))];
    if ((state.direction != 0 && state.direction != 6) || entry.frontHalfWidth == 0) {
        return;
    }
    // The chair is looked up again because the state holds only a table index, and it is redrawn
    // only if it still matches that index.
    const StaticObject* chair = FindChairUnder(mobile);
    if (chair == nullptr || FindChairEntry(chair->graphic) != state.chair) {
        return;
    }
    const Rect& bounds = chair->bounds;
    // Part of the chair is redrawn over the sitter, up to just past its middle. With bounds from
    // 100 to 144, half width 1 and the view's left at 0, facing 0 redraws columns below 123 and
    // facing 6 those from 121 on.
    const int32_t half = (bounds.right - bounds.left) / 2;
    Rect front = clip;
    if (state.direction == 0) {
        front.right = std::min(front.right, bounds.right - half + entry.frontHalfWidth - ViewTopLeft().x);
    } else {
        front.left = std::max(front.left, bounds.left + half - entry.frontHalfWidth - ViewTopLeft().x);
    }
    DrawWorldObject(painter, const_cast<StaticObject*>(chair), front, 0);
}

// Composes again because the shared composite may hold another sitter; the recorded chair must
// already be this mobile's.
uint16_t SittingHitTest(const Mobile& mobile, int32_t x, int32_t y) {
    if (!Compose(mobile)) {
        return 0;
    }
    const SittingState& state = TheSittingState();
    const Point topLeft = ViewTopLeft();
    // The point is in world pixels and the placement in view pixels, so the view's corner is taken
    // off first.
    const int32_t column = x - topLeft.x - state.placementX;
    const int32_t row = y - topLeft.y - state.placementY - ChairOffset(state.direction);
    if (column < 0 || column >= CompositeWidth || row < 0 || row >= CompositeHeight) {
        return 0;
    }
    return state.composite[static_cast<size_t>(SittingRemapIndex(state.direction, row, column))];
}
