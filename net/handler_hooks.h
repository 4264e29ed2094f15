#pragma once

#include "net/packet_handler.h"

#include <cstdint>

struct ShardSession;

// What the network core asks of the packet handlers. The handlers fill these at start-up; an empty
// hook does nothing, or answers "no handler".
struct NetHandlerHooks {
    // The handler of a received packet id, or null for an id that is ignored.
    PacketHandler (*routedHandlerFor)(uint8_t id) = nullptr;
    // The two halves of a switch to another session.
    void (*resetWorldForShardSwitch)() = nullptr;
    void (*activateShardSession)(ShardSession* session) = nullptr;
};
NetHandlerHooks& TheNetHandlerHooks();
