#pragma once

#include <cstdint>

// Server packet handlers: World-edit packets, the map-block check and the transfer log.
// Each reads its packet through PacketReader; the packet is valid only during the call.
void HandleIgnored3EPacket(const uint8_t* packet);
void HandleEditStaticsBlockPacket(const uint8_t* packet);
void HandleEditMapBlockPacket(const uint8_t* packet);
void HandleEditTileDataPacket(const uint8_t* packet);
void HandleEditArtPacket(const uint8_t* packet);
void HandleEditBlock43Packet(const uint8_t* packet);
void HandleEditBlock44Packet(const uint8_t* packet);
void HandleIgnored45Packet(const uint8_t* packet);
void HandleRegionPacket(const uint8_t* packet);
void HandleEditMultiPacket(const uint8_t* packet);
void HandleEditSkillPacket(const uint8_t* packet);
void HandleMapBlockCheckPacket(const uint8_t* packet);
void HandleTransferLogPacket(const uint8_t* packet);
