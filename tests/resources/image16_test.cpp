/*
 * Checks filling, line drawing, blending and copying on small 16-bit images. The expected pixels
 * pin down rounding, inclusive end points and clipping at the image edges.
 */
#include "resources/image16.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint16_t> Row(const Image16& image, int y) {
    return {image.pixels.begin() + y * image.width, image.pixels.begin() + (y + 1) * image.width};
}

TEST(Image16Fill, FillsPixelPairs) {
    struct Case {
        int32_t left, top, right, bottom;
        std::vector<uint16_t> row1;
    };
    // Right and bottom are inclusive, and filling works in pairs from an even column. From 4 to 9
    // there are three pairs, of which one fits into a width of 6.
    const Case cases[] = {
        {1, 1, 4, 1, {7, 7, 7, 7, 0, 0}},                                     // odd left rounds down
        {0, 1, 4, 1, {7, 7, 7, 7, 0, 0}},                                     // (4 - 0 + 1) / 2 = 2 pairs
        {0, 1, 5, 1, {7, 7, 7, 7, 7, 7}},   {4, 1, 9, 1, {0, 0, 0, 0, 7, 7}}, // cut at the right edge
        {0, 1, 5, 0, {0, 0, 0, 0, 0, 0}},                                     // bottom above top
        {-4, -1, 1, 1, {7, 7, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Image16 image(6, 3);
        Image16::FillRect(c.left, c.top, c.right, c.bottom, 7, image);
        EXPECT_EQ(Row(image, 1), c.row1) << c.left << ".." << c.right;
        EXPECT_EQ(Row(image, 2), std::vector<uint16_t>(6, 0));
    }
}

TEST(Image16Lines, StraightAndSlantedLinesStayInside) {
    Image16 image(4, 4);
    Image16::DrawLine(0, 0, 3, 3, 1, image);
    Image16::DrawLine(3, 0, 3, 2, 2, image);
    // Both ends lie outside the image. This line also overwrites the diagonal's last pixel at (3,
    // 3).
    Image16::DrawLine(-10, 3, 10, 3, 3, image);
    EXPECT_EQ(image.pixels,
              (std::vector<uint16_t>{1, 0, 0, 2, /**/ 0, 1, 0, 2, /**/ 0, 0, 1, 2, /**/ 3, 3, 3, 3}));
    Image16 wide(5, 3);
    // The line rises half a row per column, and a half moves on to the next row: column 1 is
    // already in row 1, column 3 in row 2.
    Image16::DrawLine(0, 0, 4, 2, 1, wide);
    EXPECT_EQ(wide.pixels, (std::vector<uint16_t>{1, 0, 0, 0, 0, /**/ 0, 1, 1, 0, 0, /**/ 0, 0, 0, 1, 1}));
}

TEST(Image16Lines, BlendAndCopyFollowTheSamePath) {
    Image16 image(3, 1);
    image.pixels = {0x7FFF, 0x7FFF, 0x7FFF};
    // The blend colour is kept by the class, not the image, so it must be set before BlendLine.
    Image16::SetBlendColour(0x7C00);
    Image16::BlendLine(0, 0, 1, 0, image);
    // Each colour is halved and masked with 0x3DEF, so no bit slips into the channel below: 0x7C00
    // gives 0x3C00, 0x7FFF gives 0x3DEF.
    EXPECT_EQ(image.pixels, (std::vector<uint16_t>{0x3C00 + 0x3DEF, 0x3C00 + 0x3DEF, 0x7FFF}));
    Image16 source(2, 1);
    source.pixels = {5, 6};
    Image16::CopyLine(0, 0, 2, 0, image, source);
    EXPECT_EQ(image.pixels, (std::vector<uint16_t>{5, 6, 0x7FFF}))
        << "nothing copied from outside the source";
}

} // namespace
