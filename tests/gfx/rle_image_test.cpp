/*
 * Checks that run-length picture records are parsed, that broken ones are refused, and that
 * drawing them cuts runs correctly at the clip and the target edges. Records come from a test
 * writer that takes, for each row, runs of a skip and the pixels after it; the broken ones are
 * made by damaging or overfilling such records. Drawing is compared with a slow decoder that asks
 * for each pixel on its own. The drawing calls paint into a target set beforehand, so
 * Blit_SetTarget has to come first.
 */
#include "core/little_endian.h"
#include "gfx/rle_drawing.h"
#include "gfx/rle_image.h"
#include "testkit/rle_art_writer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using testkit::RleRowSpec;
using Pixels = std::vector<uint16_t>;

// A 6 x 4 picture: row 0 has two runs with a gap, row 1 is empty, row 2 starts with a count-0 run,
// row 3 is full.
std::vector<uint8_t> SampleRecord() {
    // Each skip counts from the end of the run before it. Row 0 skips 1 and puts 11 and 12 in
    // columns 1 and 2, then skips 2 and puts 13 in column 5.
    return testkit::WriteRleArtRecord(6, {
                                             {{1, {11, 12}}, {2, {13}}},
                                             {},
                                             {},
                                             {{0, {31, 32, 33, 34, 35, 36}}},
                                         });
}

RleImage Parse(const std::vector<uint8_t>& record) {
    auto image = RleImage::FromRecord(record);
    EXPECT_TRUE(image.has_value());
    // A failed parse is reported above without ending the test, so the sample picture is returned
    // to give the caller something to work with.
    return image.value_or(*RleImage::FromRecord(SampleRecord()));
}

TEST(RleImage, ReadsSizeAndPixels) {
    const RleImage image = Parse(SampleRecord());
    EXPECT_EQ(image.Width(), 6);
    EXPECT_EQ(image.Height(), 4);
    struct Case {
        int x, y;
        uint16_t expected;
        const char* what;
    };
    const Case cases[] = {
        {0, 0, 0, "skip before the first run"}, {1, 0, 11, "first run"},      {2, 0, 12, "end of first run"},
        {3, 0, 0, "gap between runs"},          {5, 0, 13, "second run"},     {0, 1, 0, "empty row"},
        {4, 2, 0, "row ended at once"},         {5, 3, 36, "last pixel"},     {6, 3, 0, "right of the image"},
        {-1, 0, 0, "left of the image"},        {0, 4, 0, "below the image"}, {0, -1, 0, "above the image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A result of 0 covers both a transparent pixel and a position outside the picture;
        // callers cannot tell them apart.
        EXPECT_EQ(FindRleRowPixel(&image, c.x, c.y), c.expected);
    }
    EXPECT_EQ(FindRleRowPixel(nullptr, 0, 0), 0);
}

TEST(RleImage, MalformedRecordsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
    };
    std::vector<Case> cases;
    cases.push_back({"shorter than the header", {0, 0, 0, 0, 1, 0}});

    auto tableCut = SampleRecord();
    // Row 3 is the last one, so this keeps one byte of its two-byte offset.
    tableCut.resize(testkit::RleRowOffsetPosition(3) + 1);
    cases.push_back({"offset table cut off", tableCut});

    auto offsetPastEnd = SampleRecord();
    WriteU16Le(offsetPastEnd.data() + testkit::RleRowOffsetPosition(1), 0x4000);
    cases.push_back({"row offset past the end", offsetPastEnd});

    // A skip of 3 plus 2 pixels needs 5 columns where there are 4. The next record reaches 5 only
    // with its second run: 2 + 1 + 2.
    cases.push_back({"skip plus count past the width", testkit::WriteRleArtRecord(4, {{{3, {1, 2}}}})});
    cases.push_back(
        {"second run past the width", testkit::WriteRleArtRecord(4, {{{0, {1, 2}}, {1, {3, 4}}}})});
    cases.push_back({"run on a zero-width picture", testkit::WriteRleArtRecord(0, {{{0, {1}}}})});

    auto truncatedPixels = testkit::WriteRleArtRecord(8, {{{0, {1, 2, 3, 4, 5, 6}}}});
    // Takes off the 4-byte ending run and three 2-byte pixels, so the run still claims six pixels
    // but has three.
    truncatedPixels.resize(truncatedPixels.size() - 4 - 6);
    cases.push_back({"pixels cut off", truncatedPixels});

    auto noEndRun = testkit::WriteRleArtRecord(8, {{{0, {1, 2}}}});
    noEndRun.resize(noEndRun.size() - 4);
    cases.push_back({"row without its ending run", noEndRun});

    auto halfHeader = testkit::WriteRleArtRecord(8, {{{0, {1, 2}}}});
    // The ending run takes 4 bytes, so 2 of them remain and its header cannot be read whole.
    halfHeader.resize(halfHeader.size() - 2);
    cases.push_back({"ending run header cut in half", halfHeader});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(RleImage::FromRecord(c.record).has_value());
    }
}

TEST(RleImage, RowsMaySharePixelsAndAnOddTrailingByteIsIgnored) {
    auto record = SampleRecord();
    // Offset 0 is where row 0 starts, so row 1 now reads the same runs and column 1 gives 11 there
    // too.
    WriteU16Le(record.data() + testkit::RleRowOffsetPosition(1), 0);
    record.push_back(0xAB);
    const RleImage image = Parse(record);
    EXPECT_EQ(FindRleRowPixel(&image, 1, 1), 11);
}

