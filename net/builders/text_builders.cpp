/*
 * Writes chat commands, prompt answers, menu and hue choices, help requests and target replies
 * into the caller's writer. Fixed layouts are plain sequences of fields. Where a narrow text ends
 * a variable-length packet, CutToFit measures the room from the current writer position, so the
 * fields before the text must be written first. WriteTextWithNul then adds the shortened text and
 * its terminator.
 */
#include "net/builders/text_builders.h"

#include "net/packet_fields.h"
#include "resources/language.h"

#include <cstring>

namespace {

// Room left in a variable-length packet for a text and the trailer bytes that follow it.
std::string_view CutToFit(const PacketWriter& packet, std::string_view text, size_t trailer) {
    const size_t used = packet.Position();
    // The comparison comes first because the sizes are unsigned: when the packet is already full,
    // the subtraction would wrap to a huge value instead of giving an empty text.
    const size_t room = MaxPacketLength > used + trailer ? MaxPacketLength - used - trailer : 0;
    return text.substr(0, room);
}

void WriteTextWithNul(PacketWriter& packet, std::string_view text) {
    // The trailer of 1 reserves the NUL, which is written even when the text is empty or was cut.
    const std::string_view cut = CutToFit(packet, text, 1);
    PacketWriteBytes(packet, cut.data(), cut.size());
    PacketWriteByte(packet, 0);
}

} // namespace

void BuildCommandTextPacket(PacketWriter& packet, uint8_t commandType, std::string_view text) {
    PacketBegin(packet, 0x12);
    PacketWriteByte(packet, commandType);
    WriteTextWithNul(packet, text);
}

void BuildTextPromptReplyPacket(PacketWriter& packet, uint32_t serial, uint32_t promptId, uint32_t type,
                                std::string_view text) {
    PacketBegin(packet, 0x9A);
    PacketWriteUInt32(packet, serial);
    PacketWriteUInt32(packet, promptId);
    PacketWriteUInt32(packet, type);
    WriteTextWithNul(packet, text);
}

void BuildUnicodePromptReplyPacket(PacketWriter& packet, uint32_t serial, uint32_t promptId, uint32_t type,
                                   std::string_view language, std::u16string_view text) {
    PacketBegin(packet, 0xC2);
    PacketWriteUInt32(packet, serial);
    PacketWriteUInt32(packet, promptId);
    PacketWriteUInt32(packet, type);
    // Three letters in a field of four bytes leave the last byte for the NUL; a longer code is cut
    // instead of filling it.
    PacketWriteFixedText(packet, language.substr(0, 3), 4);
    // Room is counted in 16-bit units, hence the division by two; an odd byte left over stays
    // unused.
    const size_t room = (MaxPacketLength - packet.Position()) / 2;
    PacketWriteUnicode(packet, text.data(), text.size() < room ? text.size() : room);
}

void BuildMenuReplyPacket(PacketWriter& packet, uint32_t serial, uint16_t menuId, uint16_t index,
                          uint16_t graphic, uint16_t hue) {
    PacketBegin(packet, 0x7D);
    PacketWriteUInt32(packet, serial);
    PacketWriteUInt16(packet, menuId);
    PacketWriteUInt16(packet, index);
    PacketWriteUInt16(packet, graphic);
    PacketWriteUInt16(packet, hue);
}

void BuildHueReplyPacket(PacketWriter& packet, uint32_t serial, uint16_t echoedValue, uint16_t hue) {
    PacketBegin(packet, 0x95);
    PacketWriteUInt32(packet, serial);
    // This value goes back as the caller gave it, between the serial and the chosen hue.
    PacketWriteUInt16(packet, echoedValue);
    PacketWriteUInt16(packet, hue);
}

void BuildGumpTextReplyPacket(PacketWriter& packet, uint32_t serial, uint16_t type, uint8_t index,
                              std::string_view text) {
    PacketBegin(packet, 0xAC);
    PacketWriteUInt32(packet, serial);
    PacketWriteUInt16(packet, type);
    PacketWriteByte(packet, index);
    // The cut must happen before the length is written. The trailer of 3 covers the two length
    // bytes and the NUL.
    const std::string_view cut = CutToFit(packet, text, 3);
    // The length includes the NUL, so "abc" is announced as 4.
    PacketWriteUInt16(packet, static_cast<uint16_t>(cut.size() + 1));
    // WriteTextWithNul cuts again but removes nothing more: the two length bytes are now part of
    // the position and only the NUL is reserved, which gives the same limit. The announced length
    // therefore stays true.
    WriteTextWithNul(packet, cut);
}

void BuildHelpRequestPacket(PacketWriter& packet, uint8_t kind, std::string_view text) {
    PacketBegin(packet, 0x9B);
    PacketWriteByte(packet, kind);
    // The text field is always 256 bytes wide, so no cut to the remaining room is made here.
    PacketWriteFixedText(packet, text, 256);
}

void BuildTipRequestPacket(PacketWriter& packet, uint16_t tipNumber, uint8_t flag) {
    PacketBegin(packet, 0xA7);
    PacketWriteUInt16(packet, tipNumber);
    PacketWriteByte(packet, flag);
}

void BuildObjectHelpRequestPacket(PacketWriter& packet, uint32_t serial, uint8_t value) {
    PacketBegin(packet, 0xB6);
    PacketWriteUInt32(packet, serial);
    PacketWriteByte(packet, value);
    const char* language = GetLanguageCode();
    // Constructing a string_view from a null pointer is undefined, so a missing language becomes
    // an empty view. The field is three bytes wide here, against four in the Unicode prompt reply.
    PacketWriteFixedText(packet, language != nullptr ? std::string_view(language) : std::string_view(), 3);
}

void BuildTargetReplyPacket(PacketWriter& packet, uint8_t targetType, uint32_t cursorId, uint8_t cursorFlags,
                            uint32_t serial, uint16_t x, uint16_t y, uint16_t z, uint16_t graphic) {
    PacketBegin(packet, 0x6C);
    PacketWriteByte(packet, targetType);
    // The cursor's id and flags are passed through unchanged, ahead of the chosen object, position
    // and graphic.
    PacketWriteUInt32(packet, cursorId);
    PacketWriteByte(packet, cursorFlags);
    PacketWriteUInt32(packet, serial);
    PacketWriteUInt16(packet, x);
    PacketWriteUInt16(packet, y);
    PacketWriteUInt16(packet, z);
    PacketWriteUInt16(packet, graphic);
}
