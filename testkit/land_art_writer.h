#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace testkit {

// A land-art record: the 44-row diamond of 1012 RGB555 pixels, row r holding 2(r + 1) pixels for
// r < 22 and 88 - 2r after. colourAt(x, y) gives the pixel at (x, y) of the 44 x 44 square.
std::vector<uint8_t> EncodeLandArt(const std::function<uint16_t(int x, int y)>& colourAt);

} // namespace testkit
