/*
 * Checks that painters keep their hue, clip, stipple phase, blend table and pixel layout to
 * themselves, and that a painter over part of a picture draws as a clipped painter over the whole
 * would. The fixture installs a hue ramp whose colours tell which entry and shade were used, so a
 * wrong lookup is visible in the pixels. Expected pictures are worked out pixel by pixel from the
 * decoded image. Several tests end by confirming that the shared default state was not touched.
 * The last test covers the rectangle and view arithmetic underneath.
 */
#include "core/hook_tables.h"
#include "gfx/geometry.h"
#include "gfx/painter.h"
#include "gfx/painter_hooks.h"
#include "gfx/painter_state.h"
#include "gfx/rle_image.h"
#include "gfx/shade_tables.h"
#include "gfx/span_painters.h"
#include "testkit/rle_art_writer.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Pixels = std::vector<uint16_t>;

constexpr int32_t Width = 16;
constexpr int32_t Height = 12;
constexpr uint16_t Background = 0x0421;

// Ramps whose colours name their entry and shade: entry e, shade k is e x 0x100 + k.
const uint16_t* NamingRamp(int32_t entry) {
    // The table is built on the first call and lives until the program ends, so the pointers
    // handed out stay valid. Entry 3, shade 5 holds 0x305.
    static const auto ramps = [] {
        std::array<std::array<uint16_t, 32>, 16> table{};
        for (size_t e = 0; e < table.size(); ++e) {
            for (size_t k = 0; k < 32; ++k) {
                table[e][k] = static_cast<uint16_t>(e * 0x100 + k);
            }
        }
        return table;
    }();
    // An entry outside 0 to 15 falls back to entry 0 instead of reading past the table.
    return ramps[static_cast<size_t>(entry >= 0 && entry < 16 ? entry : 0)].data();
}

// A 7 x 5 picture: transparent corners and a transparent column, red fields 1 to 31.
std::vector<uint16_t> SamplePixels() {
    std::vector<uint16_t> pixels(7 * 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool corner = (x == 0 || x == 6) && (y == 0 || y == 4);
            // The red field is x + 4y + 1, so (1, 0) gets 2 and (5, 4) gets 22. The low bits put 3
            // into green and blue. Value 0 means transparent.
            pixels[static_cast<size_t>(y * 7 + x)] =
                corner || x == 3 ? 0 : static_cast<uint16_t>(((x + 4 * y + 1) << 10) | 0x0063);
        }
    }
    return pixels;
}

RleImage SampleImage() {
    // The optional is taken as filled, which relies on the encoder writing a record that
    // FromRecord accepts.
    return *RleImage::FromRecord(testkit::EncodeRleArt(7, 5, SamplePixels()));
}

class PainterTest : public testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        // The hook is set after the reset, so that each test paints with the naming ramp.
        ThePainterHooks().hueRamp = NamingRamp;
    }
    void TearDown() override { ResetProcessState(); }

    // The default painter state is where painting without a painter would have left its marks.
    static void ExpectDefaultStateUntouched() {
        const PainterState& state = ThePainterState();
        EXPECT_EQ(state.PainterHue, 0);
        EXPECT_EQ(state.StipplePhase, 0u);
        EXPECT_EQ(state.PainterShadeTable, ShadeTableForMode(0).data());
        EXPECT_EQ(state.PainterLayout, PixelLayout::Rgb555);
        EXPECT_EQ(state.PainterTarget.pixels, nullptr);
    }
};

struct Placement {
    int32_t hue;
    Rect clip;
    Point at;
};

// Every pixel: the hue shade of the picture's red field where a picture pixel lies inside the clip,
// else the background.
Pixels ExpectedHuedDraw(const Placement& placement) {
    Pixels expected(Width * Height, Background);
    const RleImage image = SampleImage();
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            // Positions outside the picture read as 0, so this needs no bounds check of its own.
            // For hue 3 placed at (2, 2), target pixel (3, 2) reads picture pixel (1, 0) with red
            // 2 and becomes 0x302.
            const uint16_t source = FindRleRowPixel(&image, x - placement.at.x, y - placement.at.y);
            if (source != 0 && placement.clip.Contains(x, y)) {
                expected[static_cast<size_t>(y * Width + x)] =
                    NamingRamp(placement.hue)[(source >> 10) & 0x1F];
            }
        }
    }
    return expected;
}

