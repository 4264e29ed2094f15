#include "core/game_clock.h"

GameClockState GameClock;

void AdvanceGameClock(GameClockState& clock) {
    if (++clock.tick < 20) {
        return;
    }
    clock.tick = 0;
    if (++clock.minute < 60) {
        return;
    }
    clock.minute = 0;
    if (++clock.hour >= 24) {
        clock.hour = 0;
    }
}
