#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The check of map blocks against expected values that the server can switch on. The expected
// values (one 4-bit value per block number of the largest facet, two per byte: the high four bits
// for an even block, the low four for an odd one) must match the server's, so they are a setting:
// key "Protocol", value "MapCheckTable", the path of a file holding the table. Without it the
// program uses a table of its own.
inline constexpr int32_t MapCheckTableBlocks = (6144 / 8) * (4096 / 8);
inline constexpr size_t MapCheckTableBytes = MapCheckTableBlocks / 2;
inline constexpr const char* MapCheckSettingsKey = "Protocol";
inline constexpr const char* MapCheckTableSetting = "MapCheckTable";

// Lasts for the rest of the process once switched on.
struct MapBlockCheckState {
    bool MapBlockCheckEnabled = false;
    std::set<int32_t> CheckedMapBlocks;
    // Empty: the program's own table.
    std::vector<uint8_t> table;
};
MapBlockCheckState& TheMapBlockCheck();
void ResetMapBlockCheck();

// Reads the table the setting names; a missing, unreadable or wrongly sized file is reported and
// the program's own table stays.
void LoadMapCheckTable();
// Packet 0xC6.
void EnableMapBlockCheck();
// The expected 4-bit value of a block.
int32_t ExpectedMapBlockValue(int32_t block);
// The 4-bit value a block's 196 bytes give: the low bits of byte 4 of their MD5 digest for an odd
// block, of byte 2 for an even one.
int32_t MapBlockDigestValue(int32_t block, const uint8_t* bytes);
// While the check is on, a block not checked yet is checked once; a mismatch sends the map-block
// report 0xC5.
void CheckMapBlock(int32_t block, const uint8_t* bytes);
