#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// What the demo world keeps of one player's profile and party.
struct DemoPartyState {
    std::vector<uint32_t> members;
    uint32_t invitingLeader = 0;
    std::u16string profileText = u"I came to see the demo world.";
};

inline constexpr uint32_t DemoVillagerSerial = 0x2003;
inline constexpr uint32_t DemoGuardSerial = 0x2004;

// The villager's or the guard's invitation into a party of theirs (0xBF sub-command 6, party
// command 7) and the system line that tells the player of it and how to answer.
std::vector<std::vector<uint8_t>> DemoPartyInvitation(uint32_t leader);

// The demo world's answers to the profile request and update (0xB8), the paperdoll request (0x06
// with the top bit) and the party commands (0xBF sub-command 6), as whole server packets; nothing
// for any other packet. handled tells whether the packet was one of these.
std::vector<std::vector<uint8_t>> AnswerDemoPartyRequest(const std::vector<uint8_t>& request, uint32_t player,
                                                         const std::string& name, DemoPartyState& state,
                                                         bool& handled);

} // namespace testkit
