#include "chat/speech_keywords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads arbitrary bytes as "speech.mul", then matches a line made of the same bytes against every
// keyword, so stars, lengths and cut records meet the matcher and the packer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    SpeechKeywords() = ParseSpeechKeywords(bytes);
    for (const SpeechKeyword& keyword : SpeechKeywords()) {
        if (keyword.text.size() > MaxKeywordLength || keyword.id > MaxKeywordId) {
            __builtin_trap();
        }
    }
    const std::string line(reinterpret_cast<const char*>(data), std::min<size_t>(size, 512));
    const std::vector<uint16_t> ids = MatchingKeywordIds(line);
    if (!std::is_sorted(ids.begin(), ids.end())) {
        __builtin_trap();
    }
    const std::vector<uint8_t> packed = PackTwelveBitValues(ids);
    if (packed.size() != (12 * ids.size() + 4) / 8) {
        __builtin_trap();
    }
    SpeechKeywords().clear();
    return 0;
}
