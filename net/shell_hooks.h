#pragma once

#include <cstdint>

// What the packet builders ask of the application. The shell fills this at start-up; an empty hook
// writes nothing.
struct NetShellHooks {
    void (*fillSystemInfoPacket)(uint8_t* packet) = nullptr;
};
NetShellHooks& TheNetShellHooks();

// The shell's FillSystemInfoPacket: the hardware summary as packet 0xD9.
void ShellFillSystemInfoPacket(uint8_t* packet);
