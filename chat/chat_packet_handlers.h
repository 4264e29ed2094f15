#pragma once

#include "net/packet_handler.h"

// Server packets of chat and messaging, routed here by the dispatcher.
PacketStatus HandleUnicodeSpeechPacket(PacketReader& packet); // 0xAE
PacketStatus HandleChatPacket(PacketReader& packet);          // 0xB2
PacketStatus HandleChatTextPacket(PacketReader& packet);      // 0xB3
PacketStatus HandleGmPageDetails(PacketReader& packet);       // 0xC3
PacketStatus HandleGmQueueCount(PacketReader& packet);        // 0xCB
