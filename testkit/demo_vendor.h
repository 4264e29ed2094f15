#pragma once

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
// offered items when Sell is chosen; and the end of the trade when a bill is signed. Nothing for
// other packets.
std::vector<std::vector<uint8_t>> DemoVendorAnswer(const std::vector<uint8_t>& packet,
                                                   const std::vector<ContainedItem>& offered = {});

} // namespace testkit
