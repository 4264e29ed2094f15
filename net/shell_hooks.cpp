#include "net/shell_hooks.h"

NetShellHooks& TheNetShellHooks() {
    static NetShellHooks hooks;
    return hooks;
}

void ShellFillSystemInfoPacket(PacketWriter& packet) {
    if (auto hook = TheNetShellHooks().fillSystemInfoPacket) {
        hook(packet);
    }
}
