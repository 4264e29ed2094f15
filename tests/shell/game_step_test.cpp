/*
 * Pins down the timing of the game loop: when a step is due, how the schedule moves on and how
 * long to wait, with times as wrapping 32-bit counters.
 */
#include "shell/game_step.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    const char* name;
    uint32_t lastStep;
    uint32_t now;
    bool frameSkipping;
    bool expectCatchUp;
    bool expectTick;
    uint32_t expectLastStep;
};

TEST(GameStep, DecidesTicksAndTheNextScheduleAsATable) {
    // With a step of 50, a delay of 50 to 99 moves the schedule on by exactly 50, which keeps its
    // rhythm; from 100 on it restarts at now. Across the wrap, 0xFFFFFFF0 to 0x22 is 16 + 34 = 50,
    // so a step is due.
    const StepCase cases[] = {
        {"nothing at once", 1000, 1000, false, false, false, 1000},
        {"nothing one short of a step", 1000, 1049, false, false, false, 1000},
        {"exactly one step keeps the phase", 1000, 1050, false, false, true, 1050},
        {"late inside the step keeps the phase", 1000, 1099, false, false, true, 1050},
        {"two steps behind restarts at now", 1000, 1100, false, false, true, 1100},
        {"120 late without frame skipping", 1000, 1120, false, false, true, 1120},
        {"120 late with frame skipping adds a catch-up tick", 1000, 1120, true, true, true, 1120},
        {"one step late with frame skipping has no catch-up", 1000, 1060, true, false, true, 1050},
        {"across the counter wrap", 0xFFFFFFF0u, 0x22u, false, false, true, 0x22u},
        {"across the wrap, one short", 0xFFFFFFF0u, 0x21u, false, false, false, 0xFFFFFFF0u},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameStepDecision decision = DecideGameStep(c.now, c.lastStep, 50, c.frameSkipping);
        EXPECT_EQ(decision.catchUpTick, c.expectCatchUp);
        EXPECT_EQ(decision.tick, c.expectTick);
        EXPECT_EQ(decision.lastStep, c.expectLastStep);
    }
}

TEST(GameStep, TimeUntilTheNextStep) {
    EXPECT_EQ(TimeUntilNextStep(1000, 1000, 50), 50u);
    EXPECT_EQ(TimeUntilNextStep(1049, 1000, 50), 1u);
    EXPECT_EQ(TimeUntilNextStep(1050, 1000, 50), 0u);
    // Five before the wrap and five after it make 10 elapsed, leaving 40 of the 50.
    EXPECT_EQ(TimeUntilNextStep(5, 0xFFFFFFFBu, 50), 40u);
}

} // namespace
