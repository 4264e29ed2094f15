/*
 * Draws gump art onto small pictures and compares the pixels with arithmetic done in the test. The
 * fixture tests add their pieces, call WriteArt and only then draw. Pieces have colours of their
 * own or colours computed from their coordinates, so a pixel tells which piece, and often which
 * part of it, landed there. Pictures start from a known fill, which shows what a call left alone.
 * Randomly placed decorations are checked by rules that hold for any placement, over many rounds,
 * and the last test copies rows between plain vectors without any art.
 */
#include "core/missing_resources.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/gump.h"
#include "ui/gump_art_drawing.h"

#include <cstdlib>
#include <set>

namespace {

using uitest::Painted;
using uitest::Solid;

// No art here has this colour, so a pixel that still holds it was not painted.
constexpr uint16_t Sentinel = 0x1234;

class ArtDrawing : public uitest::ArtFixture {
  protected:
    static Image16 Picture(int width, int height, uint16_t fill = Sentinel) {
        Image16 picture(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
        std::fill(picture.pixels.begin(), picture.pixels.end(), fill);
        return picture;
    }
    // Nine 10 x 10 pieces from base, piece k of colour k + 1.
    void AddNinePieces(int32_t base) {
        for (int32_t k = 0; k < 9; ++k) {
            // Colours start at 1 because 0 marks a transparent pixel.
            AddArt(base + k, 10, 10, Solid(10, 10, static_cast<uint16_t>(k + 1)));
        }
    }
};

// Which piece of a frame of 10-pixel pieces covers a point of a width x height area.
uint16_t ExpectedPiece(int x, int y, int width, int height) {
    // Pieces run row by row from the top left. In a 100 x 60 area the point (95, 30) has column 2
    // and row 1, so the answer is 1 * 3 + 2 + 1 = 6, the colour AddNinePieces gives piece 5. At a
    // width of 20 the middle column disappears, since x = 10 already belongs to the right one.
    const int column = x < 10 ? 0 : (x >= width - 10 ? 2 : 1);
    const int row = y < 10 ? 0 : (y >= height - 10 ? 2 : 1);
    return static_cast<uint16_t>(row * 3 + column + 1);
}

TEST_F(ArtDrawing, TilingRepeatsTheArtFromTheCornerAndCutsTheLastCopies) {
    // The colours run from 1 to 1600 without repeats, so a copy shifted by a single pixel is
    // noticed.
    AddArt(100, 40, 40, Painted(40, 40, [](int x, int y) { return static_cast<uint16_t>(1 + x + 40 * y); }));
    WriteArt();
    // Two whole copies and 20 columns of a third fit across, one whole copy and 10 rows of a
    // second fit down.
    Image16 picture = Picture(100, 50);
    TileArtOverSurface(100, picture);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(picture.PixelAt(x, y), 1 + x % 40 + 40 * (y % 40)) << x << "," << y;
        }
    }
    // A picture without rows has no pixels, and tiling must cope with that.
    Image16 empty = Picture(100, 0);
    TileArtOverSurface(100, empty);
    EXPECT_TRUE(empty.pixels.empty());
}

TEST_F(ArtDrawing, NinePieceFramesFillEveryRegionWithItsPiece) {
    AddNinePieces(200);
    WriteArt();
    // At 100 x 60 the edges hold whole copies. At 95 x 57 the space between the corners is 75 x
    // 37, so the last copies are cut to 5 columns and 7 rows. At 20 x 20 the corners meet and no
    // edge or centre piece shows.
    for (const auto& [width, height] : {std::pair{100, 60}, std::pair{95, 57}, std::pair{20, 20}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Image16 picture = Picture(width, height);
        DrawFrameOverSurface(200, picture, false);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(picture.PixelAt(x, y), ExpectedPiece(x, y, width, height)) << x << "," << y;
            }
        }
    }
}

