#pragma once

#include <array>
#include <cstdint>

// What the terrain window knows: the player's position as the terrain sees it, the season and the
// land heights around it.
struct TerrainPosition {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};
// Kept in the world model.
TerrainPosition& TerrainCentre();

struct MapSize {
    int32_t width = 0;
    int32_t height = 0;
};
// The whole map, in cells, of the facet the terrain is laid out for.
MapSize TerrainMapSize();

// The four corner heights of a map cell: north-west, north-east, south-east, south-west.
std::array<int32_t, 4> GetLandCornerHeights(int32_t x, int32_t y);
// Whether the land over the player's cell rises more than 16 above the player (the cave level).
bool IsPlayerUnderRoof();
// Whether nothing with the blocking tile flags stands between the two points.
bool IsPathClear(int32_t fromX, int32_t fromY, int32_t fromZ, int32_t toX, int32_t toY, int32_t toZ,
                 uint32_t blockingFlags);
