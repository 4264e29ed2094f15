#pragma once

#include "net/packet_handler.h"

// Server packet handlers: The handlers of the login flow and the session state: refusals, server and
// character lists, the relay, the login confirmation and entry into the world, map and season changes,
// features and version requests. Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandleLoginConfirmPacket(PacketReader& packet);
PacketStatus HandleLoginErrorPacket(PacketReader& packet);
PacketStatus HandleLoginCompletePacket(PacketReader& packet);
PacketStatus HandleMapChangePacket(PacketReader& packet);
PacketStatus HandleSingleServerLoginPacket(PacketReader& packet);
PacketStatus HandleLoginRefusedPacket(PacketReader& packet);
PacketStatus HandleCharacterFailedPacket(PacketReader& packet);
PacketStatus HandleCharacterListUpdatePacket(PacketReader& packet);
PacketStatus HandleRelayPacket(PacketReader& packet);
PacketStatus HandleServerListPacket(PacketReader& packet);
PacketStatus HandleCharacterListPacket(PacketReader& packet);
PacketStatus HandleObjectHelpTextPacket(PacketReader& packet);
PacketStatus HandleFeatureFlagsPacket(PacketReader& packet);
PacketStatus HandleQuestArrowPacket(PacketReader& packet);
PacketStatus HandleIgnoredLoginPacket(PacketReader& packet);
PacketStatus HandleSeasonPacket(PacketReader& packet);
PacketStatus HandleVersionRequestPacket(PacketReader& packet);
PacketStatus HandleValueVersionRequestPacket(PacketReader& packet);
PacketStatus HandleUpdateRangePacket(PacketReader& packet);