TEST_F(ArtDrawing, AFrameInARectangleStaysInsideIt) {
    AddNinePieces(200);
    WriteArt();
    Image16 picture = Picture(80, 60);
    // The first four numbers are left, top, width and height, so the frame covers columns 5 to 49
    // and rows 3 to 34.
    DrawNinePieceFrame(5, 3, 45, 32, 200, picture, false);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool inside = x >= 5 && x < 50 && y >= 3 && y < 35;
            ASSERT_EQ(picture.PixelAt(x, y), inside ? ExpectedPiece(x - 5, y - 3, 45, 32) : Sentinel)
                << x << "," << y;
        }
    }
    // A rectangle hanging over the picture's edges is cut there.
    Image16 small = Picture(30, 30);
    // The picture's column 0 is the frame's column 15 and its row 20 is the frame's row 0. Both
    // painted points checked below fall on the top edge piece, (29, 29) being the frame's (44, 9).
    DrawNinePieceFrame(-15, 20, 60, 40, 200, small, false);
    EXPECT_EQ(small.PixelAt(0, 19), Sentinel);
    EXPECT_EQ(small.PixelAt(0, 20), ExpectedPiece(15, 0, 60, 40));
    EXPECT_EQ(small.PixelAt(29, 29), ExpectedPiece(44, 9, 60, 40));
}

TEST_F(ArtDrawing, AFrameWithoutTopEdgeShowsOnlyItsTopLeftCorner) {
    AddNinePieces(200);
    AddArt(300, 10, 10, Solid(10, 10, 1));
    // Starting at 2 leaves out 301, the top edge. The seven later pieces do exist, so their
    // absence from the picture follows from that one gap.
    for (int32_t k = 2; k < 9; ++k) {
        AddArt(300 + k, 10, 10, Solid(10, 10, static_cast<uint16_t>(k + 1)));
    }
    WriteArt();
    Image16 picture = Picture(50, 50, 0);
    DrawFrameOverSurface(300, picture, false);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            ASSERT_EQ(picture.PixelAt(x, y), x < 10 && y < 10 ? 1 : 0) << x << "," << y;
        }
    }
}

TEST_F(ArtDrawing, DecorationsLieApartAndAwayFromTheCornersOrNotAtAll) {
    AddNinePieces(400);
    // Top pair 12 x 4 and 8 x 4, bottom pair, left pair 4 x 12 and 4 x 8, right pair.
    AddArt(411, 12, 4, Solid(12, 4, 0x0101));
    // Decoration ids count from the frame's base: 11 and 12 above it for the top, 13 and 14 for
    // the left, 15 and 16 for the right, 17 and 18 for the bottom.
    AddArt(412, 8, 4, Solid(8, 4, 0x0102));
    AddArt(417, 12, 4, Solid(12, 4, 0x0103));
    AddArt(418, 8, 4, Solid(8, 4, 0x0104));
    AddArt(413, 4, 12, Solid(4, 12, 0x0105));
    AddArt(414, 4, 8, Solid(4, 8, 0x0106));
    AddArt(415, 4, 12, Solid(4, 12, 0x0107));
    AddArt(416, 4, 8, Solid(4, 8, 0x0108));
    WriteArt();
    // The first column or row where a colour shows along a line of the picture, or -1.
    const auto firstAlong = [](const Image16& picture, uint16_t colour, bool horizontal, int fixed) {
        const int length = horizontal ? picture.width : picture.height;
        for (int i = 0; i < length; ++i) {
            if ((horizontal ? picture.PixelAt(i, fixed) : picture.PixelAt(fixed, i)) == colour) {
                return i;
            }
        }
        return -1;
    };
    // The extents are measured along the edge, so they are widths for the top and bottom pairs and
    // heights for the left and right ones.
    struct Edge {
        const char* name;
        uint16_t first, second;
        bool horizontal;
        int fixed; // the row or column the pieces touch
        int firstExtent, secondExtent;
    };
    // The two pieces and the 80 pixels of room come to 100, below both sizes, so each edge gets
    // its pair.
    constexpr int W = 140, H = 130;
    const Edge edges[] = {{"top", 0x0101, 0x0102, true, 0, 12, 8},
                          {"bottom", 0x0103, 0x0104, true, H - 1, 12, 8},
                          {"left", 0x0105, 0x0106, false, 0, 12, 8},
                          {"right", 0x0107, 0x0108, false, W - 1, 12, 8}};
    std::set<int> topPlaces;
    for (int round = 0; round < 200; ++round) {
        Image16 picture = Picture(W, H);
        DrawFrameOverSurface(400, picture, false);
        for (const Edge& edge : edges) {
            SCOPED_TRACE(edge.name);
            const int length = edge.horizontal ? W : H;
            // The search runs along the outermost row or column, which the pieces touch, and finds
            // where each one begins.
            const int p = firstAlong(picture, edge.first, edge.horizontal, edge.fixed);
            const int q = firstAlong(picture, edge.second, edge.horizontal, edge.fixed);
            ASSERT_GE(p, 10);
            ASSERT_GE(q, 10);
            ASSERT_LE(p + edge.firstExtent, length - 10);
            ASSERT_LE(q + edge.secondExtent, length - 10);
            // The order of the two is free, so the distance between their starts is checked
            // without a sign. With starts at least 22 apart, a leading 12-pixel piece leaves a gap
            // of 10 or more, and a leading 8-pixel piece one of 14 or more.
            ASSERT_GE(std::abs(p - q), edge.firstExtent + 10);
            if (edge.horizontal && edge.fixed == 0) {
                topPlaces.insert(p);
            }
        }
    }
    // A fixed place would leave a single entry in the set after the 200 rounds.
    EXPECT_GT(topPlaces.size(), 5u) << "the places are drawn at random";

    // 12 + 8 + 80 is not below 100: no decoration on the top and bottom edges.
    Image16 narrow = Picture(100, 130);
    DrawFrameOverSurface(400, narrow, false);
    EXPECT_EQ(firstAlong(narrow, 0x0101, true, 0), -1);
    EXPECT_EQ(firstAlong(narrow, 0x0103, true, 129), -1);
    // The height is still 130, so the left edge keeps its decorations: the room is judged for each
    // direction by itself.
    EXPECT_NE(firstAlong(narrow, 0x0105, false, 0), -1);
    Image16 plain = Picture(W, H);
    // The last argument turns the decorations off even at a size that has room for them.
    DrawFrameOverSurface(400, plain, true);
    EXPECT_EQ(firstAlong(plain, 0x0101, true, 0), -1);
}

