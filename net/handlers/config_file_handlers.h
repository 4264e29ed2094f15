#pragma once

#include <cstdint>

// Server packet handlers: The server-stored configuration files: a file from the server and the logout
// confirmation. Each reads its packet through PacketReader; the packet is valid only during the call.
void HandleConfigFilePacket(const uint8_t* packet);
void HandleLogoutConfirmPacket(const uint8_t* packet);
