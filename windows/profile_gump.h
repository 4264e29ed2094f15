#pragma once

#include "net/packet_handler.h"

// The profile packet 0xB8: opens or reuses the profile window.
PacketStatus OpenProfileGump(PacketReader& packet);
