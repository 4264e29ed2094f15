/*
 * Keeps the land and map statics around the player's position laid out in the world grid. Placing
 * or scrolling the player moves the centre, and while a session is active the statics blocks and
 * land cells that came into range are then read from the map and placed. What is already loaded is
 * remembered in the world model's TerrainState, so a small move adds just what is new. That record
 * must match the objects in the world: statics are released together with their block entries. The
 * remaining functions answer questions about land heights, land graphics and distances on a map
 * whose edges meet.
 */
#include "world/terrain_window.h"

#include "core/call_hook.h"
#include "core/live_objects.h"
#include "core/report.h"
#include "display/screen_buffer.h"
#include "display/view_redraws.h"
#include "net/account_session.h"
#include "resources/facets.h"
#include "resources/tile_data.h"
#include "world/game_session.h"
#include "world/grid_changes.h"
#include "world/land_tiles.h"
#include "world/map_block_check.h"
#include "world/map_blocks.h"
#include "world/object_hues.h"
#include "world/seasons.h"
#include "world/static_object.h"
#include "world/surroundings_changed.h"
#include "world/terrain_events.h"
#include "world/terrain_services.h"
#include "world/update_range.h"
#include "world/world_grid.h"
#include "world/world_model.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t GridSize = 64;
constexpr uint16_t LandGraphicMask = 0x7FFF;
// Keeps the index inside the land tile table, while the tile itself keeps its wider graphic:
// 0x4005 looks up entry 0x0005.
constexpr uint16_t TileIndexMask = 0x3FFF;

// Takes the state as a parameter because the TerrainState constructor calls it, before the world
// model can hand that state out. The facet must be valid; SetFacet checks this first. Blocks are 8
// cells wide, so a map width of 6144 gives 768 blocks across.
void ApplyFacetSizes(TerrainState& terrain, int32_t facet) {
    terrain.facet = facet;
    terrain.mapWidth = Facet::GetMapWidth(facet);
    terrain.mapHeight = Facet::GetMapHeight(facet);
    terrain.wrapWidth = Facet::GetVisibleWidth(facet);
    terrain.wrapHeight = Facet::GetVisibleHeight(facet);
    terrain.blocksAcross = terrain.mapWidth / 8;
    terrain.blocksDown = terrain.mapHeight / 8;
}

TerrainState& Terrain() {
    return TheWorldModel().terrain;
}

bool InsideMapOf(const TerrainState& terrain, int32_t x, int32_t y) {
    return x >= 0 && x < terrain.mapWidth && y >= 0 && y < terrain.mapHeight;
}

bool InsideMap(int32_t x, int32_t y) {
    return InsideMapOf(Terrain(), x, y);
}

// Multi components may come from the same pool but belong to no statics block, so the releases
// here must leave them alone.
bool IsMapStatic(const StaticObject& object) {
    return object.Origin() == ObjectOrigin::StaticPool && !object.IsMultiComponent();
}

// Releases the placed map statics that match; a release may end other objects, so the walk works
// on handles taken first.
template <class Predicate> void ReleaseMapStatics(Predicate&& matches) {
    std::vector<Weak<StaticObject>> doomed;
    for (StaticObject& object : TheWorldModel().placedObjects) {
        if (IsMapStatic(object) && matches(object)) {
            doomed.emplace_back(&object);
        }
    }
    for (const Weak<StaticObject>& handle : doomed) {
        if (StaticObject* object = handle.Get()) {
            object->Release();
        }
    }
}

// Forgetting the loaded blocks without releasing their statics would place them twice when the
// blocks are read again.
void ForgetStatics() {
    ReleaseMapStatics([](const StaticObject&) { return true; });
    TerrainState& terrain = Terrain();
    // Without a corner that matches no window, the next LoadStaticsWindow at the same place would
    // return early and leave the window empty.
    terrain.staticsCornerX = NoStaticsCorner;
    terrain.staticsCornerY = NoStaticsCorner;
    terrain.loadedStaticsBlocks.fill(-1);
}

