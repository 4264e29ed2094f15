#pragma once

#include <cstdint>

namespace testkit {

// How light a 5-5-5 colour looks on a screen, from 0 (black) to 1 (white).
double RelativeLuminance(uint16_t colour);
// How far apart two 5-5-5 colours read, from 1 (alike) to 21 (black on white), by the relative
// luminance a screen shows them with: text reads well from 4.5 to 1.
double ContrastRatio(uint16_t first, uint16_t second);

} // namespace testkit
