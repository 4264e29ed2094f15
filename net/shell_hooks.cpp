#include "net/shell_hooks.h"

NetShellHooks& TheNetShellHooks() {
    static NetShellHooks hooks;
    return hooks;
}

void ShellFillSystemInfoPacket(uint8_t* packet) {
    if (auto hook = TheNetShellHooks().fillSystemInfoPacket) {
        hook(packet);
    }
}
