/*
 * Runs the span painters on tiny pixel runs and compares the whole destination with values worked
 * out by hand, in the 555 and the 565 layout. The fixture fills two hue ramps with recognisable
 * colours and picks hue 7; a test then sets the layout, hue or shade table in the shared painter
 * state, and Paint calls the painter on its own copy of the destination. That state carries over
 * between calls within a test, so their order counts, above all for the stipple.
 */
#include "gfx/painter_state.h"
#include "gfx/shade_tables.h"
#include "gfx/span_painters.h"
#include "resources/hue_table.h"
#include "resources/resources_hooks_install.h"
#include "settings/preferences.h"
#include "settings/settings_hooks_install.h"
#include "testkit/fresh_state.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Pixels = std::vector<uint16_t>;

// Not 0: entry 0 is what hues outside the table fall back to, and the two ramps must be told
// apart.
constexpr int32_t TestHue = 7;

// Ramps whose colours name their entry and shade: entry 7 holds 0x1000 + k, entry 0 holds 0x2000 + k.
class SpanPainters : public testkit::FreshStateTest {
  protected:
    void SetUp() override {
        for (int k = 0; k < 32; ++k) {
            HueTable()[TestHue].colours[static_cast<size_t>(k)] = static_cast<uint16_t>(0x1000 + k);
            HueTable()[0].colours[static_cast<size_t>(k)] = static_cast<uint16_t>(0x2000 + k);
        }
        // Outside the ramp's 0x1000 to 0x101F and in none of the expected pixels, so a painter
        // that took this field for a colour would fail its comparison.
        HueTable()[TestHue].rangeStart = 0x7777;
        InstallResourcesHooks();
        InstallSettingsHooks();
        ThePainterState().PainterHue = TestHue;
    }
};

// The destination comes by value, so the caller's pixels stay as they were. The run length is the
// source's, so the destination must be at least as long.
Pixels Paint(SpanPainter painter, Pixels destination, const Pixels& source) {
    painter(destination.data(), source.data(), static_cast<int32_t>(source.size()));
    return destination;
}

struct PainterCase {
    const char* name;
    SpanPainter painter;
    PixelLayout layout;
    Pixels destination, source, expected;
};

TEST_F(SpanPainters, EachPainterAgainstHandComputedPixels) {
    constexpr auto L555 = PixelLayout::Rgb555;
    constexpr auto L565 = PixelLayout::Rgb565;
    // The 75% results add half and a quarter of the source field to a quarter of the
    // destination's, each rounded down, then set the lowest bit: white over black gives 15 + 7 =
    // 22 per field, 0x5AD6, and so 0x5AD7. Hued ones look up the shade first: red 31 gives 0x101F,
    // whose fields 4, 0 and 31 become 3, 0 and 22, hence 0x0C17.
    const PainterCase cases[] = {
        {"copy writes 0 too", Blit_Copy, L555, {1, 2, 3}, {0, 0x7FFF, 5}, {0, 0x7FFF, 5}},
        {"keyed copy leaves 0", Blit_CopyKeyed, L555, {1, 2, 3}, {0, 0x7FFF, 0}, {1, 0x7FFF, 3}},
        {"hue by green field", Blit_Hue, L555, {9, 9, 9}, {0x03E0, 0x7C00, 0}, {0x101F, 0x1000, 0x1000}},
        {"hue all by red field", Blit_HueAll, L555, {9, 9}, {0x7C00, 0}, {0x101F, 0x1000}},
        {"keyed hue leaves 0", Blit_HueKeyed, L555, {9, 9}, {0x4000, 0}, {0x1010, 9}},
        {"grey hue: grey hued, colour kept, 0 becomes shade 0",
         Blit_HueGrey,
         L555,
         {9, 9, 9},
         {0x4210, 0x7C00, 0},
         {0x1010, 0x7C00, 0x1000}},
        {"keyed grey hue leaves 0",
         Blit_HueGreyKeyed,
         L555,
         {9, 9, 9},
         {0x4210, 0x7C00, 0},
         {0x1010, 0x7C00, 9}},
        {"75%: white over black", Blit_Translucent75, L555, {0, 0}, {0x7FFF, 0x7C00}, {0x5AD7, 0x5801}},
        {"75%: black over black stays visible", Blit_Translucent75, L555, {0}, {0}, {1}},
        {"25%: white under black", Blit_Translucent25, L555, {0}, {0x7FFF}, {0x1CE7}},
        {"keyed 75% leaves 0",
         Blit_KeyedTranslucent75,
         L555,
         {0x03E0, 0x03E0},
         {0x7C00, 0},
         {0x58E1, 0x03E0}},
        {"average, keyed",
         Blit_TranslucentAverage,
         L555,
         {0x7FFF, 0x7FFF, 0},
         {0x7C00, 0, 0x0002},
         {0x79EF, 0x7FFF, 1}},
        {"hued 75%", Blit_HueTranslucent75, L555, {0}, {0x7C00}, {0x0C17}},
        {"grey-hued 75% keeps colours",
         Blit_HueGreyTranslucent75,
         L555,
         {0, 0},
         {0x7C00, 0x7FFF},
         {0x7C00, 0x0C17}},
        {"keyed hued 75% leaves 0", Blit_HueKeyedTranslucent75, L555, {5, 0}, {0, 0x7C00}, {5, 0x0C17}},
        {"keyed grey-hued 75%",
         Blit_HueGreyKeyedTranslucent75,
         L555,
         {5, 0, 0},
         {0, 0x7C00, 0x7FFF},
         {5, 0x7C00, 0x0C17}},
        {"blood darkened to the censored colour",
         Blit_Darken,
         L555,
         {9, 9, 9},
         {0x7C00, 0x4000, 0x4210},
         {0x03E0, 0x0200, 0x4210}},

        {"565 hue all reads red from bit 11 and writes 565", Blit_HueAll, L565, {9}, {0xF800}, {0x201F}},
        {"565 grey test ignores green's low bit",
         Blit_HueGrey,
         L565,
         {9, 9, 9},
         {0x8410, 0x8430, 0xF800},
         {0x2010, 0x2010, 0xF800}},
        {"565 75%: white over black", Blit_Translucent75, L565, {0}, {0xFFFF}, {0xB5D7}},
        {"565 75%: black over black stays visible", Blit_Translucent75, L565, {0}, {0}, {1}},
        {"565 25%", Blit_Translucent25, L565, {0}, {0xFFFF}, {0x39E7}},
        {"565 keyed 75%", Blit_KeyedTranslucent75, L565, {0x07E0, 4}, {0xF800, 0}, {0xB1E1, 4}},
        {"565 average", Blit_TranslucentAverage, L565, {0xFFFF}, {0xF800}, {0xF3EF}},
        {"565 hued 75%", Blit_HueTranslucent75, L565, {0}, {0xF800}, {0x1817}},
        {"565 darken", Blit_Darken, L565, {9, 9}, {0xF800, 0x8410}, {0x07C0, 0x8410}},
    };
    for (const PainterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The painters take no layout argument and read it from the shared state, so it must be
        // set before the call.
        ThePainterState().PainterLayout = c.layout;
        EXPECT_EQ(Paint(c.painter, c.destination, c.source), c.expected);
    }
}

