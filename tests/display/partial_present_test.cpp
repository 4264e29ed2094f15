#include "display/display_backend.h"
#include "display/game_area.h"
#include "display/screen_buffer.h"
#include "display/screen_ring.h"
#include "platform/headless/headless_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Areas = std::vector<platform::Rect>;

// Keeps the rectangles of every present.
class RecordingDisplay : public platform::HeadlessDisplay {
  public:
    void Present(const platform::ConstBitmap16View& frame, std::span<const platform::Rect> dirty) override {
        presents.emplace_back(dirty.begin(), dirty.end());
        HeadlessDisplay::Present(frame, dirty);
    }
    std::vector<Areas> presents;
};

class PartialPresent : public testing::Test {
  protected:
    void SetUp() override {
        auto made = std::make_unique<RecordingDisplay>();
        display = made.get();
        platform::InstallDisplay(std::move(made));
        GameAreaSize = {640, 480};
        GameAreaOffset = {};
        ScreenRingStart = 0;
        CreateScreenBuffer();
    }
    void TearDown() override {
        FreeScreenBuffer();
        platform::InstallDisplay(nullptr);
    }
    static void Paint(int32_t x, int32_t y, uint16_t colour) {
        ScreenBuffer().pixels[static_cast<size_t>(y * ScreenBuffer().width + x)] = colour;
    }
    RecordingDisplay* display = nullptr;
};

TEST_F(PartialPresent, TheScreenGetsTheWholeFrameFirstThenOnlyWhatChanged) {
    ASSERT_TRUE(ScreenBuffer().Exists());
    PresentFrame();
    ASSERT_EQ(display->presents.size(), 1u);
    EXPECT_TRUE(display->presents[0].empty()) << "the first frame goes over whole";

    PresentFrame();
    EXPECT_EQ(display->presents.size(), 1u) << "nothing new, nothing handed over";

    Paint(100, 50, 0x7C00);
    Paint(600, 470, 0x001F);
    PresentFrame();
    ASSERT_EQ(display->presents.size(), 2u);
    EXPECT_EQ(display->presents[1], (Areas{{96, 48, 128, 56}, {576, 464, 608, 472}}));
    EXPECT_EQ(display->lastFrame[50 * 640 + 100], 0x7C00);

    // Painted back as it was: the blocks differ from what the screen shows, so they go again.
    Paint(100, 50, 0);
    PresentFrame();
    ASSERT_EQ(display->presents.size(), 3u);
    EXPECT_EQ(display->presents[2], (Areas{{96, 48, 128, 56}}));
}

} // namespace
