#pragma once

#include "net/packet_handler.h"

#include <cstdint>

class MahjongGame;

// Server packet handlers: Object property lists, house designs and the mahjong table.
// Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandlePropertyListPacket(PacketReader& packet);
PacketStatus HandleCustomHousePacket(PacketReader& packet);
PacketStatus HandleMahjongPacket(PacketReader& packet);
PacketStatus HandlePropertyRevisionPacket(PacketReader& packet);

// The rest of a mahjong packet (from its fields after the sub-command) applied to the open game,
// which the packet named; the whole packet is checked before the game changes.
PacketStatus ApplyMahjongCommand(MahjongGame& game, uint16_t subcommand, PacketReader& packet);
