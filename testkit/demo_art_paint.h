#pragma once

#include <cstdint>
#include <functional>

namespace testkit {

class IndexWriter;

// The colour of a pixel at (x, y) of a picture being painted.
using Paint = std::function<uint16_t(int x, int y)>;

// A 5-5-5 colour of channels 0 to 31 (each clamped).
uint16_t Rgb(int red, int green, int blue);
// Distance of (x, y) from the nearest edge of a width x height picture.
int EdgeDistance(int x, int y, int width, int height);
// Gump art of the size, painted pixel by pixel.
void AddPaintedArt(IndexWriter& gumps, int32_t id, int width, int height, const Paint& paint);

} // namespace testkit
