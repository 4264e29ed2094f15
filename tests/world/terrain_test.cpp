/*
 * Exercises the terrain laid around the player: land cells, map statics, season graphics,
 * difference records, facet edges, the roof level, and the line and distance queries. Most tests
 * write cells and statics to a FacetWriter, open it through the fixture, move the centre with
 * SetPlayerPosition or ScrollTerrain, and then inspect the objects in the shared world model. Tile
 * flags, the season and patches are set before the move, because the move is what builds the
 * objects. Tables of cases drive the parameterised fixtures, each putting its rows through the
 * same steps.
 */
#include "tests/world/terrain_fixture.h"

#include "core/hook_tables.h"
#include "net/account_session.h"
#include "world/game_session.h"
#include "world/seasons.h"
#include "world/static_object.h"
#include "world/terrain_services.h"

#include <array>
#include <set>
#include <tuple>
#include <vector>

namespace {

using TerrainWindow = TerrainFixture;

// Flat and stretched land are separate types with their own graphic field, so the cast has to
// follow IsStretchedLand. The pointer is dereferenced at once, so the cell must have land.
uint16_t LandGraphic(const WorldObject* land) {
    return land->IsStretchedLand() ? static_cast<const StretchedLandTile*>(land)->graphic
                                   : static_cast<const LandTile*>(land)->graphic;
}

// Lists the placed objects that are not transient, in model order. The pointers refer into the
// model and dangle once a reload releases an object, so callers collect them again after each
// move.
std::vector<const StaticObject*> MapStatics() {
    std::vector<const StaticObject*> statics;
    for (const StaticObject& object : TheWorldModel().placedObjects) {
        if (!object.IsTransient()) {
            statics.push_back(&object);
        }
    }
    return statics;
}

// Returns the first match by x and y without comparing heights, so it identifies a static only
// where a test puts one on the cell. Null means that no map static is there.
const StaticObject* StaticAt(int32_t x, int32_t y) {
    for (const StaticObject* object : MapStatics()) {
        if (object->x == x && object->y == y) {
            return object;
        }
    }
    return nullptr;
}

TEST_F(TerrainWindow, LandWithin18CellsIsBuiltOnceAroundTheCentre) {
    testkit::FacetWriter facet(0);
    facet.FillLand(70, 70, 130, 130, Plain, 5);
    OpenFacet(facet);
    SetPlayerPosition(100, 100, 5, 7);
    const WorldModel& model = TheWorldModel();
    // The window reaches 18 cells to each side of the centre, so each axis has 18 + 1 + 18 = 37
    // cells, here 82 to 118. The land written from 70 to 130 leaves a margin of equal height
    // around it.
    EXPECT_EQ(model.landTilePool.LiveCount(), 37u * 37u);
    EXPECT_EQ(model.terrain.CurrentMapValue, 7);
    for (const auto& [x, y] : {std::pair{82, 82}, {118, 118}, {82, 118}, {100, 100}}) {
        const WorldObject* land = FindLandObjectAt(x, y);
        ASSERT_NE(land, nullptr) << x << "," << y;
        EXPECT_EQ(land->z, 5);
        EXPECT_EQ(LandGraphic(land), Plain);
    }
    EXPECT_EQ(FindLandObjectAt(81, 100), nullptr) << "19 cells away";
    LoadTerrainAroundPlayer();
    EXPECT_EQ(model.landTilePool.LiveCount(), 37u * 37u) << "present cells are not created again";

    // It is the value -1 that is refused here, not negative positions in general: a row of the
    // LandAtEdges table centres the window on x = -6000 and finds land there.
    SetPlayerPosition(-1, 0, 0, 9);
    EXPECT_EQ(TerrainCentre().x, 100) << "x = -1 keeps the centre and only the map value changes";
    EXPECT_EQ(model.terrain.CurrentMapValue, 9);
}

// A load lays only what is missing: after a step the uncovered strip, and again any cell whose land
// left the grid since the last load, whether one tile or all of them.
TEST_F(TerrainWindow, AReloadLaysTheUncoveredStripAndWhateverLeftTheGrid) {
    testkit::FacetWriter facet(0);
    facet.FillLand(60, 60, 140, 140, Plain, 5);
    OpenFacet(facet);
    const WorldModel& model = TheWorldModel();
    SetPlayerPosition(100, 100, 5, 0);

    // The window moves from columns 82 to 118 to columns 83 to 119. Column 119 adds 37 cells and
    // column 82 is not removed, which gives 37 * 37 + 37 = 37 * 38.
    SetPlayerPosition(101, 100, 5, 0);
    EXPECT_NE(FindLandObjectAt(119, 100), nullptr) << "the column the step uncovered";
    EXPECT_EQ(model.landTilePool.LiveCount(), 37u * 38u) << "the column left behind stays in the grid";

    // Release takes the tile out of the grid, so the lookup finds nothing although the centre has
    // not moved. The next load must therefore look at the grid itself and not just at whether the
    // centre changed.
    FindLandObjectAt(110, 95)->Release();
    ASSERT_EQ(FindLandObjectAt(110, 95), nullptr);
    LoadTerrainAroundPlayer();
    EXPECT_NE(FindLandObjectAt(110, 95), nullptr) << "a tile that left is laid again at the same centre";
    EXPECT_EQ(model.landTilePool.LiveCount(), 37u * 38u);

    // The reset also drops the stale column 82, so the load that follows counts 37 * 37 again and
    // not 37 * 38.
    ResetTerrainWindow();
    ASSERT_EQ(model.landTilePool.LiveCount(), 0u);
    SetPlayerPosition(101, 100, 5, 0);
    EXPECT_EQ(model.landTilePool.LiveCount(), 37u * 37u) << "an emptied grid is laid whole";
    EXPECT_NE(FindLandObjectAt(101, 100), nullptr);
}

TEST_F(TerrainWindow, NothingLoadsWhileThePlayerIsOutOfTheWorld) {
    testkit::FacetWriter facet(0);
    facet.AddStatic(100, 100, Wall, 0);
    OpenFacet(facet);
    // With the session reset the position is still stored, so the centre becomes 100, but neither
    // land nor the wall written above enters the grid.
    ResetContextObject(TheGameSession());
    SetPlayerPosition(100, 100, 0, 0);
    EXPECT_EQ(TerrainCentre().x, 100);
    EXPECT_EQ(GridObjectCount(), 0u);
    EXPECT_TRUE(MapStatics().empty());
}

// The player stands at the centre, the cell is the one looked up in the grid, and the read
// position is where its data lies in the map. West, for example, looks up x = -13 and reads -13 +
// 5120 = 5107; south looks up y = 4100 and reads 4100 - 4096 = 4.
struct WrapCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // characters googletest accepts, such as letters and digits.
    const char* edge;
    int32_t centreX, centreY;
    int32_t cellX, cellY;
    int32_t readX, readY;
};

