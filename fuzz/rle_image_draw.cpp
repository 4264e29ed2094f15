#include "gfx/rle_drawing.h"
#include "gfx/rle_image.h"
#include "gfx/span_painters.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// Reads arbitrary bytes as an art record; a record that is accepted is drawn whole and clipped at
// several places into a target allocated to its exact size, so AddressSanitizer catches any read
// past the record or write past the target, and every drawn pixel is checked against FindRleRowPixel.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = RleImage::FromRecord(std::span<const uint8_t>(data, size));
    if (!image) {
        return 0;
    }
    constexpr int32_t TargetWidth = 37;
    constexpr int32_t TargetHeight = 23;
    const int32_t positions[][2] = {
        {0, 0}, {-5, -3}, {30, 20}, {-image->Width() + 1, 2}, {3, -image->Height() + 1}};
    for (const auto& position : positions) {
        std::vector<uint16_t> target(TargetWidth * TargetHeight, 0);
        Blit_SetTarget(target, TargetWidth);
        Blit_DrawRleRows(Blit_Copy, &*image, position[0], position[1]);
        for (int32_t y = 0; y < TargetHeight; ++y) {
            for (int32_t x = 0; x < TargetWidth; ++x) {
                const uint16_t expected = FindRleRowPixel(&*image, x - position[0], y - position[1]);
                if (expected != 0 && target[static_cast<size_t>(y * TargetWidth + x)] != expected) {
                    std::abort();
                }
            }
        }
        Blit_DrawRleClipped(Blit_Translucent75, &*image, {2, 1, 20, 15}, position[0], position[1]);
    }
    return 0;
}
