#pragma once

#include "net/packet_handler.h"

// The server asks for a target: plain, with a multi to place, or with a list of objects to place.
PacketStatus HandleTargetPacket(PacketReader& packet);
PacketStatus HandleMultiTargetPacket(PacketReader& packet);
PacketStatus HandleObjectListTargetPacket(PacketReader& packet);
