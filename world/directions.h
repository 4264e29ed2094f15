#pragma once

#include <array>
#include <cstdint>

// Directions 0 to 7 run clockwise from north. The delta tables repeat directions 0 and 1 at 8 and
// 9, so that direction + 1 needs no masking.
inline constexpr std::array<int32_t, 10> StepDeltaX{0, 1, 1, 1, 0, -1, -1, -1, 0, 1};
inline constexpr std::array<int32_t, 10> StepDeltaY{-1, -1, 0, 1, 1, 1, 0, -1, -1, -1};

constexpr int32_t OppositeDirection(int32_t direction) {
    return (direction + 4) & 7;
}
