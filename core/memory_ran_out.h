#pragma once

#include "core/event.h"

// Memory ran out, and the user is about to be told before the program ends: the display leaves full
// screen, when it is on, so that the message can be seen.
struct MemoryRanOutEvent : Event<> {};
MemoryRanOutEvent& MemoryRanOut();
