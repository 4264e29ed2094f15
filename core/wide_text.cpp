/*
 * Loops over NUL-terminated UTF-16 and 8-bit texts to measure, compare, copy, convert and fold
 * them, unit by unit and without shared state. Results go into the caller's buffer, whose start is
 * returned so that calls can be nested; only WideStrDup and the two whole-text conversions
 * allocate. Null pointers are checked in WideStrDup, WideStrCopyN and WidenTextN alone, so the
 * other pointer functions need real texts. The comparisons fold ASCII letters at most, while
 * FoldWideChar covers a wider set.
 */
#include "core/wide_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Letters beyond ASCII pass unchanged, so the comparisons without case still tell U+00C9 from
// U+00E9.
char16_t LowerAsciiWide(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

int CompareUnits(char16_t a, char16_t b) {
    if (a == b) {
        return 0;
    }
    return a < b ? -1 : 1;
}

// Units that old code-page text left in the 0x80-0x9A range, mapped to the Latin-1 letters they stood for.
constexpr std::array<std::pair<char16_t, char16_t>, 20> CodePageLetters{{
    {0x80, 0xC7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x83, 0xE3}, {0x84, 0xE4}, {0x85, 0xE0}, {0x87, 0xE7},
    {0x88, 0xEA}, {0x89, 0xEB}, {0x8A, 0xE8}, {0x8B, 0xEF}, {0x8C, 0xEE}, {0x8E, 0xC4}, {0x90, 0xEB},
    {0x93, 0xF4}, {0x94, 0xF6}, {0x96, 0xFB}, {0x97, 0xF9}, {0x99, 0xD6}, {0x9A, 0xDC},
}};

// The early return relies on the table's first entry being its lowest unit and the last its
// highest. A unit between them without an entry, such as 0x86, comes back unchanged.
char16_t MapCodePageLetter(char16_t unit) {
    if (unit < CodePageLetters.front().first || unit > CodePageLetters.back().first) {
        return unit;
    }
    for (const auto& [from, to] : CodePageLetters) {
        if (from == unit) {
            return to;
        }
    }
    return unit;
}

} // namespace

int WideStrLen(const char16_t* text) {
    int length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

int WideStrCompare(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        // A text that ends first compares lower through its terminator: "ab" against "abc"
        // compares 0 with "c" and gives -1.
        if (*a != *b || *a == 0) {
            return CompareUnits(*a, *b);
        }
    }
}

int WideStrCompareNoCase(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        const char16_t left = LowerAsciiWide(*a);
        const char16_t right = LowerAsciiWide(*b);
        // Once both sides are equal, testing one of them for the terminator is enough.
        if (left != right || left == 0) {
            return CompareUnits(left, right);
        }
    }
}

int WideStrCompareNoCaseN(const char16_t* a, const char16_t* b, int n) {
    for (int i = 0; i < n && a[i] != 0 && b[i] != 0; ++i) {
        const int order = CompareUnits(LowerAsciiWide(a[i]), LowerAsciiWide(b[i]));
        if (order != 0) {
            return order;
        }
    }
    return 0;
}

char16_t* WideStrCopy(char16_t* dst, const char16_t* src) {
    int i = 0;
    for (; src[i] != 0; ++i) {
        dst[i] = src[i];
    }
    dst[i] = 0;
    return dst;
}

char16_t* WideStrCopyN(char16_t* dst, const char16_t* src, int n) {
    if (dst == nullptr || src == nullptr) {
        return dst;
    }
    int i = 0;
    for (; i < n && src[i] != 0; ++i) {
        dst[i] = src[i];
    }
    // i is n or the length of src, whichever is smaller: "abcd" with n = 2 puts the terminator
    // into dst[2].
    dst[i] = 0;
    return dst;
}

std::unique_ptr<char16_t[]> WideStrDup(const char16_t* src) {
    if (src == nullptr) {
        return nullptr;
    }
    const int length = WideStrLen(src);
    auto copy = std::make_unique<char16_t[]>(length + 1);
    // The extra unit copies the terminator along.
    std::copy(src, src + length + 1, copy.get());
    return copy;
}

