#pragma once

#include "net/packet_handler.h"

#include <cstdint>

// Server packet handlers of the login flow: refusals and errors, the server list and the relay to a
// game server, the character lists and character errors. Each reads its packet through its
// PacketReader and reports what it found.
PacketStatus HandleLoginRefusedPacket(PacketReader& packet);
PacketStatus HandleLoginErrorPacket(PacketReader& packet);
PacketStatus HandleServerListPacket(PacketReader& packet);
PacketStatus HandleRelayPacket(PacketReader& packet);
PacketStatus HandleCharacterListPacket(PacketReader& packet);
PacketStatus HandleSingleServerLoginPacket(PacketReader& packet);
PacketStatus HandleCharacterListUpdatePacket(PacketReader& packet);
PacketStatus HandleCharacterFailedPacket(PacketReader& packet);

// The window title of the login flow: the account name and last name, and the shard once a game
// server was joined.
void SetLoginWindowTitle();
// Hours between a server's time zone and the local one (both in hours east of UTC).
int32_t ServerTimeDifference(int8_t serverZone, int32_t localZone);
