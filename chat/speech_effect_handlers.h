#pragma once

#include "net/packet_handler.h"

#include <cstdint>

// Server packet handlers: Speech, effects, sound and weather.
// Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandleAsciiSpeechPacket(PacketReader& packet);
PacketStatus HandleSoundPacket(PacketReader& packet);
PacketStatus HandleWeatherPacket(PacketReader& packet);
PacketStatus HandleIgnoredPairPacket(PacketReader& packet);
PacketStatus HandleMusicPacket(PacketReader& packet);
PacketStatus HandleEffectPacket(PacketReader& packet);
PacketStatus HandleSequencePacket(PacketReader& packet);
PacketStatus HandleHuedEffectPacket(PacketReader& packet);
PacketStatus HandleLocalizedMessagePacket(PacketReader& packet);
PacketStatus HandleParticleEffectPacket(PacketReader& packet);
PacketStatus HandleLocalizedAffixPacket(PacketReader& packet);
