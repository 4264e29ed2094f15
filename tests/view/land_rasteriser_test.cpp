/*
 * Checks how flat land diamonds and textured triangles are drawn, reading a small view buffer back
 * pixel by pixel. A fixture supplies art records or textures, a draw call paints through
 * ViewPainter into the shared view, and the test looks for colours or for Untouched, the mark of a
 * pixel nothing has written. A test that compares two draws keeps the first result and calls
 * ClearView before the second, because both land in the same buffer. The diamond tests take their
 * expected pixels from LandDiamondRows, which a test of its own pins to fixed numbers.
 */
#include "tests/view/view_art_fixture.h"

#include "gfx/grey_ramp.h"
#include "gfx/light_scale_table.h"
#include "testkit/land_art_writer.h"
#include "view/land_rasteriser.h"

namespace {

constexpr int32_t ArtIndex = 3;
constexpr int32_t ArtData = 4;

// Every stored pixel of the diamond numbered in storage order from 1, so a drawn pixel tells which
// stored pixel it came from.
std::vector<uint8_t> NumberedLandArt() {
    // The numbers are stored low byte first. They run from 1 to 1012 (506 pixels in rows of 2 up
    // to 44, then 506 in rows of 44 down to 2), so 16 bits hold them without a repeat.
    std::vector<uint8_t> bytes;
    for (int i = 0; i < LandArtPixelCount; ++i) {
        bytes.push_back(static_cast<uint8_t>((i + 1) & 0xFF));
        bytes.push_back(static_cast<uint8_t>((i + 1) >> 8));
    }
    return bytes;
}

class LandDiamondTest : public ViewArtFixture {
  protected:
    void SetUp() override {
        ViewArtFixture::SetUp();
        testkit::IndexWriter art;
        // Land 0 is one plain colour, so falling back to it is easy to recognise. Record 5 can be
        // traced pixel by pixel, and record 6 is two bytes, one pixel, too short.
        art.Add(0, testkit::EncodeLandArt([](int, int) { return uint16_t{0x1234}; }));
        art.Add(5, NumberedLandArt());
        art.Add(6, std::vector<uint8_t>(2 * LandArtPixelCount - 2, 0x11));
        Install(art, ArtIndex, ArtData);
    }
};

// The upper half stores rows of 2, 4, ... 44 pixels, so row 21 starts at 2 + 4 + ... + 42 = 462.
// The lower half stores 44, 42, ... 2 from index 506, but a row there skips its first and last
// stored pixel: row 22 starts at 506 + 1 = 507 with 44 - 2 = 42 pixels, row 23 at 506 + 44 + 1 =
// 551 with 40. Row 43 stores two pixels and so draws none.
TEST(LandDiamondRowsTest, HoldTheStoredOffsetsAndTheNarrowerLowerHalf) {
    struct Case {
        int row, offset, first, count;
    };
    const Case cases[] = {
        {0, 0, 21, 2},    {21, 462, 0, 44},  {22, 507, 1, 42},
        {23, 551, 2, 40}, {42, 1007, 21, 2}, {43, 1011, 22, 0},
    };
    for (const Case& c : cases) {
        const LandDiamondRow& row = LandDiamondRows[static_cast<size_t>(c.row)];
        EXPECT_EQ(row.offset, c.offset) << "row " << c.row;
        EXPECT_EQ(row.first, c.first) << "row " << c.row;
        EXPECT_EQ(row.count, c.count) << "row " << c.row;
        EXPECT_EQ(row.end, c.first + c.count) << "row " << c.row;
    }
}

TEST_F(LandDiamondTest, AnUnclippedDiamondCoversRowsZeroTo42FromTheStoredPixels) {
    DrawFlatLandTile(ViewPainter(), 5, 10, 20, {0, 0, Width, Height});
    // The walk covers the whole view, not just the diamond, so a stray pixel outside the shape
    // fails as well.
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            const int32_t r = y - 20;
            const int32_t c = x - 10;
            uint16_t expected = Untouched;
            if (r >= 0 && r < 43) {
                const LandDiamondRow& row = LandDiamondRows[static_cast<size_t>(r)];
                if (c >= row.first && c < row.end) {
                    // The stored numbers count from 1 while offsets count from 0, hence the + 1:
                    // row 22, column 1 reads offset 507 and shows 508.
                    expected = static_cast<uint16_t>(row.offset + (c - row.first) + 1);
                }
            }
            ASSERT_EQ(At(x, y), expected) << "at " << x << "," << y;
        }
    }
    // The lower half's outermost stored pixels (stored index 506 is row 22's first) stay undrawn.
    EXPECT_EQ(At(10, 42), Untouched);
    EXPECT_EQ(At(11, 42), 508);
}

