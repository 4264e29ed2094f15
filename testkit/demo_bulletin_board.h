#pragma once

#include "testkit/demo_item_graphics.h"

#include <cstdint>
#include <vector>

namespace testkit {

inline constexpr uint32_t DemoBoardSerial = 0x40002081u;

// The notice board standing beside the player at (x, y).
std::vector<uint8_t> DemoBoardArrival(uint16_t x, uint16_t y);
// The server's side of the board: its window and messages when it is used, each message's summary
// and body on request. Two threads: a notice with a reply, and a notice on its own. Posts are taken
// and not kept.
std::vector<std::vector<uint8_t>> DemoBoardAnswer(const std::vector<uint8_t>& packet);

} // namespace testkit
