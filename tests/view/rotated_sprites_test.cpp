/*
 * Checks drawing of run-length encoded pictures turned by an angle, where a full turn is 256
 * steps, together with the tables it rests on: sine and cosine, turned bounds and brightness. Most
 * drawing tests work out by hand which source pixel each view pixel should show and compare the
 * whole neighbourhood, so stray pixels fail as well as missing ones. The blending tests fill the
 * view with a known colour first and compare with a computed result.
 */
#include "tests/view/view_art_fixture.h"

#include "core/angle_index.h"
#include "gfx/rle_image.h"
#include "gfx/shade_tables.h"
#include "testkit/rle_art_writer.h"
#include "view/blend_tables.h"
#include "view/rotated_sprites.h"

#include <cmath>
#include <numbers>

namespace {

// A 5 x 3 picture with every pixel different, and one transparent pixel.
RleImage Arrow() {
    std::vector<uint16_t> pixels(15);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint16_t>(0x100 + i);
    }
    // The last pixel, at (4, 2), is the transparent one, which leaves 14 that can be seen.
    pixels[14] = 0;
    return *RleImage::FromRecord(testkit::EncodeRleArt(5, 3, pixels));
}

class RotatedSpriteTest : public ViewArtFixture {
  protected:
    // Draws the arrow with its (0, 0) at view (40, 40) over a box that leaves room on every side.
    void DrawArrow(int32_t angle) {
        // The box runs from -6 to 12 both ways in picture coordinates, enough for the 5 x 3
        // picture at any of the angles tested.
        DrawRotated(ViewPainter(), &arrow, {-6, -6, 12, 12}, 40, 40, angle, {0, 0, Width, Height});
    }
    // The view pixel at picture coordinates (lx, ly).
    uint16_t Local(int32_t lx, int32_t ly) const { return At(40 + lx, 40 + ly); }

    RleImage arrow = Arrow();
};

TEST(AngleTablesTest, HoldSineAndCosineIn16Point16) {
    EXPECT_EQ(AngleSine[0], 0);
    EXPECT_EQ(AngleCosine[0], 65536);
    EXPECT_EQ(AngleSine[64], 65536);
    EXPECT_EQ(AngleCosine[64], 0);
    EXPECT_EQ(AngleCosine[128], -65536);
    EXPECT_EQ(AngleSine[192], -65536);
    // The value is truncated, not rounded: 0.70710678 * 65536 is 46340.95 and the table holds
    // 46340.
    EXPECT_EQ(AngleSine[32], static_cast<int32_t>(std::sin(std::numbers::pi / 4) * 65536));
    EXPECT_EQ(RadiansToAngleIndex(static_cast<float>(std::numbers::pi / 2)), 64);
    // A whole turn gives 256 and is not wrapped to 0, so users of the index have to mask it
    // themselves.
    EXPECT_EQ(RadiansToAngleIndex(static_cast<float>(2 * std::numbers::pi)), 256);
}

TEST_F(RotatedSpriteTest, AngleZeroDrawsThePictureUnturnedAndSkipsTransparentPixels) {
    DrawArrow(0);
    for (int32_t ly = -6; ly < 12; ++ly) {
        for (int32_t lx = -6; lx < 12; ++lx) {
            const uint16_t source = FindRleRowPixel(&arrow, lx, ly);
            const bool inside = lx >= 0 && lx < 5 && ly >= 0 && ly < 3;
            // The source pixel counts only inside the picture; elsewhere the view must keep its
            // untouched value.
            EXPECT_EQ(Local(lx, ly), inside && source != 0 ? source : Untouched) << lx << "," << ly;
        }
    }
}

TEST_F(RotatedSpriteTest, AngleHalfATurnDrawsThePictureUpsideDownAndMirrored) {
    DrawArrow(128);
    // hw = 2, hh = 1: the pixel at (lx, ly) shows (4 - lx, 2 - ly), give or take the truncation.
    int matched = 0;
    for (int32_t ly = 0; ly < 3; ++ly) {
        for (int32_t lx = 0; lx < 5; ++lx) {
            const uint16_t expected = FindRleRowPixel(&arrow, 4 - lx, 2 - ly);
            // Fixed-point truncation can move a pixel by one to the right and down, so either
            // place counts as a match.
            if (expected != 0 && (Local(lx, ly) == expected || Local(lx + 1, ly + 1) == expected)) {
                ++matched;
            }
        }
    }
    EXPECT_EQ(matched, 14);
}