TEST_F(SpanPainters, EveryTranslucentResultKeepsItsLowBitWhileTableBlendsDoNot) {
    // The grey-only hued painters copy coloured pixels unchanged, so they are left out here.
    const SpanPainter translucent[] = {Blit_Translucent75,      Blit_Translucent25,
                                       Blit_KeyedTranslucent75, Blit_TranslucentAverage,
                                       Blit_HueTranslucent75,   Blit_HueKeyedTranslucent75};
    // No pixel is 0, so the keyed painters write the whole run too and leave no black pixel to
    // fail the check.
    const Pixels source{0x0001, 0x0421, 0x7FFF, 0x4210, 0x0002};
    for (const PixelLayout layout : {PixelLayout::Rgb555, PixelLayout::Rgb565}) {
        ThePainterState().PainterLayout = layout;
        for (const SpanPainter painter : translucent) {
            for (const uint16_t pixel : Paint(painter, Pixels(source.size(), 0), source)) {
                EXPECT_EQ(pixel & 1, 1);
            }
        }
        SelectShadeTable(1);
        EXPECT_EQ(Paint(Blit_Blend, {0}, {0}), Pixels{0}) << "multiply of black is black";
    }
}

TEST_F(SpanPainters, TableBlendsCombineFieldByField) {
    SelectShadeTable(1);
    EXPECT_EQ(Paint(Blit_Blend, {0x7FFF}, {0x4210}), Pixels{0x3DEF}) << "31 x 16 / 32 = 15 per field";
    SelectShadeTable(2);
    // Fields 4, 0 and 31 plus 1, 1 and 1 make 5, 1 and 32; the last stops at 31, hence 0x143F.
    EXPECT_EQ(Paint(Blit_HueBlend, {0x0421}, {0x03E0}), Pixels{0x143F}) << "shade 31 = 0x101F added to 1,1,1";
    ThePainterState().PainterLayout = PixelLayout::Rgb565;
    SelectShadeTable(1);
    EXPECT_EQ(Paint(Blit_Blend, {0xFFFF}, {0x8410}), Pixels{0x7BCF});
}

