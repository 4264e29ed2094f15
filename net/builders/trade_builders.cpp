/*
 * Writes the packets for buying, selling, trading, books, bulletin boards and map pins. Lists of
 * unknown length are limited to what one packet holds, and where the wire carries a count, it is
 * computed before the entries so that both agree. Book lines and bulletin texts are converted from
 * UTF-16 to UTF-8 with a byte limit, book lines ending in a NUL and bulletin texts also having a
 * length byte in front.
 */
#include "net/builders/trade_builders.h"

#include "core/utf8_text.h"
#include "net/packet_fields.h"

#include <string>

namespace {

// With its NUL a line takes at most 240 bytes, the figure BuildBookPagesPacket divides by.
constexpr int BookLineBytes = 239;
// A bulletin text and its NUL must fit the one length byte before it.
constexpr int BulletinTextBytes = 254;

bool Fits(const PacketWriter& packet, size_t bytes) {
    return packet.Position() + bytes <= MaxPacketLength;
}

void WriteBulletinText(PacketWriter& packet, std::u16string_view text) {
    // An empty text is a single length byte of 0, without a NUL. Any other text counts its NUL:
    // "Hi" is sent as 3, the two letters and 0.
    if (text.empty()) {
        PacketWriteByte(packet, 0);
        return;
    }
    const std::string utf8 = WideToUtf8Text(text, BulletinTextBytes);
    PacketWriteByte(packet, static_cast<uint8_t>(utf8.size() + 1));
    PacketWriteBytes(packet, utf8.data(), utf8.size());
    PacketWriteByte(packet, 0);
}

} // namespace

void BuildBuyItemsPacket(PacketWriter& packet, uint32_t vendorSerial, uint8_t flag,
                         std::span<const BoughtItem> items) {
    PacketBegin(packet, 0x3B);
    PacketWriteUInt32(packet, vendorSerial);
    PacketWriteByte(packet, flag);
    for (const BoughtItem& item : items) {
        // One item takes 1 + 4 + 2 = 7 bytes. Stopping before an item that does not fit keeps the
        // last record whole, and no count has to be corrected because this packet carries none.
        if (!Fits(packet, 7)) {
            break;
        }
        PacketWriteByte(packet, item.layer);
        PacketWriteUInt32(packet, item.serial);
        PacketWriteUInt16(packet, item.amount);
    }
}

void BuildSellItemsPacket(PacketWriter& packet, uint32_t vendorSerial, std::span<const SoldItem> items) {
    PacketBegin(packet, 0x9F);
    PacketWriteUInt32(packet, vendorSerial);
    // Two bytes go to the count and six to each item: with 605 bytes left, 603 / 6 gives 100
    // items. Items beyond that are dropped from the end.
    const size_t room = (MaxPacketLength - packet.Position() - 2) / 6;
    const size_t count = items.size() < room ? items.size() : room;
    PacketWriteUInt16(packet, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        PacketWriteUInt32(packet, items[i].serial);
        PacketWriteUInt16(packet, items[i].amount);
    }
}

void BuildTradeActionPacket(PacketWriter& packet, uint8_t action, uint32_t containerSerial, uint32_t value) {
    PacketBegin(packet, 0x6F);
    PacketWriteByte(packet, action);
    PacketWriteUInt32(packet, containerSerial);
    PacketWriteUInt32(packet, value);
    // The packet ends with five zero bytes for each action, whatever the value is.
    PacketWriteUInt32(packet, 0);
    PacketWriteByte(packet, 0);
}

void BuildBookHeaderPacket(PacketWriter& packet, uint32_t bookSerial, std::string_view title,
                           std::string_view author) {
    PacketBegin(packet, 0x93);
    PacketWriteUInt32(packet, bookSerial);
    PacketWriteByte(packet, 0);
    PacketWriteByte(packet, 0);
    PacketWriteUInt16(packet, 0);
    // Title and author have fixed widths here, so neither needs a length; the variable form below
    // writes one before each text.
    PacketWriteFixedText(packet, title, 60);
    PacketWriteFixedText(packet, author, 30);
}

