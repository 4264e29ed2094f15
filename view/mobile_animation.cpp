/*
 * Turns a body, an action and a facing into a record number and a frame index for the animation
 * files. A body first goes through body.def, then to the file that draws it, and its type and
 * flags choose the layout from which the record number is worked out. Resolving splits on the
 * action frame: -1 picks a standing or moving pose, while other values translate the requested
 * action to the numbering of the body's file. Resolving also leaves that file selected, and the
 * record number does not name it, so a record must be loaded before another body is resolved. Worn
 * items go through the same path with the wearer's state, plus a per-context note of which item is
 * being resolved.
 */
#include "view/mobile_animation.h"

#include "core/hook_tables.h"
#include "core/random_number.h"
#include "resources/account_features.h"
#include "resources/body_conv.h"
#include "resources/def_tables.h"
#include "resources/indexed_records.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "settings/preferences.h"
#include "view/animation_frames.h"
#include "view/animation_mounts.h"
#include "view/animation_records.h"
#include "world/dynamic_object.h"
#include "world/mobile.h"
#include "world/mount_bodies.h"
#include "world/walk_services.h"
#include "world/world_model.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t LightSourceFlag = 0x800000;
constexpr int32_t NoType = -1;

// A run of bodies in an animation file: body b starts at base + stride * (b - firstBody). The
// stride is the number of actions times the five stored facings.
struct AnimationLayout {
    int32_t base;
    int32_t stride;
    int32_t firstBody;
};

// The three runs follow one another: 200 monsters of 110 records end at 22000, and 200 animals of
// 65 records end at 35000. The strides allow 35, 13 and 22 actions, which are the limits behind
// the action checks further down.
constexpr AnimationLayout PeopleLayout{35000, 175, 400};
constexpr AnimationLayout AnimalLayout{22000, 65, 200};
constexpr AnimationLayout MonsterLayout{0, 110, 0};

constexpr std::array<int32_t, 19> TwoHandedAnimations{611, 612, 613, 614, 615, 616, 617, 621, 624, 626,
                                                      628, 634, 636, 639, 641, 646, 648, 649, 651};
// Something held in the two-handed layer with one of these animations does not give its wearer the
// armed walk or run.
constexpr std::array<int32_t, 9> UnarmedAnimations{576, 577, 578, 579, 580, 581, 582, 992, 993};

// Action conversions between body types, indexed by the action; the last entry is for the rest.
constexpr std::array<int32_t, 23> MonsterToHuman{0,  4,  21, 22, 9,  11, 13, 18, 19, 9,  20, 4,
                                                 16, 17, 16, 30, 30, 5,  6,  1,  4,  20, 4};
constexpr std::array<int32_t, 23> MonsterToAnimal{0, 2, 8, 12, 5, 6, 5,  5, 5, 5, 7, 3,
                                                  5, 5, 5, 2,  2, 9, 10, 1, 2, 7, 2};
constexpr std::array<int32_t, 23> MonsterToSea{0, 2, 8, 8, 5, 6, 5, 5, 5, 5, 7, 2,
                                               5, 5, 5, 2, 2, 3, 4, 1, 2, 7, 2};
// Thirteen animal actions, 0 to 12, followed by the entry for the rest.
constexpr std::array<int32_t, 14> AnimalToMonster{0, 19, 1, 11, 1, 4, 5, 10, 2, 17, 18, 10, 3, 1};

// The last entry is never reached as an ordinary index: with 23 entries, actions 0 to 21 are
// looked up directly, while 22, 50 or -1 all give entry 22.
template <size_t N> int32_t Convert(const std::array<int32_t, N>& table, int32_t action) {
    return action >= 0 && action < static_cast<int32_t>(N) - 1 ? table[static_cast<size_t>(action)]
                                                               : table[N - 1];
}

template <size_t N> bool Contains(const std::array<int32_t, N>& table, int32_t value) {
    return std::find(table.begin(), table.end(), value) != table.end();
}

// The equipment item whose animation is being resolved, for the light held in hand.
struct ResolvingEquipment {
    const DynamicObject* item = nullptr;
};

