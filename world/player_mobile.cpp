/*
 * Keeps the player's own mobile, which the world model owns through a smart pointer, with its
 * fast-walk keys, personal light and war flag. The free functions reach it through ThePlayer,
 * which is null while no player exists; the queries then answer false or 0 and the setters do
 * nothing. CreatePlayerMobile starts that life and DeletePlayerObject ends it.
 */
#include "world/player_mobile.h"
#include "core/call_hook.h"
#include "display/view_redraws.h"

#include "world/player_services.h"
#include "world/surroundings_changed.h"
#include "world/world_model.h"
#include "world/world_startup.h"
#include "world/world_view_requests.h"

#include <algorithm>
#include <memory>

PlayerMobile::PlayerMobile(uint32_t serial, uint16_t body, int8_t increment)
    : Mobile(serial, body, increment) {
    // The lookup by serial tests the player first; it is never found through the list.
    TheWorldModel().serverObjects.Remove(*this);
}

PlayerMobile::~PlayerMobile() {
    // Ended other than through the model (released as a mobile), the model lets go of it.
    WorldModel& model = TheWorldModel();
    // When the model's own reset deletes the player, its pointer has already moved on and this
    // test fails. Otherwise the pointer is released without deleting, or the object would be
    // destroyed twice.
    if (model.player.get() == this) {
        static_cast<void>(model.player.release());
    }
}

// Zero marks a free slot, so a key of 0 cannot be stored. With all slots taken the new key is
// dropped.
void PlayerMobile::PushFastWalkKey(uint32_t key) {
    for (uint32_t& slot : fastWalkKeys) {
        if (slot == 0) {
            slot = key;
            return;
        }
    }
}

void PlayerMobile::SetFastWalkKey(uint32_t key, int32_t slot) {
    if (slot >= 0 && slot < FastWalkKeySlots) {
        fastWalkKeys[static_cast<size_t>(slot)] = key;
    }
}

uint32_t PlayerMobile::PopFastWalkKey() {
    for (uint32_t& slot : fastWalkKeys) {
        if (slot != 0) {
            const uint32_t key = slot;
            slot = 0;
            return key;
        }
    }
    return 0;
}

void PlayerMobile::SetPersonalLight(int32_t level) {
    if (level == personalLight) {
        return;
    }
    // The global level already contains the old personal level, so only the difference is added:
    // global 10 with personal going from 2 to 5 gives 13.
    CallHook(&WorldViewRequests::setGlobalLightLevel,
             std::clamp(CallHook(&WorldViewRequests::globalLightLevel) + level - personalLight, 0, 31));
    if (!detached) {
        SurroundingsChanged().Emit();
        CallHook(&ViewRedraws::requestFullRedraw);
    }
    personalLight = level;
}

PlayerMobile* ThePlayer() {
    return TheWorldModel().player.get();
}

bool CreatePlayerMobile(uint32_t serial) {
    WorldModel& model = TheWorldModel();
    // The old player is destroyed before the new one is constructed, so the two never exist
    // together.
    model.player.reset();
    model.player = std::make_unique<PlayerMobile>(serial, 0, 0);
    model.player->hue = 0;
    model.player->drawHue = 0;
    return true;
}

bool PlayerObjectExists() {
    return ThePlayer() != nullptr;
}

uint32_t PlayerObjectSerial() {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr ? player->Serial() : 0;
}

void SetPlayerObjectSerial(uint32_t serial) {
    if (PlayerMobile* player = ThePlayer()) {
        player->SetSerial(serial);
    }
}

void DeletePlayerObject() {
    TheWorldModel().player.reset();
}

bool IsPlayerDead() {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr && player->IsGhost();
}

bool IsPlayerWarFlagSet() {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr && (player->statusFlags & ObjectStatus::WarMode) != 0;
}

void SetPlayerWarFlag(bool war) {
    PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return;
    }
    // Only a player that was in a cell goes back into one; otherwise just the flag and warMode
    // change, which are kept in step here.
    const bool placed = player->inCell;
    if (placed) {
        player->RemoveFromGrid();
    }
    player->statusFlags = static_cast<uint8_t>(war ? player->statusFlags | ObjectStatus::WarMode
                                                   : player->statusFlags & ~ObjectStatus::WarMode);
    player->warMode = war;
    if (placed) {
        player->AddToGrid();
    }
}

// Unlike SetPersonalLight, this leaves the global light level as it is.
void ResetPlayerPersonalLight() {
    if (PlayerMobile* player = ThePlayer()) {
        player->personalLight = 0;
    }
}
