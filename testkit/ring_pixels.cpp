/*
 * Supplies simple expected pixels for ring buffer tests. With width 4, height 2 and start 6,
 * screen pixel 3 reads ring pixel 9 % 8 = 1.
 */
#include "testkit/ring_pixels.h"

#include <numeric>

namespace testkit {

std::vector<uint16_t> UnwrapReference(const std::vector<uint16_t>& ring, int32_t width, int32_t height,
                                      int32_t start, int32_t pitch) {
    const int32_t total = width * height;
    std::vector<uint16_t> screen(static_cast<size_t>(pitch * height), 0xEEEE);
    for (int32_t i = 0; i < total; ++i) {
        screen[static_cast<size_t>((i / width) * pitch + i % width)] =
            ring[static_cast<size_t>((start + i) % total)];
    }
    return screen;
}

std::vector<uint16_t> Numbered(size_t count) {
    std::vector<uint16_t> pixels(count);
    // The 16-bit counter wraps, so the element at index 65535 is 0.
    std::iota(pixels.begin(), pixels.end(), uint16_t{1});
    return pixels;
}

} // namespace testkit