class WrappedLand : public TerrainFixture, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrappedLand, CellsAcrossAnEdgeAreReadFromTheOtherSideAndPlacedWhereTheyLie) {
    const WrapCase c = GetParam();
    testkit::FacetWriter facet(0);
    // This is the one cell written, so land built from another position would not show graphic 44.
    // The expected height is the cell's own 7 and not the corner mean (7 + 0 + 0 + 0) / 4 = 1,
    // because this graphic is laid flat.
    facet.SetLand(c.readX, c.readY, 44, 7);
    OpenFacet(facet);
    SetPlayerPosition(c.centreX, c.centreY, 0, 0);
    const WorldObject* land = FindLandObjectAt(c.cellX, c.cellY);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(LandGraphic(land), 44);
    EXPECT_EQ(land->z, 7);
}

// The first facet wraps 5120 x 4096 cells of its 6144 x 4096.
INSTANTIATE_TEST_SUITE_P(EachEdge, WrappedLand,
                         ::testing::Values(WrapCase{"west", 5, 100, -13, 100, 5107, 100},
                                           WrapCase{"east", 5115, 100, 5125, 100, 5, 100},
                                           WrapCase{"north", 100, 5, 100, -13, 100, 4083},
                                           WrapCase{"south", 100, 4090, 100, 4100, 100, 4}),
                         [](const auto& info) { return std::string(info.param.edge); });

TEST_F(TerrainWindow, BeyondTheWrappingPartOnlyTheDungeonAreaIsRead) {
    testkit::FacetWriter facet(0);
    facet.FillLand(5100, 90, 5140, 110, Plain, 3);
    OpenFacet(facet);
    // Column 5130 lies past the wrap width of 5120, so the window from 5112 to 5148 covers both
    // sides of the border. Land is laid on both sides, but to the west of the border its graphic
    // is replaced.
    SetPlayerPosition(5130, 100, 0, 0);
    EXPECT_EQ(LandGraphic(FindLandObjectAt(5125, 100)), Plain);
    EXPECT_EQ(FindLandObjectAt(5125, 100)->z, 3);
    EXPECT_EQ(LandGraphic(FindLandObjectAt(5115, 100)), OutsideDungeonLandGraphic)
        << "the wrapping world is not shown from a dungeon";
    EXPECT_EQ(FindLandObjectAt(5115, 100)->z, 3) << "its heights are still read";
}

TEST_F(TerrainWindow, ScrollingAcrossAnEdgeBringsTheCentreBackAndShiftsTheWorld) {
    testkit::FacetWriter facet(0);
    facet.SetLand(5119, 100, 44, 2);
    OpenFacet(facet);
    // The player object is separate from the terrain centre. The scroll below moves the centre by
    // a step and then by the wrap, but the object by the wrap alone: the centre goes 0, -1, 5119
    // while the player goes 0, 5120.
    MakePlayer(0, 100, 0);
    SetPlayerPosition(0, 100, 0, 0);
    const WorldObject* west = FindLandObjectAt(-1, 100);
    ASSERT_NE(west, nullptr);
    // The first two arguments are steps in cells, while the third is the new height itself and not
    // a change to it.
    ScrollTerrain(-1, 0, 2);
    EXPECT_EQ(TerrainCentre().x, 5119);
    EXPECT_EQ(TerrainCentre().z, 2);
    EXPECT_EQ(FindLandObjectAt(5119, 100), west) << "the land object moved with the world";
    EXPECT_EQ(ThePlayer()->x, 5120) << "the player moved by the wrap width too";
    // Shifted by 5120, the old window from -18 to 18 covers 5102 to 5138. The new centre reaches
    // from 5101 to 5137, so column 5101 has to be laid, and nothing was written there.
    EXPECT_EQ(LandGraphic(FindLandObjectAt(5101, 100)), 0) << "the column that came into reach";
    EXPECT_EQ(FindLandObjectAt(-1, 100), nullptr);
    // The centre goes from 5119 to 5120 and wraps back to 0, so everything shifts by -5120. The
    // same land object returns to x = -1, which shows that it was moved and not rebuilt.
    ScrollTerrain(1, 0, 0);
    EXPECT_EQ(TerrainCentre().x, 0);
    EXPECT_EQ(FindLandObjectAt(-1, 100), west);
}

