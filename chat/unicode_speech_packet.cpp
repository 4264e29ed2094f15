/*
 * Decodes one Unicode speech packet, fixed fields first and then the text, and passes the result
 * to ShowIncomingSpeech. The reads must keep the order of the fields in the packet.
 */
#include "chat/chat_packet_handlers.h"
#include "chat/incoming_speech.h"
#include "net/packet_fields.h"

#include <array>
#include <string>

namespace {

constexpr size_t SpeakerNameLength = 30;
constexpr size_t SpeakerNameCharacters = 29;
constexpr size_t LanguageLength = 4;
constexpr size_t MaxSpeechUnits = 2048;

} // namespace

PacketStatus HandleUnicodeSpeechPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t graphic = packet.ReadUInt16();
    const uint8_t type = packet.ReadByte();
    const uint16_t hue = packet.ReadUInt16();
    const uint16_t font = packet.ReadUInt16();
    std::array<char, LanguageLength> language{};
    const std::string_view code = packet.ReadFixedText(LanguageLength);
    std::string name(packet.ReadFixedText(SpeakerNameLength));
    // One check covers all the fixed fields, so nothing from a short packet is shown.
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // At most three bytes go into the zeroed array, which keeps it NUL-terminated.
    code.copy(language.data(), LanguageLength - 1);
    name.resize(std::min(name.size(), SpeakerNameCharacters));
    // Big-endian units up to a 16-bit NUL, the 2048th unit or the packet's end, whichever comes first.
    std::u16string text;
    // A single byte left at the end is no whole unit and is ignored.
    while (packet.Remaining() >= 2 && text.size() < MaxSpeechUnits) {
        const uint16_t unit = packet.ReadUInt16();
        if (unit == 0) {
            break;
        }
        text.push_back(static_cast<char16_t>(unit));
    }
    ShowIncomingSpeech(serial, graphic, type, hue, font, language.data(), name, text.c_str());
    return PacketStatus::Handled;
}
