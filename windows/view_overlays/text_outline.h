#pragma once

#include <cstdint>

// A one-pixel outline around the non-zero pixels of a 16-bit text picture, in place: every zero
// neighbour of a pixel that is neither on the border nor the outline colour becomes the colour.
void DrawTextOutline(uint16_t* pixels, int32_t width, int32_t height, uint16_t colour);
