#pragma once

#include "core/event.h"

// What the player's surroundings look like changed: the terrain around them loaded, or the light
// changed. The minimap rebuilds around the player.
struct SurroundingsChangedEvent : Event<> {};
SurroundingsChangedEvent& SurroundingsChanged();
