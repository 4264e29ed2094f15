#pragma once

#include <cstdint>

// Every multi-byte integer of a data file is little-endian and is read and written through these,
// byte by byte, so the host's own order and alignment never matter. The caller has checked that
// the bytes are there.

inline uint16_t ReadU16Le(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline uint32_t ReadU32Le(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

inline int16_t ReadI16Le(const uint8_t* bytes) {
    return static_cast<int16_t>(ReadU16Le(bytes));
}
inline int32_t ReadI32Le(const uint8_t* bytes) {
    return static_cast<int32_t>(ReadU32Le(bytes));
}

inline void WriteU16Le(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

inline void WriteU32Le(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline void WriteI32Le(uint8_t* bytes, int32_t value) {
    WriteU32Le(bytes, static_cast<uint32_t>(value));
}
