#pragma once

#include "net/packet_handler.h"

// Server packet handlers: Server-described windows, targets, trade and shops.
// Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandleShopDonePacket(PacketReader& packet);
PacketStatus HandleMapPinsPacket(PacketReader& packet);
PacketStatus HandleBookPagesPacket(PacketReader& packet);
PacketStatus HandleTargetPacket(PacketReader& packet);
PacketStatus HandleTradePacket(PacketReader& packet);
PacketStatus HandleBulletinPacket(PacketReader& packet);
PacketStatus HandleShopBuyListPacket(PacketReader& packet);
PacketStatus HandleMenuPacket(PacketReader& packet);
PacketStatus HandlePaperdollPacket(PacketReader& packet);
PacketStatus HandleSignPacket(PacketReader& packet);
PacketStatus HandleMapDetailsPacket(PacketReader& packet);
PacketStatus HandleBookHeaderPacket(PacketReader& packet);
PacketStatus HandleHuePickerPacket(PacketReader& packet);
PacketStatus HandleMultiTargetPacket(PacketReader& packet);
PacketStatus HandlePromptPacket(PacketReader& packet);
PacketStatus HandleShopSellListPacket(PacketReader& packet);
PacketStatus HandleWebPagePacket(PacketReader& packet);
PacketStatus HandleTipPacket(PacketReader& packet);
PacketStatus HandleTextEntryPacket(PacketReader& packet);
PacketStatus HandleGenericGumpPacket(PacketReader& packet);
PacketStatus HandleObjectListTargetPacket(PacketReader& packet);
PacketStatus HandleUnicodePromptPacket(PacketReader& packet);
PacketStatus HandleBookHeaderVariablePacket(PacketReader& packet);
