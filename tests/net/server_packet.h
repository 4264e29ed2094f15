#pragma once

#include "net/packet_fields.h"
#include "net/packet_handler.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// A server packet as the wire carries it: big-endian fields after the id, and for a variable-length
// id the total length in bytes 1-2 in host order, as framing leaves it.
class ServerPacket {
  public:
    explicit ServerPacket(uint8_t id, bool variable = false) : variable_(variable) {
        // The id, then room for the length field of a variable-length packet, in one step: growing
        // the vector twice here trips a false bounds warning of the optimiser.
        bytes_.assign(variable ? 3 : 1, 0);
        bytes_[0] = id;
    }
    ServerPacket& U8(uint32_t value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    ServerPacket& U16(uint32_t value) { return U8(value >> 8).U8(value); }
    ServerPacket& U32(uint32_t value) { return U16(value >> 16).U16(value); }
    // The text's bytes, without a NUL.
    ServerPacket& Text(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    // The text NUL-padded (or cut) to width bytes.
    ServerPacket& Fixed(std::string_view text, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        }
        return *this;
    }
    // Big-endian UTF-16 units.
    ServerPacket& Wide(std::u16string_view text) {
        for (const char16_t unit : text) {
            U16(unit);
        }
        return *this;
    }
    // Little-endian UTF-16 units, as the localised-message arguments lie in the packet.
    ServerPacket& WideLittle(std::u16string_view text) {
        for (const char16_t unit : text) {
            U8(unit).U8(unit >> 8);
        }
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes = bytes_;
        if (variable_) {
            const auto length = static_cast<uint16_t>(bytes.size());
            std::memcpy(&bytes[1], &length, 2);
        }
        return bytes;
    }

  private:
    std::vector<uint8_t> bytes_;
    bool variable_;
};

inline PacketStatus Feed(PacketHandler handler, const ServerPacket& packet) {
    const std::vector<uint8_t> bytes = packet.Bytes();
    PacketReader reader(bytes);
    return handler(reader);
}
