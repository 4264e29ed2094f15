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

// The player's position as the terrain takes it, and the map value it remembers as the model's
// CurrentMapValue; x -1 keeps the position and takes only the map value.
void SetPlayerPosition(int32_t x, int32_t y, int32_t z, int32_t mapValue);

// The graphic a static shows in the world model's CurrentSeason.
uint16_t RemapStaticForSeason(uint16_t graphic);

// The four corner heights of a map cell: north-west, north-east, south-east, south-west.
std::array<int32_t, 4> GetLandCornerHeights(int32_t x, int32_t y);
bool IsPlayerUnderRoof();
// Whether nothing with the blocking tile flags stands between the two points.
bool IsPathClear(int32_t fromX, int32_t fromY, int32_t fromZ, int32_t toX, int32_t toY, int32_t toZ,
                 uint32_t blockingFlags);
