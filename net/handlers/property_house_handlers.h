#pragma once

#include "net/packet_handler.h"

// Server packet handlers: Object property lists, house designs and the mahjong table.
// Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandlePropertyListPacket(PacketReader& packet);
PacketStatus HandleCustomHousePacket(PacketReader& packet);
PacketStatus HandleMahjongPacket(PacketReader& packet);
PacketStatus HandlePropertyRevisionPacket(PacketReader& packet);
