#include "core/text_search.h"

#include "core/wide_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace {

// The bad-character table is keyed by the low byte of the folded unit. For bytes that is exact; for
// UTF-16 units that share a low byte it keeps the smallest shift of them, which is always safe, so the
// search finds the same occurrence without a 65,536-entry table per call.
using BadCharacterTable = std::array<int, 256>;

BadCharacterTable BuildBadCharacterTable(const std::vector<char16_t>& pattern) {
    const int length = static_cast<int>(pattern.size());
    BadCharacterTable table;
    table.fill(length);
    for (int i = 0; i < length - 1; ++i) {
        table[pattern[i] & 0xFF] = length - 1 - i;
    }
    return table;
}

// suffix[i]: the length of the longest piece ending at i that is also a suffix of the pattern.
std::vector<int> LongestSuffixes(const std::vector<char16_t>& pattern) {
    const int length = static_cast<int>(pattern.size());
    std::vector<int> suffix(length);
    suffix[length - 1] = length;
    int start = 0;
    int end = length - 1;
    for (int i = length - 2; i >= 0; --i) {
        if (i > end && suffix[i + length - 1 - start] < i - end) {
            suffix[i] = suffix[i + length - 1 - start];
        } else {
            end = std::min(end, i);
            start = i;
            while (end >= 0 && pattern[end] == pattern[end + length - 1 - start]) {
                --end;
            }
            suffix[i] = start - end;
        }
    }
    return suffix;
}

// shift[i]: how far the pattern may move after a mismatch at position i, that is with length - 1 - i
// units matched.
std::vector<int> BuildGoodSuffixTable(const std::vector<char16_t>& pattern) {
    const int length = static_cast<int>(pattern.size());
    const std::vector<int> suffix = LongestSuffixes(pattern);
    std::vector<int> shift(length, length);
    int next = 0;
    for (int i = length - 1; i >= 0; --i) {
        if (suffix[i] == i + 1) {
            for (; next < length - 1 - i; ++next) {
                if (shift[next] == length) {
                    shift[next] = length - 1 - i;
                }
            }
        }
    }
    for (int i = 0; i <= length - 2; ++i) {
        shift[length - 1 - suffix[i]] = length - 1 - i;
    }
    return shift;
}

template <typename Unit, typename Fold> int FindFolded(const Unit* pattern, const Unit* text, Fold fold) {
    if (pattern == nullptr || text == nullptr) {
        return -1;
    }
    std::vector<char16_t> folded;
    for (; *pattern != 0; ++pattern) {
        folded.push_back(fold(*pattern));
    }
    const int patternLength = static_cast<int>(folded.size());
    if (patternLength == 0) {
        return 0;
    }
    const int textLength = static_cast<int>(std::basic_string_view<Unit>(text).size());
    if (patternLength > textLength) {
        return -1;
    }
    const BadCharacterTable badCharacter = BuildBadCharacterTable(folded);
    const std::vector<int> goodSuffix = BuildGoodSuffixTable(folded);
    for (int start = 0; start <= textLength - patternLength;) {
        int i = patternLength - 1;
        char16_t textUnit = 0;
        while (i >= 0 && folded[i] == (textUnit = fold(text[start + i]))) {
            --i;
        }
        if (i < 0) {
            return start;
        }
        const int matched = patternLength - 1 - i;
        start += std::max(goodSuffix[i], badCharacter[textUnit & 0xFF] - matched);
    }
    return -1;
}

char16_t FoldByte(char byte) {
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(byte)));
}

} // namespace

int FindWideTextNoCase(const char16_t* pattern, const char16_t* text) {
    return FindFolded(pattern, text, FoldWideChar);
}

int FindTextNoCase(const char* pattern, const char* text) {
    return FindFolded(pattern, text, FoldByte);
}
