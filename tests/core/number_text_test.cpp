/*
 * Checks the conversions between int and UTF-16 text, in decimal and hexadecimal for reading and
 * in bases 2 to 36 for writing. Reading never fails: it takes the signs and digits at the start,
 * stops at the first other character, and gives 0 for null or when no digit was found. The last
 * test feeds written text back into the reader.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace {

TEST(NumberTextTest, DecimalParse) {
    struct Case {
        const char16_t* text;
        int expected;
    };
    // Several signs may stand in front: two minuses cancel out, while a minus and a plus leave -7.
    // The last value is 2^32 + 1, which wraps to 1.
    const Case cases[] = {
        {u"--12a", 12},
        {u"-+7", -7},
        {u"42", 42},
        {u"+5", 5},
        {u"", 0},
        {u"x12", 0},
        {u"12 34", 12},
        {u"-", 0},
        {u"2147483647", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"4294967297", 1}, // wraps instead of overflowing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideStrToInt(c.text), c.expected) << testing::PrintToString(std::u16string(c.text));
    }
    EXPECT_EQ(WideStrToInt(nullptr), 0);
}

TEST(NumberTextTest, HexParse) {
    struct Case {
        const char16_t* text;
        int expected;
    };
    // Both letter cases are digits: "-1A" is -(16 + 10) = -26 and "--aB" is 10 * 16 + 11 = 171.
    // "10g" stops at the g and gives 16.
    const Case cases[] = {
        {u"ff", 255}, {u"FF", 255}, {u"-1A", -26}, {u"7fffffff", INT_MAX}, {u"10g", 16}, {u"--aB", 171},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideHexToInt(c.text), c.expected) << testing::PrintToString(std::u16string(c.text));
    }
    EXPECT_EQ(WideHexToInt(nullptr), 0);
}

TEST(NumberTextTest, FormatsDecimal) {
    struct Case {
        int value;
        const char16_t* expected;
    };
    const Case cases[] = {
        {-305, u"-305"},
        {0, u"0"},
        {9, u"9"},
        {10, u"10"},
        {99, u"99"},
        {100, u"100"},
        {999999999, u"999999999"},
        {1000000000, u"1000000000"},
        {INT_MAX, u"2147483647"},
        {INT_MIN, u"-2147483648"},
    };
    for (const Case& c : cases) {
        // Twelve units are just enough for INT_MIN: a minus, ten digits and the terminator.
        std::array<char16_t, 12> buffer;
        EXPECT_EQ(WideIntToText(c.value, buffer.data(), 10), buffer.data());
        EXPECT_EQ(std::u16string(buffer.data()), c.expected) << c.value;
    }
}

TEST(NumberTextTest, FormatsOtherBasesWithSmallLetters) {
    std::array<char16_t, 40> buffer;
    EXPECT_EQ(std::u16string(WideIntToText(255, buffer.data(), 16)), u"ff");
    EXPECT_EQ(std::u16string(WideIntToText(-35, buffer.data(), 36)), u"-z");
    EXPECT_EQ(std::u16string(WideIntToText(5, buffer.data(), 2)), u"101");
    // The magnitude is 2^31, a one and 31 zeros, which does not fit a positive int. With sign and
    // terminator it takes 34 of the 40 units.
    EXPECT_EQ(std::u16string(WideIntToText(INT_MIN, buffer.data(), 2)), u"-1" + std::u16string(31, u'0'));
    // Bases 1 and 37 lie just outside the range and must give an empty text, not null, since a
    // string is built from the result.
    EXPECT_EQ(std::u16string(WideIntToText(12, buffer.data(), 1)), u"");
    EXPECT_EQ(std::u16string(WideIntToText(12, buffer.data(), 37)), u"");
}

TEST(NumberTextTest, FormatThenParseRoundTrips) {
    for (const int value : {INT_MIN, -1000000001, -1, 0, 1, 123456789, INT_MAX}) {
        std::array<char16_t, 12> buffer;
        EXPECT_EQ(WideStrToInt(WideIntToText(value, buffer.data(), 10)), value);
    }
}

} // namespace