// dst needs room for both texts, and src must not be dst: the first unit copied would overwrite
// the terminator that the copy looks for.
char16_t* WideStrAppend(char16_t* dst, const char16_t* src) {
    WideStrCopy(dst + WideStrLen(dst), src);
    return dst;
}

char16_t* WideStrAppendN(char16_t* dst, const char16_t* src, int size) {
    int end = WideStrLen(dst);
    // Appending "defg" to "abc" with size 6 stores units 3 and 4, giving "abcde" with the
    // terminator in dst[5].
    for (; end < size - 1 && *src != 0; ++end, ++src) {
        dst[end] = *src;
    }
    // A text already filling size units or more is left as it is.
    if (end < size) {
        dst[end] = 0;
    }
    return dst;
}

char16_t* WideStrAppendAscii(char16_t* dst, const char* text) {
    WidenTextSigned(dst + WideStrLen(dst), text);
    return dst;
}

char16_t* WidenText(char16_t* dst, const char* text) {
    int i = 0;
    for (; text[i] != 0; ++i) {
        dst[i] = CharToWide(text[i]);
    }
    dst[i] = 0;
    return dst;
}

char16_t* WidenTextN(char16_t* dst, const char* text, int n) {
    if (dst == nullptr || text == nullptr) {
        return dst;
    }
    int i = 0;
    for (; i < n && text[i] != 0; ++i) {
        dst[i] = CharToWide(text[i]);
    }
    dst[i] = 0;
    return dst;
}

char16_t* WidenTextSigned(char16_t* dst, const char* text) {
    int i = 0;
    for (; text[i] != 0; ++i) {
        dst[i] = SignExtendedUnit(text[i]);
    }
    dst[i] = 0;
    return dst;
}

char16_t CharToWide(char byte) {
    // The step through unsigned char matters where char is signed; a direct cast would extend the
    // sign.
    return static_cast<char16_t>(static_cast<unsigned char>(byte));
}

char16_t SignExtendedUnit(char byte) {
    // signed char is named outright so that the result does not depend on whether plain char is
    // signed.
    return static_cast<char16_t>(static_cast<signed char>(byte));
}

char* NarrowText(char* dst, const char16_t* src) {
    int i = 0;
    for (; src[i] != 0; ++i) {
        // Both widenings are undone alike: U+00E9 and U+FFE9 give the byte 0xE9. A unit such as
        // U+0100 gives a zero byte, at which a reader of dst stops.
        dst[i] = static_cast<char>(src[i] & 0xFF);
    }
    dst[i] = 0;
    return dst;
}

std::u16string WidenedText(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (const char byte : text) {
        wide.push_back(CharToWide(byte));
    }
    return wide;
}

std::string NarrowedText(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (const char16_t unit : text) {
        narrow.push_back(static_cast<char>(unit & 0xFF));
    }
    return narrow;
}

char* NarrowTextAscii(char* dst, const char16_t* src) {
    char* out = dst;
    for (; *src != 0; ++src) {
        // Other units are dropped without a substitute, so the result can be shorter than src.
        if (*src < 0x80) {
            *out++ = static_cast<char>(*src);
        }
    }
    *out = 0;
    return dst;
}

char16_t ToUpperAsciiWide(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

char16_t FoldWideChar(char16_t unit) {
    // Mapping comes first because it can yield a capital: 0x80 becomes 0xC7, which the next step
    // folds to 0xE7.
    const char16_t letter = MapCodePageLetter(unit);
    if ((letter >= 0x41 && letter <= 0x5A) || (letter >= 0xC0 && letter <= 0xDD)) {
        return static_cast<char16_t>(letter + 0x20);
    }
    if (letter >= 0x100 && letter <= 0x176) {
        // Setting the low bit brings an even unit to the odd one after it: U+0100 and U+0101 both
        // give U+0101.
        return static_cast<char16_t>(letter | 1);
    }
    if (letter >= 0x179 && letter <= 0x17D) {
        // Here the pairs start at odd units, so this rounds up to even: U+0179 and U+017A both
        // give U+017A.
        return static_cast<char16_t>((letter + 1) & ~1);
    }
    return letter;
}

bool IsWideSpace(char16_t unit) {
    // Tabs and line feeds do not count.
    return unit == u' ';
}

bool IsWideDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}
