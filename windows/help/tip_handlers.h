#pragma once

#include "net/packet_handler.h"

// A tip of the day or a notice, wrapped for the tips window.
PacketStatus HandleTipPacket(PacketReader& packet);
