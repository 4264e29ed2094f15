#include "testkit/cursor_art_writer.h"

#include "testkit/rle_art_writer.h"

#include <cstdlib>

namespace testkit {

namespace {

constexpr uint16_t MarkerPixel = 0x03E0;
constexpr uint16_t OutlinePixel = 0x0001;

} // namespace

std::vector<uint8_t> EncodeCursorArt(int width, int height, int hotSpotX, int hotSpotY, uint16_t colour) {
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    auto at = [&](int x, int y) -> uint16_t& {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    };
    // The arrow fills the triangle below and right of its tip, inside the marker row and column.
    for (int y = 1; y < height; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const int dx = x - hotSpotX, dy = y - hotSpotY;
            if (dx >= 0 && dy >= 0 && dx <= dy && dy < height - 2) {
                const bool edge = dx == 0 || dx == dy || dy == height - 3;
                at(x, y) = edge ? OutlinePixel : colour;
            }
        }
    }
    // Row 0 and column 0 carry only the markers; the first run of row 0 must reach the x marker.
    for (int x = 0; x <= hotSpotX; ++x) {
        at(x, 0) = x == hotSpotX ? MarkerPixel : OutlinePixel;
    }
    for (int y = 1; y < height; ++y) {
        at(0, y) = y == hotSpotY ? MarkerPixel : (at(1, y) != 0 ? OutlinePixel : 0);
    }
    return EncodeRleArt(width, height, pixels);
}

} // namespace testkit
