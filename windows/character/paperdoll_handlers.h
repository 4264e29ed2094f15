#pragma once

#include "net/packet_handler.h"

// A mobile's paperdoll, opened or brought back to the front.
PacketStatus HandlePaperdollPacket(PacketReader& packet);
