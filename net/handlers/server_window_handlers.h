/*
 * Declares the packet entry points for windows, targets, trade and shops, all with the signature
 * that PacketHandler names in net/handlers/packet_routing.h. A window usually outlives the call
 * that opens it, while the packet bytes do not, so a handler has to copy the texts and serials its
 * window needs later. Keeping the packet pointer in a window would leave it dangling once the
 * handler returns.
 */
#pragma once

#include <cstdint>

// Server packet handlers: Server-described windows, targets, trade and shops.
// Each reads its packet through PacketReader; the packet is valid only during the call.
void HandleShopDonePacket(const uint8_t* packet);
void HandleMapPinsPacket(const uint8_t* packet);
void HandleBookPagesPacket(const uint8_t* packet);
void HandleTargetPacket(const uint8_t* packet);
void HandleTradePacket(const uint8_t* packet);
void HandleBulletinPacket(const uint8_t* packet);
void HandleShopBuyListPacket(const uint8_t* packet);
void HandleMenuPacket(const uint8_t* packet);
void HandlePaperdollPacket(const uint8_t* packet);
void HandleSignPacket(const uint8_t* packet);
void HandleMapDetailsPacket(const uint8_t* packet);
void HandleBookHeaderPacket(const uint8_t* packet);
void HandleHuePickerPacket(const uint8_t* packet);
void HandleMultiTargetPacket(const uint8_t* packet);
void HandlePromptPacket(const uint8_t* packet);
void HandleShopSellListPacket(const uint8_t* packet);
void HandleWebPagePacket(const uint8_t* packet);
void HandleTipPacket(const uint8_t* packet);
void HandleTextEntryPacket(const uint8_t* packet);
void HandleGenericGumpPacket(const uint8_t* packet);
void HandleObjectListTargetPacket(const uint8_t* packet);
void HandleUnicodePromptPacket(const uint8_t* packet);
void HandleBookHeaderVariablePacket(const uint8_t* packet);
