/*
 * Checks that presenting a frame hands the display only the blocks that differ from what it
 * already shows. The fixture resets the process state, installs a display and creates the screen
 * buffer; the tests then paint straight into that buffer and call PresentFrame. One display
 * records the rectangle lists it receives, the other rebuilds a picture from nothing but those
 * rectangles. An empty list stands for the whole frame in both, which is different from no present
 * at all.
 */
#include "core/hook_tables.h"
#include "display/display_backend.h"
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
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
        // The span is only a view of the caller's list, so the rectangles are copied out. A
        // whole-frame present adds an empty entry and still counts in the size.
        presents.emplace_back(dirty.begin(), dirty.end());
        // The base class must see the frame too, because the test reads lastFrame from it.
        HeadlessDisplay::Present(frame, dirty);
    }
    std::vector<Areas> presents;
};

class PartialPresent : public testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        auto made = std::make_unique<RecordingDisplay>();
        // Ownership moves to InstallDisplay on the next line, so the plain pointer is taken first
        // and only observes the display.
        display = made.get();
        platform::InstallDisplay(std::move(made));
        CreateScreenBuffer();
    }
    void TearDown() override {
        ResetProcessState();
        platform::InstallDisplay(nullptr);
    }
    static uint16_t Pixel(int32_t x, int32_t y) {
        // Coordinates are those of the buffer, not of the screen: the ring start is not added, so
        // after scrolling the same pixel shows elsewhere.
        return ScreenBuffer().pixels[static_cast<size_t>(y * ScreenBuffer().width + x)];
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
    // Blocks here are 32 pixels wide and 8 rows high. Pixel (100, 50) lies in columns 96 to 127
    // and rows 48 to 55, and (600, 470) in columns 576 to 607 and rows 464 to 471.
    EXPECT_EQ(display->presents[1], (Areas{{96, 48, 128, 56}, {576, 464, 608, 472}}));
    EXPECT_EQ(display->lastFrame[50 * 640 + 100], 0x7C00);

    // Painted back as it was: the blocks differ from what the screen shows, so they go again.
    Paint(100, 50, 0);
    PresentFrame();
    ASSERT_EQ(display->presents.size(), 3u);
    EXPECT_EQ(display->presents[2], (Areas{{96, 48, 128, 56}}));
}

// Holds only what the presents handed over: the whole frame for an empty list, else the rectangles.
class PartialScreen : public platform::HeadlessDisplay {
  public:
    void Present(const platform::ConstBitmap16View& frame, std::span<const platform::Rect> dirty) override {
        // While the size stays the same, resize keeps the contents, so areas that are not handed
        // over still hold what earlier presents left there.
        screen.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
        const platform::Rect whole{0, 0, frame.width, frame.height};
        const std::span<const platform::Rect> rects = dirty.empty() ? std::span(&whole, 1) : dirty;
        for (const platform::Rect& rect : rects) {
            for (int32_t y = rect.top; y < rect.bottom; ++y) {
                for (int32_t x = rect.left; x < rect.right; ++x) {
                    // The copy is packed at the frame's width, while the source rows lie a stride
                    // apart.
                    screen[static_cast<size_t>(y * frame.width + x)] = frame.pixels[y * frame.stride + x];
                }
            }
        }
    }
    std::vector<uint16_t> screen;
};

// The buffer as the screen is to show it: read as a ring from the present offset.
std::vector<uint16_t> RingInScreenOrder() {
    const ScreenBufferState& buffer = ScreenBuffer();
    const int32_t total = buffer.PixelCount();
    const int32_t start = PresentStartOffset();
    std::vector<uint16_t> ordered(static_cast<size_t>(total));
    for (int32_t i = 0; i < total; ++i) {
        // With a start of 640 x 37 + 13 = 23693 and 307200 pixels in all, screen pixel 283507 is
        // the first one to wrap back to index 0.
        ordered[static_cast<size_t>(i)] = buffer.pixels[static_cast<size_t>((start + i) % total)];
    }
    return ordered;
}

TEST_F(PartialPresent, WhatTheScreenGetsKeepsItEqualToTheRingAsItScrollsAndChanges) {
    auto made = std::make_unique<PartialScreen>();
    PartialScreen* partial = made.get();
    platform::InstallDisplay(std::move(made));
    // A display made where an earlier one lay could pass for it: the new one gets everything first.
    PresentScreenRects({});
    std::vector<uint16_t>& pixels = ScreenBuffer().pixels;
    // Multiplying and shifting scatters the values, so a picture that is off by a row or a few
    // pixels does not pass for the right one.
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 17);
    }
    struct Step {
        const char* what;
        int32_t ringStart;
        int32_t paintX, paintY;
    };
    const Step steps[] = {
        {"the first frame", 0, -1, -1},
        {"a pixel in the last row", 0, 639, 479},
        {"the ring scrolled by rows", 640 * 37, -1, -1},
        {"scrolled by an odd number of pixels", 640 * 37 + 13, -1, -1},
        {"a pixel painted where the ring wraps", 640 * 37 + 13, 5, 442},
        {"a pixel in the first row, scrolled back", 0, 3, 0},
        {"nothing new", 0, -1, -1},
    };
    // The steps build on each other: the display keeps its picture from one to the next, so a
    // block wrongly left out at any step shows in the comparison.
    for (const Step& step : steps) {
        TheDisplayGeometry().ScreenRingStart = step.ringStart;
        if (step.paintX >= 0) {
            // XOR with a nonzero value changes the pixel whatever it held before, so the paint is
            // a real difference.
            Paint(step.paintX, step.paintY, static_cast<uint16_t>(Pixel(step.paintX, step.paintY) ^ 0x5555));
        }
        PresentFrame();
        EXPECT_EQ(partial->screen, RingInScreenOrder()) << step.what;
    }
}

} // namespace