// Blocks are numbered down the columns: with 512 blocks down, block (3, 5) is 3 * 512 + 5 = 1541.
// A record at offset 2 in that block gets x 3 * 8 + 2 = 26.
void PlaceStaticsOfBlock(int32_t blockX, int32_t blockY) {
    const std::span<const uint8_t> bytes = GetStaticsBlock(blockX * Terrain().blocksDown + blockY);
    // Copied first: placing an object asks the view for art, which may reuse the record's memory.
    std::vector<StaticsRecord> records;
    records.reserve(bytes.size() / StaticsRecordBytes);
    // Stops before a partial record at the end of the block, so no read goes past the bytes.
    for (size_t at = 0; at + StaticsRecordBytes <= bytes.size(); at += StaticsRecordBytes) {
        records.push_back(ReadStaticsRecord(bytes.data() + at));
    }
    for (const StaticsRecord& record : records) {
        StaticObject* object = NewStaticObject(record.graphic);
        // A light source carries its tile's layer value in the direction field.
        if ((object->GetTileFlags() & TileFlags::LightSource) != 0) {
            object->direction = object->Tile().layer;
        }
        object->hue = record.hue;
        // Set after NewStaticObject, so the record's hue decides the draw hue in place of the one
        // the new object came with.
        object->drawHue = ServerObjectDrawHue(object->graphic, record.hue);
        object->PlaceAt(blockX * 8 + record.x, blockY * 8 + record.y, record.z);
    }
}

// Compares the window's corner block with the last one and returns when the centre moved without
// crossing a block border. Otherwise it drops what fell outside, then reads the blocks that are
// not yet loaded.
void LoadStaticsWindow() {
    TerrainState& terrain = Terrain();
    const TerrainPosition& centre = TerrainCentre();
    // The shift rounds down for negative cells too: -3 >> 3 is -1, where -3 / 8 would give 0 and
    // put the cell in the wrong block.
    const int32_t cornerX = (centre.x - LandRadius) >> 3;
    const int32_t cornerY = (centre.y - LandRadius) >> 3;
    if (cornerX == terrain.staticsCornerX && cornerY == terrain.staticsCornerY) {
        return;
    }
    const auto inWindow = [&](int32_t blockX, int32_t blockY) {
        return blockX >= cornerX && blockX < cornerX + StaticsWindowBlocks && blockY >= cornerY &&
               blockY < cornerY + StaticsWindowBlocks;
    };
    ReleaseMapStatics([&](const StaticObject& object) { return !inWindow(object.x >> 3, object.y >> 3); });
    // Frees the slots of blocks that left the window. The loop below stores new blocks in the
    // first slot holding -1 and does not test whether there is one, so this has to come first. The
    // division undoes the numbering: with 512 blocks down, 1541 is column 3, row 5.
    for (int32_t& block : terrain.loadedStaticsBlocks) {
        if (block >= 0 && !inWindow(block / terrain.blocksDown, block % terrain.blocksDown)) {
            block = -1;
        }
    }
    for (int32_t blockX = cornerX; blockX < cornerX + StaticsWindowBlocks; ++blockX) {
        for (int32_t blockY = cornerY; blockY < cornerY + StaticsWindowBlocks; ++blockY) {
            // At the edge of the map the window covers blocks that do not exist; they are neither
            // read nor given a slot.
            if (blockX < 0 || blockX >= terrain.blocksAcross || blockY < 0 || blockY >= terrain.blocksDown) {
                continue;
            }
            const int32_t block = blockX * terrain.blocksDown + blockY;
            auto& slots = terrain.loadedStaticsBlocks;
            if (std::find(slots.begin(), slots.end(), block) != slots.end()) {
                continue;
            }
            PlaceStaticsOfBlock(blockX, blockY);
            *std::find(slots.begin(), slots.end(), -1) = block;
        }
    }
    terrain.staticsCornerX = cornerX;
    terrain.staticsCornerY = cornerY;
}

// The corners of a cell from its own height clockwise, read by the height function given.
template <class Height> std::array<int32_t, 4> CornersAt(int32_t x, int32_t y, Height&& height) {
    return {height(x, y), height(x + 1, y), height(x + 1, y + 1), height(x, y + 1)};
}

// Whether the four corners of a cell inside the map lie in its own block, where nothing wraps: so
// they do for most cells.
bool CornersInOneBlock(const TerrainState& terrain, int32_t x, int32_t y) {
    // In column 15 (15 & 7 is 7) the east corners belong to column 16, which lies in the next
    // block.
    return (x & 7) != 7 && (y & 7) != 7 && x + 1 < terrain.mapWidth && y + 1 < terrain.mapHeight;
}

// Brings a value back by one size at most: with size 5120, -1 becomes 5119 and 5120 becomes 0.
// Values further out stay outside, so callers still test the result against the map.
int32_t WrapOnce(int32_t value, int32_t size) {
    if (value < 0) {
        return value + size;
    }
    return value >= size ? value - size : value;
}

