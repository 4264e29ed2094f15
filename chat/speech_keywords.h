#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The speech keywords of "speech.mul": records of a big-endian u16 id, a big-endian u16 length and
// that many bytes of lower-case text, back to back. The server learns which keywords a line holds
// from the ids sent in front of it.

inline constexpr size_t MaxKeywordLength = 255;
inline constexpr uint16_t MaxKeywordId = 4095;

struct SpeechKeyword {
    std::string text;
    uint16_t id = 0;
};

std::vector<SpeechKeyword>& SpeechKeywords();
// The records while a whole record lies inside the bytes. A keyword longer than 255 bytes or with an
// id beyond 12 bits could not be matched or sent as the server reads it, and is skipped.
std::vector<SpeechKeyword> ParseSpeechKeywords(std::span<const uint8_t> bytes);

// Whether the keyword (stars included) matches the lower-cased UTF-8 text.
bool MatchesKeyword(std::string_view text, std::string_view keyword);
// Whether the word occurs in the text between the text's ends, blanks or punctuation.
bool MatchWholeWord(std::string_view text, std::string_view word);
// The ids of every matching keyword, ascending, each once.
std::vector<uint16_t> MatchingKeywordIds(std::string_view lowerText);

// UTF-8 of each unit on its own (surrogate halves are not combined).
std::string EncodeUtf8(std::u16string_view text);
// The values as 12-bit big-endian fields one after another, the last nibble zero when odd.
std::vector<uint8_t> PackTwelveBitValues(std::span<const uint16_t> values);