// A reference decoder: every pixel read on its own.
Pixels DrawReference(const RleImage& image, int targetWidth, int targetHeight, int x, int y,
                     const ClipRect& clip) {
    // The fill value is not a colour of the sample picture, so untouched pixels differ from drawn
    // ones.
    Pixels target(static_cast<size_t>(targetWidth * targetHeight), 0xEEEE);
    for (int row = 0; row < targetHeight; ++row) {
        for (int column = 0; column < targetWidth; ++column) {
            const bool inside =
                column >= clip.left && column < clip.right && row >= clip.top && row < clip.bottom;
            const uint16_t pixel = FindRleRowPixel(&image, column - x, row - y);
            if (inside && pixel != 0) {
                target[static_cast<size_t>(row * targetWidth + column)] = pixel;
            }
        }
    }
    return target;
}

Pixels DrawClipped(const RleImage& image, int targetWidth, int targetHeight, int x, int y,
                   const ClipRect& clip) {
    Pixels target(static_cast<size_t>(targetWidth * targetHeight), 0xEEEE);
    // The draw call below has no target argument; it paints into the buffer and row width set
    // here.
    Blit_SetTarget(target, targetWidth);
    Blit_DrawRleClipped(Blit_Copy, &image, clip, x, y);
    return target;
}

TEST(RleDrawing, WholeDrawMatchesTheReferenceDecoder) {
    const RleImage image = Parse(SampleRecord());
    Pixels target(10 * 8, 0xEEEE);
    Blit_SetTarget(target, 10);
    // The picture covers columns 2 to 7 and rows 3 to 6 of a 10 x 8 target, so nothing is cut.
    Blit_DrawRleRows(Blit_Copy, &image, 2, 3);
    EXPECT_EQ(target, DrawReference(image, 10, 8, 2, 3, {0, 0, 10, 8}));
}

TEST(RleDrawing, ClippingAtEveryEdgeMatchesACroppedWholeDraw) {
    const RleImage image = Parse(SampleRecord());
    struct Case {
        const char* what;
        int x, y;
        ClipRect clip;
    };
    // At (2, 2) the first run lies in columns 3 and 4, the full last row in columns 2 to 7, and
    // the rows in 2 to 5. A clip from column 4 therefore keeps one pixel of the first run.
    const Case cases[] = {
        {"no cut", 2, 2, {0, 0, 12, 10}},
        {"left edge cuts inside the first run", 2, 2, {4, 0, 12, 10}},
        {"right edge cuts inside the last row's run", 2, 2, {0, 0, 6, 10}},
        {"top edge drops the first rows", 2, 2, {0, 4, 12, 10}},
        {"bottom edge exactly on the last row keeps all rows", 2, 2, {0, 0, 12, 6}},
        {"bottom edge cuts the last row", 2, 2, {0, 0, 12, 5}},
        {"all four edges", 2, 2, {3, 3, 6, 6}},
        {"empty clip", 2, 2, {5, 5, 5, 9}},
        {"clip right of every run", 2, 2, {8, 0, 12, 10}},
        {"picture hanging over the left and top of the target", -3, -2, {0, 0, 12, 10}},
        {"picture hanging over the right and bottom of the target", 9, 8, {0, 0, 12, 10}},
        {"clip larger than the target", 8, 7, {-50, -50, 500, 500}},
        {"picture far outside", 100000, -100000, {0, 0, 12, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the reference gets the clip already cut to the 12 x 10 target. The tested draw gets
        // it as it stands and must do that cut itself.
        const ClipRect bounded{std::max(c.clip.left, 0), std::max(c.clip.top, 0), std::min(c.clip.right, 12),
                               std::min(c.clip.bottom, 10)};
        EXPECT_EQ(DrawClipped(image, 12, 10, c.x, c.y, c.clip),
                  DrawReference(image, 12, 10, c.x, c.y, bounded));
    }
}

TEST(RleDrawing, WholeDrawIsCutAtTheTargetEdges) {
    const RleImage image = Parse(SampleRecord());
    Pixels target(4 * 3, 0xEEEE);
    Blit_SetTarget(target, 4);
    // No clip is passed here. Columns 4 to 6 and the picture's last row fall outside the 4 x 3
    // target and must be left out by the draw itself.
    Blit_DrawRleRows(Blit_Copy, &image, 1, 0);
    EXPECT_EQ(target, DrawReference(image, 4, 3, 1, 0, {0, 0, 4, 3}));
}

TEST(RleDrawing, PaintersAreCalledPerVisibleRunWithAtLeastOnePixel) {
    // A static can be used by a lambda without a capture, which the painter argument needs if it
    // is to be a plain function. It outlives the test body, hence the clear.
    static std::vector<int32_t> counts;
    counts.clear();
    const RleImage image = Parse(SampleRecord());
    Pixels target(12 * 10, 0);
    Blit_SetTarget(target, 12);
    Blit_DrawRleClipped([](uint16_t*, const uint16_t*, int32_t count) { counts.push_back(count); }, &image,
                        {0, 0, 5, 10}, 2, 2);
    // The first run fills columns 3 and 4, so it counts 2. The last row's run starts at column 2
    // and is cut at column 5, so it counts 3.
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 3}))
        << "row 0's second run starts at column 7, outside the clip";
    Blit_DrawRleClipped([](uint16_t*, const uint16_t*, int32_t count) { counts.push_back(count); }, nullptr,
                        {0, 0, 12, 10}, 0, 0);
    EXPECT_EQ(counts.size(), 2u) << "no image draws nothing";
}

} // namespace
