/*
 * Compares clock readings with each other and with the system time instead of expecting fixed
 * values.
 */
#include "platform/clock.h"

#include <ctime>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Clock, CountersMoveForwardAndAgreeWithTheSystemTime) {
    EXPECT_EQ(HighResolutionFrequency(), 1'000'000'000u);
    const uint64_t firstCount = HighResolutionCounter();
    const uint64_t secondCount = HighResolutionCounter();
    EXPECT_LE(firstCount, secondCount);

    const uint64_t fromTheClock = SystemTimeMs() / 1000;
    const auto fromTheSystem = static_cast<uint64_t>(std::time(nullptr));
    // The smaller is taken from the larger because unsigned values would wrap. One second is
    // allowed for a change of second between the readings.
    EXPECT_LE(fromTheClock > fromTheSystem ? fromTheClock - fromTheSystem : fromTheSystem - fromTheClock, 1u);
}

TEST(Clock, TickFollowsTheHighResolutionCounterInMilliseconds) {
    const uint32_t before = MonotonicTickMs();
    // Cut to 32 bits like the tick, so both wrap at the same point.
    const auto counterMs = static_cast<uint32_t>(HighResolutionCounter() / 1'000'000u);
    const uint32_t after = MonotonicTickMs();
    // Unsigned differences, so a wrap between the readings still compares right.
    EXPECT_LE(static_cast<uint32_t>(counterMs - before), static_cast<uint32_t>(after - before));
}

} // namespace
} // namespace platform
