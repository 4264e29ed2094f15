#include "tests/view/view_fixture.h"

#include <algorithm>
#include <cstdint>

// A full redraw clears the buffer once however often it is asked for before the next frame, and a
// background reset after drawing still clears what was drawn.
namespace {

using FullRedrawClear = ViewFixture;

bool AllBlank() {
    const ScreenBufferState& buffer = ReadScreenBuffer();
    return std::all_of(buffer.pixels.begin(), buffer.pixels.end(), [](uint16_t pixel) { return pixel == 0; });
}

TEST_F(FullRedrawClear, EveryRequestAndResetLeavesNothingOfWhatWasDrawnBefore) {
    std::fill(ScreenBuffer().pixels.begin(), ScreenBuffer().pixels.end(), uint16_t{0x7FFF});
    RequestWorldViewFullRedraw();
    EXPECT_TRUE(AllBlank());
    EXPECT_TRUE(TheWorldViewFrame().FullRedrawPending);

    // Reset again and again with nothing drawn in between: still blank, still one full rectangle.
    for (int i = 0; i < 4; ++i) {
        ResetWorldViewBackground();
    }
    EXPECT_TRUE(AllBlank());
    EXPECT_EQ(TheWorldViewFrame().DirtyRectList, (std::vector<Rect>{{0, 0, Width, Height}}));

    // Drawn on while the redraw is pending (a window over the view): the reset clears it.
    ScreenBuffer().pixels[static_cast<size_t>(Width * 3 + 4)] = 0x001F;
    ResetWorldViewBackground();
    EXPECT_TRUE(AllBlank());

    // Drawn by a frame, then a new request: cleared again.
    RenderWorldView();
    ScreenBuffer().pixels.back() = 0x03E0;
    RequestWorldViewFullRedraw();
    EXPECT_TRUE(AllBlank());
}

} // namespace
