/*
 * Checks the two case-insensitive searches, FindWideTextNoCase for 16-bit units and FindTextNoCase
 * for bytes, which give the index of the leftmost match or -1. Tables of hand-worked cases come
 * first, then null arguments and patterns of several hundred units. The last test feeds random
 * texts to the wide search and to NaiveFind, a plain position-by-position search, and requires the
 * same index from both. NaiveFind takes the folding as a parameter, so the reference does not lean
 * on the folding inside the search under test.
 */
#include "core/text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The leftmost occurrence by brute force, folding both sides the same way as the search under test.
template <typename Char, typename Fold>
int NaiveFind(const std::basic_string<Char>& pattern, const std::basic_string<Char>& text, Fold fold) {
    if (pattern.size() > text.size()) {
        return -1;
    }
    // The sum stays on the left because a size_t subtraction could wrap below zero. An empty
    // pattern leaves i at 0, which equals its size, so it matches at 0 even in an empty text.
    for (size_t start = 0; start + pattern.size() <= text.size(); ++start) {
        size_t i = 0;
        while (i < pattern.size() && fold(pattern[i]) == fold(text[start + i])) {
            ++i;
        }
        if (i == pattern.size()) {
            return static_cast<int>(start);
        }
    }
    return -1;
}

TEST(TextSearchTest, WideSearchFindsFirstOccurrence) {
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        int expected;
    };
    // In the abab case the text starts with aba followed by another a, so the match at 0 breaks on
    // its fourth unit and the answer is 3. A search that skips too far after such a partial match
    // would return 5 or more.
    const Case cases[] = {
        {u"cbc", u"aabcbc", 3},
        {u"\u00C9T\u00C9", u"l'\u00E9t\u00E9", 2},
        {u"abcdefg", u"abc", -1},
        {u"", u"abc", 0},
        {u"", u"", 0},
        {u"a", u"", -1},
        {u"ABC", u"xxabcxxabc", 2},
        {u"abab", u"abaabababab", 3},
        {u"\u0100", u"x\u0101", 1},              // Latin Extended-A capital matches its small letter
        {u"\u0082t\u0082", u"\u00C9t\u00E9", 0}, // old code-page letter matches Latin-1
        {u"\u4E00\u4E8C", u"\u4E00\u4E00\u4E8C", 1},
        {u"\u0141", u"\u0241", -1}, // same low byte, different unit
        {u"needle", u"haystack", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindWideTextNoCase(c.pattern, c.text), c.expected)
            << testing::PrintToString(std::u16string(c.pattern));
    }
}

TEST(TextSearchTest, ByteSearchFindsFirstOccurrence) {
    struct Case {
        const char* pattern;
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"cbc", "aabcbc", 3}, {"ADMIN", "theadministrator", 3}, {"gm", "GM", 0},
        {"", "x", 0},         {"longer", "short", -1},          {"\xC9", "\xE9\xC9", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindTextNoCase(c.pattern, c.text), c.expected) << c.pattern;
    }
}

TEST(TextSearchTest, NullTextsAreNotFound) {
    EXPECT_EQ(FindWideTextNoCase(nullptr, u"abc"), -1);
    EXPECT_EQ(FindWideTextNoCase(u"a", nullptr), -1);
    EXPECT_EQ(FindTextNoCase(nullptr, "abc"), -1);
    EXPECT_EQ(FindTextNoCase("a", nullptr), -1);
}

TEST(TextSearchTest, LongPatternsHaveNoLengthLimit) {
    std::u16string pattern;
    // The units cycle through a to g, so the pattern overlaps itself at every multiple of 7.
    for (int i = 0; i < 250; ++i) {
        pattern.push_back(static_cast<char16_t>(u'a' + i % 7));
    }
    // The first copy is spoiled in its 250th unit, Q instead of e, so the match is at 2 + 249 + 1
    // = 252.
    const std::u16string text = u"zz" + pattern.substr(0, 249) + u"Q" + pattern + u"zz";
    std::u16string shouted = pattern;
    for (char16_t& unit : shouted) {
        // This holds because the pattern contains nothing but small ASCII letters.
        unit = static_cast<char16_t>(unit - (u'a' - u'A'));
    }
    EXPECT_EQ(FindWideTextNoCase(shouted.c_str(), text.c_str()), 252);

    const std::string bytePattern(300, 'k');
    std::string byteText(299, 'K');
    // The 299 letters before the x are one too few for the 300-byte pattern, so the first match
    // starts right after the x, at 300.
    byteText.append("x").append(301, 'K');
    EXPECT_EQ(FindTextNoCase(bytePattern.c_str(), byteText.c_str()), 300);
    EXPECT_EQ(FindTextNoCase(bytePattern.c_str(), bytePattern.substr(1).c_str()), -1);
}

TEST(TextSearchTest, AgreesWithBruteForceOnRepetitiveTexts) {
    // Small alphabets make many partial matches, which is where the shift tables matter.
    std::mt19937 random(12345);
    const std::u16string alphabet = u"aAb\u00C9\u00E9\u0141\u0241";
    // The folding of this alphabet, written out by hand; U+0141 and U+0241 share a low byte.
    const auto byClass = [](char16_t unit) -> char16_t {
        // Only equality of the results counts. U+0141 can stay as it is because its small letter
        // is not in the alphabet.
        switch (unit) {
        case u'A':
            return u'a';
        case u'\u00C9':
            return u'\u00E9';
        default:
            return unit;
        }
    };
    for (int round = 0; round < 2000; ++round) {
        std::u16string pattern;
        std::u16string text;
        // Lengths run from 0 to 7 and from 0 to 39, so empty patterns and patterns longer than the
        // text turn up too. The fixed seed makes a failing round repeatable.
        const int patternLength = static_cast<int>(random() % 8);
        const int textLength = static_cast<int>(random() % 40);
        for (int i = 0; i < patternLength; ++i) {
            pattern.push_back(alphabet[random() % alphabet.size()]);
        }
        for (int i = 0; i < textLength; ++i) {
            text.push_back(alphabet[random() % alphabet.size()]);
        }
        ASSERT_EQ(FindWideTextNoCase(pattern.c_str(), text.c_str()), NaiveFind(pattern, text, byClass))
            << testing::PrintToString(pattern) << " in " << testing::PrintToString(text);
    }
}

} // namespace
