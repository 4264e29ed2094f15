#pragma once

#include "core/live_objects.h"

class Gump;

// State of the login flow that the connection layer reads and writes; whether the flow runs is
// NetworkState::LoginFlowActive.
extern bool GameServerJoined;
// The waiting box the login screens show and replace.
extern Weak<Gump> LoginMessageGump;

// Cancels a drag and opens the "Connection lost" box unless it is open; the box becomes the login
// screens' message box.
void OpenConnectionLostBox();
