#pragma once

#include "net/packet_handler.h"

// The server asks the player for a line of text: a prompt answered from the speech line, or a
// text entry window.
PacketStatus HandleTextEntryPacket(PacketReader& packet);
PacketStatus HandlePromptPacket(PacketReader& packet);
PacketStatus HandleUnicodePromptPacket(PacketReader& packet);