TEST_F(ArtDrawing, AFrameWithoutDecorationsReportsNoMissButAMissingPieceIsReported) {
    AddNinePieces(500);
    // Ids 600 to 607 exist and 608, which is 0x0260, does not.
    for (int32_t k = 0; k < 8; ++k) {
        AddArt(600 + k, 10, 10, Solid(10, 10, 1));
    }
    WriteArt();
    // Reporting is on just for these two draws and is switched off again before the check, so a
    // failed check does not leave it on.
    ReportMissingResources(ResourceKind::GumpArt, true);
    testing::internal::CaptureStderr();
    // At 200 x 200 there is room for decorations, so the first frame does reach the point where
    // their absence could be reported.
    Image16 whole = Picture(200, 200);
    DrawFrameOverSurface(500, whole, false);
    Image16 lacking = Picture(200, 200);
    DrawFrameOverSurface(600, lacking, false);
    const std::string report = testing::internal::GetCapturedStderr();
    ReportMissingResources(ResourceKind::GumpArt, false);
    EXPECT_EQ(report, "missing resource: gump art 0x0260\n") << "only the last piece of the second frame";
}

TEST_F(ArtDrawing, TiledFillsStayInsideThePictureAndStippleEveryOtherPixel) {
    AddArt(500, 10, 10,
           Painted(10, 10, [](int x, int y) { return static_cast<uint16_t>(100 + x + 10 * y); }));
    WriteArt();
    Image16 picture = Picture(20, 20);
    // The rectangle ends at column 25 and row 15, so the picture's last five rows stay untouched.
    // The pattern starts at the rectangle's corner, not the picture's: pixel (0, 0) shows the
    // art's (5, 5), which is 155.
    TileArtInRect(-15, -15, 40, 30, 500, picture, false);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const uint16_t expected =
                y < 15 ? static_cast<uint16_t>(100 + (x + 15) % 10 + 10 * ((y + 15) % 10)) : Sentinel;
            ASSERT_EQ(picture.PixelAt(x, y), expected) << x << "," << y;
        }
    }
    Image16 stippled = Picture(20, 4);
    TileArtInRect(0, 0, 20, 1, 500, stippled, true);
    int painted = 0;
    for (int x = 0; x < 20; ++x) {
        const uint16_t pixel = stippled.PixelAt(x, 0);
        // Either half of the stipple is accepted here; the count below then demands exactly ten of
        // the twenty pixels.
        ASSERT_TRUE(pixel == Sentinel || pixel == 100 + x % 10) << x;
        painted += pixel != Sentinel ? 1 : 0;
    }
    EXPECT_EQ(painted, 10);
    // The rectangle is one row high, so the next row must be untouched.
    EXPECT_EQ(stippled.PixelAt(0, 1), Sentinel);
}

