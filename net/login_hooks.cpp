#include "net/login_hooks.h"

NetLoginHooks& TheNetLoginHooks() {
    static NetLoginHooks hooks;
    return hooks;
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
