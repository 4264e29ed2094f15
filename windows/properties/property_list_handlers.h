#pragma once

#include "net/packet_handler.h"

// Server packet handlers: an object's property list and the news of a newer revision of it.
// Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandlePropertyListPacket(PacketReader& packet);
PacketStatus HandlePropertyRevisionPacket(PacketReader& packet);
