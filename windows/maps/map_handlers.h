#pragma once

#include "net/packet_handler.h"

// A map item's course window and the pins the server adds, moves and removes on it.
PacketStatus HandleMapDetailsPacket(PacketReader& packet);
PacketStatus HandleMapPinsPacket(PacketReader& packet);
