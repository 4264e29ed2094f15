#pragma once

#include <cstdint>

namespace testkit {

// How far apart two 5-5-5 colours read, from 1 (alike) to 21 (black on white), by the relative
// luminance a screen shows them with: text reads well from 4.5 to 1.
double ContrastRatio(uint16_t first, uint16_t second);

} // namespace testkit
