#pragma once

#include <cstdint>

// What a graphic makes of a server object.
bool IsContainerGraphic(uint16_t graphic);
bool IsMapGraphic(uint16_t graphic);
bool IsSpellbookGraphic(uint16_t graphic);
// Coins and other piles drawn larger as they grow.
bool IsPileGraphic(uint16_t graphic);
bool IsScrollGraphic(uint16_t graphic);
