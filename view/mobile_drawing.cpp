#include "view/mobile_drawing.h"

#include "core/random_number.h"
#include "display/chat_hooks.h"
#include "net/connection_registry.h"
#include "net/shard_session.h"
#include "resources/account_features.h"
#include "resources/body_conv.h"
#include "resources/def_tables.h"
#include "resources/indexed_records.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "settings/edit_server.h"
#include "view/animation_frames.h"
#include "view/animation_mounts.h"
#include "view/animation_records.h"
#include "view/game_area_gump.h"
#include "view/sitting_mobiles.h"
#include "view/world_grid.h"
#include "view/world_view_frame.h"
#include "world/container.h"
#include "world/death_records.h"
#include "world/equipment_layers.h"
#include "world/mobile.h"
#include "world/play_state.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/walk_services.h"
#include "world/world_model.h"

#include <algorithm>

namespace {

constexpr uint16_t GhostHue = 995;
constexpr uint32_t PartialHueBit = 0x8000;
constexpr uint32_t LightSourceFlag = 0x800000;
constexpr uint32_t PartialHueFlag = 0x40000;
constexpr int32_t NoType = -1;

struct AnimationLayout {
    int32_t base;
    int32_t stride;
    int32_t firstBody;
};

constexpr AnimationLayout PeopleLayout{35000, 175, 400};
constexpr AnimationLayout AnimalLayout{22000, 65, 200};
constexpr AnimationLayout MonsterLayout{0, 110, 0};

constexpr std::array<int32_t, 19> TwoHandedAnimations{611, 612, 613, 614, 615, 616, 617, 621, 624, 626,
                                                      628, 634, 636, 639, 641, 646, 648, 649, 651};
constexpr std::array<int32_t, 9> UnarmedAnimations{576, 577, 578, 579, 580, 581, 582, 992, 993};
constexpr std::array<int32_t, 8> NotorietyHues{0, 89, 63, 946, 946, 144, 34, 53};
constexpr std::array<int32_t, 6> PlainBodies{21, 52, 95, 150, 151, 221};

// Action conversions between body types, indexed by the action; the last entry is for the rest.
constexpr std::array<int32_t, 23> MonsterToHuman{0,  4,  21, 22, 9,  11, 13, 18, 19, 9,  20, 4,
                                                 16, 17, 16, 30, 30, 5,  6,  1,  4,  20, 4};
constexpr std::array<int32_t, 23> MonsterToAnimal{0, 2, 8, 12, 5, 6, 5,  5, 5, 5, 7, 3,
                                                  5, 5, 5, 2,  2, 9, 10, 1, 2, 7, 2};
constexpr std::array<int32_t, 23> MonsterToSea{0, 2, 8, 8, 5, 6, 5, 5, 5, 5, 7, 2,
                                               5, 5, 5, 2, 2, 3, 4, 1, 2, 7, 2};
constexpr std::array<int32_t, 14> AnimalToMonster{0, 19, 1, 11, 1, 4, 5, 10, 2, 17, 18, 10, 3, 1};

template <size_t N> int32_t Convert(const std::array<int32_t, N>& table, int32_t action) {
    return action >= 0 && action < static_cast<int32_t>(N) - 1 ? table[static_cast<size_t>(action)]
                                                               : table[N - 1];
}

template <size_t N> bool Contains(const std::array<int32_t, N>& table, int32_t value) {
    return std::find(table.begin(), table.end(), value) != table.end();
}

bool IsPlainBody(int32_t body) {
    return Contains(PlainBodies, body);
}

// The equipment item whose animation is being resolved, for the light held in hand.
const DynamicObject*& ResolvingItem() {
    static const DynamicObject* item = nullptr;
    return item;
}

int32_t ItemAnimation(const DynamicObject* item) {
    return item != nullptr ? StaticTileOf(item->graphic).animationId : 0;
}

DefTable* Table(DefTableSlot slot) {
    return DefTables::Get(slot);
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
    if (hue != nullptr) {
        *hue = entry->value;
    }
    return table->Lookup(static_cast<uint16_t>(body), 0);
}

// Points the animation lookup at the file that draws the body; the body's id in that file.
int32_t SelectFileBody(int32_t body) {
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
    SelectAnimFile(0);
    return body;
}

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

int32_t RecordOf(const AnimationLayout& layout, int32_t fileBody, int32_t action, int32_t direction) {
    return layout.base + layout.stride * (fileBody - layout.firstBody) + action * 5 +
           StoredDirectionOf(direction).direction;
}

struct StandingChoice {
    int32_t action = 0;
    int32_t cycle = 1;
};

bool IsMovingMobile(const Mobile* mobile) {
    if (mobile == nullptr) {
        return false;
    }
    if (mobile->IsPlayer()) {
        return TheWorldModel().walk.count > 0;
    }
    return mobile->stepCount > 0 || mobile->stepFramesLeft > 0;
}

StandingChoice ChooseIdleAction(int32_t body, bool running, const Mobile* mobile) {
    const bool moving = IsMovingMobile(mobile);
    const MobType type = MobTypes::GetType(body);
    if (type == MobType::Human || type == MobType::Equipment) {
        const bool mounted = mobile != nullptr && mobile->layers[Layer::Mount] != nullptr;
        const bool ghost = mobile != nullptr && mobile->IsGhost();
        const bool war = mobile != nullptr && mobile->warMode && !ghost;
        const DynamicObject* held = mobile != nullptr ? mobile->layers[Layer::TwoHanded] : nullptr;
        const DynamicObject* item = ResolvingItem();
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
            const DynamicObject* one = mobile->layers[Layer::OneHanded];
            const bool twoHanded = Contains(TwoHandedAnimations, ItemAnimation(one)) ||
                                   Contains(TwoHandedAnimations, ItemAnimation(held));
            return {twoHanded ? 8 : 7, 1};
        }
        if (mounted) {
            return {running ? 24 : 23, 5};
        }
        const bool armed = held != nullptr && !Contains(UnarmedAnimations, ItemAnimation(held));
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

int32_t AdjustByFlags(int32_t body, int32_t action) {
    if (MobTypes::HasFlag80(body) && action == 4) {
        action = 5;
    }
    if (MobTypes::HasFlag200(body)) {
        if (action >= 7 && action <= 16) {
            return 4;
        }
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

int32_t StoredAction(int32_t body, int32_t action) {
    if (MobTypes::HasFlag20(body)) {
        switch (action) {
        case 0:
            return 0;
        case 1:
            return 19;
        case 5:
        case 6:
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

bool ReplaceByActionTable(DefTableSlot slot, int32_t& action) {
    const DefTable* table = Table(slot);
    if (table == nullptr || action < 0 || action > 0xFFFF ||
        !table->Contains(static_cast<uint16_t>(action))) {
        return false;
    }
    action = table->Lookup(static_cast<uint16_t>(action), 0);
    return true;
}

const AnimationFrame* LoadFrame(int32_t recordId, int32_t frameIndex, AnimationFrame& frame,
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

int32_t ColumnKey(const WorldObject& object) {
    return object.x - object.y + TheWorldModel().terrain.mapWidth;
}

int32_t RowKey(const WorldObject& object) {
    return object.x + object.y;
}

// The mobile's reference point and row in world pixels.
struct ReferencePoint {
    int32_t x = 0;
    int32_t row = 0;
    int32_t y = 0;
};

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

// The state a mobile's frames are resolved with.
struct WearerState {
    int32_t direction = 0;
    int32_t frameCounter = 0;
    int32_t actionFrame = -1;
    int32_t actionGroup = 0;
    int32_t actionOffset = 0;
    bool running = false;
};

WearerState StateOf(const Mobile& mobile) {
    WearerState state;
    state.direction = mobile.direction & 7;
    state.actionFrame = mobile.GetActionFrame();
    state.actionGroup = mobile.actionState.action;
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
    int32_t actionGroup = state.actionGroup;
    const int32_t fileBody =
        ResolveMobileAnimation(body, state.direction, state.frameCounter, state.actionFrame, actionGroup,
                               state.actionOffset, state.running, recordId, frameIndex, &mobile);
    if (group != nullptr) {
        *group = actionGroup;
    }
    return fileBody;
}

// The frame rectangle with its reference at (x, y), without the one-pixel shift.
Rect FrameRect(const AnimationFrame& frame, bool mirrored, int32_t x, int32_t y) {
    const int32_t left = x - (mirrored ? frame.width - frame.centreX : frame.centreX);
    const int32_t bottom = y - frame.centreY;
    return {left, bottom - frame.height, left + frame.width, bottom};
}

void Merge(Rect& into, const Rect& other) {
    into.left = std::min(into.left, other.left);
    into.top = std::min(into.top, other.top);
    into.right = std::max(into.right, other.right);
    into.bottom = std::max(into.bottom, other.bottom);
}

// What the mount item shows: the mount body, the rider's raise and the hue from body.def.
struct MountPicture {
    int32_t body = 0;
    int32_t raise = 0;
    int32_t hue = 0;
};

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
        int32_t graphic = 16031;
        for (const auto& [mountBody, statics] : ConvertedStatics) {
            if (mountBody == converted) {
                graphic = statics;
            }
        }
        picture.body = StaticTileOf(graphic).animationId;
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
    int32_t defHue = 0;
    const int32_t animation = ItemAnimation(&item);
    const int32_t converted = ConvertBody(animation, &defHue);
    hue = item.hue;
    if (converted != animation && item.hue == 0) {
        hue = defHue;
    }
    return converted;
}

bool UsesAlternateOrder(const Mobile& mobile) {
    const DynamicObject* robe = mobile.layers[13];
    const int32_t animation = ItemAnimation(robe);
    return animation >= 921 && animation <= 925 &&
           ((AccountFeatures::CharacterListFlags() & 0x20) != 0 || EditServerAddress != 0);
}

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
        if (alternate) {
            row.erase(std::find(row.begin(), row.end(), uint8_t{13}));
            row.insert(row.begin() + (direction == 3 ? 2 : 1), 13);
        }
        std::copy(row.begin(), row.end(), order[static_cast<size_t>(direction)].begin());
    }
    return order;
}

uint32_t HueWord(int32_t hue, bool partial) {
    const auto number = static_cast<uint32_t>(hue) & 0x3FFF;
    return number | (partial && number != 0 && number != GhostHue ? PartialHueBit : 0);
}

int32_t ClampedFrame(int32_t frame, int32_t count) {
    return std::clamp(frame, 0, std::max(count - 1, 0));
}

void DrawFrameAt(int32_t recordId, int32_t frameIndex, bool mirrored, uint32_t hue, int32_t x, int32_t y,
                 const Rect& clip, bool shadow) {
    AnimationFrame frame;
    const std::array<uint16_t, 256>* palette = nullptr;
    if (LoadFrame(recordId, frameIndex, frame, &palette, nullptr) == nullptr) {
        return;
    }
    if (shadow) {
        DrawAnimationShadow(mirrored, x, y, clip, frame.runs);
    }
    DrawAnimationFrame(mirrored, hue, x, y, clip, *palette, frame.runs);
}

// The item a mobile shows on a layer: its own, or while it dies, the one its corpse keeps there.
const DynamicObject* WornItem(const Mobile& mobile, int32_t layer) {
    if (const DynamicObject* own = mobile.layers[static_cast<size_t>(layer)]) {
        return own;
    }
    if ((mobile.Serial() & DyingSerialBit) == 0 || layer < 1 || layer > 26) {
        return nullptr;
    }
    const StaticObject* record = FindDeathRecord(mobile.Serial());
    if (record == nullptr || !record->IsCorpse()) {
        return nullptr;
    }
    const auto* corpse = static_cast<const Corpse*>(record);
    const uint32_t serial = corpse->layerItems[static_cast<size_t>(layer - 1)];
    for (DynamicObject* child = corpse->FirstChild(); child != nullptr && serial != 0;
         child = Container::NextChild(*child)) {
        if (child->Serial() == serial) {
            return child;
        }
    }
    return nullptr;
}

bool IsPlayerGhost() {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr && player->IsGhost();
}

bool IsMarked(uint32_t serial) {
    const ShardSession* session = FindShardSessionOf(TheMainConnection());
    return session != nullptr && session->markedSerials.contains(serial);
}

} // namespace

const std::array<uint8_t, 25>& EquipmentDrawOrder(int32_t direction, bool alternate) {
    static const std::array<std::array<uint8_t, 25>, 8> normal = BuildOrder(false);
    static const std::array<std::array<uint8_t, 25>, 8> alternative = BuildOrder(true);
    return (alternate ? alternative : normal)[static_cast<size_t>(direction & 7)];
}

int32_t ResolveMobileAnimation(int32_t body, int32_t direction, int32_t frameCounter, int32_t actionFrame,
                               int32_t& actionGroup, int32_t actionOffset, bool running, int32_t& recordId,
                               int32_t& frameIndex, const Mobile* mobile) {
    if (body == 0) {
        recordId = 0;
        frameIndex = 0;
        return 0;
    }
    const int32_t converted = ConvertBody(body, nullptr);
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
        frameIndex = choice.cycle == 1 ? 0 : ((frameCounter % cycle) + cycle) % cycle;
        actionGroup = choice.action;
        return fileBody;
    }
    const MobType type = MobTypes::GetType(body);
    int32_t action = actionGroup + actionOffset;
    if (action == 12 && !MobTypes::IsHumanOrEquipment(body)) {
        action = type == MobType::Monster                                   ? 4
                 : (type == MobType::SeaMonster || type == MobType::Animal) ? 5
                                                                            : 16;
    }
    bool converts = originalType != NoType;
    bool writeBack = true;
    if (type == MobType::Monster) {
        converts = !ReplaceByActionTable(DefTableSlot::Anim3, action) && converts;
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
        writeBack = false;
    }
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
    if (writeBack) {
        actionGroup = action;
    }
    action = StoredAction(body, AdjustByFlags(body, action)) & 0x7F;
    frameIndex = actionFrame;
    if (action > 34) {
        action = 0;
        frameIndex = 0;
    }
    recordId = RecordOf(layout, fileBody, action, direction);
    return fileBody;
}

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
        recordId = 40 + 110 * fileBody + StoredDirectionOf(facing).direction;
    } else if (type == MobType::Human || type == MobType::Equipment) {
        recordId = RecordOf(PeopleLayout, fileBody, 21 + second, facing);
    } else if ((type == MobType::Animal && !MobTypes::HasFlag20(body)) || MobTypes::HasFlag40(body)) {
        recordId = RecordOf(AnimalLayout, fileBody, second != 0 ? 12 : 8, facing);
    } else if (MobTypes::HasFlag400(body)) {
        recordId = RecordOf(PeopleLayout, fileBody, 21 + second, facing);
    } else {
        recordId = RecordOf(MonsterLayout, fileBody, 2 + second, facing);
        frameIndex = 3;
    }
    return fileBody;
}

void GetMobileOverheadAnchor(const Mobile& mobile, int32_t& x, int32_t& y) {
    const ReferencePoint point = ReferenceOf(mobile);
    x = point.x;
    y = point.y;
}

int32_t GetNotorietyHue(Mobile* mobile) {
    if (mobile == nullptr) {
        return 0;
    }
    const int32_t notoriety = mobile->GetNotoriety();
    return notoriety >= 0 && notoriety < 8 ? NotorietyHues[static_cast<size_t>(notoriety)] : 0;
}

bool IsHairLayerItem(const DynamicObject& item) {
    const uint8_t layer = StaticTileOf(item.graphic).layer;
    return layer == 11 || layer == 16;
}

bool GetMobileMountRect(const Mobile& mobile, Rect& rect) {
    const DynamicObject* mount = WornItem(mobile, Layer::Mount);
    if (mount == nullptr) {
        return false;
    }
    const ReferencePoint point = ReferenceOf(mobile);
    GetMountRect(mount->graphic, point.x, point.row, rect.right, rect.left, rect.top, rect.bottom);
    return true;
}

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
    if (LoadFrame(recordId, frameIndex, frame, nullptr, &frameCount) == nullptr) {
        if (frameCount == 0 || frameIndex < frameCount) {
            mobile.bounds = pointRect;
        }
        return;
    }
    const bool mirrored = StoredDirectionOf(state.direction).mirrored;
    const int32_t reach = mirrored ? frame.width - frame.centreX : frame.centreX;
    // The frame is drawn from X - reach to X - reach + width - 1 and down to Y - centre y - 1; the
    // rectangle reaches one pixel further left and up, and covers those last column and row too.
    Rect rect{point.x - reach - 1, 0, point.x - reach + frame.width, point.y - frame.centreY};
    int32_t height = frame.height;
    rect.top = rect.bottom - 1 - height;
    if (frame.centreY >= 0) {
        rect.bottom = point.y;
        height += frame.centreY;
    }
    const int32_t spread = rect.right - point.x + 22;
    mobile.cellShift = spread > 44 ? spread / 44 : 0;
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
                if (IsInMountTable(item->graphic) &&
                    ConvertBody(MountItemToBody(item->graphic), nullptr) == MountItemToBody(item->graphic)) {
                    Rect mount;
                    GetMountRect(item->graphic, point.x, point.row, mount.right, mount.left, mount.top,
                                 mount.bottom);
                    Merge(rect, mount);
                    continue;
                }
                const MountPicture picture = MountPictureOf(*item);
                int32_t mountRecord = 0;
                int32_t mountFrame = 0;
                ResolveFor(picture.body, state, mobile, mountRecord, mountFrame, nullptr);
                AnimationFrame worn;
                if (LoadFrame(mountRecord, mountFrame, worn, nullptr, nullptr) != nullptr) {
                    Rect wornRect = FrameRect(worn, mirrored, point.x, point.y);
                    wornRect.right += worn.width / 2;
                    Merge(rect, wornRect);
                }
                continue;
            }
            int32_t hue = 0;
            int32_t animation = WornAnimation(*item, hue);
            if (layer == 4 && animation >= 487 && animation <= 489 &&
                ItemAnimation(mobile.layers[3]) == 476) {
                animation = 431;
            }
            if (animation < 400 || animation > 999) {
                continue;
            }
            int32_t wornRecord = 0;
            int32_t wornFrame = 0;
            ResolvingItem() = item;
            ResolveFor(animation, state, mobile, wornRecord, wornFrame, nullptr);
            ResolvingItem() = nullptr;
            AnimationFrame worn;
            if (LoadFrame(wornRecord, wornFrame, worn, nullptr, nullptr) != nullptr) {
                Merge(rect, FrameRect(worn, mirrored, point.x, point.y));
            }
        }
    }
    mobile.bounds = rect;
}

