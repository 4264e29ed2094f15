#pragma once

#include <cstdint>

// The game tick's own clock as it last published it: milliseconds and calendar seconds.
extern uint32_t ClockMs;
extern uint32_t ClockSeconds;
