#pragma once

#include <cstdint>

// The game tick's own clock as it last published it: milliseconds and calendar seconds.
struct PublishedClock {
    uint32_t ClockMs = 0;
    uint32_t ClockSeconds = 0;
};

PublishedClock& ThePublishedClock();
