#pragma once

#include "net/huffman.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The lookup tables of the table decoders, shared by the one-packet decoder and the packet run.
//
// Entries of the lookup by the next 13 bits: up to three byte symbols (bits 0-23), the bits they
// use (24-29) and the count of symbols (30-31), so that the entry is stored as it stands and each
// other field comes out with one shift.
// A run stops before an end symbol, so the end always comes first, in an entry of its own with
// count 0 (every other entry holds at least one symbol, since no code is longer than the index).
inline constexpr int LookupBits = 13;
inline constexpr int SymbolsPerEntry = 3;
inline constexpr int EntryBitsShift = 24;
inline constexpr int EntryCountShift = 30;

inline unsigned EntryBits(uint64_t entry) {
    return (entry >> EntryBitsShift) & 63;
}
inline unsigned EntrySymbolCount(uint64_t entry) {
    return static_cast<unsigned>(entry >> EntryCountShift) & 3;
}

// The lookup by the next 11 bits (the longest code) for one symbol: symbol, then its bit count
// from bit 9.
inline constexpr int SingleBits = 11;

struct HuffmanLookupTables {
    std::array<uint32_t, 1u << LookupBits> run{};
    std::array<uint16_t, 1u << SingleBits> single{};
};

const HuffmanLookupTables& HuffmanDecodeTables();

// The symbol whose code starts at bit and the length of that code; false when the input ends
// inside it.
bool HuffmanSymbolAt(const uint8_t* input, size_t inputCount, size_t bit, int& symbol, size_t& bits);

inline uint64_t LoadBigEndian64(const uint8_t* bytes) {
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::little) {
        value = __builtin_bswap64(value);
    }
    return value;
}

// Stores the symbols of an entry and a scratch byte.
inline void StoreRun(uint8_t* output, uint32_t entry) {
    if constexpr (std::endian::native == std::endian::big) {
        entry = __builtin_bswap32(entry);
    }
    std::memcpy(output, &entry, sizeof entry);
}

inline size_t EndOfByte(size_t bit) {
    return (bit + 7) & ~size_t{7};
}
