/*
 * Declares the handlers for server packets about world items, containers, dragged and dropped
 * items, equipment, light levels, game time and mobiles. They share one signature, so a caller can
 * treat them alike. The reader comes by non-const reference, so a handler works on the caller's
 * own reader and not on a copy.
 */
#pragma once

#include "net/packet_handler.h"

// Server packet handlers: World objects and containers.
// Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandleWorldItemPacket(PacketReader& packet);
PacketStatus HandleDeleteObjectPacket(PacketReader& packet);
PacketStatus HandleDragEffectPacket(PacketReader& packet);
PacketStatus HandleOpenContainerPacket(PacketReader& packet);
PacketStatus HandleContainerItemPacket(PacketReader& packet);
PacketStatus HandleLiftRejectPacket(PacketReader& packet);
PacketStatus HandleLiftEndPacket(PacketReader& packet);
PacketStatus HandleDropAcceptedPacket(PacketReader& packet);
PacketStatus HandleEquipItemPacket(PacketReader& packet);
PacketStatus HandleContainerContentsPacket(PacketReader& packet);
PacketStatus HandlePersonalLightPacket(PacketReader& packet);
PacketStatus HandleGlobalLightPacket(PacketReader& packet);
PacketStatus HandleGameTimePacket(PacketReader& packet);
PacketStatus HandleCorpseEquipmentPacket(PacketReader& packet);
PacketStatus HandleMobileMarkPacket(PacketReader& packet);
