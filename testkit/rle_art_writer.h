#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace testkit {

// One run as it is stored: skip from the end of the run before, then its pixels.
struct RleRunSpec {
    uint16_t skip = 0;
    std::vector<uint16_t> pixels;
};
using RleRowSpec = std::vector<RleRunSpec>;

// Writes an art record as the art data file holds it: header word 0, width, height, one row
// offset per row, then each row's runs ended by a count-0 run. Nothing is checked, so malformed
// records can be written too.
std::vector<uint8_t> WriteRleArtRecord(uint16_t width, const std::vector<RleRowSpec>& rows);

// Encodes a picture of width x height pixels (0 transparent) into an art record.
std::vector<uint8_t> EncodeRleArt(int width, int height, std::span<const uint16_t> pixels);

// Byte position of row r's entry in the offset table, for tests that corrupt it.
inline size_t RleRowOffsetPosition(int row) {
    return 8 + 2 * static_cast<size_t>(row);
}

} // namespace testkit
