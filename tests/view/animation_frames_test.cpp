/*
 * Tests animation records from bytes to pixels: how a record is parsed or refused, how its runs
 * are drawn plain, mirrored, hued or as a shadow, and how points are tested against them. The
 * record tests build bytes with testkit::WriteAnimationRecord, parse them with FromRecord and pass
 * a frame's runs on to the drawing or hit-test function. A run is an offset from a reference point
 * followed by palette indices, and an end marker closes the list. The last tests cover the lookup
 * tables for facings, equipment and mounts.
 */
#include "tests/view/view_art_fixture.h"

#include "core/little_endian.h"
#include "gfx/light_scale_table.h"
#include "testkit/animation_writer.h"
#include "view/animation_frames.h"
#include "view/animation_mounts.h"

namespace {

constexpr int32_t AnimIndex = 5;
constexpr int32_t AnimData = 6;

// Palette index i is colour i, except the named colours the hue tests need.
std::array<uint16_t, 256> TestPalette() {
    std::array<uint16_t, 256> palette{};
    for (size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<uint16_t>(i);
    }
    palette[200] = 0x7FFF;                    // grey (31, 31, 31)
    palette[201] = 0x7C00;                    // red (31, 0, 0)
    palette[202] = (4 << 10) | (4 << 5) | 4;  // dark grey
    palette[203] = (30 << 10) | (2 << 5) | 2; // bright red
    return palette;
}

// A record made of the given frames, its bytes as the animation file holds them.
std::vector<uint8_t> Record(const std::vector<std::optional<testkit::AnimationFrameSpec>>& frames) {
    return testkit::WriteAnimationRecord(TestPalette(), frames);
}

class AnimationFrameTest : public ViewArtFixture {
  protected:
    // Draws the runs with the reference point at view (x, y).
    void Draw(bool mirrored, uint32_t hue, int32_t x, int32_t y, const testkit::AnimationFrameSpec& frame,
              const Rect& clip = {0, 0, Width, Height}) {
        const auto bytes = Record({frame});
        auto record = AnimationRecord::FromRecord(bytes);
        // In this helper a failed ASSERT leaves only Draw, not the test that called it.
        ASSERT_NE(record, nullptr);
        // The painter's coordinates include the view's top left corner, so it is added here; the
        // clip stays in view coordinates.
        DrawAnimationFrame(ViewPainter(), mirrored, hue, x + ViewTopLeft().x, y + ViewTopLeft().y, clip,
                           record->Palette(), record->Frame(0)->runs);
    }
};

TEST(AnimationRunTest, OffsetsAreSignedTenBitFields) {
    struct Case {
        int32_t x, y, count;
    };
    const Case cases[] = {{-512, -512, 0}, {511, 511, 4095}, {-1, 0, 1}, {0, -1, 7}, {-512, 511, 12}};
    for (const Case& c : cases) {
        // Bits 22 to 31 hold x, 12 to 21 y and 0 to 11 the count. Masking keeps ten bits of a
        // negative number: -1 becomes 0x3FF and -512 becomes 0x200, which decoding must extend
        // back to signed.
        const uint32_t header = (static_cast<uint32_t>(c.x & 0x3FF) << 22) |
                                (static_cast<uint32_t>(c.y & 0x3FF) << 12) | static_cast<uint32_t>(c.count);
        const AnimationRun run = DecodeAnimationRun(header);
        EXPECT_EQ(run.xOffset, c.x);
        EXPECT_EQ(run.yOffset, c.y);
        EXPECT_EQ(run.count, c.count);
    }
}

TEST_F(AnimationFrameTest, PlainAndMirroredFramesPlaceAndReverseTheirRuns) {
    // A corner far from 0 shows that drawing takes it off again; at 0 a missing subtraction would
    // pass unnoticed.
    SetViewTopLeft(1000, 2000);
    const testkit::AnimationFrameSpec frame{0, 0, 4, 2, {{2, -3, {1, 2, 3}}, {-5, 4, {9}}}};
    Draw(false, 0, 40, 40, frame);
    EXPECT_EQ(At(42, 37), 1);
    EXPECT_EQ(At(43, 37), 2);
    EXPECT_EQ(At(44, 37), 3);
    EXPECT_EQ(At(35, 44), 9);
    EXPECT_EQ(At(41, 37), Untouched);
    ClearView();
    // Mirrored, the three pixels at offset 2 cover 40 - 2 - 3 = 35 to 37, and the single pixel at
    // offset -5 lands at 40 + 5 - 1 = 44.
    Draw(true, 0, 40, 40, frame);
    // Columns X - xo - n .. X - xo - 1, reversed.
    EXPECT_EQ(At(35, 37), 3);
    EXPECT_EQ(At(36, 37), 2);
    EXPECT_EQ(At(37, 37), 1);
    EXPECT_EQ(At(44, 44), 9);
    EXPECT_EQ(At(38, 37), Untouched);
}

TEST_F(AnimationFrameTest, RunsAreCutAtTheClipAndEndBelowIt) {
    const testkit::AnimationFrameSpec frame{
        0, 0, 8, 3, {{0, -2, {1, 2, 3, 4, 5, 6}}, {0, 0, {7, 8}}, {0, 5, {9}}}};
    // The first run covers columns 20 to 25 in row 18. The clip starts at 22, so two pixels are
    // skipped and column 22 gets the third, 3. The clip's bottom of 20 is exclusive, so the run in
    // row 20 is already below it.
    Draw(false, 0, 20, 20, frame, {22, 18, 30, 20});
    EXPECT_EQ(At(21, 18), Untouched);
    EXPECT_EQ(At(22, 18), 3);
    EXPECT_EQ(At(25, 18), 6);
    EXPECT_EQ(At(20, 20), Untouched) << "below the clip";
    EXPECT_EQ(At(20, 25), Untouched) << "runs after the first one below the clip are not drawn";
}

TEST_F(AnimationFrameTest, HueWordsColourDarkenOrLeaveThePixels) {
    // Hue number 3 is test ramp entry 2: shade k is 2 * 32 + k + 1.
    struct Case {
        const char* name;
        uint32_t hueWord;
        uint8_t index;
        uint16_t viewPixel;
        uint16_t expected;
    };
    const uint16_t under = (20 << 10) | (20 << 5) | 20;
    // The low part of the hue word is the hue number, 0x4000 asks for darkening and 0x8000 for a
    // partial hue; 0xC003 is both with hue 3. Red 31 selects shade 31, so 2 * 32 + 31 + 1 = 96.
    const Case cases[] = {
        {"no hue", 0, 201, under, 0x7C00},
        {"darken without a hue number is plain", 0x4000, 202, under, (4 << 10) | (4 << 5) | 4},
        {"full hue by the red channel", 3, 201, under, 2 * 32 + 31 + 1},
        {"partial hue: grey (31, 31, 31) takes shade 31", 0x8003, 200, under, 2 * 32 + 31 + 1},
        {"partial hue: red keeps its colour", 0x8003, 201, under, 0x7C00},
        {"darken: a dark source darkens the view pixel by 19/32", 0x4003, 202, under,
         ScalePixelByLight(under, 19)},
        {"darken: a bright red source leaves it", 0x4003, 203, under, under},
        {"darken and partial: grey darkens", 0xC003, 202, under, ScalePixelByLight(under, 19)},
        {"darken and partial: other colours are written", 0xC003, 203, under, (30 << 10) | (2 << 5) | 2},
    };
    for (const Case& c : cases) {
        // Refilled for each case, because darkening works on the pixel already in the view.
        view.assign(view.size(), c.viewPixel);
        Draw(false, c.hueWord, 10, 10, {0, 0, 1, 1, {{0, -1, {c.index}}}});
        EXPECT_EQ(At(10, 9), c.expected) << c.name;
    }
}

TEST_F(AnimationFrameTest, TheShadowIsHalfTheHeightSlantedAndHalvesThePixels) {
    // 60 rows of two pixels each, one run per row.
    testkit::AnimationFrameSpec frame{0, 0, 2, 60, {}};
    for (int32_t row = 0; row < 60; ++row) {
        frame.runs.push_back({0, row - 60, {1, 1}});
    }
    const auto bytes = Record({frame});
    auto record = AnimationRecord::FromRecord(bytes);
    ASSERT_NE(record, nullptr);
    // Even channel values make the halving exact: 20, 10, 6 become 10, 5, 3.
    const uint16_t under = (20 << 10) | (10 << 5) | 6;
    view.assign(view.size(), under);
    DrawAnimationShadow(ViewPainter(), false, 40, 80, {0, 0, Width, Height}, record->Frame(0)->runs);
    int rows = 0;
    for (int32_t y = 0; y < Height; ++y) {
        int covered = 0;
        for (int32_t x = 0; x < Width; ++x) {
            if (At(x, y) != under) {
                // The 60 source rows share 30 shadow rows, yet no pixel may be darkened twice:
                // that would give 5, 2, 1 here.
                EXPECT_EQ(At(x, y), (10 << 10) | (5 << 5) | 3);
                ++covered;
            }
        }
        rows += covered != 0 ? 1 : 0;
    }
    EXPECT_EQ(rows, 30);
    // The top run (y offset -60) lands 30 rows up and 30 columns to the right.
    EXPECT_NE(At(70, 50), under);
    EXPECT_NE(At(71, 50), under);
    EXPECT_EQ(At(69, 50), under);
}

TEST_F(AnimationFrameTest, HitTestsFindTheRunsUnderAPoint) {
    const testkit::AnimationFrameSpec frame{0, 0, 4, 2, {{2, -3, {1, 2, 3}}, {-5, 4, {9}}}};
    const auto bytes = Record({frame});
    auto record = AnimationRecord::FromRecord(bytes);
    ASSERT_NE(record, nullptr);
    const auto runs = record->Frame(0)->runs;
    // The first run covers 102 to 104, so 105 is one past its end; mirrored it covers 95 to 97,
    // and 98 is outside.
    EXPECT_TRUE(HitTestAnimationFrame(102, 97, false, 100, 100, runs));
    EXPECT_TRUE(HitTestAnimationFrame(104, 97, false, 100, 100, runs));
    EXPECT_FALSE(HitTestAnimationFrame(105, 97, false, 100, 100, runs));
    EXPECT_TRUE(HitTestAnimationFrame(95, 97, true, 100, 100, runs));
    EXPECT_FALSE(HitTestAnimationFrame(98, 97, true, 100, 100, runs));
    EXPECT_TRUE(HitTestAnimationFrame(95, 104, false, 100, 100, runs));
    EXPECT_FALSE(HitTestAnimationFrame(100, 110, false, 100, 100, runs)) << "the end marker";
}

TEST(AnimationRecordTest, DamagedRecordsAreRefused) {
    const testkit::AnimationFrameSpec frame{1, 2, 3, 1, {{0, -1, {1, 2, 3}}}};
    const auto whole = Record({frame, std::nullopt});
    ASSERT_NE(AnimationRecord::FromRecord(whole), nullptr);
    auto good = AnimationRecord::FromRecord(whole);
    // A missing frame still counts, so Frame can give null for an index below FrameCount.
    EXPECT_EQ(good->FrameCount(), 2);
    EXPECT_EQ(good->Frame(0)->centreX, 1);
    EXPECT_EQ(good->Frame(0)->width, 3);
    EXPECT_EQ(good->Frame(1), nullptr) << "offset 0: a missing frame";
    EXPECT_EQ(good->Frame(2), nullptr);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The record ends with its one stored frame: four bytes off the end take the end marker, and
    // six reach into the pixels before it.
    std::vector<uint8_t> noEnd(whole.begin(), whole.end() - 4);
    std::vector<uint8_t> cutPixels(whole.begin(), whole.end() - 6);
    std::vector<uint8_t> farOffset = whole;
    // The palette takes 256 * 2 = 512 bytes; the frame count stands at 512 and the first frame
    // offset at 516.
    WriteI32Le(farOffset.data() + 516, 100000);
    std::vector<uint8_t> negativeOffset = whole;
    WriteI32Le(negativeOffset.data() + 516, -600);
    std::vector<uint8_t> manyFrames = whole;
    WriteU16Le(manyFrames.data() + 512, 60000);
    const Case cases[] = {
        {"shorter than the palette", std::vector<uint8_t>(whole.begin(), whole.begin() + 400)},
        {"no end marker", noEnd},
        {"pixels cut off", cutPixels},
        {"frame offset past the end", farOffset},
        {"negative frame offset", negativeOffset},
        {"frame table past the end", manyFrames},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnimationRecord::FromRecord(c.bytes), nullptr) << c.name;
    }
}

