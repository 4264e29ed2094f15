#pragma once

#include <cstdint>

class WorldObject;

// What is taken away so that the player stays in sight: roofs and upper floors above the clip,
// the land and objects above the terrain cut, canopies in front of the player and mobiles under a
// floor.
struct RoofClipState {
    // Objects at or above this height are hidden; NoClip means none.
    int32_t clip = 127;
    // The roof's height before the clip is raised to the player's level.
    int32_t raw = 127;
    // Set while the foliage decisions are made afresh.
    bool foliageRecheck = false;
};
inline constexpr int32_t NoRoofClip = 127;
RoofClipState& TheRoofClip();

// The lowest roof height of the roof pieces joined to map cell (x, y), each within 6 of the
// neighbour it was reached from; lowest when the cell holds no such piece or was visited.
int32_t RoofFloodFill(int32_t lowest, int32_t x, int32_t y, int32_t referenceZ);
// Forgets the cells the roof flood fill visited.
void ClearRoofFloodVisits();
void RecomputeRoofClipHeight();

// Whether the graphic is one piece of a plant laid out over several cells, and which.
int32_t FoliageRangeOf(int32_t graphic);
// Roof pieces the house designer places three units lower than others.
bool IsRaisedRoofGraphic(int32_t graphic);

bool IsWorldObjectHidden(const WorldObject* object);
