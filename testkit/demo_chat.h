#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

inline constexpr uint32_t DemoPagingPlayerSerial = 0x00000777;

// What the demo world answers about its conference chat: opening the chat (0xB5) puts the player
// in the "Lobby" with two demo speakers who greet; a line typed there (0xB3) comes back with an
// answer from one of them, a private line comes back to the player as what was told; joining another
// conference moves the player there. Whole server packets.
std::vector<std::vector<uint8_t>> DemoChatAnswers(const std::vector<uint8_t>& request,
                                                  const std::string& character);

// A help request (0x9B) is answered as a staff client's queue is: one call waits, and here it is.
std::vector<std::vector<uint8_t>> DemoStaffPageAnswers(const std::vector<uint8_t>& request);
// A staff command (0x12) that resolves the call or passes it on is answered with a system line
// saying so; nothing for any other packet.
std::vector<std::vector<uint8_t>> DemoStaffCommandAnswers(const std::vector<uint8_t>& command);

} // namespace testkit
