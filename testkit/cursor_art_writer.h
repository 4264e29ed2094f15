#pragma once

#include <cstdint>
#include <vector>

namespace testkit {

// A cursor art record: an arrow whose tip lies at the hot spot, with the green marker pixels in
// row 0 and column 0 that tell the hot spot, as cursor art carries them.
std::vector<uint8_t> EncodeCursorArt(int width, int height, int hotSpotX, int hotSpotY, uint16_t colour);

} // namespace testkit