TEST_F(ArtDrawing, BarsPutTheirCapsAtTheEndsAndNeedAllThreePieces) {
    AddArt(600, 6, 5, Solid(6, 5, 1));
    AddArt(601, 10, 5, Solid(10, 5, 2));
    AddArt(602, 7, 5, Solid(7, 5, 3));
    // The second bar has no 611, its middle piece.
    AddArt(610, 6, 5, Solid(6, 5, 1));
    AddArt(612, 7, 5, Solid(7, 5, 3));
    WriteArt();
    Image16 picture = Picture(50, 6);
    DrawBarOverSurface(600, picture);
    for (int x = 0; x < 50; ++x) {
        // The right cap starts at 50 - 7 = 43. The middle fills the 37 columns from 6 to 42, so
        // its last copy is cut to 7.
        ASSERT_EQ(picture.PixelAt(x, 0), x < 6 ? 1 : (x >= 43 ? 3 : 2)) << x;
    }
    // The pieces are five rows high, so row 5 lies below the bar.
    EXPECT_EQ(picture.PixelAt(10, 5), Sentinel);
    Image16 untouched = Picture(50, 6);
    // Even the left cap, which exists, must not be drawn.
    DrawBarOverSurface(610, untouched);
    EXPECT_EQ(untouched.PixelAt(0, 0), Sentinel);
}

TEST_F(ArtDrawing, HighlightBarLightensTheOpaqueCapPixelsAndTheWholeMiddle) {
    // Caps 10 x 3 whose first column (left cap) or last column (right cap) is transparent.
    AddArt(700, 10, 3, Painted(10, 3, [](int x, int) { return static_cast<uint16_t>(x == 0 ? 0 : 5); }));
    AddArt(701, 10, 3, Painted(10, 3, [](int x, int) { return static_cast<uint16_t>(x == 9 ? 0 : 5); }));
    WriteArt();
    constexpr uint16_t Base = 0x2108;
    Image16 picture = Picture(110, 5, Base);
    // The band starts at row 1 and is as high as its caps, so it covers rows 1 to 3 and leaves
    // rows 0 and 4 alone.
    HighlightBar(0, 1, 100, 700, picture);
    for (int x = 0; x < 110; ++x) {
        int times = 0;
        times += (x >= 1 && x < 10) ? 1 : 0;  // left cap
        times += (x >= 10 && x < 90) ? 1 : 0; // middle
        // The cap's nine opaque columns land on 89 to 97. Column 98 falls under its transparent
        // one and stays as it was, like 99.
        times += (x >= 89 && x < 98) ? 1 : 0; // right cap, one column left of the middle's end
        uint16_t expected = Base;
        // Column 89 is lightened twice, as the last of the middle and the first of the right cap,
        // so the expected value is built by repeating the step.
        for (int i = 0; i < times; ++i) {
            expected = LightenPixel(expected);
        }
        ASSERT_EQ(picture.PixelAt(x, 1), expected) << x;
        ASSERT_EQ(picture.PixelAt(x, 3), expected) << x;
        ASSERT_EQ(picture.PixelAt(x, 0), Base) << x;
        ASSERT_EQ(picture.PixelAt(x, 4), Base) << x;
    }
    EXPECT_EQ(LightenPixel(0), 0x3DEF);
    // Black becomes 15 in each five-bit channel and white becomes 30, so even white stays a little
    // below full.
    EXPECT_EQ(LightenPixel(0x7FFF), 0x3DEF + 0x3DEF);
    // A band hanging over the picture writes nothing outside it.
    Image16 tiny = Picture(4, 2, Base);
    // Picture pixel (0, 0) is the band's column 5 and row 1, an opaque part of the left cap, so it
    // is lightened once.
    HighlightBar(-5, -1, 30, 700, tiny);
    EXPECT_EQ(tiny.PixelAt(0, 0), LightenPixel(Base));
}

