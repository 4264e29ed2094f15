#pragma once

#include <cstdint>

struct Image16;

// One interface-art picture repeated along a strip of an image, copied as it stands: from x along
// row y up to x + length (the last copy cut there and at the image's edges), or from y down column x
// up to y + length.
void TileGumpArtHorizontal(Image16& image, int32_t art, int32_t x, int32_t y, int32_t length);
void TileGumpArtVertical(Image16& image, int32_t art, int32_t x, int32_t y, int32_t length);

// The sound of a container window opening or closing for its art; 0 for none.
int32_t GetContainerGumpSound(int32_t containerArt, bool opening);
