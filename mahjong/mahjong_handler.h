#pragma once

#include "net/packet_handler.h"

#include <cstdint>

class MahjongGame;

// The mahjong table packet (0xDA): reads it through its PacketReader and reports what it found.
PacketStatus HandleMahjongPacket(PacketReader& packet);

// The rest of a mahjong packet (from its fields after the sub-command) applied to the open game,
// which the packet named; the whole packet is checked before the game changes.
PacketStatus ApplyMahjongCommand(MahjongGame& game, uint16_t subcommand, PacketReader& packet);