// Hands out the slot itself, so that ResolveWornFor can set and clear it. It is null while a body
// is resolved, and ChooseIdleAction relies on that to tell a body from the item it holds.
const DynamicObject*& ResolvingItem() {
    return ContextObject<ResolvingEquipment>().item;
}

DefTable* Table(DefTableSlot slot) {
    return DefTables::Get(slot);
}

// The choice must agree with the order of tests in ChooseIdleAction, or an action would be looked
// up in a layout it was not numbered for. An animal with flag 20 is treated as a monster here, and
// flag 400 wins over flag 40.
AnimationLayout LayoutFor(int32_t body) {
    switch (MobTypes::GetType(body)) {
    case MobType::Human:
    case MobType::Equipment:
        return PeopleLayout;
    case MobType::SeaMonster:
        return MonsterLayout;
    case MobType::Animal:
        if (!MobTypes::HasFlag20(body)) {
            return AnimalLayout;
        }
        [[fallthrough]];
    case MobType::Monster:
    default:
        if (MobTypes::HasFlag400(body)) {
            return PeopleLayout;
        }
        return MobTypes::HasFlag40(body) ? AnimalLayout : MonsterLayout;
    }
}

// File body 401 in the people layout with action 4 and stored facing 2 gives 35000 + 175 * 1 + 20
// + 2 = 35197. A file body below firstBody can make the result negative, which LoadAnimationFrame
// turns away.
int32_t RecordOf(const AnimationLayout& layout, int32_t fileBody, int32_t action, int32_t direction) {
    return layout.base + layout.stride * (fileBody - layout.firstBody) + action * 5 +
           StoredDirectionOf(direction).direction;
}

// The cycle is one more than the number of frames that repeat: 10 runs through frames 0 to 8, and
// 1 holds frame 0.
struct StandingChoice {
    int32_t action = 0;
    int32_t cycle = 1;
};

// Also chooses walking and running, not just idling. The actions are already in the numbering of
// the body's layout, so the caller uses them without AdjustByFlags or StoredAction.
StandingChoice ChooseIdleAction(int32_t body, bool running, const Mobile* mobile) {
    const bool moving = IsMovingMobile(mobile);
    const MobType type = MobTypes::GetType(body);
    if (type == MobType::Human || type == MobType::Equipment) {
        const bool mounted = mobile != nullptr && mobile->layers[Layer::Mount] != nullptr;
        const bool ghost = mobile != nullptr && mobile->IsGhost();
        const bool war = mobile != nullptr && mobile->warMode && !ghost;
        const DynamicObject* held = mobile != nullptr ? mobile->layers[Layer::TwoHanded] : nullptr;
        const DynamicObject* item = ResolvingItem();
        // True just while the light itself is being resolved, not its wearer. The light then gets
        // a cycling action of its own while the standing body keeps its still pose.
        const bool lightInHand =
            item != nullptr && item == held && (StaticTileOf(item->graphic).flags & LightSourceFlag) != 0;
        if (!moving) {
            if (lightInHand) {
                return mounted ? StandingChoice{28, 7} : war ? StandingChoice{2, 10} : StandingChoice{0, 10};
            }
            if (mounted) {
                return {25, 1};
            }
            if (!war) {
                return {4, 1};
            }
            // The mobile cannot be null here, because war is set only for an existing mobile.
            const DynamicObject* one = mobile->layers[Layer::OneHanded];
            const bool twoHanded = Contains(TwoHandedAnimations, ItemAnimation(one)) ||
                                   Contains(TwoHandedAnimations, ItemAnimation(held));
            return {twoHanded ? 8 : 7, 1};
        }
        if (mounted) {
            return {running ? 24 : 23, 5};
        }
        // Only the two-handed layer counts here; a one-handed weapon leaves the unarmed walk and
        // run.
        const bool armed = held != nullptr && !Contains(UnarmedAnimations, ItemAnimation(held));
        // Tested before war, so a runner in war mode runs like any other and action 15 is left for
        // walking.
        if (running) {
            return {armed ? 3 : 2, 10};
        }
        if (war) {
            return {15, 10};
        }
        return {armed ? 1 : 0, 10};
    }
    if (type == MobType::SeaMonster) {
        return moving ? StandingChoice{running ? 1 : 0, 10} : StandingChoice{2, 1};
    }
    // An animal with flag 20 goes on to the flag tests below, just as LayoutFor sends it to the
    // monster rules.
    if (type == MobType::Animal && !MobTypes::HasFlag20(body)) {
        return moving ? StandingChoice{running ? 1 : 0, 5} : StandingChoice{2, 1};
    }
    if (MobTypes::HasFlag400(body)) {
        return {0, 10};
    }
    if (MobTypes::HasFlag40(body)) {
        return moving ? StandingChoice{running ? 1 : 0, 5} : StandingChoice{2, 1};
    }
    if (!moving) {
        return MobTypes::HasFlag4(body) ? StandingChoice{8, 6} : StandingChoice{1, 1};
    }
    return {running && MobTypes::HasFlag8(body) ? 19 : 0, 10};
}