// Lays the land cells of one load. Each cell reads its graphic, its corners and often its
// neighbourhood, so the blocks come from one memo.
class LandLayer {
  public:
    LandLayer() : terrain_(Terrain()) {}

    // Beyond the wrapping part of the map (the dungeons): only cells of the dungeon area are read.
    void CreateLandTile(int32_t x, int32_t y) {
        const bool inDungeonArea =
            x >= terrain_.wrapWidth && x < terrain_.mapWidth && y >= 0 && y < terrain_.wrapHeight;
        const uint16_t graphic = inDungeonArea ? SeasonalGraphicAt(x, y) : OutsideDungeonLandGraphic;
        // The heights come from the map whenever the cell is inside it, even where the graphic was
        // replaced.
        const std::array<int32_t, 4> corners = InsideMap(x, y) ? Corners(x, y) : std::array<int32_t, 4>{};
        PlaceLandTile(graphic, x, y, x, y, corners);
    }

    // Inside the wrapping part of the map: the cell is read across the edge and placed where it lies.
    void CreateWrappedLandTile(int32_t x, int32_t y) {
        // With a wrapping width of 5120, the cell at x -1 is read at 5119 but placed at -1, so the
        // land stays in one piece around the centre.
        const int32_t readX = WrapOnce(x, terrain_.wrapWidth);
        const int32_t readY = WrapOnce(y, terrain_.wrapHeight);
        const std::array<int32_t, 4> corners =
            InsideMap(readX, readY) ? Corners(readX, readY) : std::array<int32_t, 4>{};
        PlaceLandTile(SeasonalGraphicAt(readX, readY), x, y, readX, readY, corners);
    }

  private:
    bool InsideMap(int32_t x, int32_t y) const { return InsideMapOf(terrain_, x, y); }

    // As GetLandZ.
    int32_t LandZ(int32_t x, int32_t y) {
        // Wraps on the size of the whole map, not on its wrapping part; a cell still outside
        // counts as height 0.
        x = WrapOnce(x, terrain_.mapWidth);
        y = WrapOnce(y, terrain_.mapHeight);
        return InsideMap(x, y) ? map_.HeightAt(x, y) : 0;
    }

    // For a cell inside the map.
    std::array<int32_t, 4> Corners(int32_t x, int32_t y) {
        if (CornersInOneBlock(terrain_, x, y)) {
            return map_.HeightsOfCellInBlock(x, y);
        }
        return CornersAt(x, y, [this](int32_t cornerX, int32_t cornerY) { return LandZ(cornerX, cornerY); });
    }

    // With equal corners a cell is still stretched when a neighbour's height differs, so that its
    // shading joins the slope beside it; a neighbourhood reaching outside the map keeps it flat.
    bool NeighbourhoodDiffers(int32_t x, int32_t y, int32_t z) {
        // Covers 4 by 4 cells: the four corner cells and a ring of one around them. The scan goes
        // row by row and ends at the first cell that decides. A cell that cannot be read counts as
        // not differing.
        for (int32_t ny = y - 1; ny <= y + 2; ++ny) {
            for (int32_t nx = x - 1; nx <= x + 2; ++nx) {
                if (!InsideMap(nx, ny)) {
                    return false;
                }
                const std::optional<MapCell> cell = map_.CellAt(nx, ny);
                if (cell && cell->z != z) {
                    return true;
                }
            }
        }
        return false;
    }

    uint16_t SeasonalGraphicAt(int32_t x, int32_t y) {
        const std::optional<MapCell> cell = map_.CellAt(x, y);
        return cell ? SeasonRemapLand(cell->graphic) : MissingLandGraphic;
    }

