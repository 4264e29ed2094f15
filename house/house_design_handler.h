#pragma once

#include "net/packet_handler.h"

// The server's design of a custom house (0xD8): decoded into the design cache, applied to the house
// and answered when the server asks.
PacketStatus HandleCustomHousePacket(PacketReader& packet);
