#pragma once

class PacketWriter;

// Where the packet builders get the hardware summary from. The shell fills this at start-up; an
// empty hook writes nothing.
struct SystemInfoSource {
    // The shell's FillSystemInfoPacket: the hardware summary as packet 0xD9.
    void (*fillSystemInfoPacket)(PacketWriter& packet) = nullptr;
};
SystemInfoSource& TheSystemInfoSource();
