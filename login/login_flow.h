#pragma once

#include <cstdint>

#include "core/live_objects.h"

class Gump;

// State of the login flow that the connection layer reads and writes.
extern bool LoginFlowActive;
extern bool GameServerJoined;
// The waiting box the login screens show and replace.
extern Weak<Gump> LoginMessageGump;

// Connects the current session to the game server the relay packet named.
void ConnectToGameServer(uint32_t address, uint16_t port);
