#pragma once

#include "testkit/demo_art_paint.h"

#include <cstdint>
#include <string_view>

namespace testkit {

// The face with a word written over it in the demo's letter shapes, centred in a width x height
// picture; a '\n' starts another line. Shift moves the word down, as a pressed button's does.
Paint WithLabel(Paint face, int width, int height, std::string_view label, uint16_t ink, int shift = 0);
// The face with one line of text over it whose first letter's cell has its top-left corner at (left,
// top): the letters' bodies stand from top + 2 to the baseline at top + 8.
Paint WithText(Paint face, int left, int top, std::string_view text, uint16_t ink);

} // namespace testkit
