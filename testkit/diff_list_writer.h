#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testkit {

// "stadifl%d.mul" and "mapdifl%d.mul": the block numbers that difference record 0, 1, ... replace.
std::vector<uint8_t> DiffListBytes(const std::vector<int32_t>& blocks);

// One 196-byte map block: a header, then 64 cells of {u16 land graphic, i8 z}, all cells alike.
std::vector<uint8_t> MapBlockBytes(uint16_t landGraphic, int8_t z);

// A statics record: 7-byte entries {u16 graphic, u8 x, u8 y, i8 z, u16 hue}.
struct StaticPlacement {
    uint16_t graphic;
    uint8_t x, y;
    int8_t z;
    uint16_t hue;
};
std::vector<uint8_t> StaticsRecordBytes(const std::vector<StaticPlacement>& statics);

} // namespace testkit
