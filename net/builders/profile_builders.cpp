/*
 * Writes the two client forms of the profile packet, told apart by the mode byte after the header.
 * The update also carries a flag and the text with its length in front.
 */
#include "net/builders/profile_builders.h"

#include "net/packet_fields.h"

#include <algorithm>

namespace {

constexpr uint8_t ProfilePacket = 0xB8;
constexpr uint8_t RequestMode = 0;
constexpr uint8_t UpdateMode = 1;
constexpr uint16_t EditableFlag = 1;

} // namespace

void BuildProfileRequestPacket(PacketWriter& packet, uint32_t serial) {
    PacketBegin(packet, ProfilePacket);
    PacketWriteByte(packet, RequestMode);
    PacketWriteUInt32(packet, serial);
}

void BuildProfileUpdatePacket(PacketWriter& packet, uint32_t serial, std::u16string_view text) {
    PacketBegin(packet, ProfilePacket);
    PacketWriteByte(packet, UpdateMode);
    PacketWriteUInt32(packet, serial);
    PacketWriteUInt16(packet, EditableFlag);
    // Two bytes are set aside for the length, and each unit takes two: with 101 bytes left, (101 -
    // 2) / 2 gives 49 units.
    const size_t room = (MaxPacketLength - packet.Position() - 2) / 2;
    const std::u16string_view sent = text.substr(0, std::min(text.size(), room));
    PacketWriteUInt16(packet, static_cast<uint16_t>(sent.size()));
    for (const char16_t unit : sent) {
        PacketWriteUInt16(packet, static_cast<uint16_t>(unit));
    }
}