TEST_F(ArtDrawing, ExplicitFramesHueOnlyTheOpaqueArtPixels) {
    // The pieces measure 4 each way, an even number, so the chequered holes continue unbroken from
    // piece to piece and the parity of x + y in the picture tells a hole from a painted pixel.
    const auto holed = [](int x, int y) { return static_cast<uint16_t>((x + y) % 2 == 0 ? 0x4210 : 0); };
    for (int32_t id = 800; id < 809; ++id) {
        AddArt(id, 4, 4, Painted(4, 4, holed));
    }
    WriteArt();
    // Hue 100 in the call below uses entry 99, since hue numbers count from 1. The colours from
    // 0x0400 up differ from the art's own 0x4210, so an unhued pixel would fail the range check.
    HueEntry& entry = HueTable()[99];
    for (size_t i = 0; i < entry.colours.size(); ++i) {
        entry.colours[i] = static_cast<uint16_t>(0x0400 + i);
    }
    const ResizePicArts arts{800, 801, 802, 803, 804, 805, 806, 807, 808};
    Image16 picture = Picture(20, 12);
    DrawResizePicInto(picture, 0, 0, 20, 12, arts, true, 100, 0);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) {
            if ((x + y) % 2 != 0) {
                ASSERT_EQ(picture.PixelAt(x, y), Sentinel) << x << "," << y;
            } else {
                ASSERT_NE(picture.PixelAt(x, y), Sentinel) << x << "," << y;
                ASSERT_GE(picture.PixelAt(x, y), 0x0400) << x << "," << y;
                ASSERT_LT(picture.PixelAt(x, y), 0x0420) << x << "," << y;
            }
        }
    }
    Image16 opaque = Picture(20, 12);
    // This frame covers columns 2 to 11 and rows 2 to 7. Point (3, 2) is a hole of its first
    // piece, while (1, 1) and (12, 8) lie just outside opposite corners.
    DrawResizePicInto(opaque, 2, 2, 10, 6, arts, false, 0, 0);
    EXPECT_EQ(opaque.PixelAt(3, 2), 0) << "the plain copy writes the transparent pixels too";
    EXPECT_EQ(opaque.PixelAt(1, 1), Sentinel);
    EXPECT_EQ(opaque.PixelAt(12, 8), Sentinel);
    Image16 none = Picture(20, 12);
    // A frame of no width must leave the picture alone.
    DrawResizePicInto(none, 0, 0, 0, 12, arts, false, 0, 0);
    EXPECT_EQ(none.PixelAt(0, 0), Sentinel);
}

TEST(CopyOpaqueRows, CopiesRowsButLeavesTheDestinationUnderTransparentPixels) {
    struct Case {
        const char* what;
        int32_t rows, width, destinationStride, sourceStride;
        std::vector<uint16_t> expected;
    };
    // With a stride of 4 this is two rows, 1 0 3 9 and 4 5 0 9. At a width of 3 the nines are
    // padding that must not be copied; at a width of 4 they are ordinary pixels.
    const std::vector<uint16_t> source = {1, 0, 3, 9, 4, 5, 0, 9};
    const Case cases[] = {
        {"strides of their own", 2, 3, 5, 4, {1, 7, 3, 7, 7, 4, 5, 7, 7, 7}},
        {"rows without gaps, as one span", 2, 4, 4, 4, {1, 7, 3, 9, 4, 5, 7, 9, 7, 7}},
        {"a gap in the destination only", 2, 4, 5, 4, {1, 7, 3, 9, 7, 4, 5, 7, 9, 7}},
        {"no rows", 0, 4, 4, 4, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ten values hold two rows at the widest destination stride, and each 7 in a result is a
        // place that was not written.
        std::vector<uint16_t> destination(10, 7);
        CopyOpaqueRows(c.rows, c.width, destination.data(), source.data(), c.destinationStride,
                       c.sourceStride);
        EXPECT_EQ(destination, c.expected);
    }
}

} // namespace
