#pragma once

#include <cstdint>
#include <vector>

namespace testkit {

// What the demo server shows as a character enters: a fireball flying from the character to a
// mobile and exploding, a sparkle at a place beside the character, a lightning strike on the
// mobile, and rain.
std::vector<std::vector<uint8_t>> DemoEffectPackets(uint32_t character, uint32_t mobile, uint16_t x,
                                                    uint16_t y, int8_t z);

} // namespace testkit