    // The land object for the cell at (atX, atY), read from the map at (readX, readY).
    void PlaceLandTile(uint16_t graphic, int32_t atX, int32_t atY, int32_t readX, int32_t readY,
                       const std::array<int32_t, 4>& corners) {
        graphic &= LandGraphicMask;
        const MapPosition position{static_cast<int16_t>(atX), static_cast<int16_t>(atY), 0};
        const bool cornersEqual =
            corners[0] == corners[1] && corners[1] == corners[2] && corners[2] == corners[3];
        // A tile without a texture is laid flat whatever its corners are. The neighbourhood is
        // searched just when the corners are equal, which is why one corner is enough to compare
        // with.
        if (LandTileData[graphic & TileIndexMask].textureId != 0 &&
            (!cornersEqual || NeighbourhoodDiffers(readX, readY, corners[0]))) {
            MapPosition stretched = position;
            // The mean of the corners, rounded down: 0, 0, 5 and 5 give 10 >> 2 = 2, and -1, 0, 0
            // and 0 give -1.
            stretched.z = static_cast<int16_t>((corners[0] + corners[1] + corners[2] + corners[3]) >> 2);
            NewStretchedLandTile(graphic, stretched, corners)->AddToGrid();
            return;
        }
        MapPosition flat = position;
        flat.z = static_cast<int16_t>(corners[0]);
        NewLandTile(graphic, flat)->AddToGrid();
    }

    const TerrainState& terrain_;
    MapBlockMemo map_;
};

// Tests x alone: the part of the map that does not wrap lies to the east of it.
bool CentreInsideWrap() {
    return TerrainCentre().x < Terrain().wrapWidth;
}

// Fills a square of 2 * LandRadius + 1 cells a side around the centre. After a step of one cell
// east, with the last load still standing, the new eastern column is the one part beyond
// LandRadius of the old centre, so no other cell is searched.
void LoadLandAroundCentre() {
    TerrainState& terrain = Terrain();
    const TerrainPosition centre = TerrainCentre();
    const bool wrapped = CentreInsideWrap();
    // While no land left the grid since the last load, the cells it laid still hold their land, so a
    // load after a step lays only the strip the step uncovered instead of looking through every cell.
    const bool lastLoadStands = terrain.landLoaded && terrain.landLeftAtLoad == LandLeftGridCount();
    const auto laidByTheLastLoad = [&](int32_t x, int32_t y) {
        return lastLoadStands && std::abs(x - terrain.landCentreX) <= LandRadius &&
               std::abs(y - terrain.landCentreY) <= LandRadius;
    };
    LandLayer layer;
    for (int32_t y = centre.y - LandRadius; y <= centre.y + LandRadius; ++y) {
        for (int32_t x = centre.x - LandRadius; x <= centre.x + LandRadius; ++x) {
            // When land has left the grid since the last load, the search decides instead, and a
            // cell that still holds its land does not get a second tile.
            if (laidByTheLastLoad(x, y) || FindLandObjectAt(x, y) != nullptr) {
                continue;
            }
            if (wrapped) {
                layer.CreateWrappedLandTile(x, y);
            } else {
                layer.CreateLandTile(x, y);
            }
        }
    }
    terrain.landLoaded = true;
    terrain.landCentreX = centre.x;
    terrain.landCentreY = centre.y;
    // Read after the cells are laid, as the mark the next load compares with.
    terrain.landLeftAtLoad = LandLeftGridCount();
}

// Sets the roof flag when the land at the centre lies higher than the player's z plus
// RoofClearance, as it does in a cave. It reads the land object from the grid, so the land has to
// be loaded first; with none in the cell, the land height counts as 0. A redraw is requested when
// the flag or the level changes, not on each call.
void UpdateCaveLevel() {
    TerrainState& terrain = Terrain();
    const TerrainPosition& centre = TerrainCentre();
    int32_t landZ = 0;
    for (WorldObject* object = GridHeadOfMapCell(centre.x, centre.y); object != nullptr;
         object = object->cellNext) {
        if (object->IsLand()) {
            landZ = object->z;
            break;
        }
    }
    const int32_t level = centre.z + RoofClearance;
    if (level < landZ) {
        if (!terrain.UnderRoofFlag) {
            ClearWorldBufferBand();
            terrain.UnderRoofFlag = true;
            terrain.RoofLevel = level;
            CallHook(&ViewRedraws::requestFullRedraw);
        } else if (terrain.RoofLevel != level) {
            terrain.RoofLevel = level;
            CallHook(&ViewRedraws::requestFullRedraw);
        }
    } else if (terrain.UnderRoofFlag) {
        terrain.UnderRoofFlag = false;
        CallHook(&ViewRedraws::requestFullRedraw);
    }
}

