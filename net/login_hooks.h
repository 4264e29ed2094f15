#pragma once

#include <cstdint>

// What the network core asks of the login screens. They fill these at start-up; an empty hook does
// nothing.
struct NetLoginHooks {
    void (*connectToGameServer)(uint32_t address, uint16_t port) = nullptr;
    void (*showConnectionLostBox)() = nullptr;
};
NetLoginHooks& TheNetLoginHooks();

// Connects the current session to the game server the relay packet named.
void ConnectToGameServer(uint32_t address, uint16_t port);
// Cancels a drag and opens the "Connection lost" box unless it is open; the box becomes the login
// screens' message box.
void ShowConnectionLostBox();