TEST_F(TerrainWindow, CrossingAnEdgeAndBackPlacesEachStaticOnce) {
    testkit::FacetWriter facet(0);
    // The three rows lie just east of column 0, just west of the wrap edge and just past it.
    // Columns 5120 + x are where the wrapped copies of columns 0 to 20 appear when the centre is
    // near 5119, so a dungeon static laid there by mistake would shift back onto x and be counted
    // twice.
    for (int32_t x = 0; x < 24; x += 4) {
        facet.AddStatic(x, 100, Floor, 0);
        facet.AddStatic(5119 - x, 100, Floor, 0);
        facet.AddStatic(5120 + x, 100, Floor, 0);
    }
    OpenFacet(facet);
    SetPlayerPosition(2, 100, 0, 0);
    const auto positions = [] {
        // A multiset keeps repeated entries, so a static placed twice on one cell makes the
        // comparison fail where a plain set would hide it.
        std::multiset<std::tuple<int, int, int>> seen;
        for (const StaticObject* object : MapStatics()) {
            seen.emplace(object->x, object->y, object->graphic);
        }
        return seen;
    };
    const auto before = positions();
    // The centre goes 2, 1, 0, 5119, 5118, crossing the edge on the third step. The second loop
    // takes it back through 5119 and 0 to 2.
    for (int step = 0; step < 4; ++step) {
        ScrollTerrain(-1, 0, 0);
    }
    for (int step = 0; step < 4; ++step) {
        ScrollTerrain(1, 0, 0);
    }
    EXPECT_EQ(TerrainCentre().x, 2);
    EXPECT_EQ(positions(), before);
}

TEST_F(TerrainWindow, StaticsReloadOnlyWhenTheBlockCornerChanges) {
    testkit::FacetWriter facet(0);
    facet.FillLand(60, 60, 150, 150, Plain, 0);
    // Puts one static in each block along row 100 and along column 100, from blocks 8 to 17. That
    // leaves two blocks beyond the window on each side, so both a missing and an extra block would
    // show.
    for (int32_t block = 8; block <= 17; ++block) {
        facet.AddStatic(block * 8 + 2, 100, Floor, 0);
        facet.AddStatic(100, block * 8 + 2, Floor, 0);
    }
    OpenFacet(facet);
    SetPlayerPosition(100, 100, 0, 0);
    // Corner block (100 - 18) / 8 = 10: blocks 10 to 15, cells 80 to 127.
    ASSERT_NE(StaticAt(82, 100), nullptr);
    EXPECT_EQ(StaticAt(74, 100), nullptr);
    EXPECT_EQ(StaticAt(130, 100), nullptr);
    // Weak references reveal whether the same object survives: Get returns null after a release. A
    // new lookup by position could not tell a kept static from one that was removed and read
    // again.
    const Weak<StaticObject> leaving(const_cast<StaticObject*>(StaticAt(82, 100)));
    const Weak<StaticObject> staying(const_cast<StaticObject*>(StaticAt(100, 90)));
    const size_t count = MapStatics().size();

    // The corner stays at block 10, since (102 - 18) / 8 = 84 / 8 rounds down to 10.
    ScrollTerrain(1, 0, 0);
    ScrollTerrain(1, 0, 0);
    EXPECT_EQ(MapStatics().size(), count) << "inside the block: nothing reloads";
    EXPECT_NE(leaving.Get(), nullptr);

    // At centre 105 the corner is still 87 / 8 = 10; at 106 it becomes 88 / 8 = 11. The window
    // then covers blocks 11 to 16, cells 88 to 135, so x = 82 leaves and x = 130 enters. One
    // static goes and one comes, which keeps the count equal.
    for (int step = 0; step < 4; ++step) {
        ScrollTerrain(1, 0, 0);
    }
    EXPECT_EQ(TerrainCentre().x, 106);
    EXPECT_EQ(leaving.Get(), nullptr) << "the column that left the window is released";
    EXPECT_NE(StaticAt(130, 100), nullptr) << "the column that entered is read";
    EXPECT_NE(staying.Get(), nullptr) << "statics of blocks still in the window stay";
    EXPECT_EQ(MapStatics().size(), count);
}

TEST_F(TerrainWindow, StaticsTakeTheirRecordsHueAndTheSeason) {
    Tile(3239).flags = 0;
    Tile(0x0A12).flags = TileFlags::LightSource;
    // For a tile flagged as a light source the layer holds the light number, which the placed
    // static carries in its direction.
    Tile(0x0A12).layer = 9;
    testkit::FacetWriter facet(0);
    facet.AddStatic(100, 100, 3239, 4, 0x4BB8);
    facet.AddStatic(101, 100, 0x0A12, 0, 0);
    facet.AddStatic(102, 100, 0x4123, 0, 0);
    OpenFacet(facet);
    // Set before the position, because the load below chooses the substituted graphic when it
    // creates the statics.
    TheWorldModel().CurrentSeason = 2;
    SetPlayerPosition(100, 100, 0, 0);
    const StaticObject* shrub = StaticAt(100, 100);
    ASSERT_NE(shrub, nullptr);
    EXPECT_EQ(shrub->graphic, 3144) << "autumn substitution";
    EXPECT_EQ(shrub->z, 4);
    EXPECT_EQ(shrub->hue, 0x4BB8);
    // The record's hue is kept as it was read, and the draw hue is derived from it: the 0x4000 bit
    // stays, while the remaining 0x0BB8 becomes 1.
    EXPECT_EQ(shrub->drawHue, 0x4001) << "the normalised hue";
    EXPECT_EQ(StaticAt(101, 100)->direction, 9) << "a light takes its light number";
    EXPECT_EQ(StaticAt(102, 100)->graphic, 1) << "graphics beyond the tiles read as 1";
}