// The first matching flag decides, except that flag 80 turns 4 into 5 before the others look at
// it. With flags 80 and 400 together, action 4 becomes 5 and then MonsterToHuman[5] = 11, where
// flag 400 alone would give 9.
int32_t AdjustByFlags(int32_t body, int32_t action) {
    if (MobTypes::HasFlag80(body) && action == 4) {
        action = 5;
    }
    if (MobTypes::HasFlag200(body)) {
        if (action >= 7 && action <= 16) {
            return 4;
        }
        // Under flag 200, 19 becomes 0 and 20 or more becomes 1; what is left, up to 6 and 17 or
        // 18, stays.
        return action == 19 ? 0 : action > 19 ? 1 : action;
    }
    if (MobTypes::HasFlag100(body)) {
        if (action == 10 || action == 15 || action == 16) {
            return 1;
        }
        return action == 11 ? 17 : action;
    }
    if (MobTypes::HasFlag1(body)) {
        return action == 21 ? 10 : action;
    }
    if (MobTypes::HasFlag400(body)) {
        return action == 11 ? 3 : Convert(MonsterToHuman, action);
    }
    return action;
}

// The last translation before the record number, to where the file keeps the action. Flag 20 is
// tested before flag 40.
int32_t StoredAction(int32_t body, int32_t action) {
    if (MobTypes::HasFlag20(body)) {
        switch (action) {
        case 0:
            return 0;
        case 1:
            return 19;
        case 5:
        case 6:
            // Without flag 2 the result is 5 or 6 at random, drawn anew at each call, so equal
            // arguments need not give equal records.
            return MobTypes::HasFlag2(body) ? 4 : 5 + (RandomBelow(2) & 1);
        case 8:
            return 2;
        case 9:
            return 17;
        case 10:
            return MobTypes::HasFlag2(body) ? 17 : 18;
        case 12:
            return 3;
        default:
            return 1;
        }
    }
    if (MobTypes::HasFlag40(body)) {
        return Convert(MonsterToAnimal, action);
    }
    return action;
}

// True means the table names the action, even if the replacement is the same number; on false the
// action is untouched. The range is checked before the cast, since 65536 would otherwise wrap to 0
// and find the wrong entry.
bool ReplaceByActionTable(DefTableSlot slot, int32_t& action) {
    const DefTable* table = Table(slot);
    if (table == nullptr || action < 0 || action > 0xFFFF ||
        !table->Contains(static_cast<uint16_t>(action))) {
        return false;
    }
    action = table->Lookup(static_cast<uint16_t>(action), 0);
    return true;
}

