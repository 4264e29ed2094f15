#pragma once

#include "core/event.h"

// The player took a step or asked for one: the bank box and the containers that are out of reach
// now close their windows.
struct PlayerMovedEvent : Event<> {};
PlayerMovedEvent& PlayerMoved();
