/*
 * Builds the two forms of the hue file, which differ in their text header. Speech hues all come
 * first, then all emote hues, and the number of each is left to the caller.
 */
#include "testkit/character_hues_writer.h"

#include "testkit/byte_appends.h"

#include <string_view>

namespace testkit {

namespace {

void AppendHues(std::vector<uint8_t>& bytes, const std::vector<uint16_t>& hues) {
    for (const uint16_t hue : hues) {
        AppendU16(bytes, hue);
    }
}

} // namespace

std::vector<uint8_t> CharacterHuesVersion0(const std::vector<uint16_t>& speech,
                                           const std::vector<uint16_t>& emote) {
    std::vector<uint8_t> bytes;
    AppendHues(bytes, speech);
    AppendHues(bytes, emote);
    return bytes;
}

std::vector<uint8_t> CharacterHuesVersion1(const std::vector<uint16_t>& speech,
                                           const std::vector<uint16_t>& emote) {
    // The string_view leaves out the terminating zero, so the hues start right after these seven
    // bytes.
    constexpr std::string_view header = " ver 1\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());
    AppendHues(bytes, speech);
    AppendHues(bytes, emote);
    return bytes;
}

} // namespace testkit