void BuildBookHeaderPacketVariable(PacketWriter& packet, uint32_t bookSerial, std::string_view title,
                                   std::string_view author) {
    // Each text keeps below half a packet, so both always fit.
    constexpr size_t MaxText = MaxPacketLength / 2 - 16;
    // Only the local views are shortened; the caller's strings stay as they are.
    title = title.substr(0, MaxText);
    author = author.substr(0, MaxText);
    PacketBegin(packet, 0xD4);
    PacketWriteUInt32(packet, bookSerial);
    PacketWriteByte(packet, 0);
    PacketWriteByte(packet, 0);
    PacketWriteUInt16(packet, 0);
    // The length counts the NUL written after the text, so the title "Atlas" is announced as 6.
    // The author follows the same rule.
    PacketWriteUInt16(packet, static_cast<uint16_t>(title.size() + 1));
    PacketWriteBytes(packet, title.data(), title.size());
    PacketWriteByte(packet, 0);
    PacketWriteUInt16(packet, static_cast<uint16_t>(author.size() + 1));
    PacketWriteBytes(packet, author.data(), author.size());
    PacketWriteByte(packet, 0);
}

void BuildBookPageRequestPacket(PacketWriter& packet, uint32_t bookSerial, uint16_t page) {
    PacketBegin(packet, 0x66);
    PacketWriteUInt32(packet, bookSerial);
    // One page is announced per packet, both here and in BuildBookPagesPacket.
    PacketWriteUInt16(packet, 1);
    PacketWriteUInt16(packet, page);
    // A request has 0xFFFF in the place where BuildBookPagesPacket writes the number of lines, and
    // no text follows.
    PacketWriteUInt16(packet, 0xFFFF);
}

void BuildBookPagesPacket(PacketWriter& packet, std::optional<uint32_t> bookSerial, uint16_t page,
                          std::span<const std::u16string_view> lines) {
    PacketBegin(packet, 0x66);
    // Without a serial the packet ends right after its start, and page and lines are ignored.
    if (!bookSerial) {
        return;
    }
    PacketWriteUInt32(packet, *bookSerial);
    PacketWriteUInt16(packet, 1);
    PacketWriteUInt16(packet, page);
    // The room assumes lines of full length, so the count can be written before any line is
    // converted: 1000 bytes left give 998 / 240 = 4 lines, even if shorter ones would allow more.
    const size_t room = (MaxPacketLength - packet.Position() - 2) / (BookLineBytes + 1);
    const size_t count = lines.size() < room ? lines.size() : room;
    PacketWriteUInt16(packet, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const std::string utf8 = WideToUtf8Text(lines[i], BookLineBytes);
        PacketWriteBytes(packet, utf8.data(), utf8.size());
        // Lines carry no length of their own, so this NUL is what separates them; an empty line is
        // just the NUL.
        PacketWriteByte(packet, 0);
    }
}

void BuildBulletinRequestPacket(PacketWriter& packet, uint8_t action, uint32_t boardSerial,
                                uint32_t messageSerial) {
    PacketBegin(packet, 0x71);
    PacketWriteByte(packet, action);
    PacketWriteUInt32(packet, boardSerial);
    PacketWriteUInt32(packet, messageSerial);
}

void BuildBulletinPostPacket(PacketWriter& packet, uint8_t action, uint32_t boardSerial,
                             uint32_t repliedToSerial, std::u16string_view subject,
                             std::span<const std::u16string_view> lines) {
    PacketBegin(packet, 0x71);
    PacketWriteByte(packet, action);
    PacketWriteUInt32(packet, boardSerial);
    PacketWriteUInt32(packet, repliedToSerial);
    WriteBulletinText(packet, subject);
    // 255 lines of at most 256 bytes each always fit in one packet.
    const size_t count = lines.size() < 255 ? lines.size() : 255;
    // The count has a single byte, which is why lines after the 255th are left out.
    PacketWriteByte(packet, static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
        WriteBulletinText(packet, lines[i]);
    }
}

void BuildMapPlotPacket(PacketWriter& packet, uint32_t mapSerial, uint8_t action, uint8_t pin, int x, int y) {
    PacketBegin(packet, 0x56);
    PacketWriteUInt32(packet, mapSerial);
    PacketWriteByte(packet, action);
    PacketWriteByte(packet, pin);
    // The position is sent relative to the point (24, 31): x 124 and y 131 go out as 100 and 100.
    PacketWriteUInt16(packet, static_cast<uint16_t>(x - 24));
    PacketWriteUInt16(packet, static_cast<uint16_t>(y - 31));
}
