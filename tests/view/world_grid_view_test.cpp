/*
 * Checks which map cells the world view covers and in what order, and what filing an object in the
 * grid does to it. Placing, adding or removing an object also marks its screen rectangle in the
 * DirtyRectList of TheWorldViewFrame; the tests work that rectangle out again and compare. The
 * land cases come from one table run through a parameterised fixture. Cut and hook have to be set
 * before the tile is filed, as they decide whether it is marked.
 */
#include "tests/view/view_fixture.h"
#include "view/world_grid_view.h"
#include "view/world_view_frame.h"

#include <array>
#include <memory>
#include <vector>

namespace {

using GridView = ViewFixture;

constexpr uint16_t Plain = 0x100;

// Follows the cellNext links from the head of the cell, so the vector keeps the cell's own order
// and is empty for a cell without objects.
std::vector<WorldObject*> CellList(int32_t x, int32_t y) {
    std::vector<WorldObject*> list;
    for (WorldObject* object = GridHeadOfMapCell(x, y); object != nullptr; object = object->cellNext) {
        list.push_back(object);
    }
    return list;
}

// Sums 31 to 97 make 67 diagonals: 34 odd ones with 30 odd differences from -29 to 29, and 33 even
// ones with 29 even differences, 34 * 30 + 33 * 29 = 1977. The strict order rules out duplicates,
// so the size proves that the diamond has no gaps.
TEST_F(GridView, TheVisibleCellsAreTheDiamondBackToFront) {
    const std::vector<CellOffset>& order = VisibleCellOrder();
    ASSERT_EQ(order.size(), 1977u);
    EXPECT_EQ(order.front().cx + order.front().cy, 31);
    EXPECT_EQ(order.back().cx + order.back().cy, 97);
    for (size_t i = 1; i < order.size(); ++i) {
        const int32_t before = order[i - 1].cx + order[i - 1].cy;
        const int32_t after = order[i].cx + order[i].cy;
        ASSERT_TRUE(before < after || (before == after && order[i - 1].cx < order[i].cx)) << i;
        ASSERT_LE(std::abs(order[i].cx - order[i].cy), 29);
    }
}

TEST_F(GridView, AnObjectPlacedOrRemovedMarksItsRectangle) {
    // Map statics show, and so mark their rectangles, only while there is a player.
    TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
    StaticObject* object = NewStaticObject(Plain);
    object->PlaceAt(CentreX, CentreY, 0);
    const std::vector<Rect> dirty = TheWorldViewFrame().DirtyRectList;
    ASSERT_EQ(dirty.size(), 1u);
    const Point topLeft = ViewTopLeft();
    EXPECT_EQ(dirty[0], Intersect(object->bounds.Translated(-topLeft.x, -topLeft.y), {0, 0, Width, Height}));
    // Emptied so that the removal has to mark the rectangle itself; the old entry would otherwise
    // satisfy the last comparison.
    TheWorldViewFrame().DirtyRectList.clear();
    object->RemoveFromGrid();
    EXPECT_EQ(TheWorldViewFrame().DirtyRectList, dirty);
}

// What filing hands a land tile at the centre cell: its cell, a key one below its surface, bounds
// spanning its corner rows (world rows counted from 22 * (x + y)) and, unless it is hidden, its
// rectangle marked. Equal corners stand for a flat tile at that height.
struct LandFilingCase {
    // Corner 0 lies at row 0, corners 1 and 3 at row 22 and corner 2 at row 44, each raised 4 rows
    // per unit of height. {2, -3, 5, 0} gives rows -8, 34, 24 and 22, hence top -8 and bottom 34.
    std::array<int32_t, 4> corners;
    bool stretched = false;
    TerrainCutState cut;
    bool hiddenByHook = false;
    int32_t depthKey = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    bool marked = true;
};

class LandFiling : public ViewFixture, public testing::WithParamInterface<LandFilingCase> {};

TEST_P(LandFiling, ATileTakesItsCellKeyAndBoundsAndMarksItsRectangleUnlessHidden) {
    const LandFilingCase& c = GetParam();
    TheWorldViewFrame().terrainCut = c.cut;
    if (c.hiddenByHook) {
        TheObjectViewRequests().isHidden = [](const WorldObject*) { return true; };
    }
    const std::array<int32_t, 4>& z = c.corners;
    MapPosition at{static_cast<int16_t>(CentreX), static_cast<int16_t>(CentreY), static_cast<int16_t>(z[0])};
    WorldObject* tile = nullptr;
    if (c.stretched) {
        // The shift rounds down: 2, -3, 5, 0 sum to 4 and give a z of 1. The key expected for
        // them, 2, does not follow from this z; it is one below 3, the mean of corners 2 and 5
        // rounded down.
        at.z = static_cast<int16_t>((z[0] + z[1] + z[2] + z[3]) >> 2);
        tile = NewStretchedLandTile(3, at, z);
    } else {
        tile = NewLandTile(3, at);
    }
    tile->AddToGrid();

    EXPECT_EQ(CellList(CentreX, CentreY), (std::vector<WorldObject*>{tile}));
    EXPECT_EQ(tile->gridX, CentreX);
    EXPECT_EQ(tile->gridY, CentreY);
    EXPECT_EQ(tile->depthKey, c.depthKey);
    const int32_t left = 22 * (CentreX - CentreY + TheWorldModel().terrain.mapWidth) - 22;
    const int32_t row = 22 * (CentreX + CentreY);
    const Rect bounds{left, row + c.top, left + 44, row + c.bottom};
    EXPECT_EQ(tile->bounds, bounds);
    const Point topLeft = ViewTopLeft();
    const std::vector<Rect> marked{
        Intersect(bounds.Translated(-topLeft.x, -topLeft.y), {0, 0, Width, Height})};
    EXPECT_EQ(TheWorldViewFrame().DirtyRectList, c.marked ? marked : std::vector<Rect>{});
}

constexpr TerrainCutState NoCut{};
// Height 4 itself survives the cut and 5 does not, as the two flat tiles show. One raised corner
// does not hide a tile: {0, 8, 0, 0} stays marked, {8, 8, 8, 9} does not.
constexpr TerrainCutState CutAt4{true, 4};

// Corners, stretched, cut, hidden by the hook; key, top, bottom, marked.
INSTANTIATE_TEST_SUITE_P(
    Table, LandFiling,
    testing::Values(LandFilingCase{{0, 0, 0, 0}, false, NoCut, false, -1, 0, 44, true},
                    LandFilingCase{{5, 5, 5, 5}, false, NoCut, false, 4, -20, 24, true},
                    LandFilingCase{{-3, -3, -3, -3}, false, NoCut, false, -4, 12, 56, true},
                    LandFilingCase{{5, 5, 5, 5}, false, CutAt4, false, 4, -20, 24, false},
                    LandFilingCase{{4, 4, 4, 4}, false, CutAt4, false, 3, -16, 28, true},
                    LandFilingCase{{0, 0, 0, 0}, false, NoCut, true, -1, 0, 44, false},
                    LandFilingCase{{2, -3, 5, 0}, true, NoCut, false, 2, -8, 34, true},
                    LandFilingCase{{0, 0, 0, 0}, true, NoCut, false, -1, 0, 44, true},
                    LandFilingCase{{0, 8, 0, 0}, true, CutAt4, false, -1, -10, 44, true},
                    LandFilingCase{{8, 8, 8, 9}, true, CutAt4, false, 7, -32, 12, false},
                    LandFilingCase{{2, -3, 5, 0}, true, NoCut, true, 2, -8, 34, false}));

} // namespace