// The corners are the heights at (x, y), (x + 1, y), (x + 1, y + 1) and (x, y + 1), in that order.
// The expected z is the cell's own height when it is flat and the mean of the corners when it is
// stretched.
struct ShapeCase {
    const char* name;
    uint16_t graphic;
    std::array<int8_t, 4> corners;
    // A neighbour of the cell outside its corners, and its height.
    int32_t neighbourX, neighbourY;
    int8_t neighbourZ;
    bool stretched;
    int32_t z;
};

class LandShape : public TerrainFixture, public ::testing::WithParamInterface<ShapeCase> {};

// The table fixes the neighbourhood at offsets -1 to 2 on an axis: a different height at -1 or at
// (2, 2) stretches the cell even with four equal corners, but one at offset 3 does not.
TEST_P(LandShape, ACellIsStretchedByItsCornersAndNeighbours) {
    const ShapeCase c = GetParam();
    constexpr int32_t X = 200;
    constexpr int32_t Y = 200;
    testkit::FacetWriter facet(0);
    facet.FillLand(X - 20, Y - 20, X + 20, Y + 20, c.graphic, c.corners[0]);
    facet.SetLand(X + 1, Y, c.graphic, c.corners[1]);
    facet.SetLand(X + 1, Y + 1, c.graphic, c.corners[2]);
    facet.SetLand(X, Y + 1, c.graphic, c.corners[3]);
    // Written last, so it wins over the fill and the corners. Rows without a neighbour use offset
    // (0, 0), which rewrites the cell itself and must therefore repeat the first corner's height.
    facet.SetLand(X + c.neighbourX, Y + c.neighbourY, c.graphic, c.neighbourZ);
    OpenFacet(facet);
    SetPlayerPosition(X, Y, 0, 0);
    const WorldObject* land = FindLandObjectAt(X, Y);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->IsStretchedLand(), c.stretched);
    EXPECT_EQ(land->z, c.z);
    if (c.stretched) {
        const auto* tile = static_cast<const StretchedLandTile*>(land);
        EXPECT_EQ(tile->cornerHeights,
                  (std::array<int32_t, 4>{c.corners[0], c.corners[1], c.corners[2], c.corners[3]}));
    }
}

// CornersDiffer gives (10 + 20 + 30 + 40) / 4 = 25. MeanRoundsDown adds up to -7, and -7 / 4 =
// -1.75 has to become -2, where integer division in C++ would give -1. The row with graphic 4
// keeps its own height of 10, since that land does not stretch whatever its corners are.
INSTANTIATE_TEST_SUITE_P(
    Table, LandShape,
    ::testing::Values(ShapeCase{"FlatNeighbourhood", 3, {5, 5, 5, 5}, 0, 0, 5, false, 5},
                      ShapeCase{"OneNeighbourDiffers", 3, {5, 5, 5, 5}, -1, 0, 9, true, 5},
                      ShapeCase{"FarCornerOfTheNeighbourhood", 3, {5, 5, 5, 5}, 2, 2, 9, true, 5},
                      ShapeCase{"BeyondTheNeighbourhood", 3, {5, 5, 5, 5}, 3, 0, 9, false, 5},
                      ShapeCase{"CornersDiffer", 3, {10, 20, 30, 40}, 0, 0, 10, true, 25},
                      ShapeCase{"MeanRoundsDown", 3, {-1, -2, -2, -2}, 0, 0, -1, true, -2},
                      ShapeCase{"UntexturedStaysFlat", 4, {10, 20, 30, 40}, 0, 0, 10, false, 10}),
    [](const auto& info) { return std::string(info.param.name); });

struct LandWrite {
    int32_t x, y;
    uint16_t graphic;
    int8_t z;
};

struct Cell {
    int32_t x, y;
};

// The corners are compared for stretched land only, so rows that expect flat land leave them
// empty.
struct ExpectedLand {
    uint16_t graphic;
    bool stretched;
    int32_t z;
    std::array<int32_t, 4> corners;
};

// The probe is a grid position near the centre and may lie past a map or wrap edge. Cells that a
// row does not write have height 0, which accounts for the zeros among its corners. Cell (5119,
// 100), for example, takes its second corner from column 5120 with height 9, so z is (0 + 9 + 0 +
// 0) / 4 = 2 after rounding down.
struct EdgeCase {
    const char* name;
    Cell centre;
    std::vector<LandWrite> land;
    std::vector<LandWrite> patches;
    Cell probe;
    ExpectedLand expected;
};

class LandAtEdges : public TerrainFixture, public ::testing::WithParamInterface<EdgeCase> {};

