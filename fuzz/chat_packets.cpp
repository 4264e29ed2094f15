#include "chat/chat_packet_handlers.h"
#include "chat/chat_texts.h"
#include "chat/gm_page.h"
#include "net/packet_fields.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Framed(uint8_t id, const uint8_t* data, size_t size) {
    const size_t body = std::min<size_t>(size, 0xFFFF - 3);
    std::vector<uint8_t> packet(3 + body);
    packet[0] = id;
    std::copy_n(data, body, packet.begin() + 3);
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    return packet;
}

} // namespace

// The first byte picks what the rest is: the body of a conference chat message (0xB2; the two
// messages that open windows are read as a plain message), of a chat line (0xB3), of a help page
// (0xC3, read and turned into the page's text), or a chat text format with its placeholders.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t kind = data[0] % 4;
    std::vector<uint8_t> body(data + 1, data + size);
    if (kind == 0) {
        if (body.size() >= 2 && body[0] == 0x03 && (body[1] == 0xEB || body[1] == 0xED)) {
            body[1] = 0xEC;
        }
        std::vector<uint8_t> packet = Framed(0xB2, body.data(), body.size());
        PacketReader reader(packet);
        HandleChatPacket(reader);
    } else if (kind == 1) {
        std::vector<uint8_t> packet = Framed(0xB3, body.data(), body.size());
        PacketReader reader(packet);
        HandleChatTextPacket(reader);
    } else if (kind == 2) {
        std::vector<uint8_t> packet = Framed(0xC3, body.data(), body.size());
        PacketReader reader(packet);
        if (const auto page = ReadGmPage(reader)) {
            if (page->customerName.size() > CustomerNameLength || page->shardName.size() > ShardNameLength ||
                page->text.size() * 2 > packet.size()) {
                __builtin_trap();
            }
            BuildGmPageText(*page);
        }
    } else {
        std::u16string format;
        for (size_t at = 0; at + 1 < body.size(); at += 2) {
            format.push_back(static_cast<char16_t>(body[at] | body[at + 1] << 8));
        }
        int32_t start = 0;
        int32_t end = 0;
        const std::u16string filled = FillChatPlaceholders(format, u"first", u"second", &start, &end);
        if (start >= 0 && (end < start || static_cast<size_t>(end) >= filled.size())) {
            __builtin_trap();
        }
    }
    return 0;
}