// Every object of the grid, and every placed object out of it, moves by the shift, so that the
// world keeps its place around the centre that was brought back across the edge.
void ShiftAllObjects(int32_t shiftX, int32_t shiftY) {
    // Statics are read again for the new centre; shifted, they would no longer match their blocks.
    ForgetStatics();
    CallHook(&ViewRedraws::requestFullRedraw);
    // Gathered before anything moves: taking an object out of its cell and adding it elsewhere
    // changes the chains this walk follows, and an object could be met twice.
    std::vector<Weak<WorldObject>> objects;
    for (int32_t y = 0; y < GridSize; ++y) {
        for (int32_t x = 0; x < GridSize; ++x) {
            for (WorldObject* object = GridHeadOfMapCell(x, y); object != nullptr;
                 object = object->cellNext) {
                if (!object->IsDrawSlice()) {
                    objects.emplace_back(object);
                }
            }
        }
    }
    // Placed objects that are in a cell were gathered above; taking them again would shift them
    // twice.
    for (StaticObject& object : TheWorldModel().placedObjects) {
        if (!object.inCell) {
            objects.emplace_back(&object);
        }
    }
    for (const Weak<WorldObject>& handle : objects) {
        WorldObject* object = handle.Get();
        if (object == nullptr) {
            continue;
        }
        // The object leaves its cell under the old coordinates and joins one under the new. One
        // that was in no cell stays out and has its position changed.
        const bool wasInCell = object->inCell;
        if (wasInCell) {
            object->RemoveFromGrid();
        }
        object->x = static_cast<int16_t>(object->x + shiftX);
        object->y = static_cast<int16_t>(object->y + shiftY);
        if (wasInCell) {
            object->AddToGrid();
        }
    }
}

} // namespace

// Starts with no block loaded and the sizes of facet 0, so the sizes are usable before the first
// SetFacet.
TerrainState::TerrainState() {
    loadedStaticsBlocks.fill(-1);
    ApplyFacetSizes(*this, 0);
}

// Replaces the whole state without releasing statics, so it belongs before any are placed.
void InitTerrainState() {
    WorldModel& model = TheWorldModel();
    model.terrainCentre = {};
    model.terrain = TerrainState();
    LoadMapCheckTable();
}

// An unknown facet is reported and the current one stays. On a change the old statics and grid
// contents go before FacetChanged is emitted, so listeners find the new sizes and a cleared world.
// No land is loaded here; that comes with the next placing or scrolling of the player.
void SetFacet(int facet) {
    if (!Facet::IsValid(facet)) {
        ReportError("Unknown facet %d.\n", facet);
        return;
    }
    TerrainState& terrain = Terrain();
    if (facet == terrain.facet) {
        return;
    }
    ApplyFacetSizes(terrain, facet);
    ForgetStatics();
    PurgeWholeGrid();
    ResetWalkState();
    FacetChanged().Emit();
}

// Clears the window but keeps the facet and its sizes, and emits no event.
void ResetTerrainWindow() {
    ForgetStatics();
    Terrain().CurrentMapValue = -1;
    PurgeWholeGrid();
}

void ResetSessionMapValue() {
    Terrain().CurrentMapValue = -1;
}

void SetPlayerPosition(int32_t x, int32_t y, int32_t z, int32_t mapValue) {
    CallHook(&ViewRedraws::requestFullRedraw);
    Terrain().CurrentMapValue = mapValue;
    if (x == -1) {
        return;
    }
    TerrainCentre() = {x, y, z};
    if (TheGameSession().Active()) {
        // Comes before the event, so that listeners find the land and statics of the new place
        // laid.
        LoadTerrainAroundPlayer();
        PlayerPlaced().Emit();
    } else {
        // The objects the server sends before the world is shown go into cells around the player, so
        // the grid moves there now; moving it later would purge them.
        FollowPlayerWithGrid();
    }
}

// Moves the centre by a step and brings it back when it crosses an edge of the wrapping part. With
// width 5120, a step east from 5119 reaches 5120 and is shifted to 0; an object at 5118 moves
// along to -2 and is still two cells behind. Whether to wrap is decided before the step, so
// walking over that edge does not lead into the dungeon area. Without an active session the centre
// moves but nothing is loaded.
void ScrollTerrain(int32_t dx, int32_t dy, int32_t z) {
    const TerrainState& terrain = Terrain();
    TerrainPosition& centre = TerrainCentre();
    if (CentreInsideWrap()) {
        centre.x += dx;
        centre.y += dy;
        const int32_t shiftX = centre.x < 0                    ? terrain.wrapWidth
                               : centre.x >= terrain.wrapWidth ? -terrain.wrapWidth
                                                               : 0;
        const int32_t shiftY = centre.y < 0                     ? terrain.wrapHeight
                               : centre.y >= terrain.wrapHeight ? -terrain.wrapHeight
                                                                : 0;
        centre.x += shiftX;
        centre.y += shiftY;
        if (shiftX != 0 || shiftY != 0) {
            ShiftAllObjects(shiftX, shiftY);
        }
    } else {
        centre.x += dx;
        centre.y += dy;
    }
    centre.z = z;
    if (TheGameSession().Active()) {
        LoadTerrainAroundPlayer();
        RefreshOutOfRangeColouring();
    }
}