TEST_F(LandDiamondTest, AClippedDiamondIsTheUnclippedOneCutToTheClip) {
    DrawFlatLandTile(ViewPainter(), 5, 30, 30, {0, 0, Width, Height});
    // A copy is needed, since the clipped draws below overwrite the view.
    const std::vector<uint16_t> whole = view;
    // The diamond drawn at 30, 30 covers columns 30 to 73 and rows 30 to 72, and its lower half
    // begins at row 52. A clip that ends at row 30 or starts at column 74 therefore just misses
    // it.
    const Rect clips[] = {
        {40, 0, Width, Height}, // cuts the left side
        {0, 0, 52, Height},     // cuts the right side
        {0, 45, Width, Height}, // cuts the top
        {0, 0, Width, 60},      // cuts the bottom inside the lower half
        {35, 33, 70, 71},       // cuts all four
        {0, 0, Width, 30},      // wholly above
        {74, 0, Width, Height}, // wholly to the right
    };
    for (const Rect& clip : clips) {
        ClearView();
        DrawFlatLandTile(ViewPainter(), 5, 30, 30, clip);
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                const uint16_t expected =
                    clip.Contains(x, y) ? whole[static_cast<size_t>(y * Width + x)] : Untouched;
                ASSERT_EQ(At(x, y), expected)
                    << "clip " << clip.left << "," << clip.top << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(LandDiamondTest, TheGreyDiamondIsTheDiamondThroughTheGreyRamp) {
    DrawFlatLandTile(ViewPainter(), 5, 0, 0, {0, 0, Width, Height});
    const std::vector<uint16_t> plain = view;
    ClearView();
    DrawFlatLandTileGrey(ViewPainter(), 5, 0, 0, {0, 0, Width, Height});
    for (size_t i = 0; i < view.size(); ++i) {
        // The plain draw decides whether a pixel belongs to the diamond. Comparing with it also
        // shows that the grey draw covers exactly the same pixels.
        ASSERT_EQ(view[i], plain[i] == Untouched ? Untouched : GreyRamp[plain[i]]) << "pixel " << i;
    }
}

TEST_F(LandDiamondTest, AMissingRecordDrawsLandZeroAndADamagedOneIsReportedOnceAndDrawsLandZero) {
    DrawFlatLandTile(ViewPainter(), 77, 0, 0, {0, 0, Width, Height});
    // Column 21 is where the two pixels of row 0 begin, so this is the first pixel a diamond at 0,
    // 0 draws.
    EXPECT_EQ(At(21, 0), 0x1234);
    ClearView();
    DrawFlatLandTile(ViewPainter(), 6, 0, 0, {0, 0, Width, Height});
    EXPECT_EQ(At(21, 0), 0x1234) << "a record one pixel short is never read";
    // A false result means the record was already known as damaged, so the draw above must have
    // reported it.
    EXPECT_FALSE(ReportDamagedRecord("art.mul", 6)) << "already reported when it was met";
}

TEST(GreyRampTest, KeepsZeroAndWeighsTheChannels) {
    EXPECT_EQ(GreyRamp[0], 0);
    EXPECT_EQ(GreyRamp[0x7FFF], 0x7FFF);
    // Division rounds down: 16616 / 800 is 20.77 and gives 20, and 4960 / 800 is 6.2 and gives 6.
    // The result goes into all three channels.
    EXPECT_EQ(GreyRamp[0x7C00], (20 << 10) | (20 << 5) | 20) << "red alone: 536 * 31 / 800";
    EXPECT_EQ(GreyRamp[0x001F], (6 << 10) | (6 << 5) | 6) << "blue alone: 160 * 31 / 800";
}

// Draws triangles from textures made in memory, so it installs no art. The third number of a
// vertex is the texture corner it samples, counted from 1; the shared triangle uses corners 1, 2
// and 4.
class TriangleTest : public ViewArtFixture {
  protected:
    static std::vector<uint16_t> Uniform(int size, uint16_t colour) {
        return std::vector<uint16_t>(static_cast<size_t>(size * size), colour);
    }
    // Per row, the first and one-past-last drawn column; (0, 0) for an empty row.
    std::vector<std::pair<int32_t, int32_t>> RowSpans() const {
        std::vector<std::pair<int32_t, int32_t>> spans(Height, {0, 0});
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                if (At(x, y) != Untouched) {
                    // An end of 0 can stand for an empty row because a drawn pixel sets it to at
                    // least 1. The start is therefore set once, while the end moves on with each
                    // further pixel.
                    if (spans[static_cast<size_t>(y)].second == 0) {
                        spans[static_cast<size_t>(y)].first = x;
                    }
                    spans[static_cast<size_t>(y)].second = x + 1;
                }
            }
        }
        return spans;
    }
    const std::array<TriangleVertex, 3> triangle = {{{40, 10, 1}, {70, 40, 2}, {20, 60, 4}}};
};

