#pragma once

#include <array>
#include <cstdint>
#include <span>

// Step-timing values per body id 0 to 999, read from "animinfo.mul".
struct AnimInfoPair {
    int8_t first;
    int8_t second;
};

inline constexpr int AnimInfoBodyCount = 1000;

std::array<AnimInfoPair, AnimInfoBodyCount>& AnimInfo();

void LoadAnimInfo();
// Fills the table from the file's bytes; pairs beyond them or holding a zero become (4, 2).
// Gives whether any pair had to be repaired.
bool ApplyAnimInfo(std::span<const uint8_t> bytes);