// Cells are read across the wrap edge by the wrap size, while their corner heights wrap by the map
// size; patched blocks and cells outside the map take part like any other.
TEST_P(LandAtEdges, ACellTakesItsGraphicAndCornersFromWhereTheyAreRead) {
    const EdgeCase c = GetParam();
    testkit::FacetWriter facet(0);
    for (const LandWrite& cell : c.land) {
        facet.SetLand(cell.x, cell.y, cell.graphic, cell.z);
    }
    // A land patch begins as the block it replaces, so the cells around the patched one keep the
    // heights written above.
    for (const LandWrite& cell : c.patches) {
        facet.SetPatchLand(cell.x, cell.y, cell.graphic, cell.z);
    }
    OpenFacet(facet);
    SetPlayerPosition(c.centre.x, c.centre.y, 0, 0);
    const WorldObject* land = FindLandObjectAt(c.probe.x, c.probe.y);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(LandGraphic(land), c.expected.graphic);
    EXPECT_EQ(land->IsStretchedLand(), c.expected.stretched);
    EXPECT_EQ(land->z, c.expected.z);
    if (c.expected.stretched) {
        EXPECT_EQ(static_cast<const StretchedLandTile*>(land)->cornerHeights, c.expected.corners);
    }
}

// The fixture's textured grass.
constexpr uint16_t G = 3;

// Both bounds are inclusive, so 95 to 105 gives 11 x 11 cells. The extra cells are appended after
// the square and the test writes in list order, so an extra cell overrides the square. Because the
// result is a list as well, one square can be passed as the extra of another to build two areas.
std::vector<LandWrite> GrassSquare(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int8_t z,
                                   std::vector<LandWrite> extra) {
    std::vector<LandWrite> cells;
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            cells.push_back({x, y, G, z});
        }
    }
    cells.insert(cells.end(), extra.begin(), extra.end());
    return cells;
}

// A land object is expected to hold the constant with bit 0x8000 cleared, whereas
// GetLandTileGraphic is expected to return it unmasked.
constexpr uint16_t Missing = MissingLandGraphic & 0x7FFF;
constexpr uint16_t Outside = OutsideDungeonLandGraphic;