TEST_F(TriangleTest, LightFiveDrawsAUniformTextureAt27Of32) {
    const Painter target = ViewPainter();
    const uint16_t colour = (31 << 10) | (16 << 5) | 8;
    DrawTexturedTriangle(target, Uniform(64, colour), 0, triangle, {5, 5, 5}, {0, 0, Width, Height});
    // Each channel is multiplied by 27/32 and rounded down: 31 gives 26, 16 gives 13 (from 13.5)
    // and 8 gives 6 (from 6.75).
    const uint16_t lit = (26 << 10) | (13 << 5) | 6;
    EXPECT_EQ(ScalePixelByLight(colour, 5), lit);
    int drawn = 0;
    for (uint16_t pixel : view) {
        if (pixel != Untouched) {
            ASSERT_EQ(pixel, lit);
            ++drawn;
        }
    }
    // The corners enclose an area of 1050 pixels, so 600 leaves room for edge rules yet still
    // fails a half-drawn triangle.
    EXPECT_GT(drawn, 600);
    EXPECT_EQ(At(40, 30), lit) << "inside";
    EXPECT_EQ(At(5, 5), Untouched) << "outside";
}

TEST_F(TriangleTest, TheGreyTriangleCoversOneMorePixelAtTheRightOfEachRow) {
    const Painter target = ViewPainter();
    DrawTexturedTriangle(target, Uniform(64, 0x4210), 0, triangle, {0, 0, 0}, {0, 0, Width, Height});
    const auto lit = RowSpans();
    ClearView();
    DrawTexturedTriangleGrey(target, Uniform(64, 0x4210), 0, triangle, {0, 0, 0}, {0, 0, Width, Height});
    const auto grey = RowSpans();
    int rows = 0;
    for (size_t y = 0; y < lit.size(); ++y) {
        if (lit[y].second != 0) {
            ++rows;
            // The left edge must agree in both versions; the extra pixel lies at the right end
            // alone.
            EXPECT_EQ(grey[y].first, lit[y].first) << "row " << y;
            EXPECT_EQ(grey[y].second, lit[y].second + 1) << "row " << y;
        }
    }
    EXPECT_GT(rows, 40);
}

