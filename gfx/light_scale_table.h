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

// Each 5-5-5 channel of the pixel through one row of the table; the level must lie in 0..31. The
// three channels are spread apart so that one multiplication scales them all: each product stays
// below its neighbour's bits, so the result equals the table's.
constexpr uint16_t ScalePixelByLight(uint16_t pixel, int level) {
    constexpr uint32_t RedBlue = 0x7C1F;
    constexpr uint32_t GreenApart = 0x03E0u << 16;
    const uint32_t apart = (pixel & RedBlue) | ((uint32_t{pixel} << 16) & GreenApart);
    const uint32_t scaled = (apart * static_cast<uint32_t>(32 - level)) >> 5;
    return static_cast<uint16_t>((scaled & RedBlue) | ((scaled >> 16) & 0x03E0));
}
