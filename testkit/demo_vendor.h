#pragma once

#include "testkit/demo_containers.h"
#include "testkit/world_packets.h"

#include <cstdint>
#include <vector>

namespace testkit {

inline constexpr uint32_t DemoVendorSerial = 0x00002005u;

// The packets that put the demo world's vendor beside the player at (x, y): a mobile wearing its two
// sale containers.
std::vector<std::vector<uint8_t>> DemoVendorArrival(uint16_t x, uint16_t y);
// What the vendor answers to a client packet: its goods, their prices and the buy window when it
// is used or Buy is chosen from its context menu; the list of what it buys among the player's
// offered items when Sell is chosen. Nothing for other packets.
std::vector<std::vector<uint8_t>> DemoVendorAnswer(const std::vector<uint8_t>& packet,
                                                   const std::vector<ContainedItem>& offered = {});
// Whether the packet is a signed bill for the vendor: goods bought (0x3B) or things sold (0x9F).
bool IsDemoVendorBill(const std::vector<uint8_t>& packet);
// The trade a signed bill makes: bought goods go into the backpack and their price leaves its coins,
// unless the coins are too few; sold things leave the backpack and their price comes in coins. The
// vendor says how it went, and the trade ends (or, when the player cannot pay, the shop stays open).
std::vector<std::vector<uint8_t>> DemoVendorSettle(const std::vector<uint8_t>& packet,
                                                   DemoContainers& backpack);

} // namespace testkit
