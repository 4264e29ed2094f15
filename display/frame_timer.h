#pragma once

#include <cstdint>

// Paces the credits screen at a fixed rate against the tick source.
struct FrameTimer {
    int32_t rate = 30;
    int32_t period = 33;
    int32_t nowMark = 0;
    int32_t startMark = 0;
    int32_t accumulator = 0;

    void Init();
    void MarkNow();
    void MarkStart();
    void Accumulate();
    bool IsAhead() const { return accumulator < 0; }
    int32_t TakePeriods();
    int32_t TakeAll();
};
