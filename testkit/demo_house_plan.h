#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testkit {

// The multi of the demo player's house: a bare foundation of 8 x 8 cells.
inline constexpr int32_t DemoHouseMulti = 3;

// One piece of a house design, as offsets from the house.
struct DemoHousePiece {
    uint16_t graphic = 0;
    int8_t x = 0, y = 0, z = 0;
    bool operator==(const DemoHousePiece&) const = default;
};

// The multis of the four stair blocks the designer places whole, climbing north, east, south and
// west: the next four multi ids.
inline constexpr int32_t DemoStairMulti = DemoHouseMulti + 1;
inline constexpr int32_t DemoStairBlocks = 4;

// The seven rule files of the pieces the demo player may build with: the demo's wall, floor, door,
// stairs, roof and torch graphics; no teleporters.
void WriteDemoHouseRules(const std::filesystem::path& folder);

// A stair block's pieces, from its lowest step up to the floor above; the block climbing north,
// east, south or west (0 to 3). Nothing for another block.
std::vector<DemoHousePiece> DemoStairBlock(int32_t block);

// The floor of the bare foundation: the design of the house before it is customised.
std::vector<DemoHousePiece> DemoHouseFoundation();

} // namespace testkit
