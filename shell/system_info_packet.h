#pragma once

class PacketWriter;

// Writes the system information packet 0xD9 (the hardware summary) into the caller's writer.
void FillSystemInfoPacket(PacketWriter& packet);
