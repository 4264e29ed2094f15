#include "net/handler_hooks.h"

#include "core/hook_tables.h"

NetHandlerHooks& TheNetHandlerHooks() {
    return HookTable<NetHandlerHooks>();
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
