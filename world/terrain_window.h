#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <utility>

class WorldObject;

// The terrain kept around the player: land cells within 18 cells of the terrain centre and the
// statics of the 6 x 6 map blocks around it, laid out for one facet.
inline constexpr int32_t LandRadius = 18;
inline constexpr int32_t StaticsWindowBlocks = 6;
inline constexpr int32_t NoStaticsCorner = -9999;
// Land outside the map or without a block, and land seen from a dungeon outside it.
inline constexpr uint16_t MissingLandGraphic = 0x8001;
inline constexpr uint16_t OutsideDungeonLandGraphic = 580;
// The cave level: land more than this above the player hides what lies above the player.
inline constexpr int32_t RoofClearance = 16;

struct TerrainState {
    // The sizes of facet 0.
    TerrainState();

    // The facet the terrain is laid out for, with its sizes in cells and blocks.
    int32_t facet = 0;
    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    int32_t wrapWidth = 0;
    int32_t wrapHeight = 0;
    int32_t blocksAcross = 0;
    int32_t blocksDown = 0;

    // The block corner of the loaded statics and the loaded block numbers (-1: a free slot).
    int32_t staticsCornerX = NoStaticsCorner;
    int32_t staticsCornerY = NoStaticsCorner;
    std::array<int32_t, StaticsWindowBlocks * StaticsWindowBlocks> loadedStaticsBlocks;

    // The map value of the last SetPlayerPosition, which the season change passes back.
    int32_t CurrentMapValue = -1;
    bool UnderRoofFlag = false;
    int32_t RoofLevel = 0;

    // The centre of the last land load and the count of land that had left the grid then: while the
    // count stands, every cell within the land radius of that centre still holds its land.
    bool landLoaded = false;
    int32_t landCentreX = 0;
    int32_t landCentreY = 0;
    uint64_t landLeftAtLoad = 0;

    // Damaged records (file id, record) already reported.
    std::set<std::pair<int32_t, int32_t>> reportedDamage;
};

// Moves the centre (x = -1 keeps it) and loads the terrain around it while the player is in the
// world.
void SetPlayerPosition(int32_t x, int32_t y, int32_t z, int32_t mapValue);
// Moves the centre by one acknowledged step, wrapping at the edges of the wrapping part of the map.
void ScrollTerrain(int32_t dx, int32_t dy, int32_t z);
void LoadTerrainAroundPlayer();

// Land heights: 0 outside the map or without a block.
int8_t GetLandZ(int32_t x, int32_t y);
// The land graphic of a map cell as the map holds it.
uint16_t GetLandTileGraphic(int32_t x, int32_t y);
// The land object at exactly (x, y) in its grid cell, or null.
WorldObject* FindLandObjectAt(int32_t x, int32_t y);

// Distances in cells, the shorter way round inside the wrapping part of the map; 9999 between a
// point inside it and one beyond it.
int32_t WrapDistance(int32_t px, int32_t py, int32_t qx, int32_t qy);
int32_t WrapDistanceTo(const WorldObject& p, int32_t x, int32_t y);
