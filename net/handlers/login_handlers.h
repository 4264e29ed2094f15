#pragma once

#include <cstdint>

// Server packet handlers: The handlers of the login flow and the session state: refusals, server and
// character lists, the relay, the login confirmation and entry into the world, map and season changes,
// features and version requests. Each reads its packet through PacketReader; the packet is valid only during
// the call.
void HandleLoginConfirmPacket(const uint8_t* packet);
void HandleLoginErrorPacket(const uint8_t* packet);
void HandleLoginCompletePacket(const uint8_t* packet);
void HandleMapChangePacket(const uint8_t* packet);
void HandleSingleServerLoginPacket(const uint8_t* packet);
void HandleLoginRefusedPacket(const uint8_t* packet);
void HandleCharacterFailedPacket(const uint8_t* packet);
void HandleCharacterListUpdatePacket(const uint8_t* packet);
void HandleRelayPacket(const uint8_t* packet);
void HandleServerListPacket(const uint8_t* packet);
void HandleCharacterListPacket(const uint8_t* packet);
void HandleObjectHelpTextPacket(const uint8_t* packet);
void HandleFeatureFlagsPacket(const uint8_t* packet);
void HandleQuestArrowPacket(const uint8_t* packet);
void HandleIgnoredLoginPacket(const uint8_t* packet);
void HandleSeasonPacket(const uint8_t* packet);
void HandleVersionRequestPacket(const uint8_t* packet);
void HandleValueVersionRequestPacket(const uint8_t* packet);
void HandleUpdateRangePacket(const uint8_t* packet);
