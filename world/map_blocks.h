#pragma once

#include <cstdint>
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
// The cell at (x, y) inside the map; none when its block is missing.
std::optional<MapCell> ReadMapCellAt(int32_t x, int32_t y);
StaticsRecord ReadStaticsRecord(const uint8_t* bytes);
