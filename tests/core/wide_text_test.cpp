/*
 * Checks the free functions on zero-terminated 16-bit text: length, comparison, copying,
 * appending, widening from bytes, narrowing back, and the classing and folding of single units.
 * Buffers are often filled with # first, so a write past the allowed end shows. The meaning of a
 * length argument differs between functions: the copying ones add a terminator after n units,
 * while WideStrAppendN counts it within n. Bytes above 0x7F widen in two ways, by zero or by sign
 * extension, and the tests fix which function does which.
 */
#include "core/wide_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(WideTextTest, Length) {
    EXPECT_EQ(WideStrLen(u""), 0);
    EXPECT_EQ(WideStrLen(u"ab\u4E00"), 3);
}

TEST(WideTextTest, CompareIsUnsignedAndThreeWay) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int exact;
        int noCase;
    };
    // Results are exactly -1, 0 or 1. The bracket, 0x5B, lies above A, 0x41, but below a, 0x61, so
    // its order against A flips once capitals are folded to small letters. Accented letters are
    // not folded here, which keeps U+00C9 below U+00E9.
    const Case cases[] = {
        {u"abc", u"abc", 0, 0},  {u"abc", u"abd", -1, -1},       {u"abd", u"abc", 1, 1},
        {u"ab", u"abc", -1, -1}, {u"abc", u"ab", 1, 1},          {u"ABC", u"abc", -1, 0},
        {u"\uFFFF", u"a", 1, 1}, {u"\u00C9", u"\u00E9", -1, -1}, {u"[", u"a", -1, -1},
        {u"[", u"A", 1, -1}, // "[" sits between the capitals and the small letters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideStrCompare(c.a, c.b), c.exact) << testing::PrintToString(std::u16string(c.a));
        EXPECT_EQ(WideStrCompareNoCase(c.a, c.b), c.noCase) << testing::PrintToString(std::u16string(c.a));
    }
}

TEST(WideTextTest, CompareNoCaseNStopsAfterNUnitsOrAtEitherEnd) {
    EXPECT_EQ(WideStrCompareNoCaseN(u"ABcx", u"abCy", 3), 0);
    EXPECT_EQ(WideStrCompareNoCaseN(u"ABcx", u"abCy", 4), -1);
    EXPECT_EQ(WideStrCompareNoCaseN(u"b", u"a", 1), 1);
    // WideStrCompareNoCase calls the same pair different, -1. Here the end of either text ends the
    // comparison as a match, so an empty text matches too.
    EXPECT_EQ(WideStrCompareNoCaseN(u"ab", u"abc", 3), 0) << "a text ending inside the n units matches";
    EXPECT_EQ(WideStrCompareNoCaseN(u"abc", u"", 3), 0);
    EXPECT_EQ(WideStrCompareNoCaseN(u"x", u"y", 0), 0);
}

TEST(WideTextTest, CopyAndCopyN) {
    std::array<char16_t, 8> buffer;
    buffer.fill(u'#');
    EXPECT_EQ(WideStrCopy(buffer.data(), u"abc"), buffer.data());
    EXPECT_EQ(std::u16string(buffer.data()), u"abc");

    buffer.fill(u'#');
    // Three units and the terminator fill indexes 0 to 3, so the destination needs room for n + 1
    // units.
    WideStrCopyN(buffer.data(), u"abcdef", 3);
    EXPECT_EQ(std::u16string(buffer.data()), u"abc");
    EXPECT_EQ(buffer[4], u'#') << "writes at most n + 1 units";
    WideStrCopyN(buffer.data(), u"xy", 5);
    EXPECT_EQ(std::u16string(buffer.data()), u"xy");

    // A null source leaves the destination as it was, without even terminating it anew.
    WideStrCopyN(buffer.data(), nullptr, 3);
    EXPECT_EQ(std::u16string(buffer.data()), u"xy");
    EXPECT_EQ(WideStrCopyN(nullptr, u"abc", 3), nullptr);
}

TEST(WideTextTest, DupMakesIndependentCopy) {
    const char16_t source[] = u"abc";
    const auto copy = WideStrDup(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), source);
    EXPECT_EQ(std::u16string(copy.get()), u"abc");
    // A null source gives a null copy, not an empty text.
    EXPECT_EQ(WideStrDup(nullptr), nullptr);
}

TEST(WideTextTest, AppendVariants) {
    std::array<char16_t, 8> buffer{u'a', 0};
    WideStrAppend(buffer.data(), u"bc");
    EXPECT_EQ(std::u16string(buffer.data()), u"abc");
    // The byte is sign-extended on its way in, so 0xE9 arrives as U+FFE9.
    WideStrAppendAscii(buffer.data(), "\xE9!");
    EXPECT_EQ(std::u16string(buffer.data()), u"abc\uFFE9!");
}

TEST(WideTextTest, AppendNKeepsRoomForTerminator) {
    std::array<char16_t, 6> buffer{u'a', u'b', 0, u'#', u'#', u'#'};
    // Here 5 is the size of the whole buffer: two units are present, two more fit, and index 4
    // takes the terminator.
    WideStrAppendN(buffer.data(), u"cdefgh", 5);
    EXPECT_EQ(std::u16string(buffer.data()), u"abcd");
    EXPECT_EQ(buffer[5], u'#');

    WideStrAppendN(buffer.data(), u"xyz", 5);
    EXPECT_EQ(std::u16string(buffer.data()), u"abcd") << "a full buffer takes nothing more";

    std::array<char16_t, 4> exact{u'a', 0, u'#', u'#'};
    WideStrAppendN(exact.data(), u"b", 4);
    EXPECT_EQ(std::u16string(exact.data()), u"ab");
}

