#pragma once

#include <cstdint>

// Every timing computation goes through the tick source, so tests can drive time.
using TickSourceFunction = uint32_t (*)();
extern TickSourceFunction TickSource;

inline uint32_t CurrentTick() {
    return TickSource();
}

// now - then modulo 2^32: the counter may have wrapped between the two readings.
constexpr uint32_t ElapsedTicks(uint32_t now, uint32_t then) {
    return now - then;
}
