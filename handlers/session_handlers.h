#pragma once

#include "net/packet_handler.h"

#include <cstdint>

// Server packet handlers of the session state: feature flags, version requests, the object help
// text, the quest arrow, the update range and the small packets that are read and ignored. Each reads
// its packet through its PacketReader and reports what it found.
PacketStatus HandleFeatureFlagsPacket(PacketReader& packet);
PacketStatus HandleVersionRequestPacket(PacketReader& packet);
PacketStatus HandleValueVersionRequestPacket(PacketReader& packet);
PacketStatus HandleObjectHelpTextPacket(PacketReader& packet);
PacketStatus HandleQuestArrowPacket(PacketReader& packet);
PacketStatus HandleUpdateRangePacket(PacketReader& packet);
PacketStatus HandleIgnoredLoginPacket(PacketReader& packet);

// The feature word of 0xB9's flags: the new form (bit 15 set) as it stands, the old form translated.
uint32_t FeatureWordOfFlags(uint16_t flags);
