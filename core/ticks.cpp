/*
 * Starts the replaceable tick source on the platform's monotonic millisecond clock.
 */
#include "core/ticks.h"

#include "platform/clock.h"

TickSourceFunction TickSource = platform::MonotonicTickMs;
