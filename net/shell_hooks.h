#pragma once

class PacketWriter;

// What the packet builders ask of the application. The shell fills this at start-up; an empty hook
// writes nothing.
struct NetShellHooks {
    // The shell's FillSystemInfoPacket: the hardware summary as packet 0xD9.
    void (*fillSystemInfoPacket)(PacketWriter& packet) = nullptr;
};
NetShellHooks& TheNetShellHooks();
