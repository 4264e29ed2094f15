/*
 * Checks that the SSE2 and AVX2 span painters give the same pixels as the per-pixel ones. Each
 * vector table is run beside the scalar table on equal buffers, through the same call, and the
 * buffers are compared whole. Further tests cover the cases where the order of reads and writes
 * matters, namely painting in place and overlapping runs, and a blend table that is not one of the
 * built-in modes. Pixels come from a seeded generator, so a failure repeats on the next run.
 */
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "gfx/span_vector_painters.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

using Pixels = std::vector<uint16_t>;

// Art-like pixels: transparent ones, greys, plain colours and values with every bit set.
Pixels MakePixels(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    Pixels pixels(count);
    for (uint16_t& pixel : pixels) {
        switch (random() % 5) {
        case 0:
            pixel = 0;
            break;
        case 1:
            // Multiplying by 0x421 puts the same value into all three 5-bit fields, so 2 becomes
            // 0x0842.
            pixel = static_cast<uint16_t>((random() % 32) * 0x421);
            break;
        case 2:
            pixel = 0xFFFF;
            break;
        default:
            pixel = static_cast<uint16_t>(random());
            break;
        }
    }
    return pixels;
}

std::vector<const SpanVectorPainters*> VectorTables() {
    std::vector<const SpanVectorPainters*> tables = {&Sse2SpanPainters()};
    // A null table means there is no AVX2 form to run; the tests then cover SSE2 alone.
    if (const SpanVectorPainters* wide = Avx2SpanPainters()) {
        tables.push_back(wide);
    }
    return tables;
}

// Runs one painter of a table and of the per-pixel reference over the same pixels, at every run
// length from 0 to a few vectors long and at odd starting offsets, and compares everything.
template <typename Call>
void ExpectSameAsPerPixel(const SpanVectorPainters& table, const char* what, Call call) {
    // At 8 or 16 pixels to a vector, counts up to 70 take in runs shorter than one vector, exact
    // multiples, and several vectors with a rest.
    constexpr int32_t Longest = 70;
    // Three pixels more than the longest run, because the largest offset is 3. The two seeds keep
    // source and destination different.
    const Pixels source = MakePixels(Longest + 3, 1);
    const Pixels under = MakePixels(Longest + 3, 2);
    for (int32_t count = 0; count <= Longest; ++count) {
        // An offset of 1 or 3 pixels moves both pointers by 2 or 6 bytes, so the painters cannot
        // count on vector-aligned addresses.
        for (int32_t offset : {0, 1, 3}) {
            Pixels expected = under;
            Pixels actual = under;
            call(ScalarSpanPainters(), expected.data() + offset, source.data() + offset, count);
            call(table, actual.data() + offset, source.data() + offset, count);
            // The whole buffers are compared, so a write before the offset or past the count fails
            // as well. A count of 0 is checked in the same way.
            ASSERT_EQ(actual, expected)
                << table.name << " " << what << " count " << count << " offset " << offset;
        }
    }
}

