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
// The colours of one entry; an entry outside the table reads entry 0.
const uint16_t* HueEntryColours(int32_t entry);
