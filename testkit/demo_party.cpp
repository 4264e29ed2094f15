/*
 * Answers profile, paperdoll and party requests for one player out of a DemoPartyState that the
 * caller keeps between calls. AnswerDemoPartyRequest picks the handler by the packet's first byte
 * and sets handled; the profile and party handlers read further fields, update the state and
 * return the packets to send. The party lives in members, leader first, and is empty outside a
 * party; an invitation is pending while invitingLeader is nonzero. DemoPartyInvitation only builds
 * packets, so its caller must set invitingLeader for an acceptance to count.
 */
#include "testkit/demo_party.h"

#include "testkit/demo_packet_reads.h"
#include "testkit/demo_speech.h"
#include "testkit/demo_status.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

#include <algorithm>

namespace testkit {

namespace {

constexpr uint32_t PaperdollBit = 0x80000000u;
constexpr uint16_t PartySubcommand = 6;
constexpr size_t PaperdollTitleWidth = 60;
constexpr uint8_t PaperdollCanLift = 0x02;

// Reads big-endian units up to a zero unit or the end of the packet; a lone last byte is dropped,
// and a start past the end gives an empty text.
std::u16string ReadUnicode(const std::vector<uint8_t>& packet, size_t at) {
    std::u16string text;
    for (; at + 2 <= packet.size(); at += 2) {
        const char16_t unit = ReadU16(packet, at);
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

std::vector<uint8_t> ProfileReply(uint32_t serial, const std::string& title, const std::u16string& about,
                                  const std::u16string& own) {
    ServerPayload reply;
    reply.U32(serial).Text(title, title.size() + 1).Unicode(about).Unicode(own);
    return MakeServerPacket(0xB8, reply.Bytes());
}

std::vector<uint8_t> Paperdoll(uint32_t serial, const std::string& title, uint8_t flags) {
    ServerPayload doll;
    doll.U32(serial).Text(title, PaperdollTitleWidth).U8(flags);
    return MakeServerPacket(0x88, doll.Bytes());
}

std::vector<std::vector<uint8_t>> AnswerProfile(const std::vector<uint8_t>& request, uint32_t player,
                                                const std::string& name, DemoPartyState& state) {
    // A packet too short to hold a mode gets 0xFF, which matches neither the update nor the
    // request below.
    const uint8_t mode = request.size() > 3 ? request[3] : 0xFF;
    const uint32_t serial = ReadU32(request, 4);
    if (mode == 1 && serial == player && request.size() >= 12) {
        const size_t units = ReadU16(request, 10);
        std::u16string text;
        // The announced count is not enough on its own: with a count of 5 in a 16-byte packet, the
        // length test stops the loop after two units.
        for (size_t i = 0; i < units && 12 + 2 * i + 2 <= request.size(); ++i) {
            text.push_back(ReadU16(request, 12 + 2 * i));
        }
        state.profileText = text;
        return {};
    }
    if (mode != 0) {
        return {};
    }
    if (serial == player) {
        return {ProfileReply(serial, name + ", a visitor", u"Seen in the demo world.", state.profileText)};
    }
    if (serial == DemoVillagerSerial) {
        return {ProfileReply(serial, "The villager", u"She keeps the market square.", u"")};
    }
    return {ProfileReply(serial, "A resident", u"", u"")};
}

// A new party's member list, then the statuses that name the demo members in the roster, then the
// leader's or the villager's greeting on the party line, which shows the sender's roster name.
std::vector<std::vector<uint8_t>> JoinedParty(const std::vector<uint32_t>& members, uint32_t speaker,
                                              std::u16string_view greeting) {
    std::vector<std::vector<uint8_t>> answers{PartyMemberListPacket(members)};
    for (const uint32_t member : members) {
        // The player's own serial matches neither test, so no status for the player goes out here.
        if (member == DemoVillagerSerial) {
            answers.push_back(DemoVillagerStatus(member));
        } else if (member == DemoGuardSerial) {
            answers.push_back(DemoGuardStatus(member));
        }
    }
    answers.push_back(PartyMessagePacket(4, speaker, greeting));
    return answers;
}

// The villager's invitation at the world's entry is accepted into her party; Add New Member outside
// a party makes the player lead one with her. Leaving ends the party, and the guard then invites the
// player into a party of his own.
std::vector<std::vector<uint8_t>> AnswerParty(const std::vector<uint8_t>& request, uint32_t player,
                                              DemoPartyState& state) {
    const uint8_t command = request.size() > 5 ? request[5] : 0;
    switch (command) {
    case 1:
        if (state.members.empty()) {
            // The leader goes first, since the removal below takes members.front() as the leader.
            state.members = {player, DemoVillagerSerial};
            return JoinedParty(state.members, DemoVillagerSerial, u"Glad to travel with you!");
        }
        return {};
    case 2: {
        if (state.members.empty()) {
            return {};
        }
        const uint32_t removed = ReadU32(request, 6);
        // In {player, villager}, removing the villager leaves {player} and the party goes on,
        // while removing the player ends it. In {guard, player}, removing either one ends it.
        const bool partyEnds = removed == player || removed == state.members.front();
        std::vector<uint32_t> remaining;
        std::copy_if(state.members.begin(), state.members.end(), std::back_inserter(remaining),
                     [&](uint32_t member) { return member != removed; });
        state.members = partyEnds ? std::vector<uint32_t>{} : remaining;
        // members must already be the new list here: the packet is built from those who stay, or
        // from an empty list when the party ends.
        std::vector<std::vector<uint8_t>> answers{PartyMemberRemovedPacket(removed, state.members)};
        if (partyEnds) {
            // Without this, command 8 would have no leader to compare with, and accepting the
            // guard's invitation would get no answer.
            state.invitingLeader = DemoGuardSerial;
            for (std::vector<uint8_t>& invitation : DemoPartyInvitation(DemoGuardSerial)) {
                answers.push_back(std::move(invitation));
            }
        }
        return answers;
    }
    case 3:
    case 4: {
        // Command 3 has four more bytes before its text, which are not read. The line comes back
        // under the same command with the player as speaker.
        const size_t textAt = command == 3 ? 10 : 6;
        if (state.members.empty()) {
            return {};
        }
        return {PartyMessagePacket(command, player, ReadUnicode(request, textAt))};
    }
    case 8:
        // The zero test is needed because a packet cut off before the serial reads as 0, which
        // would equal the 0 that means no invitation.
        if (state.invitingLeader != 0 && ReadU32(request, 6) == state.invitingLeader) {
            const uint32_t leader = state.invitingLeader;
            state.members = {leader, player};
            // Clearing it makes an invitation good for one acceptance; the local leader still
            // holds the value that picks the greeting.
            state.invitingLeader = 0;
            return JoinedParty(state.members, leader,
                               leader == DemoGuardSerial ? u"Stay close and keep watch."
                                                         : u"Glad to travel with you!");
        }
        return {};
    default:
        return {};
    }
}

} // namespace

std::vector<std::vector<uint8_t>> DemoPartyInvitation(uint32_t leader) {
    const std::u16string who = leader == DemoGuardSerial ? u"The guard" : u"Mira";
    return {
        PartyInvitationPacket(leader),
        DemoSystemLine(who + u" invites you to join the party. Type /accept to join or /decline to refuse.")};
}

std::vector<std::vector<uint8_t>> AnswerDemoPartyRequest(const std::vector<uint8_t>& request, uint32_t player,
                                                         const std::string& name, DemoPartyState& state,
                                                         bool& handled) {
    handled = false;
    if (request.empty()) {
        return {};
    }
    // For example, 0x80002003 asks for the paperdoll of serial 0x2003. Without the top bit, the
    // packet stays unhandled.
    if (request[0] == 0x06 && (ReadU32(request, 1) & PaperdollBit) != 0) {
        handled = true;
        const uint32_t serial = ReadU32(request, 1) & ~PaperdollBit;
        if (serial == player) {
            return {Paperdoll(serial, name + ", a visitor", PaperdollCanLift)};
        }
        if (serial == DemoVillagerSerial || serial == DemoGuardSerial) {
            return {Paperdoll(serial, serial == DemoGuardSerial ? "The guard" : "The villager", 0)};
        }
        // An unknown serial gets no paperdoll, yet the packet still counts as handled.
        return {};
    }
    if (request[0] == 0xB8) {
        handled = true;
        return AnswerProfile(request, player, name, state);
    }
    if (request[0] == 0xBF && ReadU16(request, 3) == PartySubcommand) {
        handled = true;
        return AnswerParty(request, player, state);
    }
    return {};
}

} // namespace testkit
