#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

// The player's own status, with the gold the backpack holds and the weight the player has on him: on
// arrival, after a trade with the vendor and whenever the status window asks.
std::vector<uint8_t> DemoPlayerStatus(uint32_t playerSerial, const std::string& name, uint32_t gold,
                                      uint16_t weight);
// The guard's status as the demo server tells it, on arrival and whenever a health bar asks.
std::vector<uint8_t> DemoGuardStatus(uint32_t guardSerial);
// The villager's status: her name, which the party roster shows.
std::vector<uint8_t> DemoVillagerStatus(uint32_t villagerSerial);
// The dog is the player's pet: its status lets the player rename it from its health bar.
std::vector<uint8_t> DemoDogStatus(uint32_t dogSerial, const std::string& name);

// The mobiles whose status the demo server gives when a health bar asks.
struct DemoStatusMobiles {
    uint32_t playerSerial = 0;
    std::string playerName;
    uint32_t playerGold = 0;
    uint16_t playerWeight = 0;
    uint32_t guardSerial = 0;
    uint32_t dogSerial = 0;
    std::string dogName;
    uint32_t villagerSerial = 0;
};
// The answer to a status request (0x34 type 4) for the player, the guard, the dog or the villager; none for
// anything else.
std::optional<std::vector<uint8_t>> DemoStatusAnswer(const std::vector<uint8_t>& request,
                                                     const DemoStatusMobiles& mobiles);
// The new name a rename request (0x75) gives the dog; none for any other mobile or an empty name.
std::optional<std::string> DemoDogRename(const std::vector<uint8_t>& request, uint32_t dogSerial);

} // namespace testkit