// Builds one row of 25 layer numbers per facing. Each branch adds exactly three layers (2, 20 and
// 21) to the 22 common ones, which is what lets the copy fill a row without running past it.
std::array<std::array<uint8_t, 25>, 8> BuildOrder(bool alternate) {
    static constexpr std::array<uint8_t, 22> Common{25, 5,  4,  3,  24, 13, 8,  9,  14, 15, 19,
                                                    7,  23, 17, 22, 12, 10, 11, 16, 18, 6,  1};
    std::array<std::array<uint8_t, 25>, 8> order{};
    for (int32_t direction = 0; direction < 8; ++direction) {
        std::vector<uint8_t> row(Common.begin(), Common.end());
        if (direction == 3) {
            row.insert(row.begin() + 1, 20);
            row.insert(row.end(), {2, 21});
        } else if (direction == 0 || direction == 6 || direction == 7) {
            row.insert(row.end(), {2, 21, 20});
        } else {
            row.insert(row.end(), {21, 20, 2});
        }
        // Layer 13 is taken out and put back right behind the leading 25, or behind 25 and 20 when
        // facing 3. The row keeps its length, and the 13 must be erased first so that it does not
        // appear twice.
        if (alternate) {
            row.erase(std::find(row.begin(), row.end(), uint8_t{13}));
            row.insert(row.begin() + (direction == 3 ? 2 : 1), 13);
        }
        std::copy(row.begin(), row.end(), order[static_cast<size_t>(direction)].begin());
    }
    return order;
}

} // namespace

// No item gives 0, which is in neither animation list above, so callers may pass an empty layer.
int32_t ItemAnimation(const DynamicObject* item) {
    return item != nullptr ? StaticTileOf(item->graphic).animationId : 0;
}

// The body after body.def, with the hue that travels with the conversion.
int32_t ConvertBody(int32_t body, int32_t* hue) {
    const DefTable* table = Table(DefTableSlot::Body);
    if (table == nullptr || body < 0 || body > 0xFFFF) {
        return body;
    }
    const DefEntry* entry = table->Find(static_cast<uint16_t>(body));
    if (entry == nullptr || entry->replacements.empty()) {
        return body;
    }
    // Written only when body.def has a usable entry; on the earlier returns the caller's value
    // stays, so it must be set beforehand.
    if (hue != nullptr) {
        *hue = entry->value;
    }
    return table->Lookup(static_cast<uint16_t>(body), 0);
}

// Points the animation lookup at the file that draws the body; the body's id in that file.
int32_t SelectFileBody(int32_t body) {
    // An entry of -1 means the body is not in that file. The files are tried in order, so a body
    // listed for both anim2 and anim3 comes from anim2 if feature 1 is enabled.
    if (body >= 0 && body < 2048) {
        const BodyConvEntry& entry = BodyConvTable()[static_cast<size_t>(body)];
        if (AccountFeatures::IsEnabled(1) && entry.anim2 != -1) {
            SelectAnimFile(1);
            return entry.anim2;
        }
        if (AccountFeatures::IsEnabled(2) && entry.anim3 != -1) {
            SelectAnimFile(2);
            return entry.anim3;
        }
        if (AccountFeatures::IsEnabled(3) && entry.anim4 != -1) {
            SelectAnimFile(3);
            return entry.anim4;
        }
    }
    // Selecting file 0 is needed too, since the selection of the previous body would otherwise
    // remain.
    SelectAnimFile(0);
    return body;
}

// The body decides the layout and the file body the place within it, so the two are not
// interchangeable. The action is used as given and must already be in the file's numbering.
int32_t AnimationRecordFor(int32_t body, int32_t fileBody, int32_t action, int32_t direction) {
    return RecordOf(LayoutFor(body), fileBody, action, direction);
}

// The player is judged by the walk queue, other mobiles by queued steps or by frames left of the
// current step.
bool IsMovingMobile(const Mobile* mobile) {
    if (mobile == nullptr) {
        return false;
    }
    if (mobile->IsPlayer()) {
        return TheWorldModel().walk.count > 0;
    }
    return mobile->stepCount > 0 || mobile->stepFramesLeft > 0;
}

// On success the result points to the caller's own frame, filled with a copy, while the palette
// points into the record. Palette and frame count are set as soon as the record is found, so they
// can be filled even when the frame is missing and null is returned.
const AnimationFrame* LoadAnimationFrame(int32_t recordId, int32_t frameIndex, AnimationFrame& frame,
                                         const std::array<uint16_t, 256>** palette, int32_t* frameCount) {
    // A body filed under a layout it does not belong to can reach before the layout's first record.
    if (recordId < 0) {
        return nullptr;
    }
    const AnimationRecord* record = GetAnimationRecord(recordId);
    if (record == nullptr) {
        return nullptr;
    }
    if (frameCount != nullptr) {
        *frameCount = record->FrameCount();
    }
    if (palette != nullptr) {
        *palette = &record->Palette();
    }
    const AnimationFrame* found = record->Frame(frameIndex);
    if (found == nullptr) {
        return nullptr;
    }
    frame = *found;
    return &frame;
}

