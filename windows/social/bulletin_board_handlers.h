#pragma once

#include "net/packet_handler.h"

// A bulletin board: the board itself, the summary of each message, and a message to read.
PacketStatus HandleBulletinPacket(PacketReader& packet);
