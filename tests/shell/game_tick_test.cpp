/*
 * Drives RunGameTick with chosen system times, checks which passes it reports, and then checks
 * what they change: the game clock, the published clock and the arm cooldown. The times of the
 * last passes are kept in shared state, so the calls within a test build on each other and their
 * order matters. AdvanceGameClock and DecaySpeechBudget are also called directly, with tables of
 * edge values.
 */
#include "core/game_clock.h"
#include "core/published_clock.h"
#include "shell/game_globals.h"
#include "shell/game_tick.h"
#include "shell/macro_state.h"
#include "shell/macros.h"
#include "testkit/fake_clock.h"
#include "testkit/fresh_state.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

namespace {

using GameTickTest = testkit::FreshStateTest;

// System times well past zero, as a real clock gives; the low 32 bits are what the tick keeps.
constexpr uint64_t Start = 1'700'000'000'000ull;

// A clock pass needs 33 ms since the last one: 232 comes 32 ms after 200 and fails, 233 passes.
// For a world pass 50 ms is too little; at 276 it has had 76 since 200.
TEST_F(GameTickTest, CallsFiftyMillisecondsApartRunTheWorldPassEverySecondCall) {
    struct Step {
        uint64_t at;
        bool clockPass;
        bool worldPass;
    };
    // The first call finds every pass due (the times start at 0).
    const Step steps[] = {
        {Start, true, true},        {Start + 50, true, false}, {Start + 100, true, true},
        {Start + 150, true, false}, {Start + 200, true, true}, {Start + 232, false, false},
        {Start + 233, true, false}, {Start + 276, true, true},
    };
    for (const Step& step : steps) {
        const TickPasses passes = RunGameTick(step.at, 0);
        EXPECT_EQ(passes.clockPass, step.clockPass) << step.at - Start;
        EXPECT_EQ(passes.worldPass, step.worldPass) << step.at - Start;
        EXPECT_EQ(passes.drew, step.worldPass) << step.at - Start;
    }
}

TEST_F(GameTickTest, ASecondCallInTheSameMillisecondDoesNothing) {
    // The 1 lets the world pass run but holds back the drawing. The second call finds 0 ms gone
    // by, so nothing is due.
    const TickPasses catchUp = RunGameTick(Start, 1);
    EXPECT_TRUE(catchUp.worldPass);
    EXPECT_FALSE(catchUp.drew);
    const TickPasses normal = RunGameTick(Start, 0);
    EXPECT_FALSE(normal.clockPass);
    EXPECT_FALSE(normal.worldPass);
    EXPECT_FALSE(normal.drew);
}

TEST_F(GameTickTest, TheGameClockAdvancesOncePerSecondAndAMinuteAfterTwentySeconds) {
    uint64_t now = Start;
    for (int call = 0; call < 20 * 20; ++call, now += 50) {
        RunGameTick(now, 0);
    }
    // 400 calls 50 ms apart span 19.95 s: the first call advanced too, so 20 advances.
    EXPECT_EQ(TheGameClock().minute, 1);
    // The tick runs from 0 to 19, so the twentieth advance wraps it and carries into the minute;
    // 19 advances would leave tick 19, minute 0.
    EXPECT_EQ(TheGameClock().tick, 0);
}

TEST_F(GameTickTest, TheClockKeepsOnlyTheLow32BitsOfTheSystemTime) {
    TheGameTickTimes().lastClockPass = 0xFFFFFFF0u;
    TheGameTickTimes().lastWorldPass = 0xFFFFFFF0u;
    TheGameTickTimes().lastSecondMark = 0xFFFFFFF0u;
    // 0x1'0000'0010 keeps 0x10: 32 ms after the stored times across the wrap.
    const TickPasses passes = RunGameTick(0x1'0000'0010ull, 0);
    // In unsigned 32-bit arithmetic 0x10 - 0xFFFFFFF0 is 0x20, one short of the 33 ms a clock pass
    // needs; 0x11 gives exactly 33.
    EXPECT_FALSE(passes.clockPass);
    EXPECT_TRUE(RunGameTick(0x1'0000'0011ull, 0).clockPass);
    EXPECT_EQ(ThePublishedClock().ClockMs, 0x11u);
}

TEST(GameClockTest, RollsOverTicksMinutesAndHours) {
    struct Case {
        GameClockState before;
        GameClockState after;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}},
        {{19, 0, 0}, {0, 1, 0}},
        {{19, 59, 0}, {0, 0, 1}},
        {{19, 59, 23}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        GameClockState clock = c.before;
        AdvanceGameClock(clock);
        EXPECT_EQ(clock.tick, c.after.tick);
        EXPECT_EQ(clock.minute, c.after.minute);
        EXPECT_EQ(clock.hour, c.after.hour);
    }
}

TEST(SpeechBudgetTest, DecaysBySpamLimitPerSecondAndNeverBelowZero) {
    struct Case {
        int32_t budget;
        int32_t spamLimit;
        uint32_t elapsed;
        int32_t after;
    };
    const Case cases[] = {
        {10, 30, 1000, 0},                      // not -20
        {100, 30, 1000, 70}, {100, 30, 76, 98}, // 76 x 30 / 1000 = 2
        {100, 30, 33, 100},                     // less than one character
        {5, 0, 5000, 0},                        // a limit below 1 drains as 30 would
    };
    for (const Case& c : cases) {
        ThePlayerSession().SpeechBudget = c.budget;
        ThePlayerSession().SpamLimit = c.spamLimit;
        // The start lies 256 ms below the wrap, so an elapsed 1000 ends at tick 744 and the
        // difference must be taken unsigned. The stored tick moves on even when nothing drains.
        ThePlayerSession().SpeechBudgetTick = 0xFFFFFF00u;
        DecaySpeechBudget(0xFFFFFF00u + c.elapsed);
        EXPECT_EQ(ThePlayerSession().SpeechBudget, c.after) << c.budget << " " << c.elapsed;
        EXPECT_EQ(ThePlayerSession().SpeechBudgetTick, 0xFFFFFF00u + c.elapsed);
    }
    ThePlayerSession().SpamLimit = 30;
    ThePlayerSession().SpeechBudget = 0;
}

TEST_F(GameTickTest, TheArmCooldownDropsByOnePerWorldPass) {
    TheMacroState().armDisarmCooldown = 2;
    RunGameTick(Start, 0);
    EXPECT_EQ(TheMacroState().armDisarmCooldown, 1);
    RunGameTick(Start + 50, 0);
    EXPECT_EQ(TheMacroState().armDisarmCooldown, 1);
    RunGameTick(Start + 100, 0);
    // The pass at 100 ms brings the cooldown to 0; the one at 200 must leave it there.
    RunGameTick(Start + 200, 0);
    EXPECT_EQ(TheMacroState().armDisarmCooldown, 0);
}

uint64_t FixedSystemTime() {
    return Start + 12345;
}

TEST_F(GameTickTest, GameTickReadsTheInstalledClock) {
    SetGameTickClock(FixedSystemTime);
    GameTick(0);
    EXPECT_EQ(ThePublishedClock().ClockMs, static_cast<uint32_t>(Start + 12345));
    // The seconds come from the full 64-bit time, 1700000012; dividing the kept low 32 bits,
    // 3487930425, would give 3487930.
    EXPECT_EQ(ThePublishedClock().ClockSeconds, static_cast<uint32_t>((Start + 12345) / 1000));
}

} // namespace
