/*
 * Converts text between UTF-8 and UTF-16 in both directions, then checks how many replacement
 * characters malformed input turns into.
 */
#include "platform/utf_text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UtfText, ConvertsBothWays) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
        const char* what;
    };
    const Case cases[] = {
        {"", u"", "empty"},
        {"Tolvar Online", u"Tolvar Online", "ascii"},
        {"\xC3\xA9\xE2\x82\xAC", u"\u00e9\u20ac", "two and three bytes"},
        {"\xF0\x9F\x98\x80", u"\U0001F600", "surrogate pair"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.what;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.what;
    }
}

TEST(UtfText, MalformedInputBecomesReplacementCharacters) {
    // The literal is split because b is a hexadecimal digit and would otherwise become part of the
    // escape before it.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xC3"
                          "a"),
              u"\uFFFDa");
    // An overlong two-byte form gives one replacement character, not one per byte. The same holds
    // for the three bytes of an encoded surrogate on the next line.
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

} // namespace
} // namespace platform
