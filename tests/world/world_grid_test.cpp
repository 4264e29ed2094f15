/*
 * Checks how world objects are filed in the grid of 64 by 64 cells that follows the player: their
 * order within a cell, the cell a walking mobile is filed in, the extra slices of tall creatures,
 * and what is purged as the window moves. The fixtures set the terrain centre and let the grid
 * follow it before anything is placed. Tests then place objects, walk a cell's chain with CellList
 * and compare it with the expected order. Purging releases land tiles and server objects but
 * leaves map statics, so pointers to purged objects must not be followed afterwards.
 */
#include "tests/world/world_fixture.h"

#include "world/land_tiles.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/world_grid.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The grid window centred on one map cell, with nothing filed.
class Grid : public WorldFixture {
  protected:
    static constexpr int32_t CentreX = 1000;
    static constexpr int32_t CentreY = 1000;

    void SetUp() override {
        WorldFixture::SetUp();
        // The centre must be set before the grid follows it, since the window is laid around it:
        // with 1000 the corner is 1000 - 32 = 968 and the last column is 1031.
        TerrainCentre() = {CentreX, CentreY, 0};
        FollowPlayerWithGrid();
    }

    // The returned tile belongs to the land tile pool, so the caller does not free it; a purge
    // that reaches its cell hands it back and ends the pointer's use.
    static LandTile* PlaceLand(uint16_t graphic, int16_t x, int16_t y, int16_t z = 0) {
        LandTile* tile = NewLandTile(graphic, {x, y, z});
        tile->AddToGrid();
        return tile;
    }
};

constexpr int32_t CreatureBody = 9;
// Rows of a creature's picture below its reference row: three bands of slices.
constexpr int32_t CreatureDepth = 100;

// A creature whose picture the view bounds reaching well below its reference row, as a large
// creature's does.
class GridWithBodies : public Grid {
  protected:
    void SetUp() override {
        Grid::SetUp();
        MobTypes::Apply(std::to_string(CreatureBody) + " MONSTER 0\n");
        // One cell down the diagonal adds 44 rows to the reference row. At 1000, 1000 it is 22 x
        // 2000 = 44000, so the picture runs from 43960 to 44100. Objects other than mobiles keep
        // the bounds they have.
        TheObjectViewRequests().computeBounds = [](WorldObject* object) {
            if (object->IsMobile()) {
                object->referenceRow = 22 * (object->x + object->y);
                object->bounds = {0, object->referenceRow - 40, 20, object->referenceRow + CreatureDepth};
            }
        };
    }
};

// Tile numbers for the ordering tests. Plain keeps the empty tile record, with no flags and no
// height, so its depth key is simply its z.
constexpr uint16_t Plain = 0x100;
constexpr uint16_t Background = 0x101;
constexpr uint16_t Tall = 0x102;
constexpr uint16_t MultiTall = 0x103;

StaticObject* PlaceStatic(uint16_t graphic, int32_t x, int32_t y, int32_t z) {
    StaticObject* object = NewStaticObject(graphic);
    object->PlaceAt(x, y, z);
    return object;
}

// Follows the cellNext chain from the head, so the result is in filing order and comparing it
// checks both content and order.
std::vector<WorldObject*> CellList(int32_t x, int32_t y) {
    std::vector<WorldObject*> list;
    for (WorldObject* object = GridHeadOfMapCell(x, y); object != nullptr; object = object->cellNext) {
        list.push_back(object);
    }
    return list;
}

// Needed before any static is placed, because flags and height decide the depth key when an object
// is filed.
void SetUpTiles() {
    StaticTileData[Background].flags = 0x1;
    StaticTileData[Tall].height = 10;
    StaticTileData[MultiTall].height = 10;
}

