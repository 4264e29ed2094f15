/*
 * Finds open windows by kind and owner, and turns packet fields into strings. The counted readers
 * take a length first, then hand that many bytes to TextOf, which ends the text at its first NUL.
 */
#include "windows/desktop/window_packet_fields.h"

#include "net/packet_fields.h"
#include "platform/utf_text.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "world/container.h"
#include "world/mobile.h"

#include <algorithm>

Gump* FindWindowOf(GumpKind kind, const WorldObject* object) {
    for (Gump* gump : GumpsFrontToBack()) {
        if (gump->Is(kind) && !gump->IsClosed() && gump->OwnerObject() == object) {
            return gump;
        }
    }
    return nullptr;
}

std::string TextOf(std::span<const uint8_t> bytes) {
    std::string text(bytes.begin(), bytes.end());
    // Without a NUL, find returns the largest size_t, so the minimum keeps the whole text.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

std::string CutText(std::string text, size_t characters) {
    if (text.size() > characters) {
        text.resize(characters);
    }
    return text;
}

// The limit counts UTF-16 units, not bytes: ten two-byte letters fit a limit of 10.
std::string CutUtf8(std::string_view text, size_t characters) {
    std::u16string wide = platform::Utf8ToUtf16(text.substr(0, std::min(text.size(), text.find('\0'))));
    if (wide.size() > characters) {
        wide.resize(characters);
    }
    return platform::Utf16ToUtf8(wide);
}

std::string ReadByteCountedText(PacketReader& packet) {
    const uint8_t length = packet.ReadByte();
    return TextOf(packet.ReadBytes(length));
}

std::string ReadWordCountedText(PacketReader& packet) {
    const uint16_t length = packet.ReadUInt16();
    return TextOf(packet.ReadBytes(length));
}

// NULs are kept here. The bytes 0x00 0x41 give "A", and the loop follows the bytes returned, not
// count, dropping an odd last one.
std::u16string ReadBigEndianUnicode(PacketReader& packet, size_t count) {
    const std::span<const uint8_t> bytes = packet.ReadBytes(count * 2);
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
    }
    return text;
}
