#pragma once

#include <cstdint>

// Server packet handlers: Speech, effects, sound and weather.
// Each reads its packet through PacketReader; the packet is valid only during the call.
void HandleAsciiSpeechPacket(const uint8_t* packet);
void HandleSoundPacket(const uint8_t* packet);
void HandleWeatherPacket(const uint8_t* packet);
void HandleIgnoredPairPacket(const uint8_t* packet);
void HandleMusicPacket(const uint8_t* packet);
void HandleEffectPacket(const uint8_t* packet);
void HandleSequencePacket(const uint8_t* packet);
void HandleHuedEffectPacket(const uint8_t* packet);
void HandleLocalizedMessagePacket(const uint8_t* packet);
void HandleParticleEffectPacket(const uint8_t* packet);
void HandleLocalizedAffixPacket(const uint8_t* packet);
