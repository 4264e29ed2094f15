#pragma once

#include "net/packet_handler.h"

// The secure trade between the player and another: opened, closed, its checks changed.
PacketStatus HandleTradePacket(PacketReader& packet);
