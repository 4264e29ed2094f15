#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The extended command 0x06 carries the party's commands both ways, each led by its command byte.
inline constexpr uint16_t PartySubcommand = 0x06;
namespace PartyCommand {
inline constexpr uint8_t AddMember = 1;
inline constexpr uint8_t RemoveMember = 2;
inline constexpr uint8_t PrivateMessage = 3;
inline constexpr uint8_t PublicMessage = 4;
inline constexpr uint8_t MemberMessage = 5;
inline constexpr uint8_t LootPermission = 6;
inline constexpr uint8_t Invitation = 7;
inline constexpr uint8_t AcceptInvitation = 8;
inline constexpr uint8_t DeclineInvitation = 9;
} // namespace PartyCommand

// The party requests; each goes out as one extended command 0x06.
// serial 0 lets the server ask the player for a target.
void SendPartyAddMember(uint32_t serial);
void SendPartyRemoveMember(uint32_t serial);
// The text goes out cut to MaxPrivatePartyText characters, with its NUL.
void SendPartyPrivateMessage(std::u16string_view text, uint32_t serial);
// The text goes out cut to MaxPublicPartyText characters, with its NUL.
void SendPartyPublicMessage(std::u16string_view text);
void SendPartyLootFlag();
// Answers the pending invitation: accepting also sends the loot flag.
void SendPartyAcceptInvitation();
void SendPartyDeclineInvitation();

// The longest texts whose packets stay within the server's 241 bytes for a party line.
inline constexpr size_t MaxPublicPartyText = 118;
inline constexpr size_t MaxPrivatePartyText = 116;
// The most characters of a received party line.
inline constexpr size_t MaxReceivedPartyText = 2048;