TEST(WideTextTest, WideningZeroOrSignExtends) {
    std::array<char16_t, 8> buffer;
    WidenText(buffer.data(), "a\xE9\xFF");
    // Zero extension keeps the byte's value, while WidenTextSigned below fills the upper half with
    // ones, turning 0x80 into U+FF80.
    EXPECT_EQ(std::u16string(buffer.data()), u"a\u00E9\u00FF");
    WidenTextSigned(buffer.data(), "a\xE9\x80");
    EXPECT_EQ(std::u16string(buffer.data()), u"a\uFFE9\uFF80");
    EXPECT_EQ(CharToWide('\xE9'), u'\u00E9');
    EXPECT_EQ(SignExtendedUnit('\xE9'), u'\uFFE9');
    EXPECT_EQ(SignExtendedUnit('a'), u'a');
}

TEST(WideTextTest, WidenTextNStopsAfterNBytes) {
    std::array<char16_t, 8> buffer;
    buffer.fill(u'#');
    // The limit counts source bytes, and the terminator comes on top at index 3. The d is written
    // as \x64 because a plain d would be read as another hex digit of \xE9.
    WidenTextN(buffer.data(), "ab\xE9\x64", 3);
    EXPECT_EQ(std::u16string(buffer.data()), u"ab\u00E9");
    EXPECT_EQ(buffer[4], u'#');
    WidenTextN(buffer.data(), "x", 5);
    EXPECT_EQ(std::u16string(buffer.data()), u"x");
    WidenTextN(buffer.data(), nullptr, 5);
    EXPECT_EQ(std::u16string(buffer.data()), u"x");
}

TEST(WideTextTest, Narrowing) {
    std::array<char, 8> buffer;
    NarrowText(buffer.data(), u"a\uFFE9\u4E42");
    // Only the low byte is kept: U+FFE9 gives back 0xE9, and U+4E42 becomes 0x42, the letter B.
    EXPECT_EQ(std::string(buffer.data()), "a\xE9\x42");
    NarrowTextAscii(buffer.data(), u"a\u00E9b\u4E42c");
    // Units outside ASCII are dropped, not replaced, so the result can be shorter than the source.
    EXPECT_EQ(std::string(buffer.data()), "abc");
}

TEST(WideTextTest, UnitClasses) {
    EXPECT_EQ(ToUpperAsciiWide(u'a'), u'A');
    EXPECT_EQ(ToUpperAsciiWide(u'z'), u'Z');
    EXPECT_EQ(ToUpperAsciiWide(u'A'), u'A');
    EXPECT_EQ(ToUpperAsciiWide(u'\u00E9'), u'\u00E9');
    // The brace comes directly after z, just as / and : enclose the digits below, so a range that
    // is one too wide fails.
    EXPECT_EQ(ToUpperAsciiWide(u'{'), u'{');

    EXPECT_TRUE(IsWideSpace(u' '));
    EXPECT_FALSE(IsWideSpace(u'\t'));
    EXPECT_FALSE(IsWideSpace(u'\u3000'));
    EXPECT_TRUE(IsWideDigit(u'0'));
    EXPECT_TRUE(IsWideDigit(u'9'));
    EXPECT_FALSE(IsWideDigit(u'/'));
    EXPECT_FALSE(IsWideDigit(u':'));
    EXPECT_FALSE(IsWideDigit(u'\uFF10'));
}

TEST(WideTextTest, FoldWideChar) {
    struct Case {
        char16_t unit;
        char16_t folded;
    };
    // In Latin Extended-A the capitals tested up to 0x0176 are even and fold to the next odd unit.
    // From 0x0179 on they are odd and fold to the next even one, with 0x0178 between the two runs
    // left alone. Units already folded must come back unchanged.
    const Case cases[] = {
        {u'A', u'a'},     {u'Z', u'z'},     {u'a', u'a'},     {u'@', u'@'},     {u'[', u'['},
        {0xC0, 0xE0},     {0xC9, 0xE9},     {0xDD, 0xFD},     {0xDE, 0xDE},     {0xDF, 0xDF},
        {0xE9, 0xE9},     {0x80, 0xE7}, // table gives 0xC7, then folded
        {0x81, 0xFC},     {0x8E, 0xE4},     {0x99, 0xF6},     {0x9A, 0xFC},     {0x86, 0x86},
        {0x9B, 0x9B},     {0x0100, 0x0101}, {0x0101, 0x0101}, {0x0176, 0x0177}, {0x0177, 0x0177},
        {0x0178, 0x0178}, {0x0179, 0x017A}, {0x017A, 0x017A}, {0x017B, 0x017C}, {0x017D, 0x017E},
        {0x017E, 0x017E}, {0x4E00, 0x4E00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(FoldWideChar(c.unit)), static_cast<int>(c.folded))
            << std::hex << static_cast<int>(c.unit);
    }
}

} // namespace
