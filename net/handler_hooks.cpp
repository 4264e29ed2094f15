#include "net/handler_hooks.h"

NetHandlerHooks& TheNetHandlerHooks() {
    static NetHandlerHooks hooks;
    return hooks;
}

PacketHandler HandlerForPacket(uint8_t id) {
    if (auto hook = TheNetHandlerHooks().routedHandlerFor) {
        return hook(id);
    }
    return nullptr;
}

void ResetWorldForShardSwitch() {
    if (auto hook = TheNetHandlerHooks().resetWorldForShardSwitch) {
        hook();
    }
}

void ActivateShardSession(ShardSession* session) {
    if (auto hook = TheNetHandlerHooks().activateShardSession) {
        hook(session);
    }
}
