#pragma once

#include <cstdint>

// Server packet handlers: The extended command envelope 0xBF and its sub-commands.
// Each reads its packet through PacketReader; the packet is valid only during the call.
void HandleExtendedPacket(const uint8_t* packet);
