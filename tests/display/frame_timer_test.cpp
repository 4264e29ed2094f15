/*
 * Checks how a frame timer counts elapsed time in periods of 33 and what it keeps as the
 * remainder.
 */
#include "display/frame_timer.h"
#include "testkit/fake_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimer, TakePeriodsReturnsWholePeriodsAndKeepsTheRest) {
    FrameTimer timer;
    timer.Init();
    // Two periods fit into 70, so -70 + 2 x 33 leaves -4.
    timer.accumulator = -70;
    EXPECT_EQ(timer.TakePeriods(), 2);
    EXPECT_EQ(timer.accumulator, -4);
    EXPECT_TRUE(timer.IsAhead());
    EXPECT_EQ(timer.TakeAll(), -4);
    EXPECT_EQ(timer.accumulator, 0);
}

TEST(FrameTimer, AccumulatesTheTimeBetweenItsMarksPlusOnePeriod) {
    // The clock starts 0x10 below the 32-bit wrap, so it ends at 0x10 and the difference must
    // still come out as 0x20.
    testkit::FakeClock clock(0xFFFFFFF0u);
    FrameTimer timer;
    timer.Init();
    timer.MarkStart();
    clock.Advance(0x20);
    timer.MarkNow();
    timer.Accumulate();
    EXPECT_EQ(timer.accumulator, 0x20 + 33);
}

} // namespace
