/*
 * Loads keyword records from a data file, finds which of them a line of speech holds, and supplies
 * the byte encodings for text and ids. LoadSpeechKeywords fills one shared list that
 * MatchingKeywordIds walks, so before a successful load no id matches. The matchers compare bytes
 * exactly, so the caller lower-cases the text first.
 */
#include "chat/speech_keywords.h"

#include "chat/speech_services.h"
#include "core/hook_tables.h"
#include "resources/data_file.h"

#include <algorithm>

namespace {

// A file of 65,536 ids with the longest texts stays far below this.
constexpr uint64_t SpeechFileLimit = 64u * 1024 * 1024;

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsPunctuation(char c) {
    return c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') &&
           !(c >= 'A' && c <= 'Z');
}

// The index must lie inside the text, so callers test for the ends first. Bytes of non-ASCII UTF-8
// characters are neither blank nor punctuation and count as part of a word.
bool IsWordEdge(std::string_view text, size_t at) {
    return IsSpace(text[at]) || IsPunctuation(text[at]);
}

} // namespace

namespace {

struct LoadedKeywords {
    std::vector<SpeechKeyword> keywords;
};

} // namespace

std::vector<SpeechKeyword>& SpeechKeywords() {
    return ContextObject<LoadedKeywords>().keywords;
}

std::vector<SpeechKeyword> ParseSpeechKeywords(std::span<const uint8_t> bytes) {
    std::vector<SpeechKeyword> keywords;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const auto id = static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
        const size_t length = static_cast<size_t>(bytes[at + 2] << 8 | bytes[at + 3]);
        // A record cut off by the end of the data stops the parse; the records before it are kept.
        if (at + 4 + length > bytes.size()) {
            break;
        }
        if (length <= MaxKeywordLength && id <= MaxKeywordId) {
            keywords.push_back(
                {std::string(reinterpret_cast<const char*>(bytes.data() + at + 4), length), id});
        }
        // Skipped records advance too, or the next header would be read from the middle of a text.
        at += 4 + length;
    }
    return keywords;
}

void LoadSpeechKeywords() {
    std::vector<uint8_t> bytes;
    // When nothing is read, the list loaded before stays as it was.
    if (DataFile::ReadWhole("speech.mul", bytes, SpeechFileLimit) == 0) {
        return;
    }
    SpeechKeywords() = ParseSpeechKeywords(bytes);
}

bool MatchWholeWord(std::string_view text, std::string_view word) {
    if (word.empty()) {
        return false;
    }
    // The search resumes one byte further on, so overlapping hits are tried as well. In "concat
    // cat" the word "cat" fails at 3, after an 'n', and matches at 7.
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || IsWordEdge(text, at - 1)) && (end == text.size() || IsWordEdge(text, end))) {
            return true;
        }
    }
    return false;
}

// The number of stars picks the rule: none wants the whole text, one an ending or a beginning, two
// a whole word. So "*bank" matches "my bank", while "*bank*" also matches "bank, please".
bool MatchesKeyword(std::string_view text, std::string_view keyword) {
    switch (std::count(keyword.begin(), keyword.end(), '*')) {
    case 0:
        return text == keyword;
    case 1:
        if (keyword.front() == '*') {
            return text.ends_with(keyword.substr(1));
        }
        // A star anywhere but first: what comes before the last character is a prefix.
        return text.starts_with(keyword.substr(0, keyword.size() - 1));
    case 2:
        return keyword.size() >= 2 && MatchWholeWord(text, keyword.substr(1, keyword.size() - 2));
    default:
        return false;
    }
}

std::vector<uint16_t> MatchingKeywordIds(std::string_view lowerText) {
    std::vector<uint16_t> ids;
    for (const SpeechKeyword& keyword : SpeechKeywords()) {
        // An empty keyword would otherwise equal an empty line.
        if (!keyword.text.empty() && MatchesKeyword(lowerText, keyword.text)) {
            ids.push_back(keyword.id);
        }
    }
    // Several keywords may share an id, and unique drops only neighbours, so the sort must come
    // first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            bytes.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | unit >> 6));
            bytes.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xE0 | unit >> 12));
            bytes.push_back(static_cast<char>(0x80 | (unit >> 6 & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return bytes;
}

std::vector<uint8_t> PackTwelveBitValues(std::span<const uint16_t> values) {
    // Rounds up to whole bytes: one value takes 2, two take 3, three take 5. The values 0x123 and
    // 0x456 become 12 34 56, sharing the middle byte.
    std::vector<uint8_t> bytes((12 * values.size() + 4) / 8, 0);
    for (size_t i = 0; i < values.size(); ++i) {
        const uint16_t value = values[i] & 0x0FFF;
        const size_t bit = 12 * i;
        if (bit % 8 == 0) {
            bytes[bit / 8] = static_cast<uint8_t>(value >> 4);
            bytes[bit / 8 + 1] |= static_cast<uint8_t>((value & 0x0F) << 4);
        } else {
            bytes[bit / 8] |= static_cast<uint8_t>(value >> 8);
            bytes[bit / 8 + 1] = static_cast<uint8_t>(value);
        }
    }
    return bytes;
}