TEST(ShadeTables, ModesSelectTheirFormula) {
    struct Case {
        int mode, d, s, expected;
    };
    // The table index is d * 32 + s. Mode 2 adds and stops at 31 (20 + 20), mode 6 takes s from d
    // and mode 7 takes d from s, both stopping at 0; 9 and 15 multiply just as 1 does.
    const Case cases[] = {
        {0, 31, 31, 0}, {1, 31, 16, 15}, {9, 31, 16, 15}, {15, 31, 16, 15}, {2, 20, 20, 31},
        {2, 3, 4, 7},   {3, 10, 10, 23}, {3, 31, 31, 31}, {4, 10, 20, 21},  {5, 10, 20, 13},
        {6, 5, 9, 0},   {6, 9, 5, 4},    {7, 5, 9, 4},    {7, 9, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ShadeTableForMode(c.mode)[static_cast<size_t>(c.d * 32 + c.s)], c.expected);
    }
    // The return value is the low four bits, 0x1A & 15 = 10, while the table selected for 10 is
    // the very one of mode 1.
    EXPECT_EQ(SelectShadeTable(0x1A), 10);
    EXPECT_EQ(ThePainterState().PainterShadeTable, ShadeTableForMode(1).data());
    EXPECT_TRUE(IsPlainDrawMode(0x30));
    EXPECT_FALSE(IsPlainDrawMode(0x31));
}

TEST_F(SpanPainters, HueEntriesOutsideTheTableReadEntryZero) {
    for (const int32_t hue : {3000, 4000, -1}) {
        ThePainterState().PainterHue = hue;
        EXPECT_EQ(Paint(Blit_HueAll, {0}, {0x7C00}), Pixels{0x201F});
        EXPECT_EQ(Paint(Blit_HueKeyed, {0}, {0x7C00}), Pixels{0x201F});
    }
    // This painter gets its hue as an argument, so the -1 still in PainterHue plays no part. The
    // pixels here are 555, whatever its name says: 0x4210 is grey 16 and comes out as 0x1010.
    EXPECT_EQ(Paint([](uint16_t* d, const uint16_t* s, int32_t n) { Blit_HueGreyKeyed565(d, s, n, TestHue); },
                    {0, 3}, {0x4210, 0}),
              (Pixels{0x1010, 3}));
}

TEST_F(SpanPainters, MarkedPixelsNeverReachPastTheRamp) {
    // Bit 15 set on a 555 pixel would make the red field 32 or more: the shade stays inside the ramp.
    EXPECT_EQ(Paint(Blit_HueAll, {0}, {0xFC00}), Pixels{0x101F});
    // 0x8000 is not 0, so the key does not hold it back, yet its red field is 0 and it takes shade
    // 0.
    EXPECT_EQ(Paint(Blit_HueKeyed, {0}, {0x8000}), Pixels{0x1000});
}

// The turn lives in state that outlasts the call and changes even when a run paints nothing: the
// third run skips its single pixel at place 0, and the fourth then paints it.
TEST_F(SpanPainters, StippleAlternatesBetweenOddAndEvenPixelsOverSuccessiveRuns) {
    const Pixels source{7, 7, 0, 7, 7};
    EXPECT_EQ(Paint(Blit_Stipple, Pixels(5, 1), source), (Pixels{1, 7, 1, 7, 1})) << "first run: odd pixels";
    EXPECT_EQ(Paint(Blit_Stipple, Pixels(5, 1), source), (Pixels{7, 1, 1, 1, 7}))
        << "second run: even, 0 kept";
    EXPECT_EQ(Paint(Blit_Stipple, {1}, {7}), Pixels{1}) << "a single pixel on an odd turn is skipped";
    EXPECT_EQ(Paint(Blit_Stipple, {1}, {7}), Pixels{7});
    EXPECT_EQ(Paint(Blit_Stipple, {1, 1}, {7, 7}), (Pixels{1, 7}));
}

TEST_F(SpanPainters, DarkenUsesTheCensoredBloodPreference) {
    ThePreferenceState().censoredBloodColor = 0x7C00;
    EXPECT_EQ(Paint(Blit_Darken, {0}, {0x7C00}), Pixels{0x7C00});
    EXPECT_EQ(Paint(Blit_Darken, {0}, {0x3C00}), Pixels{0x3C00}) << "red 15: 31 x 16 / 32 = 15";
    EXPECT_EQ(Paint(Blit_Darken, {0}, {0x3C21}), Pixels{0x3C00}) << "red 15 > green 1 + blue 1";
}

TEST_F(SpanPainters, KeyedCopyWalksFromTheLastPixel) {
    // Overlapping runs show the order: copying one place to the right from the end reads unchanged pixels.
    Pixels buffer{1, 2, 3, 4};
    // From the front, each write would spoil the next read and the result would be 1, 1, 1, 1.
    Blit_CopyKeyed(buffer.data() + 1, buffer.data(), 3);
    EXPECT_EQ(buffer, (Pixels{1, 1, 2, 3}));
}

} // namespace
