/*
 * Works out the hues a mobile's picture takes and which item it shows on a layer. The hue helpers
 * are plain calculations and table lookups, while the others read the world model, the death
 * records or the main connection's session anew on each call, so their answers follow the current
 * state.
 */
#include "view/mobile_looks.h"

#include "net/connection_registry.h"
#include "net/shard_session.h"
#include "resources/tile_data.h"
#include "world/container.h"
#include "world/death_records.h"
#include "world/mobile.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int32_t, 8> NotorietyHues{0, 89, 63, 946, 946, 144, 34, 53};
constexpr std::array<int32_t, 6> PlainBodies{21, 52, 95, 150, 151, 221};

} // namespace

// Keeps the low 14 bits of the hue and then adds the partial bit: hue 0x4021 becomes 0x21, or
// 0x8021 when partial. Hue 0 and the ghost hue come back without the bit.
uint32_t HueWord(int32_t hue, bool partial) {
    const auto number = static_cast<uint32_t>(hue) & 0x3FFF;
    return number | (partial && number != 0 && number != GhostHue ? PartialHueBit : 0);
}

// The notoriety indexes the table directly, so 5 gives 144. A null mobile or a value outside 0 to
// 7 gives 0.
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

bool IsPlainBody(int32_t body) {
    return std::find(PlainBodies.begin(), PlainBodies.end(), body) != PlainBodies.end();
}

// The layer indexes the mobile's own array before any range check, so callers must pass one that
// fits it.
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
    // The corpse's list starts at layer 1, hence the minus one: layer 5 is read from entry 4. A
    // serial of 0 means nothing is kept there and skips the search.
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

bool IsMarkedSerial(uint32_t serial) {
    const ShardSession* session = FindShardSessionOf(TheMainConnection());
    return session != nullptr && session->markedSerials.contains(serial);
}
