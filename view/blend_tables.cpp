/*
 * Fills the brightness table at compile time, one entry per 16-bit value; 0x7FFF gives (31 + 15 +
 * 31) / 3 = 25.
 */
#include "view/blend_tables.h"

#include <cstddef>

namespace {

constexpr std::array<uint8_t, 65536> BuildBrightnessTable() {
    std::array<uint8_t, 65536> table{};
    for (uint32_t p = 0; p < 65536; ++p) {
        table[p] = static_cast<uint8_t>((((p >> 5) & 31) + ((p >> 11) & 15) + (p & 31)) / 3);
    }
    return table;
}

} // namespace

constinit const std::array<uint8_t, 65536> BrightnessTable = BuildBrightnessTable();
