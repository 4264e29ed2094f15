#include "net/login_hooks.h"

#include "core/hook_tables.h"

NetLoginHooks& TheNetLoginHooks() {
    return HookTable<NetLoginHooks>();
}

void ConnectToGameServer(uint32_t address, uint16_t port) {
    if (auto hook = TheNetLoginHooks().connectToGameServer) {
        hook(address, port);
    }
}

void ShowConnectionLostBox() {
    if (auto hook = TheNetLoginHooks().showConnectionLostBox) {
        hook();
    }
}
