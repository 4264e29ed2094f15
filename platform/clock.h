#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the tick counters stored values
// are compared with.
uint32_t MonotonicTickMs();

// Milliseconds of wall-clock time since the epoch, for clocks that follow the system time.
uint64_t SystemTimeMs();

// A high-resolution counter and its ticks per second.
uint64_t HighResolutionCounter();
uint64_t HighResolutionFrequency();

void SleepMs(uint32_t milliseconds);

} // namespace platform
