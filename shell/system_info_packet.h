#pragma once

#include <cstdint>

// Writes the system information packet 0xD9 (the hardware summary) into the caller's buffer.
void FillSystemInfoPacket(uint8_t* packet);
