#include "gfx/light_scale_table.h"

#include <gtest/gtest.h>

namespace {

// The one-multiplication form must give each channel exactly its row of the table, for every pixel
// (the unused top bit included) at every level.
TEST(LightScale, EveryPixelAtEveryLevelMatchesTheTable) {
    for (int level = 0; level < 32; ++level) {
        const auto& row = LightScaleTable[static_cast<size_t>(level)];
        for (uint32_t pixel = 0; pixel <= 0xFFFF; ++pixel) {
            const auto expected = static_cast<uint16_t>((row[(pixel >> 10) & 31] << 10) |
                                                        (row[(pixel >> 5) & 31] << 5) | row[pixel & 31]);
            const uint16_t actual = ScalePixelByLight(static_cast<uint16_t>(pixel), level);
            if (actual != expected) {
                FAIL() << "pixel " << pixel << " level " << level << ": " << actual << " != " << expected;
            }
        }
    }
}

} // namespace