TEST_F(AnimationFrameTest, ADamagedRecordInTheFileIsReportedOnceAndDrawsNothing) {
    testkit::IndexWriter anims;
    const auto whole = Record({testkit::AnimationFrameSpec{0, 0, 1, 1, {{0, -1, {1}}}}});
    anims.Add(10, whole);
    anims.Add(11, std::vector<uint8_t>(whole.begin(), whole.end() - 4));
    Install(anims, AnimIndex, AnimData);
    ASSERT_NE(GetAnimationRecord(10), nullptr);
    EXPECT_EQ(GetAnimationRecord(11), nullptr);
    EXPECT_EQ(GetAnimationRecord(11), nullptr);
    // ReportDamagedRecord answers true the first time it is told of a record. False here means
    // that GetAnimationRecord has already reported 11, and true below means that it did not report
    // 12.
    EXPECT_FALSE(ReportDamagedRecord("anim.mul", 11)) << "reported when first met, not again";
    EXPECT_EQ(GetAnimationRecord(12), nullptr);
    EXPECT_TRUE(ReportDamagedRecord("anim.mul", 12)) << "a missing record is no damage";
}

TEST(StoredDirectionTest, FacingsMapToFiveStoredDirections) {
    // Facings 3 to 7 use stored directions 0 to 4 as they are, while facings 0 to 2 mirror
    // direction 3 - d, so facing 0 is the mirrored picture of facing 6.
    const std::array<StoredDirection, 8> expected = {
        {{3, true}, {2, true}, {1, true}, {0, false}, {1, false}, {2, false}, {3, false}, {4, false}}};
    for (int32_t d = 0; d < 8; ++d) {
        EXPECT_EQ(StoredDirectionOf(d).direction, expected[static_cast<size_t>(d)].direction) << d;
        EXPECT_EQ(StoredDirectionOf(d).mirrored, expected[static_cast<size_t>(d)].mirrored) << d;
    }
}

