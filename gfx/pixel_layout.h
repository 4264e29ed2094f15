#pragma once

#include "platform/pixel_layout.h"

#include <cstdint>

// The platform's layouts are the painters' layouts. Art, hues and preference colours are stored as 555.
using platform::PixelLayout;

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
