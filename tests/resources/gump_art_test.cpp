/*
 * Exercises decoding, clipping, turning and colour conversion of run-length coded gump pictures,
 * then plain pixel blocks and the land art writer. The fixture writes good and deliberately
 * damaged pieces into the gump file pair before opening the table, and the tests address them by
 * id. Drawing goes into small buffers prefilled with a marker value, so a stray write shows up as
 * a difference. The painter test runs the same drawing through both interfaces and compares the
 * resulting pictures.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"

#include "core/little_endian.h"
#include "gfx/bitmap16_view.h"
#include "gfx/geometry.h"
#include "gfx/painter.h"
#include "resources/gump_art.h"
#include "resources/gump_art_record.h"
#include "settings/option_values.h"
#include "testkit/byte_appends.h"
#include "testkit/gump_art_writer.h"
#include "testkit/index_writer.h"
#include "testkit/land_art_writer.h"

#include <vector>

namespace {

// Three five-bit colour channels fill bits 10-14, 5-9 and 0-4; W sets all three.
constexpr uint16_t A = 0x7C00, B = 0x03E0, C = 0x001F, W = 0x7FFF;

// A 3 x 2 piece: row 0 is A A B, row 1 is 0 C C.
const std::vector<uint16_t> Piece = {A, A, B, 0, C, C};
// A 10 x 20 piece for the turns: each pixel's colour tells its column and row.
std::vector<uint16_t> TallPiece() {
    // Values run from 1 at the top left to 1 + 9 + 190 = 200 at the bottom right. None is 0 and
    // none repeats, so a turned picture shows exactly where each pixel went.
    std::vector<uint16_t> pixels;
    for (int r = 0; r < 20; ++r) {
        for (int k = 0; k < 10; ++k) {
            pixels.push_back(static_cast<uint16_t>(1 + k + 10 * r));
        }
    }
    return pixels;
}

class GumpArt : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        // The gump pair written at the end of this method has to replace the one from here, and
        // both steps must come before the table opens.
        testkit::WriteRequiredDataFiles(Install());
        testkit::IndexWriter gumps;
        testkit::AddGumpArt(gumps, 1, 3, 2, Piece);
        testkit::AddGumpArt(gumps, 2, 10, 20, TallPiece());
        // A row whose run passes the width: lengths 2 and 5 in a piece 4 wide.
        std::vector<uint8_t> overlong;
        // The row table has one entry, counted in four-byte steps: 1 leads to the runs directly
        // behind it. Each run is a colour followed by its length, and 2 + 5 = 7 pixels exceed the
        // width of 4.
        testkit::AppendI32(overlong, 1);
        testkit::AppendU16(overlong, A);
        testkit::AppendU16(overlong, 2);
        testkit::AppendU16(overlong, B);
        testkit::AppendU16(overlong, 5);
        gumps.Add(3, overlong, testkit::GumpArtExtra(4, 1));
        // Row offsets pointing past the record and a record too short for its row table.
        std::vector<uint8_t> farRow;
        // The record is only 4 bytes long, so row offset 1000 lies far outside it.
        testkit::AppendI32(farRow, 1000);
        gumps.Add(4, farRow, testkit::GumpArtExtra(2, 1));
        // Three rows need a table of 3 * 4 = 12 bytes, but the record has 4.
        gumps.Add(5, std::vector<uint8_t>(4, 0), testkit::GumpArtExtra(2, 3));
        gumps.Add(6, testkit::EncodeGumpArt(1, 1, std::vector<uint16_t>{W}), testkit::GumpArtExtra(1, 1));
        // Wider than a row buffer.
        gumps.Add(7, testkit::EncodeGumpArt(1100, 1, std::vector<uint16_t>(1100, A)),
                  testkit::GumpArtExtra(1100, 1));
        gumps.Write(Install() / "gumpidx.mul", Install() / "gumpart.mul");
        OpenTableAsWritten();
    }
    void TearDown() override {
        // The options are process-wide and the 565 test leaves use565 switched on, so state is
        // reset after each test, ahead of the base clean-up.
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

std::vector<uint16_t> Draw(int32_t id, int32_t x, int32_t y, int width = 5, int height = 4) {
    // The marker 9 is neither 0 nor a colour of the small piece, so an untouched pixel can be told
    // from a drawn or a wrongly copied transparent one.
    std::vector<uint16_t> buffer(static_cast<size_t>(width * height), 9);
    DrawGumpArt(Blit_CopyKeyed, id, x, y, buffer.data(), width, height);
    return buffer;
}

TEST_F(GumpArt, SizeComesFromTheIndexEntry) {
    // Starting at -1 shows that a failed lookup really writes 0 to both outputs.
    int32_t width = -1, height = -1;
    EXPECT_TRUE(GetGumpArtSize(2, &width, &height));
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 20);
    EXPECT_FALSE(GetGumpArtSize(99, &width, &height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(GumpArt, DrawsKeyedAndClippedAtEveryEdge) {
    struct Case {
        const char* edge;
        int32_t x, y;
        std::vector<uint16_t> expected;
    };
    // Each expected list is the whole 5 x 4 buffer. For "left", x = -2 cuts off columns 0 and 1,
    // leaving B from row 0 and C from row 1 in buffer column 0. For "top", y = -1 moves piece row
    // 1 to buffer row 0, where its leading 0 leaves the 9 standing.
    const std::vector<Case> cases = {
        {"inside", 1, 1, {9, 9, 9, 9, 9, /**/ 9, A, A, B, 9, /**/ 9, 9, C, C, 9, /**/ 9, 9, 9, 9, 9}},
        {"left", -2, 0, {B, 9, 9, 9, 9, /**/ C, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9}},
        {"top", 0, -1, {9, C, C, 9, 9, /**/ 9, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9}},
        {"right", 3, 0, {9, 9, 9, A, A, /**/ 9, 9, 9, 9, C, /**/ 9, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9}},
        {"bottom", 0, 3, {9, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9, /**/ A, A, B, 9, 9}},
        {"at the right edge", 5, 0, std::vector<uint16_t>(20, 9)},
        {"far away", -2000000000, 2000000000, std::vector<uint16_t>(20, 9)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Draw(1, c.x, c.y), c.expected) << c.edge;
    }
}

