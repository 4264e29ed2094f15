#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// For each body id its id in the anim2, anim3 and anim4 file pairs, -1 for none ("bodyconv.def").
inline constexpr int BodyConvCount = 16384;

struct BodyConvEntry {
    int32_t anim2 = -1;
    int32_t anim3 = -1;
    int32_t anim4 = -1;
};

std::array<BodyConvEntry, BodyConvCount>& BodyConvTable();

// Reads "bodyconv.def" from the install folder; false when it is missing.
bool LoadBodyConvTable();
void ApplyBodyConvTable(std::string_view text);
void ClearBodyConvTable();

// Whether an alternative animation file pair that the account may use draws the body.
bool IsBodyInEnabledAnimFiles(int32_t body);
