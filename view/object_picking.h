#pragma once

#include <cstdint>

class WorldObject;

// The serial of the server object whose picture covers a screen point, land passed over; 0 for none.
uint32_t ServerObjectSerialAtScreenPoint(int32_t x, int32_t y);
// What the pop-up help may ask about: the same server object.
uint32_t PopupHelpCandidateAtScreenPoint(int32_t x, int32_t y);
// Whether an object with this serial still exists.
bool WorldObjectExists(uint32_t serial);
// The map position of the land tile under a screen point; false when there is none.
bool LandTileAtScreenPoint(int32_t x, int32_t y, int32_t& mapX, int32_t& mapY);

// The front-most object whose picture covers a view point, tested pixel by pixel against what the
// view draws; land tiles are passed over when excludeLand is set.
WorldObject* PickObjectAtViewPoint(int32_t x, int32_t y, bool excludeLand);
// The land tile of the visible cells whose rectangle holds the view point and whose centre lies
// nearest to it; the front-most of equally near ones.
WorldObject* PickLandTileAt(int32_t x, int32_t y);
// The same two answers found by walking every visible cell list, as the picks above do while the
// grid keeps changing between them: what the kept index must answer alike.
WorldObject* PickObjectByCellWalk(int32_t x, int32_t y, bool excludeLand);
WorldObject* PickLandTileByCellWalk(int32_t x, int32_t y);
// The object on top of map cell (x, y); a roof over a surface counts as the top.
WorldObject* GetTopObjectInCell(int32_t x, int32_t y);
