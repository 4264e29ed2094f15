/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, with no state kept between
 * calls. Utf8ToUtf16 lets DecodeUtf8 take a sequence and hands the result to AppendUtf16;
 * Utf16ToUtf8 joins surrogate pairs itself and hands each code point to AppendUtf8. The append
 * helpers check nothing, so both loops must give them valid code points or the replacement
 * character.
 */
#include "platform/utf_text.h"

#include <cstdint>

namespace platform {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        // Each byte after the first carries six bits: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // What is left after the subtraction fits 20 bits, ten per surrogate: U+1F600 leaves 0xF600
    // and becomes D83D DE00.
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Decodes one sequence at text[index], advancing index past what was consumed.
char32_t DecodeUtf8(std::string_view text, size_t& index) {
    const auto lead = static_cast<uint8_t>(text[index++]);
    if (lead < 0x80) {
        return lead;
    }
    size_t continuationCount = 0;
    char32_t codePoint = 0;
    char32_t smallestAllowed = 0;
    if ((lead & 0xE0) == 0xC0) {
        continuationCount = 1;
        codePoint = lead & 0x1F;
        smallestAllowed = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuationCount = 2;
        codePoint = lead & 0x0F;
        smallestAllowed = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuationCount = 3;
        codePoint = lead & 0x07;
        smallestAllowed = 0x10000;
    } else {
        return ReplacementCharacter;
    }
    for (size_t i = 0; i < continuationCount; ++i) {
        // The offending byte is not consumed, so the next call decodes it afresh: E2 41 gives
        // U+FFFD and then 'A'.
        if (index >= text.size() || (static_cast<uint8_t>(text[index]) & 0xC0) != 0x80) {
            return ReplacementCharacter;
        }
        codePoint = (codePoint << 6) | (static_cast<uint8_t>(text[index++]) & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below 0x80), values past the Unicode range and
    // encoded surrogates such as ED A0 80, which would give 0xD800.
    if (codePoint < smallestAllowed || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return ReplacementCharacter;
    }
    return codePoint;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Exact for ASCII; other text makes the string grow, since one unit can need three bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // The low half is taken only when it follows at once; otherwise the next unit is judged on
        // its own in the next pass.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t low = text[++i];
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, ReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        AppendUtf16(out, DecodeUtf8(text, index));
    }
    return out;
}

} // namespace platform
