#pragma once

#include <cstdint>
#include <vector>

namespace testkit {

// What the demo server answers to the buttons of the player's own paperdoll: the war or peace mode
// the player asked for (warMode keeps it), a line that the player belongs to no guild, and a line for
// the deeds button above the figure. Nothing for other packets.
std::vector<std::vector<uint8_t>> DemoPaperdollAnswers(const std::vector<uint8_t>& packet,
                                                       uint32_t playerSerial, bool& warMode);

} // namespace testkit
