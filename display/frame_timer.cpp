/*
 * Keeps a running balance in ticks: Accumulate adds one period less the time from nowMark to
 * startMark, so both marks must be set before it, and TakePeriods or TakeAll then draws the
 * balance down.
 */
#include "display/frame_timer.h"

#include "core/ticks.h"

void FrameTimer::Init() {
    *this = FrameTimer{};
}

void FrameTimer::MarkNow() {
    nowMark = static_cast<int32_t>(CurrentTick());
}

void FrameTimer::MarkStart() {
    startMark = static_cast<int32_t>(CurrentTick());
}

void FrameTimer::Accumulate() {
    // Tick marks wrap; the difference is taken modulo 2^32 like every tick difference.
    accumulator += static_cast<int32_t>(static_cast<uint32_t>(nowMark) + static_cast<uint32_t>(period) -
                                        static_cast<uint32_t>(startMark));
}

int32_t FrameTimer::TakePeriods() {
    // With a period of 33, a balance of -70 returns 2 and leaves -4, since division truncates
    // towards zero; a period of 0 must not get here.
    const int32_t periods = -(accumulator / period);
    accumulator %= period;
    return periods;
}

int32_t FrameTimer::TakeAll() {
    const int32_t all = accumulator;
    accumulator = 0;
    return all;
}