TEST_F(TriangleTest, TheClipCutsRowsAndColumnsAndTextureSizesChooseTheCornerCoordinates) {
    // A texture whose every texel tells its column: corner 2 (top right) samples the last column.
    for (const int32_t sizeValue : {0, 1}) {
        // Size value 0 goes with a 64 x 64 texture and 1 with 128 x 128. Texels hold column + 1,
        // so the largest value drawn cannot pass the size and must come near it at corner 2.
        const int size = sizeValue == 0 ? 64 : 128;
        std::vector<uint16_t> texture(static_cast<size_t>(size * size));
        for (int v = 0; v < size; ++v) {
            for (int u = 0; u < size; ++u) {
                texture[static_cast<size_t>(v * size + u)] = static_cast<uint16_t>(u + 1);
            }
        }
        ClearView();
        const Painter target = ViewPainter();
        DrawTexturedTriangle(target, texture, sizeValue, triangle, {0, 0, 0}, {0, 0, Width, Height});
        const std::vector<uint16_t> whole = view;
        uint16_t highest = 0;
        for (uint16_t pixel : whole) {
            if (pixel != Untouched) {
                highest = std::max(highest, pixel);
            }
        }
        EXPECT_GT(highest, size * 3 / 4) << "size " << size;
        EXPECT_LE(highest, size) << "size " << size;
        const Rect clip{30, 20, 50, 45};
        ClearView();
        DrawTexturedTriangle(target, texture, sizeValue, triangle, {0, 0, 0}, clip);
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                // A clipped pixel must show the same texel as in the whole draw, so texture
                // coordinates have to be carried forward to the clip edge and not restarted there.
                ASSERT_EQ(At(x, y),
                          clip.Contains(x, y) ? whole[static_cast<size_t>(y * Width + x)] : Untouched);
            }
        }
    }
}

TEST_F(TriangleTest, OtherSizeValuesShortTexturesAndFlatTrianglesDrawNothing) {
    const Painter target = ViewPainter();
    // There is no clearing between the three draws, because none of them may leave a pixel. The
    // second texture has 63 * 63 = 3969 texels where size value 0 needs 4096, and the third
    // triangle has all its corners on row 30.
    DrawTexturedTriangle(target, Uniform(64, 0x7FFF), 2, triangle, {0, 0, 0}, {0, 0, Width, Height});
    DrawTexturedTriangle(target, Uniform(63, 0x7FFF), 0, triangle, {0, 0, 0}, {0, 0, Width, Height});
    DrawTexturedTriangle(target, Uniform(64, 0x7FFF), 0, {{{10, 30, 1}, {50, 30, 2}, {80, 30, 3}}}, {0, 0, 0},
                         {0, 0, Width, Height});
    for (uint16_t pixel : view) {
        ASSERT_EQ(pixel, Untouched);
    }
}

TEST_F(TriangleTest, FallingValuesAlongARowNeverReadOutsideTheTextureOrTheLightTable) {
    // Right-to-left falling u and light: a step rounded down would reach -1 at the row's end.
    const Painter target = ViewPainter();
    std::vector<uint16_t> texture(64 * 64);
    for (size_t i = 0; i < texture.size(); ++i) {
        texture[i] = static_cast<uint16_t>(i & 0x7FFF);
    }
    // Light falls from 15 at the left corner (5, 5) to 0 at the right corner (60, 5). The grey
    // version is used because it draws one pixel further along a row, which takes the stepped
    // values furthest.
    DrawTexturedTriangleGrey(target, texture, 0, {{{60, 5, 2}, {5, 5, 1}, {30, 80, 4}}}, {0, 15, 0},
                             {0, 0, Width, Height});
    int drawn = 0;
    for (uint16_t pixel : view) {
        drawn += pixel != Untouched ? 1 : 0;
    }
    EXPECT_GT(drawn, 1000);
}

} // namespace
