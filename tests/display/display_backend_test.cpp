/*
 * Checks how the ring-shaped screen buffer is copied to a flat surface and how a full-screen size
 * is chosen from text. The copy takes two CopyRows calls, which together must equal a reference
 * unwrapping.
 */
#include "display/display_backend.h"
#include "display/screen_buffer.h"
#include "testkit/ring_pixels.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Pixels = std::vector<uint16_t>;
using testkit::Numbered;
using testkit::UnwrapReference;

TEST(CopyRows, TwoRunsUnwrapTheRingForEveryStartAndPitch) {
    struct Case {
        int32_t width, height, start, pitch;
        const char* what;
    };
    const Case cases[] = {
        {8, 4, 0, 8, "start 0"},         {8, 4, 5, 8, "inside the first row"},
        {8, 4, 16, 8, "at a row start"}, {8, 4, 19, 8, "row and column"},
        {8, 4, 31, 8, "the last pixel"}, {8, 4, 13, 11, "surface pitch wider than the row"},
        {7, 3, 10, 9, "odd width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t total = c.width * c.height;
        const Pixels ring = Numbered(static_cast<size_t>(total));
        // The filler shows up if a copy touches the padding between the row's width and the pitch.
        Pixels screen(static_cast<size_t>(c.pitch * c.height), 0xEEEE);
        // The first run goes from start to the ring's end, the second from pixel 0 up to start.
        // With 8 by 4 and start 19 that is 13 pixels, then 19 continuing at row 1, column 5.
        CopyRows(screen.data(), ring.data(), c.width, 0, c.start, c.pitch, total - c.start);
        CopyRows(screen.data(), ring.data(), c.width, total - c.start, 0, c.pitch, c.start);
        EXPECT_EQ(screen, UnwrapReference(ring, c.width, c.height, c.start, c.pitch));
    }
}

TEST(FullScreenMode, OnlyTheSupportedSizesAreUsed) {
    EXPECT_EQ(FullScreenModeFor("800x600"), (platform::Size{800, 600}));
    EXPECT_EQ(FullScreenModeFor("640x480"), (platform::Size{640, 480}));
    // Unsupported, unreadable and null texts fall back to 640 by 480.
    EXPECT_EQ(FullScreenModeFor("100000x100000"), (platform::Size{640, 480}));
    EXPECT_EQ(FullScreenModeFor("wide"), (platform::Size{640, 480}));
    EXPECT_EQ(FullScreenModeFor(nullptr), (platform::Size{640, 480}));
}

} // namespace
