#pragma once

#include "net/packet_fields.h"
#include "net/packet_handler.h"
#include "net/wire_order.h"
#include "testkit/server_protocol.h"
#include "testkit/zlib_streams.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace servertest {

using Bytes = std::vector<uint8_t>;

// A payload as the server writes it: big-endian, except the fields the protocol keeps
// little-endian.
struct ServerFields {
    Bytes bytes;
    ServerFields& U8(uint32_t value) {
        bytes.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    ServerFields& U16(uint32_t value) { return U8(value >> 8).U8(value); }
    ServerFields& U32(uint32_t value) { return U16(value >> 16).U16(value); }
    ServerFields& U16Le(uint32_t value) { return U8(value).U8(value >> 8); }
    ServerFields& U32Le(uint32_t value) { return U16Le(value).U16Le(value >> 16); }
    ServerFields& Raw(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    ServerFields& Fill(size_t count, uint8_t value) { return Raw(Bytes(count, value)); }
    // An 8-bit text NUL-padded (and cut) to width bytes.
    ServerFields& Text(std::string_view text, size_t width) {
        Bytes field(width, 0);
        std::copy_n(text.begin(), std::min(width, text.size()), field.begin());
        return Raw(field);
    }
};

// A packet as it travels: the length field of a variable-length id big-endian.
inline Bytes WirePacket(uint8_t id, const ServerFields& payload) {
    return testkit::MakeServerPacket(id, payload.bytes);
}

// A packet as a handler receives it: framed, the length field of a variable id in host order.
inline Bytes Framed(uint8_t id, const ServerFields& payload) {
    Bytes packet = WirePacket(id, payload);
    if (testkit::ServerIsVariable(id)) {
        LengthFieldToHostOrder(packet.data());
    }
    return packet;
}

inline PacketStatus Feed(PacketHandler handler, const Bytes& packet) {
    PacketReader reader(packet);
    return handler(reader);
}

inline Bytes Zipped(const Bytes& bytes) {
    return testkit::ZlibCompress(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace servertest
