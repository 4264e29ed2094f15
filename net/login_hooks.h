#pragma once

#include <cstdint>

// What the network core asks of the login screens. They fill these at start-up; an empty hook does
// nothing.
struct NetLoginHooks {
    // Connects the current session to the game server the relay packet named.
    void (*connectToGameServer)(uint32_t address, uint16_t port) = nullptr;
    // Takes one look at a connect of the login flow that is under way.
    void (*pollServerConnect)() = nullptr;
    // Cancels a drag and opens the "Connection lost" box unless it is open; the box becomes the login
    // screens' message box.
    void (*showConnectionLostBox)() = nullptr;
};
NetLoginHooks& TheNetLoginHooks();
