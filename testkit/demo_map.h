#pragma once

#include "testkit/demo_item_graphics.h"

#include <cstdint>
#include <vector>

namespace testkit {

inline constexpr uint32_t DemoMapSerial = 0x40002071u;

// The map lying beside the player at (x, y).
std::vector<uint8_t> DemoMapArrival(uint16_t x, uint16_t y);
// The server's side of the map: its window when it is used, and the answers to the course edits
// (editing is granted and taken back on request; pin edits need no answer). editing is this
// player's state of the map.
std::vector<std::vector<uint8_t>> DemoMapAnswer(const std::vector<uint8_t>& packet, bool& editing);

} // namespace testkit
