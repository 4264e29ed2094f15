#pragma once

#include "net/packet_handler.h"

// Server packet handlers: The extended command envelope 0xBF and its sub-commands.
// Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandleExtendedPacket(PacketReader& packet);
