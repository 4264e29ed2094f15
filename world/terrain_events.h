#pragma once

#include "core/event.h"

// The facet changed: its statics and cells are gone, and what the view built from them goes too.
struct FacetChangedEvent : Event<> {};
FacetChangedEvent& FacetChanged();

// The player was placed anew while in the world: the terrain around the new place is loaded, and the
// graphical effects of the old place go.
struct PlayerPlacedEvent : Event<> {};
PlayerPlacedEvent& PlayerPlaced();
