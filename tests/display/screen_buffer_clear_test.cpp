#include "display/screen_buffer.h"
#include "testkit/display_geometry_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

// A clear that finds the buffer untouched since the last one does nothing; every way of drawing in
// between must still leave the next clear with nothing of what was drawn.
namespace {

class ScreenBufferClear : public testing::Test {
  protected:
    void SetUp() override {
        testkit::SetDisplayGeometry({640, 480}, {}, 0);
        CreateScreenBuffer();
    }
    void TearDown() override { FreeScreenBuffer(); }

    static bool AllBlank() {
        const ScreenBufferState& buffer = ReadScreenBuffer();
        return std::all_of(buffer.pixels.begin(), buffer.pixels.end(),
                           [](uint16_t pixel) { return pixel == 0; });
    }
};

TEST_F(ScreenBufferClear, WhatWasDrawnBetweenClearsIsGoneAfterTheNextOne) {
    ASSERT_TRUE(ReadScreenBuffer().Exists());
    EXPECT_TRUE(AllBlank()) << "a new buffer";

    ClearWorldBuffer();
    ScreenBuffer().pixels.front() = 0x7C00;
    ScreenBuffer().pixels.back() = 0x001F;
    ClearWorldBuffer();
    EXPECT_TRUE(AllBlank()) << "drawn after a clear, through the buffer taken again";

    // Clears asked for again and again with nothing drawn leave it blank, and the next drawing after
    // them is still cleared.
    ClearWorldBuffer();
    ClearWorldBuffer();
    EXPECT_TRUE(AllBlank());
    ScreenBuffer().pixels[1234] = 0x03E0;
    ClearWorldBuffer();
    EXPECT_TRUE(AllBlank());
}

TEST_F(ScreenBufferClear, AWriterThatTookThePixelsBeforeAClearMarksItsDrawing) {
    uint16_t* pixels = ScreenBuffer().pixels.data();
    ClearWorldBuffer();
    pixels[640 * 10 + 20] = 0x7FFF;
    MarkScreenBufferDrawn();
    ClearWorldBuffer();
    EXPECT_TRUE(AllBlank());
}

TEST_F(ScreenBufferClear, ReadingTheBufferDoesNotCountAsDrawing) {
    ScreenBuffer().pixels[7] = 0x1234;
    ClearWorldBuffer();
    EXPECT_EQ(ReadScreenBuffer().width, 640);
    EXPECT_EQ(PresentStartOffset(), 0);
    ClearWorldBuffer();
    EXPECT_TRUE(AllBlank());
}

TEST_F(ScreenBufferClear, MadeAgainAtTheSameSizeItHoldsNothingOfTheLastPicture) {
    std::fill(ScreenBuffer().pixels.begin(), ScreenBuffer().pixels.end(), uint16_t{0x4210});
    CreateScreenBuffer();
    EXPECT_TRUE(AllBlank()) << "drawn on, then made again";

    ClearWorldBuffer();
    CreateScreenBuffer();
    EXPECT_TRUE(AllBlank()) << "blank, then made again";
    ScreenBuffer().pixels[99] = 0x0001;
    CreateScreenBuffer();
    EXPECT_TRUE(AllBlank());
}

} // namespace
