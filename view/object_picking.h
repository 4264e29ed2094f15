#pragma once

#include <cstdint>

// The serial of the server object whose picture covers a screen point, land passed over; 0 for none.
uint32_t ServerObjectSerialAtScreenPoint(int32_t x, int32_t y);
// The same, for a static server object only: what the pop-up help may ask about.
uint32_t PopupHelpCandidateAtScreenPoint(int32_t x, int32_t y);
// Whether an object with this serial still exists.
bool WorldObjectExists(uint32_t serial);
// The map position of the land tile under a screen point; false when there is none.
bool LandTileAtScreenPoint(int32_t x, int32_t y, int32_t& mapX, int32_t& mapY);
