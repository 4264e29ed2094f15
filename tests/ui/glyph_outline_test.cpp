/*
 * Compares InkArea and OutlineGlyphs with slow answers worked out pixel by pixel. Both tests walk
 * one table of sizes with twenty seeds for each, and pixels depend on nothing but seed and
 * position, so the case name and seed in a failure are enough to rebuild its picture. The ring
 * test computes its expected picture first, because OutlineGlyphs changes its argument in place.
 */
#include "resources/image16.h"
#include "ui/glyph_outline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr uint16_t Glyph = 0x1234, OtherGlyph = 0x0042;

// A picture of the pixels picked by the rule at each point, 0 elsewhere.
template <typename Rule> Image16 Picture(int32_t width, int32_t height, Rule rule) {
    Image16 picture(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            picture.pixels[static_cast<size_t>(y * width + x)] = rule(x, y);
        }
    }
    return picture;
}

// The outline colour does not count as a glyph, so a ring pixel never gives rise to a ring of its
// own.
bool IsGlyph(uint16_t pixel) {
    return pixel != 0 && pixel != GlyphOutlineColour;
}

// The ring as its definition states it: an empty pixel with a glyph among its eight neighbours.
Image16 RingedByDefinition(const Image16& picture) {
    Image16 ringed = picture;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            bool besideGlyph = false;
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    // At the edges this asks PixelAt for points outside the picture, such as x =
                    // -1. Including the centre does no harm, since only an empty pixel can be
                    // ringed below.
                    besideGlyph = besideGlyph || IsGlyph(picture.PixelAt(x + dx, y + dy));
                }
            }
            if (picture.PixelAt(x, y) == 0 && besideGlyph) {
                ringed.pixels[static_cast<size_t>(y * picture.width + x)] = GlyphOutlineColour;
            }
        }
    }
    return ringed;
}

// A few scattered pixels from a seed: glyphs of two colours, pixels of the outline colour already
// there (which are no glyph) and mostly nothing.
uint16_t Scattered(uint32_t seed, int32_t x, int32_t y) {
    // The casts make the arithmetic unsigned, so the products wrap instead of overflowing.
    uint32_t value =
        seed * 2654435761u ^ static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    value ^= value >> 13;
    value *= 0x5bd1e995u;
    value ^= value >> 15;
    // Three of the 23 remainders give a pixel, about 13 in 100.
    switch (value % 23) {
    case 0:
        return Glyph;
    case 1:
        return OtherGlyph;
    case 2:
        return GlyphOutlineColour;
    default:
        return 0;
    }
}

struct Case {
    const char* name;
    int32_t width, height;
    uint32_t seed;
};
// The widths lie around multiples of 32: 31, 32 and 33, then 64, and 75 = 2 * 32 + 11.
const Case Cases[] = {
    {"nothing", 0, 0, 1},
    {"one pixel", 1, 1, 5},
    {"one row", 70, 1, 2},
    {"one column", 1, 33, 3},
    {"narrower than a block", 31, 9, 4},
    {"one block", 32, 16, 6},
    {"a block and one", 33, 11, 7},
    {"blocks and a tail", 75, 20, 8},
    {"whole blocks", 64, 7, 9},
};

TEST(GlyphOutline, TheInkAreaHoldsEveryInkedPixelAndStaysInThePicture) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = c.seed; seed < c.seed + 20; ++seed) {
            // The condition keeps one column in five of a row, and Scattered fills 3 in 23 of
            // those, so about one pixel in 38 is inked.
            const Image16 picture = Picture(c.width, c.height, [&](int32_t x, int32_t y) {
                // Sparse: most rows and most blocks have nothing.
                return (x * 7 + y * 3 + static_cast<int32_t>(seed)) % 5 == 0 ? Scattered(seed, x, y)
                                                                             : uint16_t{0};
            });
            const Rect ink = InkArea(picture);
            bool any = false;
            for (int32_t y = 0; y < c.height; ++y) {
                for (int32_t x = 0; x < c.width; ++x) {
                    if (picture.PixelAt(x, y) != 0) {
                        any = true;
                        ASSERT_TRUE(ink.Contains(x, y)) << x << "," << y << " seed " << seed;
                    }
                }
            }
            // With no inked pixel, as in the 0 x 0 case, the area must be empty.
            EXPECT_EQ(ink.IsEmpty(), !any) << "seed " << seed;
            if (any) {
                EXPECT_GE(ink.left, 0);
                EXPECT_GE(ink.top, 0);
                EXPECT_LE(ink.right, c.width);
                EXPECT_LE(ink.bottom, c.height);
            }
        }
    }
}

TEST(GlyphOutline, TheRingIsWhatItsDefinitionGivesWhereverTheGlyphsLie) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = c.seed; seed < c.seed + 20; ++seed) {
            Image16 picture =
                Picture(c.width, c.height, [&](int32_t x, int32_t y) { return Scattered(seed, x, y); });
            const Image16 expected = RingedByDefinition(picture);
            // The ring may lie one pixel outside the ink, so drawing cannot stop at the area's
            // edge.
            OutlineGlyphs(picture, InkArea(picture));
            ASSERT_EQ(picture.pixels, expected.pixels) << "seed " << seed;
        }
    }
}

} // namespace
