/*
 * Grows an outline around text in one pass over the picture, each text pixel colouring its own
 * zero neighbours.
 */
#include "windows/view_overlays/text_outline.h"

#include <array>
#include <cstddef>

namespace {

struct Step {
    int32_t dx, dy;
};
// North first, clockwise.
constexpr std::array<Step, 8> Neighbours = {
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

} // namespace

void DrawTextOutline(uint16_t* pixels, int32_t width, int32_t height, uint16_t colour) {
    if (pixels == nullptr) {
        return;
    }
    const auto at = [&](int32_t x, int32_t y) -> uint16_t& {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    };
    // Skipping the border keeps every neighbour index inside the picture.
    for (int32_t y = 1; y + 1 < height; ++y) {
        for (int32_t x = 1; x + 1 < width; ++x) {
            const uint16_t pixel = at(x, y);
            // Without the colour test, outline pixels written earlier in the scan would count as
            // text and spread further.
            if (pixel == 0 || pixel == colour) {
                continue;
            }
            for (const Step& step : Neighbours) {
                uint16_t& neighbour = at(x + step.dx, y + step.dy);
                if (neighbour == 0) {
                    neighbour = colour;
                }
            }
        }
    }
}
