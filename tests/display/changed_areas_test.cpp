/*
 * Checks ChangedAreas, which compares a new frame with the copy last shown and returns the
 * rectangles to hand over. The frame is compared in blocks 32 pixels wide and 8 rows high, a row
 * of blocks forming a band. Tests check the exact rectangles, and Applied copies them onto the old
 * picture to show that no change was left out.
 */
#include "display/changed_areas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pixels = std::vector<uint16_t>;
using Areas = std::vector<platform::Rect>;

// The frame as the areas would bring the shown copy: every pixel outside them must already agree.
Pixels Applied(const Pixels& frame, Pixels shown, const Areas& areas, int32_t width) {
    for (const platform::Rect& area : areas) {
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) {
                // Pixels are stored row by row, and right and bottom lie just outside the area.
                // The shown copy is taken by value, so the caller's stays unchanged.
                shown[static_cast<size_t>(y * width + x)] = frame[static_cast<size_t>(y * width + x)];
            }
        }
    }
    return shown;
}

TEST(ChangedAreas, OnlyTheChangedBlocksAreHandedOver) {
    constexpr int32_t width = 640, height = 480;
    const Pixels shown(width * height, 0x1234);
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> changedPixels;
        Areas expected;
    };
    // Pixel (33, 9) lies in block column 1 and band 1, which gives left 32, top 8, right 64 and
    // bottom 16. Neighbouring blocks join sideways, and equal columns join downwards, but an
    // unchanged band between them keeps the rectangles apart.
    const Case cases[] = {
        {"nothing changed", {}, {}},
        {"one pixel", {{33, 9}}, {{32, 8, 64, 16}}},
        {"the last pixel", {{639, 479}}, {{608, 472, 640, 480}}},
        {"two pixels in neighbouring blocks join", {{31, 0}, {32, 0}}, {{0, 0, 64, 8}}},
        {"a column of changes grows down", {{100, 3}, {100, 12}, {100, 20}}, {{96, 0, 128, 24}}},
        {"separate blocks of a band stay apart", {{0, 0}, {200, 0}}, {{0, 0, 32, 8}, {192, 0, 224, 8}}},
        {"a gap between bands splits the column", {{5, 1}, {5, 20}}, {{0, 0, 32, 8}, {0, 16, 32, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixels frame = shown;
        for (const auto& [x, y] : c.changedPixels) {
            frame[static_cast<size_t>(y * width + x)] = 0x7FFF;
        }
        const Areas areas = ChangedAreas(frame, shown, width, height);
        EXPECT_EQ(areas, c.expected);
        EXPECT_EQ(Applied(frame, shown, areas, width), frame);
    }
}

TEST(ChangedAreas, OnlyTheBandsMarkedAsRewrittenAreCompared) {
    constexpr int32_t width = 64, height = 32;
    const Pixels shown(width * height, 0);
    Pixels frame = shown;
    // A column of changes down all four bands, of which the third is marked as not rewritten.
    for (int32_t y = 0; y < height; ++y) {
        frame[static_cast<size_t>(y * width + 40)] = 9;
    }
    // One flag stands for 8 rows, so 32 rows have four. The first two bands join into rows 0 to
    // 16, and the skipped third splits off rows 24 to 32, though its pixels did change.
    const std::vector<uint8_t> bands{1, 1, 0, 1};
    EXPECT_EQ(ChangedAreas(frame, shown, width, height, bands), (Areas{{32, 0, 64, 16}, {32, 24, 64, 32}}));
    // Fewer flags than bands: the bands past them are not compared either.
    EXPECT_EQ(ChangedAreas(frame, shown, width, height, std::vector<uint8_t>{0, 1}),
              (Areas{{32, 8, 64, 16}}));
    // No flags at all: every band is compared.
    EXPECT_EQ(ChangedAreas(frame, shown, width, height), (Areas{{32, 0, 64, 32}}));
}

TEST(ChangedAreas, AWholeNewFrameIsOneRectangleAndOddSizesAreCovered) {
    // 650 is 20 blocks and 10 pixels, and 483 is 60 bands and 3 rows, so the last blocks are cut
    // off by the frame's edge.
    constexpr int32_t width = 650, height = 483;
    const Pixels shown(width * height, 0);
    Pixels frame(width * height, 5);
    EXPECT_EQ(ChangedAreas(frame, shown, width, height), (Areas{{0, 0, width, height}}));

    // Rain: scattered drops over the whole frame, the edges included.
    frame = shown;
    uint32_t seed = 7;
    for (int drop = 0; drop < 70; ++drop) {
        // The fixed seed and the defined wrap of unsigned arithmetic give the same drops on each
        // run.
        seed = seed * 1103515245u + 12345u;
        frame[(seed >> 8) % frame.size()] = 0x7FFF;
    }
    // Makes sure the partial block in the last corner is among the changed ones.
    frame.back() = 0x7FFF;
    const Areas areas = ChangedAreas(frame, shown, width, height);
    EXPECT_EQ(Applied(frame, shown, areas, width), frame);
    size_t handedOver = 0;
    for (const platform::Rect& area : areas) {
        EXPECT_TRUE(area.left >= 0 && area.top >= 0 && area.right <= width && area.bottom <= height);
        handedOver += static_cast<size_t>(area.Width() * area.Height());
    }
    // At most 71 blocks of 256 pixels change, 18176 pixels in all, well below a quarter of the
    // 313950 in the frame.
    EXPECT_LT(handedOver, frame.size() / 4) << "drops cost their blocks, not the frame";
}

TEST(ChangedAreas, AShownCopyOfAnotherSizeGivesTheWholeFrame) {
    const Pixels frame(64 * 16, 1);
    // Ten shown pixels cannot be compared with 1024, so everything is handed over.
    EXPECT_EQ(ChangedAreas(frame, Pixels(10, 1), 64, 16), (Areas{{0, 0, 64, 16}}));
    // A frame without width gives no area, even though the two pixel buffers agree.
    EXPECT_EQ(ChangedAreas(frame, frame, 0, 16), Areas{});
}

} // namespace
