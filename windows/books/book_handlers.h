#pragma once

#include "net/packet_handler.h"

// A book's title and author, in the fixed and the counted layout, and its pages.
PacketStatus HandleBookHeaderPacket(PacketReader& packet);
PacketStatus HandleBookHeaderVariablePacket(PacketReader& packet);
PacketStatus HandleBookPagesPacket(PacketReader& packet);
