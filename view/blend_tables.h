#pragma once

#include <array>
#include <cstdint>

// The brightness (0..25) of every 16-bit value: the mean of green, blue and the four bits 11-14 of
// red, so the hue shades above 25 are never chosen through it.
extern const std::array<uint8_t, 65536> BrightnessTable;

// A source pixel blended over a destination pixel (both 5-5-5) through a 32 x 32 channel table
// indexed [destination channel * 32 + source channel].
constexpr uint16_t BlendPixel(const uint8_t* table, uint16_t destination, uint16_t source) {
    const auto channel = [table](uint32_t d, uint32_t s) -> uint32_t {
        return table[(d & 31) * 32 + (s & 31)];
    };
    return static_cast<uint16_t>((channel(destination >> 10, source >> 10) << 10) |
                                 (channel(destination >> 5, source >> 5) << 5) |
                                 channel(destination, source));
}
