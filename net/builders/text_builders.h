#pragma once

#include <cstdint>
#include <string_view>

// Client packets of text, prompts, menus and help. Builders of variable-length packets with a
// caller's text need a buffer of MaxPacketLength bytes; the text is cut to fit it.
void BuildCommandTextPacket(uint8_t* packet, uint8_t commandType, std::string_view text);
void BuildTextPromptReplyPacket(uint8_t* packet, uint32_t serial, uint32_t promptId, uint32_t type,
                                std::string_view text);
// language: the speech language code, three letters (a NUL follows on the wire).
void BuildUnicodePromptReplyPacket(uint8_t* packet, uint32_t serial, uint32_t promptId, uint32_t type,
                                   std::string_view language, std::u16string_view text);
void BuildMenuReplyPacket(uint8_t* packet, uint32_t serial, uint16_t menuId, uint16_t index, uint16_t graphic,
                          uint16_t hue);
void BuildHueReplyPacket(uint8_t* packet, uint32_t serial, uint16_t echoedValue, uint16_t hue);
void BuildGumpTextReplyPacket(uint8_t* packet, uint32_t serial, uint16_t type, uint8_t index,
                              std::string_view text);
void BuildHelpRequestPacket(uint8_t* packet, uint8_t kind, std::string_view text);
void BuildTipRequestPacket(uint8_t* packet, uint16_t tipNumber, uint8_t flag);
void BuildObjectHelpRequestPacket(uint8_t* packet, uint32_t serial, uint8_t value);
void BuildTargetReplyPacket(uint8_t* packet, uint8_t targetType, uint32_t cursorId, uint8_t cursorFlags,
                            uint32_t serial, uint16_t x, uint16_t y, uint16_t z, uint16_t graphic);
