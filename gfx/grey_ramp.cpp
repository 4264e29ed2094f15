/*
 * Computes the grey table at compile time, so no start-up code has to fill it.
 */
#include "gfx/grey_ramp.h"

#include <cstddef>

namespace {

constexpr std::array<uint16_t, 32768> BuildGreyRamp() {
    std::array<uint16_t, 32768> ramp{};
    for (int value = 1; value < 32768; ++value) {
        const int red = value >> 10;
        const int green = (value >> 5) & 31;
        const int blue = value & 31;
        // The weights add up to 800, so white stays 31; pure red gives 536 * 31 / 800 = 20.
        const int grey = (536 * red + 104 * green + 160 * blue) / 800;
        ramp[static_cast<std::size_t>(value)] = static_cast<uint16_t>((grey << 10) | (grey << 5) | grey);
    }
    return ramp;
}

} // namespace

constinit const std::array<uint16_t, 32768> GreyRamp = BuildGreyRamp();
