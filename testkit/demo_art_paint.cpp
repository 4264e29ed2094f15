/*
 * Builds gump art from a function that gives each pixel's colour: the pixels are asked for row by
 * row from (0, 0), and the finished list goes to AddGumpArt.
 */
#include "testkit/demo_art_paint.h"

#include "testkit/gump_art_writer.h"

#include <algorithm>
#include <vector>

namespace testkit {

uint16_t Rgb(int red, int green, int blue) {
    const auto channel = [](int value) { return static_cast<uint16_t>(std::clamp(value, 0, 31)); };
    return static_cast<uint16_t>(channel(red) << 10 | channel(green) << 5 | channel(blue));
}

int EdgeDistance(int x, int y, int width, int height) {
    // 0 on the outermost pixels, negative outside the picture.
    return std::min(std::min(x, y), std::min(width - 1 - x, height - 1 - y));
}

void AddPaintedArt(IndexWriter& gumps, int32_t id, int width, int height, const Paint& paint) {
    std::vector<uint16_t> pixels;
    // The clamp to 0 keeps a negative size from turning into a huge size_t.
    pixels.reserve(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(paint(x, y));
        }
    }
    AddGumpArt(gumps, id, width, height, pixels);
}

} // namespace testkit
