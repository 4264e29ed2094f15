#pragma once

#include <string_view>

class PacketWriter;

// What the client sends about the conference chat, on the main game connection (nothing without
// one). Every 0xB3 request carries the speech language code.

// 0xB5 (64 bytes): a byte 0, the name as exactly 30 UTF-16 units (cut or zero-padded), a 16-bit 0.
void BuildOpenChatPacket(PacketWriter& packet, std::u16string_view name);
void SendOpenChatPacket(std::u16string_view name);
// 0xB3: the command code as one unit, the argument, a 16-bit 0.
void SendChatCommand(char16_t code, std::u16string_view argument);
// A line typed into the chat window, with its command word turned into its code.
void SendTypedChatLine(std::u16string_view line);
// "X": the player leaves the chat.
void SendLeaveChat();
// "c": a new conference, with "{password}" after the name when one was typed.
void SendCreateConference(std::u16string_view name, std::u16string_view password);
