#pragma once

#include <array>
#include <cstdint>

// The framing of the protocol: for every id 0x00 to 0xDC the packet's total length, or the mark
// that the packet carries its own length in bytes 1-2. Ids above 0xDC have no row.
struct PacketLengthRow {
    uint8_t id;
    const char* name; // unused by the protocol; kept empty
    uint16_t length;
};

inline constexpr uint16_t VariableLength = 0x8000;
inline constexpr int HighestKnownPacketId = 0xDC;
inline constexpr int PacketLengthRowCount = HighestKnownPacketId + 1;

extern const std::array<PacketLengthRow, PacketLengthRowCount> PacketLengthTable;

// Only a known id whose row has bit 15 set is variable; every id above the table counts as fixed.
bool IsVariableLengthId(uint8_t id);
// The table length of a known id; 0 for an id above the table.
uint16_t TableLengthOf(uint8_t id);
