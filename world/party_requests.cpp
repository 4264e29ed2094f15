/*
 * Builds and sends the player's party commands. Each packet starts in BeginPartyCommand with the
 * extended subcommand and the command byte, followed by a serial, a text or the loot flag. Answers
 * to an invitation take the leader's serial from TheParty(), so it must still be there when they
 * are sent.
 */
#include "world/party_requests.h"

#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "world/party_roster.h"

namespace {

using namespace PartyCommand;

void BeginPartyCommand(PacketWriter& packet, uint8_t command) {
    PacketBeginExtended(packet, PartySubcommand);
    PacketWriteByte(packet, command);
}

void SendSerialCommand(uint8_t command, uint32_t serial) {
    // Ten bytes: the serial takes four, the command byte one and the extended opening five.
    PacketWriter packet(10);
    BeginPartyCommand(packet, command);
    PacketWriteUInt32(packet, serial);
    SendPacket(packet);
}

// Big-endian UTF-16 up to the first NUL and at most limit characters, then the NUL.
void WritePartyText(PacketWriter& packet, std::u16string_view text, size_t limit) {
    // Without a NUL, find gives npos and substr keeps the whole text; the limit below does not
    // count the closing NUL.
    text = text.substr(0, text.find(u'\0'));
    for (const char16_t unit : text.substr(0, limit)) {
        PacketWriteUInt16(packet, static_cast<uint16_t>(unit));
    }
    PacketWriteUInt16(packet, 0);
}

} // namespace

void SendPartyAddMember(uint32_t serial) {
    SendSerialCommand(AddMember, serial);
}

void SendPartyRemoveMember(uint32_t serial) {
    SendSerialCommand(RemoveMember, serial);
}

void SendPartyPrivateMessage(std::u16string_view text, uint32_t serial) {
    PacketWriter packet;
    BeginPartyCommand(packet, PrivateMessage);
    PacketWriteUInt32(packet, serial);
    WritePartyText(packet, text, MaxPrivatePartyText);
    SendPacket(packet);
}

void SendPartyPublicMessage(std::u16string_view text) {
    PacketWriter packet;
    BeginPartyCommand(packet, PublicMessage);
    WritePartyText(packet, text, MaxPublicPartyText);
    SendPacket(packet);
}

void SendPartyLootFlag() {
    PacketWriter packet(7);
    BeginPartyCommand(packet, LootPermission);
    PacketWriteByte(packet, TheParty().lootFlag);
    SendPacket(packet);
}

// Sends two packets, the acceptance first. Neither answer changes the party state, so
// invitationPending stays as it was.
void SendPartyAcceptInvitation() {
    SendSerialCommand(AcceptInvitation, TheParty().invitingLeader);
    SendPartyLootFlag();
}

void SendPartyDeclineInvitation() {
    SendSerialCommand(DeclineInvitation, TheParty().invitingLeader);
}
