#pragma once

#include "testkit/demo_property_texts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

// The demo world describes its things with property lists and offers context menus for the dog
// and the vendor.

// The player, whom the demo world describes by the character's name.
struct DemoDescribedPlayer {
    uint32_t serial = 0;
    std::string name;
};

// How many there are of a thing the server keeps, by its serial (0 for one it does not keep): the
// backpack's potions pile up, and their title counts the pile.
using DemoAmounts = std::function<uint16_t(uint32_t serial)>;

// The revision notices (0xDC) the server sends as the player arrives: one per described object and
// one for the player.
std::vector<std::vector<uint8_t>> DemoPropertyRevisions(const DemoDescribedPlayer& player,
                                                        const DemoAmounts& amountOf = {});
// The revision notices of the piles, told again whenever their amounts may have changed: a pile's
// revision follows its amount, so that the client asks for its list again only when it changed.
std::vector<std::vector<uint8_t>> DemoPileRevisions(const DemoAmounts& amountOf);
// The revision notice of one described object, told again when the object comes back into sight.
std::optional<std::vector<uint8_t>> DemoPropertyRevision(uint32_t serial);
// The lists (0xD6) that answer a client's property request, the batched 0xD6 or the single
// 0xBF/0x10; nothing for other packets or objects the demo does not describe.
std::vector<std::vector<uint8_t>> DemoPropertyAnswers(const std::vector<uint8_t>& packet,
                                                      const DemoDescribedPlayer& player,
                                                      const DemoAmounts& amountOf = {});
// The menu (0xBF/0x14) for a menu request (0xBF/0x13) on the dog or the vendor, and a system line
// (0xAE) for an entry chosen from the dog's (0xBF/0x15); nothing else. The vendor's entries open its
// shop (DemoVendorAnswer).
std::vector<std::vector<uint8_t>> DemoContextMenuAnswers(const std::vector<uint8_t>& packet);
// What the dog does after a choice from its menu (0xBF/0x15): follow the player or stay; nothing for
// other packets.
enum class DemoDogOrder { Follow, Stay };
std::optional<DemoDogOrder> DemoDogOrderOf(const std::vector<uint8_t>& packet);

} // namespace testkit