TEST_F(RotatedSpriteTest, AQuarterTurnStandsThePictureUp) {
    DrawArrow(64);
    // With sine 1 and cosine 0: the pixel at (lx, ly) shows (ly + hw - hh, hh + hw - lx) = (ly + 1, 3 - lx).
    int drawn = 0;
    // The valid source range puts the picture in columns 1 to 3 and rows -1 to 3: three wide and
    // five tall. The transparent (4, 2) falls on (1, 3).
    for (int32_t ly = -6; ly < 12; ++ly) {
        for (int32_t lx = -6; lx < 12; ++lx) {
            const int32_t sx = ly + 1;
            const int32_t sy = 3 - lx;
            const bool inside = sx >= 0 && sx < 5 && sy >= 0 && sy < 3;
            const uint16_t source = inside ? FindRleRowPixel(&arrow, sx, sy) : 0;
            EXPECT_EQ(Local(lx, ly), source != 0 ? source : Untouched) << lx << "," << ly;
            drawn += source != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(drawn, 14);
}

TEST_F(RotatedSpriteTest, ABoxWiderThanTheClipDrawsExactlyTheClipsColumns) {
    std::vector<uint16_t> pixels(60 * 4, 0x2222);
    const RleImage wide = *RleImage::FromRecord(testkit::EncodeRleArt(60, 4, pixels));
    // The box covers columns 10 to 69, and the clip keeps 30 to 49, since its right edge is
    // exclusive.
    const Rect clip{30, 0, 50, Height};
    DrawRotated(ViewPainter(), &wide, {0, 0, 60, 4}, 10, 10, 0, clip);
    for (int32_t x = 0; x < Width; ++x) {
        EXPECT_EQ(At(x, 11), x >= 30 && x < 50 ? 0x2222 : Untouched) << x;
    }
}

TEST(RotatedRectBoundsTest, AQuarterTurnOfA40By20RectangleIsA20By40BoxAboutTheSameCentre) {
    Rect rect{0, 0, 40, 20};
    // The rectangle is changed in place. Its centre is (20, 10), so the result is about 10 to 30
    // across and -10 to 30 down, give or take rounding.
    RotatedRectBounds(64, rect);
    EXPECT_NEAR(rect.Width(), 20, 1);
    EXPECT_NEAR(rect.Height(), 40, 1);
    EXPECT_NEAR((rect.left + rect.right) / 2, 20, 1);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, 10, 1);
    Rect same{3, 4, 13, 24};
    // 256 & 255 is 0, so this is no turn at all.
    RotatedRectBounds(256, same);
    EXPECT_EQ(same, (Rect{3, 4, 13, 24})) << "only the low eight bits of the angle count";
}

TEST_F(RotatedSpriteTest, BlendedHuedAndGreyVariantsWriteByTheirRules) {
    const uint16_t under = (10 << 10) | (20 << 5) | 5;
    std::vector<uint16_t> white(4, 0x7FFF);
    const RleImage block = *RleImage::FromRecord(testkit::EncodeRleArt(2, 2, white));
    struct Case {
        const char* name;
        int mode;
        uint16_t expected;
    };
    // Each channel is clamped: adding 31 to any channel stops at 31, and taking 31 away stops at
    // 0.
    const Case cases[] = {{"white added is white", 2, 0x7FFF},
                          {"white subtracted from the view is black", 6, 0}};
    Painter painter = ViewPainter();
    for (const Case& c : cases) {
        // Each mode blends with what is already in the view, so the background is laid down again
        // before each drawing.
        view.assign(view.size(), under);
        painter.SelectShadeTable(c.mode);
        DrawRotatedBlended(painter, &block, {0, 0, 2, 2}, 5, 5, 0, {0, 0, Width, Height});
        EXPECT_EQ(At(5, 5), c.expected) << c.name;
        // The block covers columns 5 and 6; column 7 is the first one beyond it.
        EXPECT_EQ(At(7, 5), under) << c.name;
    }
    // The hued blend takes the shade of the source's green (31) from test ramp entry 2 first.
    view.assign(view.size(), under);
    painter.SelectShadeTable(2);
    DrawRotatedHuedBlended(painter, &block, {0, 0, 2, 2}, 5, 5, 0, {0, 0, Width, Height}, 2);
    // Ramp entry e holds e * 32 + k + 1 at shade k, so entry 2 at shade 31 gives 96, which is then
    // blended over the background.
    EXPECT_EQ(At(6, 6), BlendPixel(ShadeTableForMode(2).data(), under, 2 * 32 + 31 + 1));
    // The grey hue writes the shade of the source's brightness (25 for white).
    DrawRotatedGreyHued(painter, &block, {0, 0, 2, 2}, 5, 5, 0, {0, 0, Width, Height}, 1);
    // The plain ramp value, 58, replaces the pixel without blending, although a blend table is
    // still selected.
    EXPECT_EQ(At(6, 6), 32 + 25 + 1);
}

TEST(BrightnessTableTest, AveragesTheChannelsWithFourBitsOfRed) {
    // Red counts as 15 at most: (15 + 31 + 31) / 3 is 25 after truncation. Blue alone gives 31 / 3
    // = 10.
    EXPECT_EQ(BrightnessTable[0x7FFF], 25);
    // The top bit is no part of the colour and changes nothing.
    EXPECT_EQ(BrightnessTable[0xFFFF], 25);
    EXPECT_EQ(BrightnessTable[0x001F], 10);
    EXPECT_EQ(BrightnessTable[0x0400], 0) << "red's lowest bit is not counted";
    EXPECT_EQ(*std::max_element(BrightnessTable.begin(), BrightnessTable.end()), 25);
}

} // namespace