TEST_F(GumpArt, ClipRectangleLimitsTheDrawnPart) {
    std::vector<uint16_t> buffer(20, 9);
    // The rectangle is left, top, right, bottom with the last two exclusive: columns 1 and 2 of
    // row 1 remain, which hold C C. The clip does not shift the piece, which still starts at (0,
    // 0).
    DrawGumpArtClipped(Blit_Copy, 1, {1, 1, 3, 2}, 0, 0, buffer.data(), 5, 4);
    EXPECT_EQ(buffer, (std::vector<uint16_t>{9,      9, 9, 9, 9, /**/ 9, C, C, 9, 9,
                                             /**/ 9, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9}));
}

TEST_F(GumpArt, RunsPastTheWidthAreRefused) {
    // The first run alone would fit, yet nothing of the row is drawn, and the pixel query answers
    // 0 even for column 0, which that run covers.
    EXPECT_EQ(Draw(3, 0, 0), std::vector<uint16_t>(20, 9));
    EXPECT_EQ(GetGumpArtPixel(3, 0, 0), 0);
}

TEST_F(GumpArt, DamagedRecordsDrawNothing) {
    // In order: a row offset past the record, a row table cut short, a piece 1100 pixels wide, and
    // an id without an entry.
    for (const int32_t id : {4, 5, 7, 99}) {
        EXPECT_EQ(Draw(id, 0, 0), std::vector<uint16_t>(20, 9)) << "piece " << id;
    }
}

TEST_F(GumpArt, PixelAnswersTheCoveringRun) {
    EXPECT_EQ(GetGumpArtPixel(1, 0, 0), A);
    EXPECT_EQ(GetGumpArtPixel(1, 2, 0), B) << "first column of the second run";
    EXPECT_EQ(GetGumpArtPixel(1, 0, 1), 0) << "transparent";
    EXPECT_EQ(GetGumpArtPixel(1, 3, 0), 0) << "outside";
    EXPECT_EQ(GetGumpArtPixel(1, 0, -1), 0);
    EXPECT_EQ(GetGumpArtPixel(99, 0, 0), 0);
}

