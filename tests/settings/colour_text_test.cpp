/*
 * Turns colour texts, hexadecimal or decimal, into 15-bit colours, with negative numbers kept as
 * they are.
 */
#include "settings/colour_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourText, ReadsHexDecimalAndHueForms) {
    struct Case {
        const char* text;
        int32_t colour;
    };
    // #FF8000 gives 31 << 10 | 16 << 5 = 0x7E00. Decimal 255 is 0x0000FF, pure blue, and missing
    // hex digits count as zero.
    const Case cases[] = {
        {"#FF8000", 0x7E00}, {"#ff8000", 0x7E00}, {"-5", -5},      {"255", 0x001F},
        {"#f8f8f8", 0x7FFF}, {"#zz0000", 0},      {"#FF", 0x7C00}, {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseColourText(c.text), c.colour) << c.text;
    }
}

} // namespace
