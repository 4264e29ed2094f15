/*
 * Carries ticks into minutes and minutes into hours, returning as soon as nothing carries.
 */
#include "core/game_clock.h"

#include "core/hook_tables.h"

GameClockState& TheGameClock() {
    return ContextObject<GameClockState>();
}

void AdvanceGameClock(GameClockState& clock) {
    if (++clock.tick < 20) {
        return;
    }
    clock.tick = 0;
    if (++clock.minute < 60) {
        return;
    }
    clock.minute = 0;
    // At 23:59 and tick 19, one more tick gives 0:00 at tick 0.
    if (++clock.hour >= 24) {
        clock.hour = 0;
    }
}