// The first facet wraps 5120 x 4096 cells of its 6144 x 4096; the dungeons lie east of the wrap.
INSTANTIATE_TEST_SUITE_P(Table, LandAtEdges,
                         ::testing::Values(EdgeCase{"LastWrappedColumnHasCornersInTheDungeon",
                                                    {5115, 100},
                                                    {{5119, 100, G, 0}, {5120, 100, G, 9}},
                                                    {},
                                                    {5119, 100},
                                                    {G, true, 2, {0, 9, 0, 0}}},
                                           EdgeCase{"PastTheWrapEdgeCornersComeFromColumnZero",
                                                    {5115, 100},
                                                    {{0, 100, G, 0}, {1, 100, G, 4}, {5120, 100, G, 30}},
                                                    {},
                                                    {5120, 100},
                                                    {G, true, 1, {0, 4, 0, 0}}},
                                           EdgeCase{"WrapEdgeNeighbourhoodSeesTheDungeon",
                                                    {5115, 100},
                                                    GrassSquare(0, 95, 10, 105, 5,
                                                                GrassSquare(5110, 95, 5125, 105, 5,
                                                                            {{5121, 100, G, 9}})),
                                                    {},
                                                    {5119, 100},
                                                    {G, true, 5, {5, 5, 5, 5}}},
                                           EdgeCase{"LastRowHasCornersInRowZero",
                                                    {100, 4090},
                                                    {{100, 4095, G, 0}, {100, 0, G, 6}},
                                                    {},
                                                    {100, 4095},
                                                    {G, true, 1, {0, 0, 0, 6}}},
                                           EdgeCase{"PastTheSouthEdgeCellsComeFromRowZero",
                                                    {100, 4090},
                                                    {{100, 2, G, 0}, {101, 2, G, 8}},
                                                    {},
                                                    {100, 4098},
                                                    {G, true, 2, {0, 8, 0, 0}}},
                                           EdgeCase{"LastMapColumnHasCornersInColumnZero",
                                                    {6140, 100},
                                                    {{6143, 100, G, 0}, {0, 100, G, 7}},
                                                    {},
                                                    {6143, 100},
                                                    {G, true, 1, {0, 7, 0, 0}}},
                                           EdgeCase{"LastDungeonRowHasCornersInRowZero",
                                                    {5130, 4090},
                                                    {{5130, 4095, G, 0}, {5130, 0, G, 8}},
                                                    {},
                                                    {5130, 4095},
                                                    {G, true, 2, {0, 0, 0, 8}}},
                                           EdgeCase{"PastTheLastMapColumnIsOutsideTheDungeon",
                                                    {6140, 100},
                                                    {{0, 100, G, 7}, {6143, 100, G, 7}},
                                                    {},
                                                    {6145, 100},
                                                    {Outside, false, 0, {}}},
                                           EdgeCase{"BelowTheMapIsOutsideTheDungeon",
                                                    {5130, 4090},
                                                    {{5130, 0, G, 7}},
                                                    {},
                                                    {5130, 4097},
                                                    {Outside, false, 0, {}}},
                                           EdgeCase{"ReadOutsideTheMapIsMissingAtHeightZero",
                                                    {-6000, 100},
                                                    {{0, 100, G, 7}},
                                                    {},
                                                    {-6000, 100},
                                                    {Missing, false, 0, {}}},
                                           EdgeCase{"PatchedCellGivesItsHeight",
                                                    {100, 100},
                                                    GrassSquare(95, 95, 105, 105, 0, {}),
                                                    {{100, 100, G, 9}},
                                                    {100, 100},
                                                    {G, true, 2, {9, 0, 0, 0}}},
                                           EdgeCase{"PatchedCellIsACornerOfItsNeighbour",
                                                    {100, 100},
                                                    GrassSquare(95, 95, 105, 105, 0, {}),
                                                    {{100, 100, G, 9}},
                                                    {99, 99},
                                                    {G, true, 2, {0, 0, 9, 0}}},
                                           EdgeCase{"PatchedCellGivesItsGraphic",
                                                    {100, 100},
                                                    GrassSquare(95, 95, 105, 105, 0, {}),
                                                    {{101, 100, 77, 0}},
                                                    {101, 100},
                                                    {77, false, 0, {}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerrainWindow, ANeighbourhoodReachingOutsideTheMapKeepsACellFlat) {
    testkit::FacetWriter facet(0);
    facet.FillLand(0, 90, 20, 110, Grass, 5);
    // This height lies within offset 2 of both probed cells, so both would stretch on it alone.
    // Cell (0, 100) stays flat because its neighbourhood starts at x = -1, while that of (1, 98)
    // covers x from 0 to 3 and y from 97 to 100, all inside the map.
    facet.SetLand(2, 100, Grass, 9);
    OpenFacet(facet);
    SetPlayerPosition(10, 100, 5, 0);
    EXPECT_FALSE(FindLandObjectAt(0, 100)->IsStretchedLand()) << "x - 1 lies outside the map";
    EXPECT_TRUE(FindLandObjectAt(1, 98)->IsStretchedLand()) << "a neighbourhood inside the map sees (2, 100)";
}

TEST_F(TerrainWindow, HeightsAndGraphicsOutsideTheMapAreZeroAndMissing) {
    testkit::FacetWriter facet(0);
    facet.SetLand(10, 10, 44, 12);
    facet.SetLand(11, 10, 44, 13);
    facet.SetLand(11, 11, 44, 14);
    facet.SetLand(10, 11, 44, 15);
    OpenFacet(facet);
    // These functions read the open facet directly, so no window has to be loaded first.
    EXPECT_EQ(GetLandZ(10, 10), 12);
    // Four different heights fix the order of the corners: the cell, then east, south-east and
    // south.
    EXPECT_EQ(GetLandCornerHeights(10, 10), (std::array<int32_t, 4>{12, 13, 14, 15}));
    EXPECT_EQ(GetLandTileGraphic(10, 10), 44);
    EXPECT_EQ(GetLandCornerHeights(-1, 10), (std::array<int32_t, 4>{}));
    EXPECT_EQ(GetLandCornerHeights(6144, 10), (std::array<int32_t, 4>{}));
    EXPECT_EQ(GetLandTileGraphic(6144, 10), MissingLandGraphic);
    EXPECT_EQ(GetLandTileGraphic(10, 4096), MissingLandGraphic);
    // Adding the map width of 6144 once brings this x back to 10. The next x lies two widths away,
    // so it is still outside after one wrap and reads as 0.
    EXPECT_EQ(GetLandZ(10 - 6144, 10), 12) << "heights wrap once into the map";
    EXPECT_EQ(GetLandZ(10 - 2 * 6144, 10), 0);
}

// The last field counts the different 8 x 8 blocks that the four corners fall in: 1 inside a
// block, 2 at an edge and 4 where blocks meet.
struct CornerCase {
    const char* name;
    int32_t x, y;
    std::array<int32_t, 4> corners;
    size_t checkedBlocks;
};

class CornerHeights : public TerrainFixture, public ::testing::WithParamInterface<CornerCase> {};

// Heights x + 2y over the first 21 x 21 cells; the map's far corner wraps to its near ones.
TEST_P(CornerHeights, CornersAreReadFromEveryBlockTheyLieInAndEachBlockIsChecked) {
    const CornerCase c = GetParam();
    testkit::FacetWriter facet(0);
    for (int32_t y = 0; y <= 20; ++y) {
        for (int32_t x = 0; x <= 20; ++x) {
            // The largest value is 20 + 2 * 20 = 60, which fits an int8_t. The unequal weights for
            // x and y make a cell's four corners differ, so swapped corners are noticed.
            facet.SetLand(x, y, Grass, static_cast<int8_t>(x + 2 * y));
        }
    }
    facet.SetLand(6143, 4095, Grass, 7);
    facet.SetLand(0, 4095, Grass, 8);
    facet.SetLand(6143, 0, Grass, 9);
    OpenFacet(facet);
    // Switched on right before the single read, so that the list holds the blocks this read went
    // through.
    EnableMapBlockCheck();
    EXPECT_EQ(GetLandCornerHeights(c.x, c.y), c.corners);
    EXPECT_EQ(TheMapBlockCheck().CheckedMapBlocks.size(), c.checkedBlocks);
}

// At (15, 10) the corners are 15 + 20 = 35, 16 + 20 = 36, 16 + 22 = 38 and 15 + 22 = 37. Columns
// 15 and 16 lie in blocks 1 and 2, so two blocks are checked. At the far corner x and y both wrap
// to 0, which takes in the three cells written above and (0, 0).
INSTANTIATE_TEST_SUITE_P(Table, CornerHeights,
                         ::testing::Values(CornerCase{"InsideABlock", 10, 10, {30, 31, 33, 32}, 1},
                                           CornerCase{"AtABlocksEastEdge", 15, 10, {35, 36, 38, 37}, 2},
                                           CornerCase{"AtABlocksSouthEdge", 10, 15, {40, 41, 43, 42}, 2},
                                           CornerCase{"AtABlocksCorner", 15, 15, {45, 46, 48, 47}, 4},
                                           CornerCase{"AtTheMapsFarCorner", 6143, 4095, {7, 8, 0, 9}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerrainWindow, DifferenceRecordsReplaceTheirBlocksOnceAnnounced) {
    testkit::FacetWriter facet(0);
    facet.FillLand(80, 80, 120, 120, Plain, 0);
    facet.AddStatic(100, 100, Wall, 0);
    facet.AddStatic(120, 100, Wall, 0);
    facet.SetPatchLand(100, 100, 77, 9);
    // Unlike a land patch, a statics patch does not start from the old contents. This one covers
    // the block that also holds (100, 100), so the wall there disappears although the patch never
    // mentions it.
    facet.AddPatchStatic(100, 101, Floor, 0);
    facet.PatchStatics(facet.BlockNumber(120, 100));
    OpenFacet(facet);
    EXPECT_EQ(GetLandTileGraphic(100, 100), 77);
    EXPECT_EQ(GetLandZ(100, 100), 9);
    EXPECT_EQ(GetLandZ(101, 100), 0) << "the patch starts as the block it replaces";
    SetPlayerPosition(100, 100, 0, 0);
    EXPECT_EQ(StaticAt(100, 100), nullptr);
    ASSERT_NE(StaticAt(100, 101), nullptr);
    EXPECT_EQ(StaticAt(100, 101)->graphic, Floor);
    EXPECT_EQ(StaticAt(120, 100), nullptr) << "an empty patch removes the block's statics";

    // The window is emptied first because a load at an unchanged block corner does not read
    // statics again, and the patched ones would stay. With the counts at zero the indexes are then
    // loaded anew, which makes the map's own blocks visible.
    ResetTerrainWindow();
    SetDiffRecordCounts(0, 0, 0);
    LoadMapDiffIndexes();
    EXPECT_EQ(GetLandTileGraphic(100, 100), Plain) << "without the announcement the map itself is read";
    SetPlayerPosition(100, 100, 0, 0);
    EXPECT_NE(StaticAt(100, 100), nullptr);
}

struct SeasonLandCase {
    int32_t season;
    uint16_t graphic;
    uint16_t shown;
};

class SeasonalLand : public TerrainFixture, public ::testing::WithParamInterface<SeasonLandCase> {};

TEST_P(SeasonalLand, LandTakesTheGraphicOfTheSeason) {
    const SeasonLandCase c = GetParam();
    testkit::FacetWriter facet(0);
    facet.SetLand(100, 100, c.graphic, 0);
    OpenFacet(facet);
    TheWorldModel().CurrentSeason = c.season;
    SetPlayerPosition(100, 100, 0, 0);
    EXPECT_EQ(LandGraphic(FindLandObjectAt(100, 100)), c.shown);
}

// Graphic 196 changes in season 3 alone among the three seasons tried with it, so the substitution
// depends on both the season and the graphic.
INSTANTIATE_TEST_SUITE_P(Seasons, SeasonalLand,
                         ::testing::Values(SeasonLandCase{3, 196, 282}, SeasonLandCase{4, 196, 196},
                                           SeasonLandCase{0, 196, 196}, SeasonLandCase{3, 1540, 285}));

TEST_F(TerrainWindow, TheCaveLevelFollowsTheLandOverThePlayer) {
    testkit::FacetWriter facet(0);
    facet.FillLand(70, 70, 130, 130, Plain, 40);
    // Overwrites the eastern part of the first fill, so land of height 40 ends at column 101 and
    // land of height 10 starts at column 102.
    facet.FillLand(102, 70, 130, 130, Plain, 10);
    OpenFacet(facet);
    StubCalls().clear();
    SetPlayerPosition(100, 100, 0, 0);
    const TerrainState& terrain = TheWorldModel().terrain;
    EXPECT_TRUE(terrain.UnderRoofFlag) << "land 40 over a player at 0";
    // The level is the player's height plus 16, here 0 + 16, and the land has to be above it to
    // count as a roof: 40 > 16.
    EXPECT_EQ(terrain.RoofLevel, 16);
    EXPECT_TRUE(IsPlayerUnderRoof());

    // Cleared so that the count below covers this one scroll.
    StubCalls().clear();
    ScrollTerrain(1, 0, 5);
    EXPECT_EQ(terrain.RoofLevel, 21) << "the level follows the player's height";
    EXPECT_EQ(StubCallCount("RequestFullRedraw"), 1u);

    ScrollTerrain(1, 0, 0);
    EXPECT_FALSE(terrain.UnderRoofFlag) << "land 10 is not over the player's head";

    // Back at column 101 under land 40, but the level is now 24 + 16 = 40. The comparison is
    // strict, so equal heights do not count as a roof.
    ScrollTerrain(-1, 0, 24);
    EXPECT_FALSE(terrain.UnderRoofFlag) << "40 is not more than 16 above 24";
}

TEST_F(TerrainWindow, ResettingTheWindowRebuildsEverythingOnce) {
    testkit::FacetWriter facet(0);
    facet.FillLand(80, 80, 120, 120, Plain, 0);
    facet.AddStatic(100, 100, Wall, 0);
    OpenFacet(facet);
    SetPlayerPosition(100, 100, 0, 3);
    ResetTerrainWindow();
    EXPECT_TRUE(MapStatics().empty());
    EXPECT_EQ(GridObjectCount(), 0u);
    EXPECT_EQ(TheWorldModel().terrain.CurrentMapValue, -1);
    // The position and the map value are the same as before the reset, yet everything must be laid
    // again. The grid then holds 37 * 37 = 1369 land cells and the one wall.
    SetPlayerPosition(100, 100, 0, 3);
    EXPECT_EQ(MapStatics().size(), 1u);
    EXPECT_EQ(GridObjectCount(), 37u * 37u + 1u);
}

TEST_F(TerrainWindow, ChangingTheFacetLaysTheTerrainOutAnew) {
    testkit::FacetWriter facet(0);
    facet.AddStatic(100, 100, Wall, 0);
    OpenFacet(facet);
    SetPlayerPosition(100, 100, 0, 0);
    // A nonzero count makes the reset of the walk visible after the facet change.
    TheWorldModel().walk.count = 2;
    SetFacet(2);
    const TerrainState& terrain = TheWorldModel().terrain;
    EXPECT_EQ(terrain.facet, 2);
    EXPECT_EQ(terrain.mapWidth, 2304);
    EXPECT_EQ(terrain.wrapHeight, 1600);
    // The facet is 1600 cells high and a block has 8 rows, so 1600 / 8 = 200.
    EXPECT_EQ(terrain.blocksDown, 200);
    EXPECT_TRUE(MapStatics().empty());
    EXPECT_EQ(GridObjectCount(), 0u);
    EXPECT_EQ(TheWorldModel().walk.count, 0) << "the walk starts afresh";

    // An unknown facet is reported and leaves the current one in place.
    SetFacet(7);
    EXPECT_EQ(terrain.facet, 2);
    EXPECT_NE(LastReport().find("Unknown facet 7"), std::string::npos);
}

// The flags are given to the blocking tile, while the query always asks for Impassable. The last
// field is the expected answer.
struct LineCase {
    const char* name;
    std::array<int32_t, 3> from, to;
    std::array<int32_t, 3> blocker;
    uint32_t flags;
    bool clear;
};

class LineTest : public TerrainFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, TheLineIsBlockedOnlyBetweenItsEnds) {
    const LineCase c = GetParam();
    Tile(Wall).flags = c.flags;
    // The blocker is placed directly into the world, so no facet is written or opened.
    PlaceStatic(c.blocker[0], c.blocker[1], c.blocker[2], Wall);
    EXPECT_EQ(IsPathClear(c.from[0], c.from[1], c.from[2], c.to[0], c.to[1], c.to[2], TileFlags::Impassable),
              c.clear);
}

// Neither end cell is tested, so the same cell and adjacent cells are always clear. From (0, 0) to
// (-3, -1) the y beside x = -1 falls between 0 and -1 and rounds down, so the line passes through
// (-1, -1) and misses (-1, 0); the last two rows put the blocker on each of these cells.
INSTANTIATE_TEST_SUITE_P(
    Table, LineTest,
    ::testing::Values(
        LineCase{"SameCell", {4, 4, 0}, {4, 4, 50}, {4, 4, 10}, TileFlags::Impassable, true},
        LineCase{"Adjacent", {4, 4, 0}, {5, 5, 0}, {5, 5, 0}, TileFlags::Impassable, true},
        LineCase{"EndNotTested", {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, TileFlags::Impassable, true},
        LineCase{"Midpoint", {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, TileFlags::Impassable, false},
        LineCase{"OtherFlags", {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, TileFlags::Surface, true},
        LineCase{"OverTheTop", {0, 0, 20}, {4, 0, 20}, {2, 0, 0}, TileFlags::Impassable, true},
        LineCase{"Backwards", {10, 10, 0}, {4, 4, 0}, {7, 7, 0}, TileFlags::Impassable, false},
        LineCase{"RoundsDown", {0, 0, 0}, {-3, -1, 0}, {-1, -1, 0}, TileFlags::Impassable, false},
        LineCase{"NotTowardsZero", {0, 0, 0}, {-3, -1, 0}, {-1, 0, 0}, TileFlags::Impassable, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct DistanceCase {
    int32_t px, py, qx, qy;
    int32_t distance;
};

class WrapDistanceTest : public TerrainFixture, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(WrapDistanceTest, DistanceTakesTheShorterWayRound) {
    const DistanceCase c = GetParam();
    EXPECT_EQ(WrapDistance(c.px, c.py, c.qx, c.qy), c.distance);
}

// The distance is the larger of the two axis distances, each taken the shorter way round: 5110 -
// 10 = 5100 gives 5120 - 5100 = 20, and 4080 gives 4096 - 4080 = 16. A point past column 5120 and
// one in the wrapping part get 9999, while two points past it are measured directly: the larger of
// 100 and 30.
INSTANTIATE_TEST_SUITE_P(FirstFacet, WrapDistanceTest,
                         ::testing::Values(DistanceCase{10, 100, 5110, 100, 20},
                                           DistanceCase{10, 10, 10, 4090, 16},
                                           DistanceCase{10, 10, 30, 15, 20},
                                           DistanceCase{5200, 10, 10, 10, 9999},
                                           DistanceCase{5200, 10, 5300, 40, 100}));

} // namespace
