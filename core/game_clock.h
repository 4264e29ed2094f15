#pragma once

#include <cstdint>

// The game's time of day: 20 ticks make a game minute, 60 minutes an hour, 24 hours a day. The server's
// time packet sets it and the game tick advances it once per real second.
struct GameClockState {
    int32_t tick = 0;
    int32_t minute = 0;
    int32_t hour = 0;
};

GameClockState& TheGameClock();

void AdvanceGameClock(GameClockState& clock);