void ComputeCorpseBounds(Corpse& corpse) {
    const int32_t x = ColumnKey(corpse) * 22 + 1;
    corpse.referenceRow = RowKey(corpse) * 22 - 4 * corpse.z + 20;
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
    if (LoadFrame(recordId, frameIndex, frame, nullptr, nullptr) == nullptr) {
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
            if (LoadFrame(wornRecord, wornFrame, worn, nullptr, nullptr) != nullptr) {
                Merge(rect, FrameRect(worn, mirrored, x, y));
            }
        }
    }
    corpse.bounds = rect;
}

void DrawMobile(Mobile& mobile, const Rect& clipIn) {
    if (IsSittingOnChair(mobile)) {
        DrawSittingMobile(mobile, clipIn);
        return;
    }
    Rect clip = clipIn;
    int32_t body = mobile.Body();
    if (body >= 1000) {
        return;
    }
    int32_t baseHue = mobile.hue;
    if (mobile.hue == 0) {
        ConvertBody(body, &baseHue);
    }
    const bool player = mobile.IsPlayer();
    int32_t overrideHue = -1;
    bool overrideHolds = false;
    if (!player) {
        const DynamicObject* combatant = ThePlayState().Combatant.Get();
        const PlayerMobile* self = ThePlayer();
        if (IsHoveredMobileInView(&mobile) || (combatant != nullptr && combatant == &mobile) ||
            (self != nullptr && self->highlightSerial != 0 && self->highlightSerial == mobile.Serial())) {
            overrideHue = GetNotorietyHue(&mobile);
            overrideHolds = self != nullptr && self->highlightSerial == mobile.Serial();
        }
    }
    if ((mobile.statusFlags & ObjectStatus::Hidden) != 0) {
        overrideHue = GhostHue;
    }
    if (!player && IsMarked(mobile.Serial())) {
        overrideHue = 8;
        overrideHolds = true;
    }
    const ReferencePoint point = ReferenceOf(mobile);
    const Point topLeft = ViewTopLeft();
    const DynamicObject* mount = mobile.layers[Layer::Mount];
    const MountPicture mountPicture = mount != nullptr ? MountPictureOf(*mount) : MountPicture{};
    if (!DrawingSliceFlag && (MobTypes::IsCreatureBody(body) ||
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
    if (LoadFrame(recordId, frameIndex, frame, &palette, nullptr) == nullptr) {
        if (player) {
            ShowSystemMessage(0, 3, "Missing animation!");
        }
        return;
    }
    const bool ghost = IsPlayerGhost() || mobile.IsGhost();
    int32_t hue = overrideHue >= 0 ? overrideHue : baseHue;
    if (ghost && !overrideHolds) {
        hue = GhostHue;
    }
    const bool mirrored = StoredDirectionOf(state.direction).mirrored;
    const bool hiddenPlayer = player && (mobile.statusFlags & ObjectStatus::Hidden) != 0;
    const bool shadow = !IsPlainBody(body) && !(player && (hiddenPlayer || ghost));
    int32_t raise = 0;
    if (mount != nullptr) {
        const int32_t mountAction = MountAction(mountPicture.body, group);
        if (mountAction != 13) {
            const int32_t fileBody = SelectFileBody(mountPicture.body);
            const int32_t mountRecord =
                RecordOf(LayoutFor(mountPicture.body), fileBody, mountAction, state.direction);
            int32_t count = 0;
            AnimationFrame probe;
            LoadFrame(mountRecord, 0, probe, nullptr, &count);
            const bool mountGhost = ghost || hiddenPlayer;
            DrawFrameAt(mountRecord, ClampedFrame(frameIndex, count), mirrored,
                        HueWord(mountGhost ? GhostHue : mountPicture.hue, false), point.x, point.y, clip,
                        true);
        }
        raise = mountPicture.raise;
        ResolveFor(body, state, mobile, recordId, frameIndex, &group);
        hue = overrideHue >= 0 ? overrideHue : baseHue;
        if (ghost) {
            hue = GhostHue;
        }
        if (LoadFrame(recordId, frameIndex, frame, &palette, nullptr) == nullptr) {
            return;
        }
    }
    const int32_t bodyY = point.y - raise;
    if (shadow) {
        DrawAnimationShadow(mirrored, point.x, bodyY, clip, frame.runs);
    }
    DrawAnimationFrame(mirrored, HueWord(hue, false), point.x, bodyY, clip, *palette, frame.runs);
    if (!MobTypes::IsHuman(body)) {
        return;
    }
    const DynamicObject* cloak = mobile.layers[22];
    const bool hairHidden = cloak != nullptr && cloak->graphic == 8270;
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
        if (layer == 4 && animation >= 487 && animation <= 489 && ItemAnimation(mobile.layers[3]) == 476) {
            animation = 431;
            if (itemHue == 0) {
                itemHue = 1175;
            }
        }
        FemaleEquipmentAnim(body, animation);
        int32_t wornRecord = 0;
        int32_t wornFrame = 0;
        ResolvingItem() = item;
        ResolveFor(animation, state, mobile, wornRecord, wornFrame, nullptr);
        ResolvingItem() = nullptr;
        int32_t wornHue = overrideHue >= 0 ? overrideHue : itemHue;
        if (ghost && !overrideHolds) {
            wornHue = GhostHue;
        }
        const bool partial = (StaticTileOf(item->graphic).flags & PartialHueFlag) != 0;
        DrawFrameAt(wornRecord, wornFrame, mirrored, HueWord(wornHue, partial), point.x, bodyY, clip, false);
    }
}

void DrawCorpse(Corpse& corpse, const Rect& clipIn) {
    Rect clip = clipIn;
    const int32_t body = corpse.amount;
    if (body >= 1000 || IsDeathRecordPending(corpse.Serial(), 0)) {
        return;
    }
    int32_t hue = corpse.hue;
    if (corpse.hue == 0) {
        if (const DefTable* table = Table(DefTableSlot::Corpse)) {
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
    if (!DrawingSliceFlag) {
        clip.bottom = std::min(clip.bottom, corpse.referenceRow - topLeft.y);
    }
    if (clip.IsEmpty()) {
        return;
    }
    const int32_t x = ColumnKey(corpse) * 22 + 1;
    const int32_t y = corpse.referenceRow;
    int32_t recordId = 0;
    int32_t frameIndex = 0;
    ResolveCorpseAnimation(body, corpse.direction, recordId, frameIndex);
    const bool mirrored = StoredDirectionOf(corpse.direction).mirrored;
    AnimationFrame frame;
    const std::array<uint16_t, 256>* palette = nullptr;
    if (LoadFrame(recordId, frameIndex, frame, &palette, nullptr) == nullptr) {
        corpse.bounds = {x, y, x, y};
        return;
    }
    DrawAnimationFrame(mirrored, HueWord(hue, false), x, y, clip, *palette, frame.runs);
    if (!MobTypes::IsHuman(body)) {
        return;
    }
    for (size_t position = 1; position < 25; ++position) {
        const int32_t layer = EquipmentDrawOrder(corpse.direction, false)[position];
        if (layer == 21 || layer == Layer::Mount || layer < 1 || layer > 25) {
            continue;
        }
        const uint32_t serial = corpse.layerItems[static_cast<size_t>(layer - 1)];
        if (serial == 0) {
            continue;
        }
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
                DrawFrameAt(wornRecord, wornFrame, mirrored, HueWord(ghost ? GhostHue : itemHue, partial), x,
                            y, clip, false);
            }
            break;
        }
    }
}

bool HitTestMobilePicture(const Mobile& mobile, int32_t x, int32_t y) {
    int32_t body = mobile.Body();
    if (body >= 1000) {
        return false;
    }
    if (IsSittingOnChair(mobile)) {
        return SittingHitTest(mobile, x, y) != 0;
    }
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
    if (LoadFrame(recordId, frameIndex, frame, nullptr, nullptr) != nullptr &&
        HitTestAnimationFrame(x, y, mirrored, point.x, point.y, frame.runs)) {
        return true;
    }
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
            const int32_t mountBody = MountItemToBody(item->graphic);
            animation = ConvertBody(mountBody, nullptr) != mountBody ? MountPictureOf(*item).body
                                                                     : ItemAnimation(item);
        } else {
            int32_t hue = 0;
            animation = WornAnimation(*item, hue);
        }
        if (animation < 400 || animation > 999) {
            continue;
        }
        int32_t wornRecord = 0;
        int32_t wornFrame = 0;
        ResolvingItem() = item;
        ResolveFor(animation, state, mobile, wornRecord, wornFrame, nullptr);
        ResolvingItem() = nullptr;
        AnimationFrame worn;
        if (LoadFrame(wornRecord, wornFrame, worn, nullptr, nullptr) != nullptr &&
            HitTestAnimationFrame(x, y, mirrored, point.x, point.y, worn.runs)) {
            return true;
        }
    }
    return false;
}

bool HitTestCorpsePicture(const Corpse& corpse, int32_t x, int32_t y) {
    if (corpse.amount >= 1000) {
        return false;
    }
    int32_t recordId = 0;
    int32_t frameIndex = 0;
    ResolveCorpseAnimation(corpse.amount, corpse.direction, recordId, frameIndex);
    AnimationFrame frame;
    if (LoadFrame(recordId, frameIndex, frame, nullptr, nullptr) == nullptr) {
        return false;
    }
    const int32_t referenceX = ColumnKey(corpse) * 22 + 1;
    const int32_t referenceY = RowKey(corpse) * 22 - 4 * corpse.z + 20;
    return HitTestAnimationFrame(x, y, StoredDirectionOf(corpse.direction).mirrored, referenceX, referenceY,
                                 frame.runs);
}
