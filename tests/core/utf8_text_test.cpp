/*
 * Checks the conversions between UTF-8 bytes and 16-bit units, Utf8ToWide and WideToUtf8. The
 * decoding tests go through Decode or a marked buffer and cover sequence lengths, malformed input,
 * the size limit and null arguments. The encoding tests cover the counting mode, chosen by size 0,
 * and the room the encoder insists on keeping free. The last test joins both directions: it
 * counts, encodes, decodes and compares.
 */
#include "core/utf8_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The result ends at the first zero unit, so size must be from 1 to 64: with 0 no terminator is
// written and the read would run on through the # marks.
std::u16string Decode(const char* utf8, int size = 32) {
    std::array<char16_t, 64> buffer;
    buffer.fill(u'#');
    Utf8ToWide(buffer.data(), utf8, size);
    return std::u16string(buffer.data());
}

TEST(Utf8TextTest, DecodesOneTwoAndThreeByteSequences) {
    EXPECT_EQ(Decode("abc"), u"abc");
    EXPECT_EQ(Decode("\xC3\xA4"), u"\u00E4");
    EXPECT_EQ(Decode("\xDF\xBF"), u"\u07FF");
    EXPECT_EQ(Decode("\xE4\xB8\x80x"), u"\u4E00x");
    EXPECT_EQ(Decode("\xEF\xBF\xBF"), u"\uFFFF");
}

TEST(Utf8TextTest, TakesBytesAsTheyComeWithoutValidation) {
    // A stray continuation byte starts a two-byte sequence; a four-byte lead reads as a three-byte one.
    EXPECT_EQ(Decode("\x80\x41"), u"\u0001");
    // The lead gives its low four bits, 0, then 0x1F shifted left by 6 is 0x7C0, and 0x18 makes it
    // 0x7D8.
    EXPECT_EQ(Decode("\xF0\x9F\x98"), u"\u07D8");
    // The z is taken as a continuation byte: 3 shifted left by 6 is 0xC0, plus the low six bits of
    // 0x7A, 0x3A, gives 0xFA.
    EXPECT_EQ(Decode("\xC3z"), u"\u00FA");
}

TEST(Utf8TextTest, SizeLimitKeepsLastUnitForTerminator) {
    std::array<char16_t, 6> buffer;
    buffer.fill(u'#');
    // The limit of 4 counts the terminator, so three letters fit and index 3 holds the zero.
    Utf8ToWide(buffer.data(), "abcdefgh", 4);
    EXPECT_EQ(std::u16string(buffer.data()), u"abc");
    EXPECT_EQ(buffer[4], u'#') << "writes nothing past n units";

    Utf8ToWide(buffer.data(), "abc", 1);
    EXPECT_EQ(buffer[0], 0);
}

TEST(Utf8TextTest, NullAndZeroSizeArguments) {
    std::array<char16_t, 4> buffer{u'#', u'#', u'#', u'#'};
    Utf8ToWide(buffer.data(), "abc", 0);
    EXPECT_EQ(buffer[0], u'#');
    // A null source still terminates the buffer, while size 0 above leaves it untouched.
    Utf8ToWide(buffer.data(), nullptr, 4);
    EXPECT_EQ(buffer[0], 0);
    Utf8ToWide(nullptr, "abc", 4);
}

TEST(Utf8TextTest, TruncatedSequenceAtEndStopsAtTerminator) {
    // Exactly-sized heap copies, so AddressSanitizer sees any read past the terminator.
    const char* truncated[] = {"ab\xC3", "ab\xE4", "ab\xE4\xB8", "\xE4"};
    for (const char* text : truncated) {
        const size_t size = std::strlen(text) + 1;
        const auto copy = std::make_unique<char[]>(size);
        std::memcpy(copy.get(), text, size);
        // The incomplete sequence adds no unit, and the text before it is kept.
        const std::u16string expected = text[0] == 'a' ? u"ab" : u"";
        EXPECT_EQ(Decode(copy.get()), expected);
    }
}

TEST(Utf8TextTest, EncodeCountsWithZeroSize) {
    // The count includes the terminator: two bytes for the letter and one for the zero.
    EXPECT_EQ(WideToUtf8(nullptr, u"\u00E4", 0), 3);
    EXPECT_EQ(WideToUtf8(nullptr, u"", 0), 1);
    EXPECT_EQ(WideToUtf8(nullptr, u"a\u07FF\u0800\uFFFF", 0), 1 + 1 + 2 + 3 + 3);
}

TEST(Utf8TextTest, EncodesOneTwoAndThreeBytes) {
    std::array<char, 32> buffer;
    EXPECT_EQ(WideToUtf8(buffer.data(), u"a\u00E4\u4E00\uFFFF", 32), 10);
    EXPECT_EQ(std::string(buffer.data()), "a\xC3\xA4\xE4\xB8\x80\xEF\xBF\xBF");
}

TEST(Utf8TextTest, EncodeKeepsSpareRoomBeforeTheEnd) {
    struct Case {
        const char16_t* text;
        int size;
        const char* expected;
    };
    const Case cases[] = {
        {u"abcdef", 1, ""},
        {u"abcdef", 2, ""},
        {u"abcdef", 3, "a"},
        {u"abcdef", 5, "abc"},
        {u"\u00E4\u00E4", 3, ""},
        {u"\u00E4\u00E4", 4, "\xC3\xA4"},
        {u"\u00E4\u00E4", 6, "\xC3\xA4\xC3\xA4"},
        {u"\u4E00", 4, ""},
        {u"\u4E00", 5, "\xE4\xB8\x80"},
        {u"a\u4E00b", 5, "a"},
        {u"a\u4E00b", 6, "a\xE4\xB8\x80"},
    };
    for (const Case& c : cases) {
        std::array<char, 16> buffer;
        buffer.fill('#');
        const int written = WideToUtf8(buffer.data(), c.text, c.size);
        EXPECT_EQ(std::string(buffer.data()), c.expected) << "size " << c.size;
        EXPECT_EQ(written, static_cast<int>(std::strlen(c.expected)) + 1);
        EXPECT_LT(written, c.size + 1);
    }
}

TEST(Utf8TextTest, EncodeNullArguments) {
    std::array<char, 4> buffer{'#', '#', '#', '#'};
    EXPECT_EQ(WideToUtf8(nullptr, u"abc", 4), 0);
    // The result is 0, yet the destination is still terminated.
    EXPECT_EQ(WideToUtf8(buffer.data(), nullptr, 4), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(WideToUtf8(nullptr, nullptr, 0), 0);
}

TEST(Utf8TextTest, RoundTripsBasicPlane) {
    std::u16string text;
    // Starting at 1 keeps the zero unit out, which would end the text early. Units from the
    // surrogate range are included and must survive singly.
    for (unsigned unit = 1; unit <= 0xFFFF; unit += 97) {
        text.push_back(static_cast<char16_t>(unit));
    }
    const int needed = WideToUtf8(nullptr, text.c_str(), 0);
    // A size of exactly needed would lose the last character, since the encoder wants one byte
    // beyond the terminator.
    std::string encoded(static_cast<size_t>(needed) + 4, '#');
    ASSERT_EQ(WideToUtf8(encoded.data(), text.c_str(), needed + 4), needed);
    std::u16string decoded(text.size() + 1, u'#');
    Utf8ToWide(decoded.data(), encoded.c_str(), static_cast<int>(decoded.size()));
    EXPECT_EQ(std::u16string(decoded.c_str()), text);
}

} // namespace
