#pragma once

#include <cstdint>

// Server packets of chat and messaging, routed here by the dispatcher.
void HandleUnicodeSpeechPacket(const uint8_t* packet); // 0xAE
void HandleChatPacket(const uint8_t* packet);          // 0xB2
void HandleChatTextPacket(const uint8_t* packet);      // 0xB3
void HandleGmPageDetails(const uint8_t* packet);       // 0xC3
void HandleGmQueueCount(const uint8_t* packet);        // 0xCB