TEST_F(GumpArt, In565ModeDrawnPixelsAreConverted) {
    TheOptionValues().use565 = true;
    std::vector<uint16_t> buffer(4, 9);
    DrawGumpArt(Blit_CopyKeyed, 6, 1, 0, buffer.data(), 2, 2);
    // Widening green to six bits moves red and green up by one and leaves the new lowest green bit
    // 0: 0x7FFF becomes 0xFFC0 | 0x1F = 0xFFDF. The pixel query returns the converted value as
    // well.
    EXPECT_EQ(buffer, (std::vector<uint16_t>{9, 0xFFDF, 9, 9}));
    EXPECT_EQ(GetGumpArtPixel(6, 0, 0), 0xFFDF);
}

TEST_F(GumpArt, TurnsPlaceEveryPixelAndMarkIt) {
    // Turned gump drawing sets bit 15 on the pixels it writes, so the expected colour carries it
    // too.
    const auto source = [](int k, int r) { return static_cast<uint16_t>((1 + k + 10 * r) | 0x8000); };
    for (int turn = 0; turn < 4; ++turn) {
        const bool sideways = turn % 2 == 1;
        const int width = sideways ? 20 : 10;
        const int height = sideways ? 10 : 20;
        std::vector<uint16_t> buffer(30 * 30, 0);
        DrawGumpArtRotated(Blit_Copy, 2, {0, 0, 30, 30}, 3, 4, buffer.data(), 30, 30, turn);
        for (int r = 0; r < 20; ++r) {
            for (int k = 0; k < 10; ++k) {
                // Turn 1 is a quarter turn anticlockwise, 2 a half turn, 3 a quarter turn
                // clockwise. With turn 1, source column 2 of row 5 goes to x = 5, y = 7, which is
                // buffer index (4 + 7) * 30 + 3 + 5 = 338 and holds 53 | 0x8000.
                int x = k, y = r;
                if (turn == 1) {
                    x = r, y = 9 - k;
                } else if (turn == 2) {
                    x = 9 - k, y = 19 - r;
                } else if (turn == 3) {
                    x = 19 - r, y = k;
                }
                ASSERT_EQ(buffer[static_cast<size_t>((4 + y) * 30 + 3 + x)], source(k, r)) << "turn " << turn;
            }
        }
        // The loop above proves that the 200 pixels arrived; this count proves that nothing else
        // was written.
        int covered = 0;
        for (const uint16_t pixel : buffer) {
            covered += pixel != 0 ? 1 : 0;
        }
        EXPECT_EQ(covered, width * height) << "turn " << turn;
    }
}

TEST_F(GumpArt, TurnedPieceIsClipped) {
    std::vector<uint16_t> buffer(8 * 8, 0);
    // Turned sideways, the piece spans x from -3 to 16 and y from -3 to 6. That covers the whole
    // clip rectangle, so exactly the pixels inside it must be set.
    DrawGumpArtRotated(Blit_Copy, 2, {2, 2, 6, 6}, -3, -3, buffer.data(), 8, 8, 1);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(buffer[static_cast<size_t>(y * 8 + x)] != 0, inside) << x << "," << y;
        }
    }
}

