#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

class PacketWriter;

// Client packets of trade, books, bulletin boards and maps. Builders with a caller's list or
// texts need a writer of MaxPacketLength bytes; lists are cut to fit a packet.

struct BoughtItem {
    uint8_t layer = 0;
    uint32_t serial = 0;
    uint16_t amount = 0;
};

struct SoldItem {
    uint32_t serial = 0;
    uint16_t amount = 0;
};

void BuildBuyItemsPacket(PacketWriter& packet, uint32_t vendorSerial, uint8_t flag,
                         std::span<const BoughtItem> items);
void BuildSellItemsPacket(PacketWriter& packet, uint32_t vendorSerial, std::span<const SoldItem> items);
void BuildTradeActionPacket(PacketWriter& packet, uint8_t action, uint32_t containerSerial, uint32_t value);
void BuildBookHeaderPacket(PacketWriter& packet, uint32_t bookSerial, std::string_view title,
                           std::string_view author);
void BuildBookHeaderPacketVariable(PacketWriter& packet, uint32_t bookSerial, std::string_view title,
                                   std::string_view author);
void BuildBookPageRequestPacket(PacketWriter& packet, uint32_t bookSerial, uint16_t page);
// Without a book object the packet is the id and length only.
void BuildBookPagesPacket(PacketWriter& packet, std::optional<uint32_t> bookSerial, uint16_t page,
                          std::span<const std::u16string_view> lines);
void BuildBulletinRequestPacket(PacketWriter& packet, uint8_t action, uint32_t boardSerial,
                                uint32_t messageSerial);
void BuildBulletinPostPacket(PacketWriter& packet, uint8_t action, uint32_t boardSerial,
                             uint32_t repliedToSerial, std::u16string_view subject,
                             std::span<const std::u16string_view> lines);
// x and y are window coordinates; the packet carries them less 24 and 31.
void BuildMapPlotPacket(PacketWriter& packet, uint32_t mapSerial, uint8_t action, uint8_t pin, int x, int y);
