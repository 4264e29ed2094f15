/*
 * Builds the outgoing conference chat packets. The open-chat request has its own fixed layout,
 * while the other requests end in SendChatCommand, which writes the language, a one-unit code and
 * an argument. Typed lines are first split into code and argument by ParseChatCommandLine.
 */
#include "chat/chat_requests.h"

#include "chat/chat_texts.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/language.h"

#include <string>

namespace {

constexpr size_t OpenChatNameUnits = 30;

void WriteUnits(PacketWriter& packet, std::u16string_view text) {
    for (const char16_t unit : text) {
        packet.WriteUInt16(unit);
    }
}

} // namespace

void BuildOpenChatPacket(PacketWriter& packet, std::u16string_view name) {
    packet.Begin(0xB5);
    packet.WriteByte(0);
    // Stops at the first NUL or after 30 units; find gives npos without a NUL, so the minimum is
    // then 30. "Bob" is followed by 27 padding zeros.
    name = name.substr(0, std::min(name.find(u'\0'), OpenChatNameUnits));
    WriteUnits(packet, name);
    for (size_t i = name.size(); i < OpenChatNameUnits; ++i) {
        packet.WriteUInt16(0);
    }
    packet.WriteUInt16(0);
}

void SendOpenChatPacket(std::u16string_view name) {
    PacketWriter packet;
    BuildOpenChatPacket(packet, name);
    SendPacket(packet);
}

void SendChatCommand(char16_t code, std::u16string_view argument) {
    PacketWriter packet;
    packet.Begin(0xB3);
    const char* language = GetLanguageCode();
    packet.WriteFixedText(language != nullptr ? std::string_view(language).substr(0, 3) : "", 4);
    packet.WriteUInt16(code);
    // An embedded NUL would end the argument early for a reader, so the text is cut there.
    WriteUnits(packet, argument.substr(0, std::min(argument.find(u'\0'), argument.size())));
    packet.WriteUInt16(0);
    SendPacket(packet);
}

void SendTypedChatLine(std::u16string_view line) {
    const ChatCommandLine command = ParseChatCommandLine(line);
    SendChatCommand(command.code, command.argument);
}

void SendLeaveChat() {
    SendChatCommand(u'X', {});
}

void SendCreateConference(std::u16string_view name, std::u16string_view password) {
    // "Den" with password "x1" is sent as "Den{x1}"; without a password no braces are added.
    std::u16string argument(name);
    if (!password.empty()) {
        argument += u'{';
        argument += password;
        argument += u'}';
    }
    SendChatCommand(u'c', argument);
}