TEST_F(PainterTest, TwoPaintersWithTheirOwnHueAndClipDrawSideBySide) {
    const RleImage image = SampleImage();
    // The left clip holds the whole picture, which covers columns 2 to 8 and rows 2 to 6.
    const Placement left{3, {1, 1, 9, 8}, {2, 2}};
    // This picture covers columns 4 to 10 and rows -1 to 3, so the clip cuts its first column and
    // its first row.
    const Placement right{7, {5, 0, Width, 5}, {4, -1}};
    Pixels leftPixels(Width * Height, Background);
    Pixels rightPixels(Width * Height, Background);
    Painter leftPainter({leftPixels.data(), Width, Height, Width});
    Painter rightPainter({rightPixels.data(), Width, Height, Width});
    leftPainter.SetHue(left.hue);
    leftPainter.SetClip(left.clip);
    rightPainter.SetHue(right.hue);
    rightPainter.SetClip(right.clip);

    // Interleaved, so that any state shared between them would show in the other's pixels.
    leftPainter.DrawRle(Blit_HueKeyed, &image, left.at.x, left.at.y);
    rightPainter.DrawRle(Blit_HueKeyed, &image, right.at.x, right.at.y);
    // Drawing the same image again changes nothing if the left painter kept its own hue and clip;
    // settings taken over from the right one would leave other colours or pixels.
    leftPainter.DrawRle(Blit_HueKeyed, &image, left.at.x, left.at.y);

    EXPECT_EQ(leftPixels, ExpectedHuedDraw(left));
    EXPECT_EQ(rightPixels, ExpectedHuedDraw(right));
    ExpectDefaultStateUntouched();
}

TEST_F(PainterTest, StipplePhaseAndBlendTableBelongToEachPainter) {
    const Pixels source(8, 0x7FFF);
    Pixels first(8, 0), second(8, 0);
    Painter one({first.data(), 8, 1, 8});
    Painter two({second.data(), 8, 1, 8});
    const ConstBitmap16View row{source.data(), 8, 1, 8};

    one.DrawBitmap(Blit_Stipple, row, 0, 0);
    two.DrawBitmap(Blit_Stipple, row, 0, 0);
    EXPECT_EQ(first, (Pixels{0, 0x7FFF, 0, 0x7FFF, 0, 0x7FFF, 0, 0x7FFF})) << "each painter's first run: odd";
    EXPECT_EQ(second, first) << "the other painter's run did not move this one's phase";
    // Cleared to 0, so that only pixels written by the second run can show.
    std::fill(first.begin(), first.end(), 0);
    one.DrawBitmap(Blit_Stipple, row, 0, 0);
    EXPECT_EQ(first, (Pixels{0x7FFF, 0, 0x7FFF, 0, 0x7FFF, 0, 0x7FFF, 0})) << "its second run: even";

    const Pixels halfGrey(8, 0x4210);
    std::fill(first.begin(), first.end(), 0x7FFF);
    std::fill(second.begin(), second.end(), 0x0421);
    // The return value is the mode that was selected, and 0x11 must come back as 1.
    EXPECT_EQ(one.SelectShadeTable(0x11), 1);
    EXPECT_EQ(two.SelectShadeTable(2), 2);
    one.DrawBitmap(Blit_Blend, {halfGrey.data(), 8, 1, 8}, 0, 0);
    two.DrawBitmap(Blit_Blend, {halfGrey.data(), 8, 1, 8}, 0, 0);
    EXPECT_EQ(first, Pixels(8, 0x3DEF)) << "multiply: 31 x 16 / 32 = 15 per field";
    EXPECT_EQ(second, Pixels(8, 0x4631)) << "add: 1 + 16 = 17 per field";
    ExpectDefaultStateUntouched();
}

TEST_F(PainterTest, EachPainterWorksInItsOwnLayout) {
    Pixels narrow(1, 0), wide(1, 0);
    Painter in555({narrow.data(), 1, 1, 1, PixelLayout::Rgb555});
    Painter in565({wide.data(), 1, 1, 1, PixelLayout::Rgb565});
    const uint16_t white555 = 0x7FFF, white565 = 0xFFFF;
    in555.DrawBitmap(Blit_Translucent75, {&white555, 1, 1, 1}, 0, 0);
    in565.DrawBitmap(Blit_Translucent75, {&white565, 1, 1, 1}, 0, 0);
    // White over black gives the fields 22, 22 and 23 here. In the 5-6-5 target below they are 22,
    // 46 and 23, because green has six bits there. The layout comes from each painter's target
    // view.
    EXPECT_EQ(narrow[0], 0x5AD7);
    EXPECT_EQ(wide[0], 0xB5D7);
    ExpectDefaultStateUntouched();
}

