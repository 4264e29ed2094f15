#pragma once

#include <cstdint>

struct Image16;

// A vertical three-piece art strip drawn colour-keyed into a picture: art at (0, top), the middle
// pieces art + 1 .. art + middleCount cycling down to the bottom line (each centred when narrower than
// the top piece, the last cut at the bottom line), then art + middleCount + 1 closing it, bottomMargin
// above the picture's bottom.
void DrawGumpStrip(int32_t art, int32_t middleCount, Image16& picture, int32_t top, int32_t bottomMargin);