// Takes the values once, so that a body and the items on it can be resolved from the same facing,
// counter and action and stay in step.
WearerState StateOf(const Mobile& mobile) {
    WearerState state;
    state.direction = mobile.direction & 7;
    state.actionFrame = mobile.GetActionFrame();
    state.actionGroup = mobile.actionState.action;
    // The offset is added to the action group when resolving: group 9 with 2 repeats left asks for
    // action 11.
    state.actionOffset = mobile.actionState.running ? mobile.actionState.repeatsLeft : 0;
    if (mobile.IsPlayer()) {
        state.frameCounter = PlayerWalkFrameCounter();
        state.running = IsPlayerWalkRunning();
    } else {
        state.frameCounter = mobile.idleCounter;
        state.running = mobile.running;
    }
    return state;
}

int32_t ResolveFor(int32_t body, const WearerState& state, const Mobile& mobile, int32_t& recordId,
                   int32_t& frameIndex, int32_t* group) {
    // A copy, because resolving writes the translated action back; the shared state must stay as
    // it was for the next item.
    int32_t actionGroup = state.actionGroup;
    const int32_t fileBody =
        ResolveMobileAnimation(body, state.direction, state.frameCounter, state.actionFrame, actionGroup,
                               state.actionOffset, state.running, recordId, frameIndex, &mobile);
    if (group != nullptr) {
        *group = actionGroup;
    }
    return fileBody;
}

void ResolveWornFor(const DynamicObject& item, int32_t animation, const WearerState& state,
                    const Mobile& mobile, int32_t& recordId, int32_t& frameIndex) {
    // Set for the length of this one call. Left in place, it would make a later body pass for the
    // held light; since it is reset to null and not to its former value, calls must not be nested.
    ResolvingItem() = &item;
    ResolveFor(animation, state, mobile, recordId, frameIndex, nullptr);
    ResolvingItem() = nullptr;
}

// Tries three sources in turn: a static graphic if body.def converts the mount's body, then the
// mount table, and last the item's own tile data. Only the mount table sets a raise.
MountPicture MountPictureOf(const DynamicObject& mount) {
    MountPicture picture;
    picture.hue = mount.hue;
    const int32_t body = MountItemToBody(mount.graphic);
    int32_t defHue = 0;
    const int32_t converted = ConvertBody(body, &defHue);
    if (converted != body) {
        static constexpr std::array<std::pair<int32_t, int32_t>, 7> ConvertedStatics{{{204, 16034},
                                                                                      {210, 16035},
                                                                                      {218, 16036},
                                                                                      {219, 16037},
                                                                                      {220, 16038},
                                                                                      {226, 16032},
                                                                                      {228, 16033}}};
        // Used for a converted body that is not in the list; body 204, for example, takes 16034
        // instead.
        int32_t graphic = 16031;
        for (const auto& [mountBody, statics] : ConvertedStatics) {
            if (mountBody == converted) {
                graphic = statics;
            }
        }
        picture.body = StaticTileOf(graphic).animationId;
        // A hue on the mount item itself wins over the one from body.def.
        if (mount.hue == 0) {
            picture.hue = defHue;
        }
        return picture;
    }
    if (IsInMountTable(mount.graphic)) {
        const MountTableEntry& entry = FindMountEntry(mount.graphic);
        picture.body = entry.body;
        picture.raise = entry.yOffset;
        return picture;
    }
    picture.body = StaticTileOf(mount.graphic).animationId;
    return picture;
}

