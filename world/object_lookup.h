#pragma once

#include <array>
#include <cstdint>

class DynamicObject;
class StaticObject;
class WorldObject;

// The player when the serial is the player's, else the newest server object with that serial.
DynamicObject* FindObjectBySerial(uint32_t serial);
// The newest placed object at (x, y) whose height span holds z.
StaticObject* FindPlacedObjectAt(int32_t x, int32_t y, int32_t z);
// The highest standing height at a cell.
int32_t GetTopZAt(int32_t x, int32_t y);
// The highest of the start height and the tops of the visible placed objects at a cell; -127
// (no ground) becomes 0.
int32_t TopHeightFrom(int32_t x, int32_t y, int32_t startHeight);
// Where GetTopZAt starts: the mean of the second and fourth corner heights, or 0 under a roof.
int32_t GroundStartHeight(const std::array<int32_t, 4>& corners, bool underRoof);
// The object the view shows at a point of the world view, land passed over; null when none.
WorldObject* GetObjectAtScreenPoint(int32_t x, int32_t y);
// The animation id of the object's graphic, -1 for no object.
int32_t GetTileAnimId(const StaticObject* object);