// The keys at z 0 are -1 for land and background, 0 for plain statics and 1 for the tall one. The
// land is placed second and still ends up at the front.
TEST_F(Grid, ObjectsOfOneCellAreKeptInDepthOrder) {
    SetUpTiles();
    const int32_t x = CentreX;
    const int32_t y = CentreY;
    StaticObject* first = PlaceStatic(Plain, x, y, 0);
    LandTile* land = PlaceLand(3, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    StaticObject* second = PlaceStatic(Plain, x, y, 0);
    StaticObject* background = PlaceStatic(Background, x, y, 0);
    StaticObject* tall = PlaceStatic(Tall, x, y, 0);
    // Land goes before everything at its key, a background static one below its z, a static with
    // height one above; of equal keys the later one comes later.
    EXPECT_EQ(CellList(x, y), (std::vector<WorldObject*>{land, background, first, second, tall}));
    EXPECT_EQ(land->depthKey, -1);
    EXPECT_EQ(background->depthKey, -1);
    EXPECT_EQ(tall->depthKey, 1);

    // The component flag has to be set before PlaceAt, which picks the place in the chain. The
    // height lifts the key to 1, so it passes the plain statics at 0 and stops in front of the
    // tall static, also at 1.
    StaticObject* multi = NewStaticObject(MultiTall);
    multi->multiComponentFlags = 1;
    multi->PlaceAt(x, y, 0);
    EXPECT_EQ(CellList(x, y), (std::vector<WorldObject*>{land, background, first, second, multi, tall}))
        << "a tall multi component passes over nothing of a greater key";
    // With z -1 and one added for its height this component shares key 0 with the plain statics,
    // and goes in front of them although it was placed last.
    StaticObject* multiLow = NewStaticObject(MultiTall);
    multiLow->multiComponentFlags = 1;
    multiLow->PlaceAt(x, y, -1);
    EXPECT_EQ(CellList(x, y),
              (std::vector<WorldObject*>{land, background, multiLow, first, second, multi, tall}))
        << "a tall multi component goes before the objects of its own key";
}

// Background and land both get key 0 - 1 = -1, so only the rule for equal keys separates them:
// land moves ahead of the background placed earlier but stays behind land already there. A
// stretched tile counts as land. The static at -2 shows that a lower key still wins over being
// land.
TEST_F(Grid, LandGoesBeforeOtherObjectsOfItsKeyAndAfterLandOfIt) {
    SetUpTiles();
    const int32_t x = CentreX;
    const int32_t y = CentreY;
    StaticObject* below = PlaceStatic(Plain, x, y, -2);
    StaticObject* background = PlaceStatic(Background, x, y, 0);
    LandTile* land = PlaceLand(3, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    LandTile* secondLand = PlaceLand(3, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    StretchedLandTile* stretched =
        NewStretchedLandTile(3, {static_cast<int16_t>(x), static_cast<int16_t>(y), 0}, {0, 0, 0, 0});
    stretched->AddToGrid();
    EXPECT_EQ(background->depthKey, land->depthKey);
    EXPECT_EQ(stretched->depthKey, land->depthKey);
    EXPECT_EQ(CellList(x, y), (std::vector<WorldObject*>{below, land, secondLand, stretched, background}));
}

TEST_F(Grid, AMobileInMidStepIsFiledInTheCellItComesFrom) {
    MobTypes::Apply("400 HUMAN 0\n");
    struct Case {
        uint8_t direction;
        int32_t dx, dy;
    };
    // On each axis the mobile is filed under the larger of its old and new coordinate. Direction 1
    // comes from x - 1, y + 1 and is filed at x, y + 1; direction 3 comes from x - 1, y - 1 and
    // stays in its own cell.
    for (const Case& c : std::vector<Case>{
             {0, 0, 1}, {1, 0, 1}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 1, 0}, {6, 1, 0}, {7, 1, 1}}) {
        auto* mobile = new Mobile(0x100 + c.direction, 400, 0);
        mobile->x = CentreX;
        mobile->y = CentreY;
        mobile->direction = c.direction;
        mobile->stepFramesLeft = 3;
        mobile->AddToGrid();
        EXPECT_EQ(mobile->gridX, CentreX + c.dx) << int{c.direction};
        EXPECT_EQ(mobile->gridY, CentreY + c.dy) << int{c.direction};
        // With no frames left the step is over, and filing the mobile again must move it from the
        // earlier cell to its own.
        mobile->stepFramesLeft = 0;
        mobile->AddToGrid();
        EXPECT_EQ(mobile->gridX, CentreX);
        mobile->Release();
    }
}

// Each 44 rows below the reference row take one slice, filed one cell further down the diagonal.
// For 100 rows the bands are 0 to 44, 44 to 88 and 88 to 100, in the cells 1, 2 and 3 steps away.
TEST_F(GridWithBodies, ACreatureGetsSlicesDownScreenAndLosesThemWithItsPlace) {
    constexpr int32_t Body = CreatureBody;
    ASSERT_TRUE(MobTypes::IsCreatureBody(Body));
    // Land in the three cells the slices reach gives each slice something to be sorted against,
    // and later shows that removal took out the slice alone.
    for (int32_t step = 1; step <= 3; ++step) {
        PlaceLand(3, static_cast<int16_t>(CentreX + step), static_cast<int16_t>(CentreY + step), 0);
    }
    auto* creature = new Mobile(0x200, Body, 0);
    creature->x = CentreX;
    creature->y = CentreY;
    creature->AddToGrid();
    const int32_t top = creature->referenceRow;
    const int32_t bottom = creature->bounds.bottom;
    ASSERT_GT(bottom, top);
    std::vector<std::pair<int32_t, int32_t>> bands;
    for (WorldObject* slice = creature->firstSlice; slice != nullptr;
         slice = static_cast<DrawSlice*>(slice)->nextSlice) {
        const auto* band = static_cast<DrawSlice*>(slice);
        bands.emplace_back(band->bandTop, band->bandBottom);
        // The list runs from the furthest slice back, so the number of steps is worked out from
        // the slice's own cell and not from its turn in the loop.
        const int32_t steps = band->gridX - CentreX;
        EXPECT_EQ(band->gridY - CentreY, steps);
        EXPECT_EQ(band->bandTop, top + 44 * (steps - 1));
        const std::vector<WorldObject*> cell = CellList(band->gridX, band->gridY);
        if (steps <= 3) {
            ASSERT_GE(cell.size(), 2u);
            EXPECT_EQ(cell[0], slice) << "a slice goes before the cell's land";
        }
    }
    EXPECT_EQ(bands.size(), 3u) << "44 rows a band, the last one short";
    EXPECT_EQ(bands.front(), std::pair(top + 88, bottom)) << "the last band is filed first";
    creature->RemoveFromGrid();
    EXPECT_EQ(creature->firstSlice, nullptr);
    // One object per cell is left, the land, so no slice stays behind in a chain after the
    // creature has gone.
    for (int32_t step = 1; step <= 3; ++step) {
        EXPECT_EQ(CellList(CentreX + step, CentreY + step).size(), 1u);
    }
    creature->Release();
}

// The x is changed without filing the object again, so removal has to go by the cell it was filed
// in. Going by x alone would look in column 1005 and leave the object linked in column 1000.
TEST_F(Grid, RemovalFindsAnObjectWhosePositionChangedUnseen) {
    StaticObject* object = PlaceStatic(Plain, CentreX, CentreY, 0);
    object->x = static_cast<int16_t>(CentreX + 5);
    object->RemoveFromGrid();
    EXPECT_TRUE(CellList(CentreX, CentreY).empty());
    EXPECT_TRUE(CellList(CentreX + 5, CentreY).empty());
}

// A map column is stored under its low six bits, so a column that leaves the window shares its
// cells with the one that enters: 968 and 1032 both give 8. Without the purge old land would show
// up at the new edge.
TEST_F(Grid, FollowingThePlayerPurgesTheColumnsAndRowsItLeaves) {
    for (int32_t dx = -40; dx <= 40; dx += 20) {
        PlaceLand(3, static_cast<int16_t>(CentreX + dx), CentreY, 0);
    }
    StaticObject* kept = PlaceStatic(Plain, CentreX - 30, CentreY, 0);
    TerrainCentre() = {CentreX + 1, CentreY, 0};
    FollowPlayerWithGrid();
    EXPECT_TRUE(CellList(CentreX - 32, CentreY).empty()) << "nothing there";
    EXPECT_EQ(CellList(CentreX - 30, CentreY), (std::vector<WorldObject*>{kept})) << "map statics stay";
    EXPECT_EQ(TheWorldGrid().lastCornerX, CentreX + 1 - 32);
    // The corner is now 969, and 969 & 63 is 9.
    EXPECT_EQ(TheWorldGrid().cornerColumn, (CentreX + 1 - 32) & 63);
    // The window now ends at 1032, so column 1031 is inside it, and still is after the next step,
    // when the window runs from 970 to 1033.
    LandTile* near = PlaceLand(3, static_cast<int16_t>(CentreX + 31), CentreY, 0);
    TerrainCentre() = {CentreX + 2, CentreY, 0};
    FollowPlayerWithGrid();
    EXPECT_EQ(CellList(CentreX + 31, CentreY), (std::vector<WorldObject*>{near}))
        << "still inside the window";
    // From 1002 to 1100 is 98 cells, more than the window is wide, so no column of the old window
    // remains in the new one.
    TerrainCentre() = {CentreX + 100, CentreY, 0};
    FollowPlayerWithGrid();
    EXPECT_TRUE(CellList(CentreX + 31, CentreY).empty()) << "a jump of 64 cells or more purges everything";
}

// Fills the corners of the storage, a creature's cells and the player's, then purges. Weak handles
// are used for the checks because they can be asked after their object has been released, while a
// plain pointer could not be followed.
TEST_F(GridWithBodies, PurgingTheWholeGridReleasesWhatGoesWithItsCells) {
    const auto cell = [](int32_t x, int32_t y) {
        return std::pair{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    };
    // The grid's first and last cells, the creature's own and those its slices reach.
    std::vector<std::pair<int16_t, int16_t>> landCells{cell(CentreX & ~63, CentreY & ~63),
                                                       cell(CentreX | 63, CentreY | 63)};
    for (int32_t step = 0; step <= 3; ++step) {
        landCells.push_back(cell(CentreX + step, CentreY + step));
    }
    std::vector<LandTile*> tiles;
    std::vector<Weak<WorldObject>> land;
    for (const auto& [x, y] : landCells) {
        tiles.push_back(PlaceLand(3, x, y, 0));
        land.emplace_back(tiles.back());
    }
    StaticObject* mapStatic = PlaceStatic(Plain, CentreX - 3, CentreY, 0);
    auto* creature = new Mobile(0x200, CreatureBody, 0);
    creature->x = CentreX;
    creature->y = CentreY;
    creature->AddToGrid();
    // Without slices the later checks would pass for the wrong reason, so the test stops here if
    // there are none.
    ASSERT_NE(creature->firstSlice, nullptr);
    const Weak<WorldObject> creatureHandle(creature);
    TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
    PlayerMobile* player = TheWorldModel().player.get();
    // The player stands in a cell that also holds land and one of the creature's slices, so its
    // cell is emptied around it.
    player->x = CentreX + 2;
    player->y = CentreY + 2;
    player->AddToGrid();

    PurgeWholeGrid();

    for (size_t i = 0; i < land.size(); ++i) {
        EXPECT_FALSE(land[i]) << "land tile " << i;
    }
    EXPECT_EQ(TheWorldModel().landTilePool.LiveCount(), 0u);
    EXPECT_FALSE(creatureHandle) << "a server object goes with its cell, its slices with it";
    EXPECT_EQ(CellList(CentreX - 3, CentreY), (std::vector<WorldObject*>{mapStatic})) << "map statics stay";
    EXPECT_EQ(CellList(CentreX + 2, CentreY + 2), (std::vector<WorldObject*>{player}))
        << "the player is filed again";
    // Two filled cells, the static's and the player's, also prove that no slice or land is left
    // anywhere else in the grid.
    size_t filledCells = 0;
    for (const WorldObject* head : TheWorldGrid().heads) {
        filledCells += head != nullptr ? 1 : 0;
    }
    EXPECT_EQ(filledCells, 2u);

    LandTile* reused = NewLandTile(3, {static_cast<int16_t>(CentreX), static_cast<int16_t>(CentreY), 0});
    EXPECT_NE(std::find(tiles.begin(), tiles.end(), reused), tiles.end())
        << "a purged tile is handed out again";
    // The address is in use again, so comparing pointers would make an old handle look live. It
    // has to remember which use of the tile it was made for.
    for (const Weak<WorldObject>& handle : land) {
        EXPECT_FALSE(handle) << "a pooled tile handed out again is another object";
    }
    EXPECT_TRUE(Weak<WorldObject>(reused));
}

} // namespace
