/*
 * Builds the status packets of the demo's four mobiles and reads the two client requests that
 * concern them. A status request is checked for length and type, its serial is matched against the
 * caller's DemoStatusMobiles, and the matching builder makes the answer. Nothing is remembered
 * here: a rename yields only the new text, and later statuses show it once the caller passes it in
 * as the dog's name.
 */
#include "testkit/demo_status.h"

#include "testkit/world_packets.h"

#include <algorithm>

namespace testkit {

namespace {

constexpr uint8_t StatusRequestType = 4;
constexpr size_t StatusRequestLength = 10;
constexpr size_t RenameRequestLength = 35;
constexpr size_t NameOffset = 5;

// Reads four bytes, highest first: 40 00 10 12 gives 0x40001012. The casts keep a first byte of
// 0x80 or more from being shifted into the sign of an int. There is no length check, so callers
// test the packet's size first.
uint32_t SerialAt(const std::vector<uint8_t>& packet, size_t offset) {
    return static_cast<uint32_t>(packet[offset]) << 24 | static_cast<uint32_t>(packet[offset + 1]) << 16 |
           static_cast<uint32_t>(packet[offset + 2]) << 8 | packet[offset + 3];
}

} // namespace

std::vector<uint8_t> DemoPlayerStatus(uint32_t playerSerial, const std::string& name, uint32_t gold,
                                      uint16_t weight) {
    return StatusPacket({.serial = playerSerial,
                         .name = name,
                         .hits = 58,
                         .maxHits = 60,
                         .strength = 60,
                         .dexterity = 45,
                         .intelligence = 30,
                         .stamina = 45,
                         .maxStamina = 45,
                         .mana = 30,
                         .maxMana = 30,
                         .gold = gold,
                         .weight = weight});
}

std::vector<uint8_t> DemoGuardStatus(uint32_t guardSerial) {
    return StatusPacket({.serial = guardSerial, .name = "Guard", .hits = 35, .maxHits = 50});
}

std::vector<uint8_t> DemoVillagerStatus(uint32_t villagerSerial) {
    return StatusPacket({.serial = villagerSerial, .name = "Mira", .hits = 40, .maxHits = 40});
}

std::vector<uint8_t> DemoDogStatus(uint32_t dogSerial, const std::string& name) {
    return StatusPacket({.serial = dogSerial, .name = name, .hits = 20, .maxHits = 20, .renamable = true});
}

std::optional<std::vector<uint8_t>> DemoStatusAnswer(const std::vector<uint8_t>& request,
                                                     const DemoStatusMobiles& mobiles) {
    if (request.size() < StatusRequestLength || request[5] != StatusRequestType) {
        return std::nullopt;
    }
    const uint32_t serial = SerialAt(request, 6);
    // An unset player serial is 0, so a request for serial 0 must not be taken for the player.
    if (serial != 0 && serial == mobiles.playerSerial) {
        return DemoPlayerStatus(mobiles.playerSerial, mobiles.playerName, mobiles.playerGold,
                                mobiles.playerWeight);
    }
    if (serial == mobiles.guardSerial) {
        return DemoGuardStatus(mobiles.guardSerial);
    }
    if (serial == mobiles.dogSerial) {
        return DemoDogStatus(mobiles.dogSerial, mobiles.dogName);
    }
    if (serial == mobiles.villagerSerial && serial != 0) {
        return DemoVillagerStatus(mobiles.villagerSerial);
    }
    return std::nullopt;
}

std::optional<std::string> DemoDogRename(const std::vector<uint8_t>& request, uint32_t dogSerial) {
    if (request.size() < RenameRequestLength || SerialAt(request, 1) != dogSerial) {
        return std::nullopt;
    }
    const auto begin = request.begin() + NameOffset;
    // The name ends at its first NUL, or after 30 bytes (5 up to 35) when it fills the field
    // without one. A NUL in the first byte leaves the range empty.
    const auto end = std::find(begin, request.begin() + RenameRequestLength, uint8_t{0});
    if (begin == end) {
        return std::nullopt;
    }
    return std::string(begin, end);
}

} // namespace testkit