TEST(SpanVectorPainters, EveryVectorFormPaintsWhatThePerPixelFormPaints) {
    for (const SpanVectorPainters* table : VectorTables()) {
        ExpectSameAsPerPixel(*table, "copy keyed",
                             [](const SpanVectorPainters& t, uint16_t* d, const uint16_t* s, int32_t n) {
                                 t.copyKeyed(d, s, n);
                             });
        for (PixelLayout layout : {PixelLayout::Rgb555, PixelLayout::Rgb565}) {
            ExpectSameAsPerPixel(*table, "translucent 75",
                                 [layout](const SpanVectorPainters& t, uint16_t* d, const uint16_t* s,
                                          int32_t n) { t.translucent75(layout, d, s, n); });
            ExpectSameAsPerPixel(*table, "keyed translucent 75",
                                 [layout](const SpanVectorPainters& t, uint16_t* d, const uint16_t* s,
                                          int32_t n) { t.keyedTranslucent75(layout, d, s, n); });
            ExpectSameAsPerPixel(*table, "translucent 25",
                                 [layout](const SpanVectorPainters& t, uint16_t* d, const uint16_t* s,
                                          int32_t n) { t.translucent25(layout, d, s, n); });
            ExpectSameAsPerPixel(*table, "average",
                                 [layout](const SpanVectorPainters& t, uint16_t* d, const uint16_t* s,
                                          int32_t n) { t.translucentAverage(layout, d, s, n); });
            // A ramp of distinct colours with bits in every field, so a wrong entry or field shows.
            std::array<uint16_t, 32> ramp{};
            for (size_t i = 0; i < ramp.size(); ++i) {
                // The remainder is taken before the OR, so the top bit is set in each entry. Entry
                // 0 is 0x9234 and entry 1 is 0x96D9.
                ramp[i] = static_cast<uint16_t>(0x8000 | (i * 0x4A5 + 0x1234) % 0x7FFF);
            }
            ExpectSameAsPerPixel(*table, "hue by red",
                                 [layout, &ramp](const SpanVectorPainters& t, uint16_t* d, const uint16_t* s,
                                                 int32_t n) { t.hueByRed(layout, ramp.data(), d, s, n); });
            ExpectSameAsPerPixel(
                *table, "keyed hue by red",
                [layout, &ramp](const SpanVectorPainters& t, uint16_t* d, const uint16_t* s, int32_t n) {
                    t.keyedHueByRed(layout, ramp.data(), d, s, n);
                });
            // Each of the 16 blend modes is compared in both layouts.
            for (int mode = 0; mode < 16; ++mode) {
                ExpectSameAsPerPixel(*table, "blend",
                                     [layout, mode](const SpanVectorPainters& t, uint16_t* d,
                                                    const uint16_t* s,
                                                    int32_t n) { t.blend(layout, mode, d, s, n); });
            }
        }
    }
}

TEST(SpanVectorPainters, PaintingInPlaceMatchesThePerPixelForm) {
    for (const SpanVectorPainters* table : VectorTables()) {
        Pixels expected = MakePixels(40, 3);
        Pixels actual = expected;
        ScalarSpanPainters().translucent25(PixelLayout::Rgb555, expected.data(), expected.data(), 40);
        // Source and destination are the same run, so a vector must be loaded completely before
        // its result is stored over it.
        table->translucent25(PixelLayout::Rgb555, actual.data(), actual.data(), 40);
        EXPECT_EQ(actual, expected) << table->name;
    }
}

TEST(SpanVectorPainters, OverlappingRunsKeepThePerPixelOrder) {
    // A keyed copy one pixel to the right, and a blend one pixel to the left, within one buffer.
    Pixels right = MakePixels(50, 4);
    Pixels rightExpected = right;
    SpanState state;
    // Pixel by pixel, each pixel written is the source of the next one: a, b, c with a not
    // transparent becomes a, a, a, a. Loading a whole vector first would give a, a, b, c, so the
    // overlap has to be noticed.
    Blit_CopyKeyed(state, right.data() + 1, right.data(), 40);
    ScalarSpanPainters().copyKeyed(rightExpected.data() + 1, rightExpected.data(), 40);
    EXPECT_EQ(right, rightExpected);

    Pixels left = MakePixels(50, 5);
    Pixels leftExpected = left;
    // The tested call learns the mode from the table pointer in its state, while the per-pixel
    // reference takes the number 3.
    state.shadeTable = ShadeTableForMode(3).data();
    // Here each pixel is read as a source one step before it is overwritten, so the result depends
    // on old values only.
    Blit_Blend(state, left.data(), left.data() + 1, 40);
    ScalarSpanPainters().blend(PixelLayout::Rgb555, 3, leftExpected.data(), leftExpected.data() + 1, 40);
    EXPECT_EQ(left, leftExpected);
}

TEST(SpanVectorPainters, ABlendTableOfTheCallersOwnIsReadAsATable) {
    ShadeTable inverse{};
    for (size_t i = 0; i < inverse.size(); ++i) {
        // The entry depends only on the low five bits of its index, so 1 gives 30 and 33 gives 30
        // as well.
        inverse[i] = static_cast<uint8_t>(31 - (i & 31));
    }
    SpanState state;
    state.shadeTable = inverse.data();
    Pixels pixels(20, 0x1234);
    const Pixels source(20, (1 << 10) | (2 << 5) | 3);
    Blit_Blend(state, pixels.data(), source.data(), 20);
    // The source fields 1, 2 and 3 turn into 30, 29 and 28, whatever the destination held. A
    // painter that used a built-in mode in place of this table would miss that. Twenty pixels take
    // in full vectors and a rest.
    EXPECT_EQ(pixels, Pixels(20, (30 << 10) | (29 << 5) | 28));
}

} // namespace
