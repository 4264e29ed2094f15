#pragma once

#include "resources/data_file_table.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

// The map and statics blocks of the facet the terrain is laid out for, the facet's difference
// files first. A block covers 8 x 8 cells; block number = (x / 8) x blocks down + (y / 8).
inline constexpr int32_t StaticsRecordBytes = 7;

struct MapCell {
    uint16_t graphic = 0;
    int8_t z = 0;
};

struct StaticsRecord {
    // 0x4000 and above read as 1.
    uint16_t graphic = 0;
    // Within the block, 0 to 7.
    uint8_t x = 0;
    uint8_t y = 0;
    int8_t z = 0;
    uint16_t hue = 0;
};

// The block number of a cell inside the map.
int32_t MapBlockNumber(int32_t x, int32_t y);

// The 196 bytes of a map block (u32 header, then 64 cells of u16 graphic and i8 z in the order
// (y mod 8) x 8 + (x mod 8)), or null when the block is missing or damaged. Valid until the next
// data lookup.
const uint8_t* GetMapBlock(int32_t block);
// The statics records of a block, whole 7-byte records only; empty when there are none or the
// record is damaged. Valid until the next data lookup.
std::span<const uint8_t> GetStaticsBlock(int32_t block);

// The cell of a map block.
MapCell ReadMapCell(const uint8_t* block, int32_t x, int32_t y);
// The heights at (x, y), (x + 1, y), (x + 1, y + 1) and (x, y + 1), which lie in the block.
std::array<int32_t, 4> ReadCellCornerHeights(const uint8_t* block, int32_t x, int32_t y);
// The cell at (x, y) inside the map; none when its block is missing.
std::optional<MapCell> ReadMapCellAt(int32_t x, int32_t y);
StaticsRecord ReadStaticsRecord(const uint8_t* bytes);

// The map blocks of one pass over the map (laying the land around the centre), each looked up and
// copied the first time the pass reads it: the pass reads every block many times over, and a block
// pointer lasts only until the next data lookup. A block read again gives what the lookup gave, so
// the pass sees the map, its difference blocks and its damage reports as unmemoised reads would.
class MapBlockMemo {
  public:
    // For the facet the terrain is laid out for.
    MapBlockMemo();

    // As ReadMapCellAt.
    std::optional<MapCell> CellAt(int32_t x, int32_t y);
    // The height of a cell inside the map, 0 without its block. The first height read of a block
    // checks it (CheckMapBlock), as GetLandZ does.
    int8_t HeightAt(int32_t x, int32_t y);
    // As ReadCellCornerHeights for a cell whose corners lie in one block of the map, 0 without the
    // block; one lookup, with the same check.
    std::array<int32_t, 4> HeightsOfCellInBlock(int32_t x, int32_t y);

  private:
    static constexpr int32_t SlotCount = 64;
    // No cell gives this block number.
    static constexpr int32_t NoBlock = std::numeric_limits<int32_t>::min();

    struct Slot {
        int32_t block = NoBlock;
        bool present = false;
        bool checked = false;
        std::array<uint8_t, MapBlockSize> bytes;
    };

    // The slot holding the block of the cell, looked up when it holds another.
    Slot& SlotOf(int32_t x, int32_t y);
    // The bytes of the cell's block, checked the first time; null without the block.
    const uint8_t* HeightBlockOf(int32_t x, int32_t y);

    int32_t blocksDown_;
    std::array<Slot, SlotCount> slots_;
};
