#pragma once

#include "net/packet_handler.h"

#include <cstdint>
#include <string_view>

// The party sub-command 0x06 of the extended command, read from the party command byte on.
PacketStatus HandlePartyPacket(PacketReader& packet);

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
