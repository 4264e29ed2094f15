#pragma once

#include <cstdint>
#include <span>

// Reads the 3000 colour ramps of "hues.mul" into HueTable(); without the file every colour is 1.
void LoadHues();

// Reads 8-entry groups (u32 header, 8 records of 88 bytes) from bytes into the table starting at
// group firstGroup; whole groups only, none past the table. Colours are repaired as at load.
void ReadHueGroups(std::span<const uint8_t> bytes, int32_t firstGroup);

// The hue number folded: number 0 keeps only bit 0x8000, numbers of 3000 and more become 1 with both
// flag bits kept, any other value stays.
uint16_t NormalizeHue(uint16_t value);

// The entry of HueTable() a hue value draws with: its number (flag bits dropped) less one, or -1
// for hue 0, which draws the picture's own colours. Numbers past the table fold to entry 0.
int32_t HueEntryOf(uint16_t value);

inline constexpr int32_t HueGroupCount = 375;
inline constexpr int32_t HueEntriesPerGroup = 8;
inline constexpr int32_t HueEntrySize = 88;
inline constexpr int32_t HueGroupSize = 4 + HueEntriesPerGroup * HueEntrySize;
