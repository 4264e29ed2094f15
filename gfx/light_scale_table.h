#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A 5-bit channel value scaled by a light level 0 (full) to 31 (darkest): [level][value] =
// value * (32 - level) / 32. The land rasteriser, the frame darkening and the lighting share it.
using LightScaleRows = std::array<std::array<uint8_t, 32>, 32>;

inline constexpr LightScaleRows LightScaleTable = [] {
    LightScaleRows table{};
    for (int level = 0; level < 32; ++level) {
        for (int value = 0; value < 32; ++value) {
            table[static_cast<size_t>(level)][static_cast<size_t>(value)] =
                static_cast<uint8_t>(value * (32 - level) / 32);
        }
    }
    return table;
}();

// Each 5-5-5 channel of the pixel through one row of the table; the level must lie in 0..31.
constexpr uint16_t ScalePixelByLight(uint16_t pixel, int level) {
    const auto& row = LightScaleTable[static_cast<size_t>(level)];
    return static_cast<uint16_t>((row[(pixel >> 10) & 31] << 10) | (row[(pixel >> 5) & 31] << 5) |
                                 row[pixel & 31]);
}
