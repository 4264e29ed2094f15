#pragma once

#include "net/packet_handler.h"

#include <cstdint>

struct ShardSession;

// What the connection pump asks of the floors above it: where a received packet goes, the connects
// of the login flow and the messaging link it polls, what a lost connection shows, and the two
// halves of a switch to another session. The handlers, the login screens, the messenger and the
// world view fill these at start-up; an empty hook does nothing, or answers "no handler".
struct ConnectionPump {
    // The handler of a received packet id, or null for an id that is ignored.
    PacketHandler (*routedHandlerFor)(uint8_t id) = nullptr;
    // Takes one look at a connect of the login flow that is under way.
    void (*pollServerConnect)() = nullptr;
    // Connects the current session to the game server the relay packet named.
    void (*connectToGameServer)(uint32_t address, uint16_t port) = nullptr;
    // The line-based messaging connection, polled last in every connection pump.
    void (*pollMessagingConnection)() = nullptr;
    // Cancels a drag and opens the "Connection lost" box unless it is open; the box becomes the login
    // screens' message box.
    void (*showConnectionLostBox)() = nullptr;
    // The view's DrawGameScreen, while a lost connection holds the main loop.
    void (*drawGameScreen)() = nullptr;
    // The two halves of a switch to another session.
    void (*resetWorldForShardSwitch)() = nullptr;
    void (*activateShardSession)(ShardSession* session) = nullptr;
};
ConnectionPump& TheConnectionPump();
