#pragma once

#include <cstdint>

// The graphics land and statics show in the world model's CurrentSeason (0 spring to 4
// desolation). Graphics outside the tile range are unchanged.
uint16_t SeasonRemapLand(uint16_t graphic);
uint16_t SeasonRemapStatic(uint16_t graphic);
