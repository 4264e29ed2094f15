#pragma once

#include "core/event.h"

// The death fade is halfway: the game windows tell the player.
struct DeathFadeHalfwayEvent : Event<> {};
DeathFadeHalfwayEvent& DeathFadeHalfway();
