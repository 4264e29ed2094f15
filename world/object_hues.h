#pragma once

#include <cstdint>

// The hue a server object is drawn in: the "art.def" hue of its graphic when its own hue is 0 and
// the table has an entry, else the normalised hue.
uint16_t ServerObjectDrawHue(uint16_t graphic, uint16_t hue);