TEST_F(GumpArt, PainterFormsDrawAsTheBufferFormsInThePaintersCoordinates) {
    const std::vector<uint16_t> block = TallPiece();
    struct Case {
        const char* what;
        Rect area;
    };
    const Case cases[] = {
        {"the whole picture", {0, 0, 30, 30}},
        {"an inner part", {5, 6, 17, 25}},
        {"a part reaching past the picture", {-4, 20, 12, 40}},
    };
    for (const Case& c : cases) {
        for (int turn = 0; turn < 4; ++turn) {
            SCOPED_TRACE(testing::Message() << c.what << ", turn " << turn);
            std::vector<uint16_t> expected(30 * 30, 9);
            // The three pictures overlap, so both sides must draw them in the same order for the
            // results to match.
            DrawGumpArtClipped(Blit_CopyKeyed, 1, c.area, 2, 3, expected.data(), 30, 30);
            DrawGumpArtRotated(Blit_Copy, 2, c.area, 4, 1, expected.data(), 30, 30, turn);
            BlitPixelRowsRotated(Blit_Copy, block.data(), c.area, 10, 20, 9, 7, expected.data(), 30, 30,
                                 turn);

            std::vector<uint16_t> picture(30 * 30, 9);
            const Bitmap16View part = Bitmap16View{picture.data(), 30, 30, 30}.Area(c.area);
            // The origin is the picture position of the view's first pixel, clamped just as the
            // view is cut. The area {-4, 20, 12, 40} becomes a view starting at (0, 20), and the
            // draw calls can keep whole-picture coordinates.
            Painter painter(part, {std::max(c.area.left, 0), std::max(c.area.top, 0)});
            DrawGumpArt(painter, Blit_CopyKeyed, 1, 2, 3);
            DrawGumpArtRotated(painter, Blit_Copy, 2, 4, 1, turn);
            BlitPixelRowsRotated(painter, Blit_Copy, {block.data(), 10, 20, 10}, 9, 7, turn);
            EXPECT_EQ(picture, expected);
        }
    }
}

TEST(PixelRows, BlitsCopyRotateAndClip) {
    const std::vector<uint16_t> block = {1, 2, 3, 4, 5, 6}; // 3 x 2
    std::vector<uint16_t> buffer(4 * 3, 0);
    BlitPixelRows(Blit_Copy, block.data(), 3, 2, 2, 2, buffer.data(), 4, 3);
    EXPECT_EQ(buffer, (std::vector<uint16_t>{0, 0, 0, 0, /**/ 0, 0, 0, 0, /**/ 0, 0, 1, 2}));

    std::fill(buffer.begin(), buffer.end(), 0);
    BlitPixelRowsClipped(Blit_Copy, block.data(), {0, 0, 4, 3}, 3, 2, -1, 0, buffer.data(), 4, 3);
    EXPECT_EQ(buffer, (std::vector<uint16_t>{2, 3, 0, 0, /**/ 5, 6, 0, 0, /**/ 0, 0, 0, 0}));

    std::fill(buffer.begin(), buffer.end(), 0);
    // Turn 3 puts source column k of row r at x = 1 - r, y = k, so 4 lands left of 1. Unlike
    // turned gump art, these pixels get no bit 15.
    BlitPixelRowsRotated(Blit_Copy, block.data(), {0, 0, 4, 3}, 3, 2, 0, 0, buffer.data(), 4, 3, 3);
    EXPECT_EQ(buffer, (std::vector<uint16_t>{4, 1, 0, 0, /**/ 5, 2, 0, 0, /**/ 6, 3, 0, 0}));
}

TEST(GumpArtRecordBytes, ShortRecordsAreNotDrawable) {
    const std::vector<uint8_t> bytes(7, 0);
    // Two rows need 8 bytes of row table, one more than there is. The second record has room for
    // its single row and is refused for its width of 1025.
    EXPECT_FALSE(GumpArtRecord::FromBytes(bytes, testkit::GumpArtExtra(1, 2)).IsDrawable());
    EXPECT_FALSE(GumpArtRecord::FromBytes(bytes, testkit::GumpArtExtra(1025, 1)).IsDrawable());
}

} // namespace

namespace {

TEST(LandArtWriter, WritesTheDiamondRowByRow) {
    const std::vector<uint8_t> record =
        testkit::EncodeLandArt([](int x, int y) { return static_cast<uint16_t>(x + 100 * y); });
    // Row r of the upper half holds 2 * (r + 1) pixels, so the 22 upper rows hold 22 * 23 = 506,
    // and both halves 1012 pixels of two bytes. Row 22 therefore starts at pixel 506, the offset
    // read below.
    ASSERT_EQ(record.size(), 2024u) << "1012 pixels";
    EXPECT_EQ(ReadU16Le(record.data()), 21) << "row 0 holds the two middle pixels";
    EXPECT_EQ(ReadU16Le(record.data() + 2 * 2), 120) << "row 1 starts one pixel further left";
    EXPECT_EQ(ReadU16Le(record.data() + 2 * (22 * 23)), 2200) << "row 22 starts at the left edge";
}

} // namespace
