#pragma once

#include <cstdint>
#include <cstring>

// Integers on the game wire are big-endian; the length field of a variable-length packet is
// held in host order while the program works on the packet. Every conversion goes through here, but
// for the few fields that travel little-endian, which use core/little_endian.h.

inline uint16_t ReadWireUInt16(const uint8_t* bytes) {
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

inline uint32_t ReadWireUInt32(const uint8_t* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

inline void WriteWireUInt16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 8);
    bytes[1] = static_cast<uint8_t>(value);
}

inline void WriteWireUInt32(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

// The in-program length field of a variable-length packet (bytes 1-2, host order).
inline uint16_t ReadHostLengthField(const uint8_t* packet) {
    uint16_t value;
    std::memcpy(&value, packet + 1, sizeof value);
    return value;
}

inline void WriteHostLengthField(uint8_t* packet, uint16_t value) {
    std::memcpy(packet + 1, &value, sizeof value);
}

// Length field from wire order to host order and back, in place.
inline void LengthFieldToHostOrder(uint8_t* packet) {
    WriteHostLengthField(packet, ReadWireUInt16(packet + 1));
}
inline void LengthFieldToWireOrder(uint8_t* packet) {
    WriteWireUInt16(packet + 1, ReadHostLengthField(packet));
}