// Draws the same things through the painter at picture coordinates: a hued image, a block of pixels,
// a filled rectangle and single pixels, some of them hanging over the edges.
void DrawScene(Painter& painter) {
    const RleImage image = SampleImage();
    const Pixels block{1, 2, 3, 4, 5, 6};
    painter.SetHue(5);
    // Columns -2 and -1 hang over the left edge. The next image covers columns 11 to 17 and rows
    // -1 to 3, so it is cut at the top and at the right.
    painter.DrawRle(Blit_HueKeyed, &image, -2, 3);
    painter.DrawRle(Blit_CopyKeyed, &image, 11, -1);
    painter.DrawBitmap(Blit_Copy, {block.data(), 3, 2, 3}, 6, 9);
    painter.FillRect({13, 7, 20, 9}, 0x7C00);
    for (const Point point : {Point{0, 0}, Point{15, 11}, Point{8, 5}, Point{-1, 5}, Point{16, 0}}) {
        // PixelAt gives null for a point the painter may not draw, such as (16, 0), so the result
        // must be tested before writing.
        if (uint16_t* pixel = painter.PixelAt(point.x, point.y)) {
            *pixel = 0x03E0;
        }
    }
}

TEST_F(PainterTest, APainterOverPartOfAPictureDrawsInThePicturesCoordinates) {
    Pixels whole(Width * Height, Background);
    Painter wholePainter({whole.data(), Width, Height, Width});
    struct Case {
        const char* what;
        Rect area;
    };
    const Case cases[] = {
        {"the whole picture", {0, 0, Width, Height}},
        {"an inner part", {3, 2, 12, 10}},
        {"a part at the bottom right edge", {9, 6, Width, Height}},
        {"a part reaching past the picture", {-4, -3, 5, 6}},
        {"a single row", {0, 4, Width, 5}},
        {"nothing", {5, 5, 5, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same buffer serves all cases, so what the previous one drew has to go first.
        std::fill(whole.begin(), whole.end(), Background);
        wholePainter.SetClip(c.area);
        DrawScene(wholePainter);

        Pixels picture(Width * Height, Background);
        // The view starts at the area's first pixel inside the picture. Writes go through it into
        // the full picture, so a stray pixel beyond the area is caught by the comparison below.
        const Bitmap16View part = Bitmap16View{picture.data(), Width, Height, Width}.Area(c.area);
        // The origin tells the painter where its view lies in the picture. For the area {3, 2, 12,
        // 10}, point (8, 5) lands at (5, 3) of the part. Area cuts off what lies left of or above
        // the picture, so {-4, -3, 5, 6} has its origin at (0, 0), hence the max.
        Painter partPainter(part, {std::max(c.area.left, 0), std::max(c.area.top, 0)});
        DrawScene(partPainter);
        EXPECT_EQ(picture, whole);
    }
    ExpectDefaultStateUntouched();
}

TEST(Geometry, RectanglesAndViews) {
    const Rect a{2, 3, 10, 8};
    // Takes the larger left and top and the smaller right and bottom. Right and bottom are
    // exclusive, so rectangles that only touch share nothing.
    EXPECT_EQ(Intersect(a, {5, 0, 20, 5}), (Rect{5, 3, 10, 5}));
    EXPECT_TRUE(Intersect(a, {10, 3, 12, 8}).IsEmpty()) << "right is outside";
    EXPECT_TRUE(a.Contains(2, 3));
    EXPECT_FALSE(a.Contains(Point{10, 7}));
    EXPECT_EQ(Rect::At({4, 5}, {3, 2}), (Rect{4, 5, 7, 7}));
    EXPECT_EQ(a.Translated(-2, 1), (Rect{0, 4, 8, 9}));

    std::vector<uint16_t> pixels(5 * 4);
    const Bitmap16View view{pixels.data(), 4, 4, 5};
    // The view is 4 wide with rows 5 apart. Starting at column 1 leaves a width of 3 although the
    // area asks for 8, and the stride stays 5.
    const Bitmap16View inner = view.Area({1, 2, 9, 3});
    EXPECT_EQ(inner.pixels, pixels.data() + 2 * 5 + 1);
    EXPECT_EQ(inner.width, 3);
    EXPECT_EQ(inner.height, 1);
    EXPECT_EQ(inner.stride, 5);
    EXPECT_TRUE(view.Area({4, 0, 6, 4}).IsEmpty());
    // A view without pixels has empty bounds even though its size says 4 x 4.
    EXPECT_TRUE((Bitmap16View{nullptr, 4, 4, 4}.Bounds().IsEmpty()));
}

} // namespace
