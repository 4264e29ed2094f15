/*
 * Reads the system clocks in nanoseconds, scales them for callers, and sleeps for a given time.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

uint64_t ReadClockNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

} // namespace

// The cast keeps the low 32 bits, so the tick wraps to 0 about every 49.7 days; unsigned
// subtraction still gives the right difference across one wrap.
uint32_t MonotonicTickMs() {
    return static_cast<uint32_t>(ReadClockNs(CLOCK_MONOTONIC) / 1'000'000u);
}

uint64_t SystemTimeMs() {
    return ReadClockNs(CLOCK_REALTIME) / 1'000'000u;
}

uint64_t HighResolutionCounter() {
    return ReadClockNs(CLOCK_MONOTONIC);
}

uint64_t HighResolutionFrequency() {
    return 1'000'000'000u;
}

void SleepMs(uint32_t milliseconds) {
    timespec remaining{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * 1'000'000};
    // nanosleep writes back the time left, so a signal does not start the full wait again.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

} // namespace platform
