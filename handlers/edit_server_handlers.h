#pragma once

#include "net/packet_handler.h"

// Server packet handlers: World-edit packets, the map-block check and the transfer log.
// Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandleIgnored3EPacket(PacketReader& packet);
PacketStatus HandleEditStaticsBlockPacket(PacketReader& packet);
PacketStatus HandleEditMapBlockPacket(PacketReader& packet);
PacketStatus HandleEditTileDataPacket(PacketReader& packet);
PacketStatus HandleEditArtPacket(PacketReader& packet);
PacketStatus HandleEditBlock43Packet(PacketReader& packet);
PacketStatus HandleEditBlock44Packet(PacketReader& packet);
PacketStatus HandleIgnored45Packet(PacketReader& packet);
PacketStatus HandleRegionPacket(PacketReader& packet);
PacketStatus HandleEditMultiPacket(PacketReader& packet);
PacketStatus HandleEditSkillPacket(PacketReader& packet);
PacketStatus HandleMapBlockCheckPacket(PacketReader& packet);
PacketStatus HandleTransferLogPacket(PacketReader& packet);
