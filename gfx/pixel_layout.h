#pragma once

#include <cstdint>

// The two 16-bit pixel layouts: 555 (red 0x7C00, green 0x03E0, blue 0x001F) and 565 (red 0xF800,
// green 0x07E0, blue 0x001F). Art, hues and preference colours are stored as 555.
enum class PixelLayout : uint8_t { Rgb555, Rgb565 };

// Each field without its lowest bit, and without its two lowest bits, for 555 pixels.
inline constexpr uint16_t HalfMask = 0x7BDE;
inline constexpr uint16_t QuarterMask = 0x739C;
inline constexpr uint16_t HalfWhite = 0x3DEF;
inline constexpr int RedShift = 10;
inline constexpr int GreenShift = 5;

// Red and green move up one bit; the new lowest green bit is 0.
constexpr uint16_t Convert555To565(uint16_t pixel) {
    return static_cast<uint16_t>(((pixel & 0x7FE0) << 1) | (pixel & 0x001F));
}