// Translates the rider's action into the mount's. For an animal, the rider's 23, 24 and 25, which
// ChooseIdleAction gives for riding at a walk, at a run and standing still, become 0, 1 and 2, the
// same actions it gives an animal on its own.
int32_t MountAction(int32_t mountBody, int32_t riderGroup) {
    if (MobTypes::GetType(mountBody) != MobType::Animal) {
        return std::min(riderGroup, 13);
    }
    switch (riderGroup) {
    case 5:
    case 6:
    case 25:
        return 2;
    case 23:
        return 0;
    case 24:
        return 1;
    case 26:
    case 27:
    case 28:
    case 29:
        if (MobTypes::HasFlag4000(mountBody)) {
            return mountBody == 243 ? 2 : 9;
        }
        return 5;
    default:
        return std::min(riderGroup, 13);
    }
}

// The animation an item shows when worn, through body.def, and the hue body.def gives an unhued item.
int32_t WornAnimation(const DynamicObject& item, int32_t& hue) {
    // Starts at 0 because ConvertBody leaves it alone when body.def has no entry.
    int32_t defHue = 0;
    const int32_t animation = ItemAnimation(&item);
    const int32_t converted = ConvertBody(animation, &defHue);
    hue = item.hue;
    if (converted != animation && item.hue == 0) {
        hue = defHue;
    }
    return converted;
}

// An empty layer 13 has animation 0 and fails the range test.
bool UsesAlternateOrder(const Mobile& mobile) {
    const DynamicObject* robe = mobile.layers[13];
    const int32_t animation = ItemAnimation(robe);
    return animation >= 921 && animation <= 925 &&
           ((AccountFeatures::CharacterListFlags() & 0x20) != 0 || ThePreferenceState().InEditServerMode());
}

const std::array<uint8_t, 25>& EquipmentDrawOrder(int32_t direction, bool alternate) {
    // Both tables are built on first use and kept, so the returned reference stays valid.
    static const std::array<std::array<uint8_t, 25>, 8> normal = BuildOrder(false);
    static const std::array<std::array<uint8_t, 25>, 8> alternative = BuildOrder(true);
    return (alternate ? alternative : normal)[static_cast<size_t>(direction & 7)];
}

// The action group goes in as the requested action and comes out as the one chosen or translated,
// which callers can pass on, for instance to MountAction. An action frame of -1 means that no
// action is playing.
int32_t ResolveMobileAnimation(int32_t body, int32_t direction, int32_t frameCounter, int32_t actionFrame,
                               int32_t& actionGroup, int32_t actionOffset, bool running, int32_t& recordId,
                               int32_t& frameIndex, const Mobile* mobile) {
    // Nothing to draw: the action group and the selected file are left as they were.
    if (body == 0) {
        recordId = 0;
        frameIndex = 0;
        return 0;
    }
    const int32_t converted = ConvertBody(body, nullptr);
    // Remembered only if body.def changed the type, since the action was then asked for in the old
    // type's numbering and has to be converted below.
    int32_t originalType = NoType;
    if (converted != body && MobTypes::GetType(converted) != MobTypes::GetType(body)) {
        originalType = static_cast<int32_t>(MobTypes::GetType(body));
    }
    body = converted;
    const int32_t fileBody = SelectFileBody(body);
    const AnimationLayout layout = LayoutFor(body);
    if (actionFrame == -1) {
        const StandingChoice choice = ChooseIdleAction(body, running, mobile);
        recordId = RecordOf(layout, fileBody, choice.action, direction);
        const int32_t cycle = choice.cycle - 1;
        // The second remainder keeps a negative counter in range: with 9 repeating frames, 20
        // gives frame 2 and -1 gives frame 8. A cycle of 1 is handled apart, as it would divide by
        // zero.
        frameIndex = choice.cycle == 1 ? 0 : ((frameCounter % cycle) + cycle) % cycle;
        actionGroup = choice.action;
        return fileBody;
    }
    const MobType type = MobTypes::GetType(body);
    int32_t action = actionGroup + actionOffset;
    // Done ahead of the action tables, so they see the replaced number and not 12.
    if (action == 12 && !MobTypes::IsHumanOrEquipment(body)) {
        action = type == MobType::Monster                                   ? 4
                 : (type == MobType::SeaMonster || type == MobType::Animal) ? 5
                                                                            : 16;
    }
    bool converts = originalType != NoType;
    bool writeBack = true;
    if (type == MobType::Monster) {
        // The table call must stay on the left of the &&, because it changes the action and has to
        // run even when no conversion is due. An action the table replaced is not converted a
        // second time.
        converts = !ReplaceByActionTable(DefTableSlot::Anim3, action) && converts;
        // The monster layout has 22 actions, 0 to 21; a higher one would reach the records of the
        // next body. The limits of 8 and 12 below serve the other types.
        if (action > 21) {
            action = 1;
        }
    } else if (type == MobType::SeaMonster) {
        converts = !ReplaceByActionTable(DefTableSlot::Anim4, action) && converts;
        if (action > 8) {
            action = 2;
        }
    } else if (type == MobType::Animal) {
        converts = !ReplaceByActionTable(DefTableSlot::Anim1, action) && converts;
        if (action > 12) {
            action = 2;
        }
    } else if (ReplaceByActionTable(DefTableSlot::Anim2, action)) {
        converts = false;
        // The caller keeps the action it asked for, while the replacement is used for the record
        // alone.
        writeBack = false;
    }
    // Pairs of types not listed here keep their action.
    if (converts) {
        const auto from = static_cast<MobType>(originalType);
        if (from == MobType::Monster && type == MobType::Human) {
            action = Convert(MonsterToHuman, action);
        } else if (from == MobType::Monster && type == MobType::Animal) {
            action = Convert(MonsterToAnimal, action);
        } else if (from == MobType::Monster && type == MobType::SeaMonster) {
            action = Convert(MonsterToSea, action);
        } else if (from == MobType::Animal && type == MobType::Monster) {
            action = Convert(AnimalToMonster, action);
        }
    }
    // Comes before the flag adjustments, so the caller gets an action in the numbering of the
    // body's type and not the file's place for it.
    if (writeBack) {
        actionGroup = action;
    }
    action = StoredAction(body, AdjustByFlags(body, action)) & 0x7F;
    frameIndex = actionFrame;
    // No layout has more than 35 actions. The mask has already made a negative action large, -1
    // becoming 127, so it also ends here at action 0, frame 0.
    if (action > 34) {
        action = 0;
        frameIndex = 0;
    }
    recordId = RecordOf(layout, fileBody, action, direction);
    return fileBody;
}

