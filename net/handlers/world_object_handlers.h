#pragma once

#include <cstdint>

// Server packet handlers: World objects and containers.
// Each reads its packet through PacketReader; the packet is valid only during the call.
void HandleWorldItemPacket(const uint8_t* packet);
void HandleDeleteObjectPacket(const uint8_t* packet);
void HandleDragEffectPacket(const uint8_t* packet);
void HandleOpenContainerPacket(const uint8_t* packet);
void HandleContainerItemPacket(const uint8_t* packet);
void HandleLiftRejectPacket(const uint8_t* packet);
void HandleLiftEndPacket(const uint8_t* packet);
void HandleDropAcceptedPacket(const uint8_t* packet);
void HandleEquipItemPacket(const uint8_t* packet);
void HandleContainerContentsPacket(const uint8_t* packet);
void HandlePersonalLightPacket(const uint8_t* packet);
void HandleGlobalLightPacket(const uint8_t* packet);
void HandleGameTimePacket(const uint8_t* packet);
void HandleCorpseEquipmentPacket(const uint8_t* packet);
void HandleMobileMarkPacket(const uint8_t* packet);
