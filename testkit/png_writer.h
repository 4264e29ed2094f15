#pragma once

#include "platform/display.h"

#include <cstdint>
#include <span>
#include <string>

namespace testkit {

// Writes a 16-bit frame (555 or 565) as an RGB PNG so that a test's picture can be looked at.
bool WriteFramePng(const std::string& path, std::span<const uint16_t> pixels, int width, int height,
                   platform::PixelLayout layout);

} // namespace testkit
