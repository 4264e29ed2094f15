#pragma once

#include <cstdint>

namespace platform {

// The two 16-bit pixel layouts: 555 (red 0x7C00, green 0x03E0, blue 0x001F) and 565 (red 0xF800,
// green 0x07E0, blue 0x001F).
enum class PixelLayout : uint8_t { Rgb555, Rgb565 };

} // namespace platform
