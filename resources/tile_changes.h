#pragma once

#include "core/event.h"

#include <cstdint>

// The art or the tile data of a land tile changed: the world view repaints the land that shows it.
struct LandTileChangedEvent : Event<int32_t> {};
LandTileChangedEvent& LandTileChanged();

// The art, the flags or the hue of a static graphic changed: the world view refreshes the objects
// that show it.
struct StaticGraphicChangedEvent : Event<int32_t> {};
StaticGraphicChangedEvent& StaticGraphicChanged();

// A static tile's light or animation flag changed: the world rebuilds its lists of lit and animated
// objects.
struct StaticListFlagsChangedEvent : Event<> {};
StaticListFlagsChangedEvent& StaticListFlagsChanged();
