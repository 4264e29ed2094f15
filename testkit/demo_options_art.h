#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The interface art of the options window: its frame and tab icons, the bottom buttons, the colour
// swatch and slider pieces, the filter page's switches, lists and password entries, and the macro
// page's buttons.
void AddDemoOptionsArt(IndexWriter& gumps);

} // namespace testkit
