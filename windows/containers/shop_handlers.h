#pragma once

#include "net/packet_handler.h"

// A vendor's shop: the prices and names of what it sells, what it buys, and its closing.
PacketStatus HandleShopBuyListPacket(PacketReader& packet);
PacketStatus HandleShopSellListPacket(PacketReader& packet);
PacketStatus HandleShopDonePacket(PacketReader& packet);
