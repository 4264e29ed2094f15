#pragma once

#include <cstdint>

// Server packet handlers: Object property lists, house designs and the mahjong table.
// Each reads its packet through PacketReader; the packet is valid only during the call.
void HandlePropertyListPacket(const uint8_t* packet);
void HandleCustomHousePacket(const uint8_t* packet);
void HandleMahjongPacket(const uint8_t* packet);
void HandlePropertyRevisionPacket(const uint8_t* packet);
