#pragma once

#include <cstdint>

// The game tick keeps its own millisecond clock from the system time, apart from the tick source. The
// clock pass runs when 33 ms have passed since the last one, the world pass when 76 ms have.
constexpr uint32_t ClockPassInterval = 33;
constexpr uint32_t WorldPassInterval = 76;

struct GameTickTimes {
    uint32_t lastClockPass = 0;
    uint32_t lastWorldPass = 0;
    uint32_t lastSecondMark = 0;
};
GameTickTimes& TheGameTickTimes();

// What one tick ran.
struct TickPasses {
    bool clockPass = false;
    bool clockAdvanced = false;
    bool worldPass = false;
    bool drew = false;
    bool movieRefresh = false;
};

// One tick at the given system time (milliseconds since the epoch); catchUp runs all but the drawing.
TickPasses RunGameTick(uint64_t systemTimeMs, int catchUp);

// The speech budget's decay at tick source time now.
void DecaySpeechBudget(uint32_t now);

// Where GameTick reads the system time; tests put in a clock of their own (null: the system's).
using SystemTimeFunction = uint64_t (*)();
void SetGameTickClock(SystemTimeFunction clock);