TEST(MountTablesTest, FemaleAnimationsAndRectangles) {
    int32_t animation = 423;
    // The animation is passed by reference and changes only when the call returns true: body 401
    // turns 423 into 842, body 400 leaves it alone, and 500 has no replacement.
    EXPECT_FALSE(FemaleEquipmentAnim(400, animation));
    EXPECT_EQ(animation, 423);
    EXPECT_TRUE(FemaleEquipmentAnim(401, animation));
    EXPECT_EQ(animation, 842);
    animation = 538;
    EXPECT_TRUE(FemaleEquipmentAnim(745, animation));
    EXPECT_EQ(animation, 986);
    animation = 500;
    EXPECT_FALSE(FemaleEquipmentAnim(401, animation));
    EXPECT_EQ(animation, 500);

    int32_t right = 0, left = 0, top = 0, bottom = 0;
    // The outputs come in the order right, left, top, bottom. The rectangle is centred on the
    // point, with half the size rounded down: 200 - 97 = 103, and 103 + 195 = 298.
    GetMountRect(12345, 100, 200, right, left, top, bottom);
    EXPECT_EQ(left, 20);
    EXPECT_EQ(right, 180);
    EXPECT_EQ(top, 103);
    EXPECT_EQ(bottom, 298) << "an unlisted graphic uses the first entry's 160 x 195";
    GetMountRect(16020, -1, -1, right, left, top, bottom);
    EXPECT_EQ(left, -131);
    EXPECT_EQ(top, -51);
    EXPECT_EQ(FindMountEntry(16060).yOffset, -5);
}

} // namespace