// The grid moves first, since the loads place objects into its cells. The cave level comes last
// because it looks up the land just laid under the centre.
void LoadTerrainAroundPlayer() {
    FollowPlayerWithGrid();
    LoadStaticsWindow();
    LoadLandAroundCentre();
    SurroundingsChanged().Emit();
    UpdateCaveLevel();
}

// Gives 0 both for a cell outside the map after one wrap and for a block that cannot be read.
int8_t GetLandZ(int32_t x, int32_t y) {
    const TerrainState& terrain = Terrain();
    x = WrapOnce(x, terrain.mapWidth);
    y = WrapOnce(y, terrain.mapHeight);
    if (!InsideMap(x, y)) {
        return 0;
    }
    const int32_t block = MapBlockNumber(x, y);
    const uint8_t* bytes = GetMapBlock(block);
    if (bytes == nullptr) {
        return 0;
    }
    const int8_t z = ReadMapCell(bytes, x, y).z;
    CheckMapBlock(block, bytes);
    return z;
}

std::array<int32_t, 4> GetLandCornerHeights(int32_t x, int32_t y) {
    if (!InsideMap(x, y)) {
        return {};
    }
    // Corners in a neighbouring block are read one by one through GetLandZ, which also wraps: in
    // the last map column the east corners come from column 0.
    if (!CornersInOneBlock(Terrain(), x, y)) {
        return CornersAt(x, y, GetLandZ);
    }
    const int32_t block = MapBlockNumber(x, y);
    const uint8_t* bytes = GetMapBlock(block);
    if (bytes == nullptr) {
        return {};
    }
    const std::array<int32_t, 4> corners = ReadCellCornerHeights(bytes, x, y);
    CheckMapBlock(block, bytes);
    return corners;
}

// The graphic as the map stores it, without the season's remapping that laid land gets.
// Coordinates are not wrapped.
uint16_t GetLandTileGraphic(int32_t x, int32_t y) {
    if (!InsideMap(x, y)) {
        return MissingLandGraphic;
    }
    const std::optional<MapCell> cell = ReadMapCellAt(x, y);
    return cell ? cell->graphic : MissingLandGraphic;
}

WorldObject* FindLandObjectAt(int32_t x, int32_t y) {
    for (WorldObject* object = GridHeadOfMapCell(x, y); object != nullptr; object = object->cellNext) {
        // The position is compared too, so land of another map position in the same grid cell is
        // passed over.
        if (object->IsLand() && object->x == x && object->y == y) {
            return object;
        }
    }
    return nullptr;
}

// The answer dates from the last UpdateCaveLevel, not from the moment of the call.
bool IsPlayerUnderRoof() {
    return Terrain().UnderRoofFlag;
}

// Distance as the larger of the two axes, taken the shorter way round inside the wrapping part.
// With width 5120, x 5 and x 5115 are 5110 apart directly but 10 across the edge. Between the
// wrapping part and the area beyond it the result is a fixed 9999, which fails any smaller range
// test.
int32_t WrapDistance(int32_t px, int32_t py, int32_t qx, int32_t qy) {
    const TerrainState& terrain = Terrain();
    const bool pInside = px < terrain.wrapWidth;
    if (pInside != (qx < terrain.wrapWidth)) {
        return 9999;
    }
    int32_t dx = std::abs(px - qx);
    int32_t dy = std::abs(py - qy);
    if (pInside) {
        dx = std::min(dx, terrain.wrapWidth - dx);
        dy = std::min(dy, terrain.wrapHeight - dy);
    }
    return std::max(dx, dy);
}

int32_t WrapDistanceTo(const WorldObject& p, int32_t x, int32_t y) {
    return WrapDistance(p.x, p.y, x, y);
}

// The size of the whole map, including the area beyond the wrapping part.
MapSize TerrainMapSize() {
    const TerrainState& terrain = TheWorldModel().terrain;
    return {terrain.mapWidth, terrain.mapHeight};
}
