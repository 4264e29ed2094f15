#include "core/published_clock.h"

uint32_t ClockMs = 0;
uint32_t ClockSeconds = 0;
