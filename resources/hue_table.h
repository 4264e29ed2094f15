#pragma once

#include <array>
#include <cstdint>

// One colour ramp of "hues.mul": 32 RGB555 colours from dark to light.
struct HueEntry {
    std::array<uint16_t, 32> colours{};
    uint16_t rangeStart = 0;
    uint16_t rangeEnd = 0;
    std::array<char, 20> name{};
};

inline constexpr int HueEntryCount = 3000;

// The 3000 ramps; hue number n is entry n - 1.
std::array<HueEntry, HueEntryCount>& HueTable();
// The colours of one entry about to be drawn with; an entry outside the table reads entry 0. An entry
// of the table that no hue file filled, or filled with an empty ramp, is reported as a missing hue.
const uint16_t* HueEntryColours(int32_t entry);
// Reports the entry as a missing hue when no hue file filled it (for code that reads HueTable()).
void NoteHueEntryUse(int32_t entry);
// Which entries the hue file (or a patch) filled with a ramp; forgetting them all starts a new load.
void MarkHueEntryRead(int32_t entry);
void ForgetHueEntriesRead();
