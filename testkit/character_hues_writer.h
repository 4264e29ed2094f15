#pragma once

#include <cstdint>
#include <vector>

namespace testkit {

// "chardata.mul" in its two forms: version 0 with five hue pairs, version 1 (" ver 1\n") with six.
std::vector<uint8_t> CharacterHuesVersion0(const std::vector<uint16_t>& speech,
                                           const std::vector<uint16_t>& emote);
std::vector<uint8_t> CharacterHuesVersion1(const std::vector<uint16_t>& speech,
                                           const std::vector<uint16_t>& emote);

} // namespace testkit
