#pragma once

#include "net/packet_handler.h"
#include "world/party_requests.h"

// The party sub-command 0x06 of the extended command, read from the party command byte on.
PacketStatus HandlePartyPacket(PacketReader& packet);
