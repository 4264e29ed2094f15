#pragma once

#include <cstdint>

// The RGB555 colour of a preferences colour text: "#RRGGBB", a decimal 0xRRGGBB value, or a text
// beginning with "-" that is a hue number returned as it stands.
int32_t ParseColourText(const char* text);