// Uses the corpse table instead of body.def and shows one fixed frame of a dying action. Bit 0x80
// of the direction picks the second of two such actions: 0x83 is facing 3 with the second one.
int32_t ResolveCorpseAnimation(int32_t body, int32_t direction, int32_t& recordId, int32_t& frameIndex) {
    if (const DefTable* table = Table(DefTableSlot::Corpse);
        table != nullptr && body >= 0 && body <= 0xFFFF && table->Contains(static_cast<uint16_t>(body))) {
        body = table->Lookup(static_cast<uint16_t>(body), 0);
    }
    const int32_t fileBody = SelectFileBody(body);
    const int32_t second = (direction & 0x80) != 0 ? 1 : 0;
    const int32_t facing = direction & 7;
    frameIndex = 5;
    const MobType type = MobTypes::GetType(body);
    if (type == MobType::SeaMonster) {
        // The 40 is action 8 times five facings in the monster layout, whose base and first body
        // are 0. Both values of bit 0x80 give this action, as MonsterToSea gives 8 for 2 and 3
        // alike.
        recordId = 40 + 110 * fileBody + StoredDirectionOf(facing).direction;
    } else if (type == MobType::Human || type == MobType::Equipment) {
        recordId = RecordOf(PeopleLayout, fileBody, 21 + second, facing);
    } else if ((type == MobType::Animal && !MobTypes::HasFlag20(body)) || MobTypes::HasFlag40(body)) {
        // The pairs agree with the conversion tables: monster actions 2 and 3 are 8 and 12 for
        // animals, and 21 and 22 for people.
        recordId = RecordOf(AnimalLayout, fileBody, second != 0 ? 12 : 8, facing);
    } else if (MobTypes::HasFlag400(body)) {
        recordId = RecordOf(PeopleLayout, fileBody, 21 + second, facing);
    } else {
        recordId = RecordOf(MonsterLayout, fileBody, 2 + second, facing);
        frameIndex = 3;
    }
    return fileBody;
}
