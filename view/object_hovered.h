#pragma once

#include "core/event.h"

#include <cstdint>

// The pointer rests on a server object in the world view: the game windows show its property list
// after the hover delay.
struct ObjectHoveredEvent : Event<uint32_t> {};
ObjectHoveredEvent& ObjectHovered();
