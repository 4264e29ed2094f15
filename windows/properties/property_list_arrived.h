#pragma once

#include "core/event.h"

#include <cstdint>

// An object's property list arrived: a window above the game windows that shows the object (the
// mahjong table names its players) redraws with the new name.
struct PropertyListArrivedEvent : Event<uint32_t> {};
PropertyListArrivedEvent& PropertyListArrived();
