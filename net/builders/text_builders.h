#pragma once

#include <cstdint>
#include <string_view>

class PacketWriter;

// Client packets of text, prompts, menus and help. Builders of variable-length packets with a
// caller's text need a writer of MaxPacketLength bytes; the text is cut to fit a packet.
void BuildCommandTextPacket(PacketWriter& packet, uint8_t commandType, std::string_view text);
void BuildTextPromptReplyPacket(PacketWriter& packet, uint32_t serial, uint32_t promptId, uint32_t type,
                                std::string_view text);
// language: the speech language code, three letters (a NUL follows on the wire).
void BuildUnicodePromptReplyPacket(PacketWriter& packet, uint32_t serial, uint32_t promptId, uint32_t type,
                                   std::string_view language, std::u16string_view text);
void BuildMenuReplyPacket(PacketWriter& packet, uint32_t serial, uint16_t menuId, uint16_t index,
                          uint16_t graphic, uint16_t hue);
void BuildHueReplyPacket(PacketWriter& packet, uint32_t serial, uint16_t echoedValue, uint16_t hue);
void BuildGumpTextReplyPacket(PacketWriter& packet, uint32_t serial, uint16_t type, uint8_t index,
                              std::string_view text);
void BuildHelpRequestPacket(PacketWriter& packet, uint8_t kind, std::string_view text);
void BuildTipRequestPacket(PacketWriter& packet, uint16_t tipNumber, uint8_t flag);
void BuildObjectHelpRequestPacket(PacketWriter& packet, uint32_t serial, uint8_t value);
void BuildTargetReplyPacket(PacketWriter& packet, uint8_t targetType, uint32_t cursorId, uint8_t cursorFlags,
                            uint32_t serial, uint16_t x, uint16_t y, uint16_t z, uint16_t graphic);
