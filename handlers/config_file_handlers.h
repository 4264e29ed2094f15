#pragma once

#include "net/packet_handler.h"

// Server packet handlers: The server-stored configuration files: a file from the server and the logout
// confirmation. Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandleConfigFilePacket(PacketReader& packet);
PacketStatus HandleLogoutConfirmPacket(PacketReader& packet);
