#include "tests/world/terrain_fixture.h"

#include "resources/tile_data.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_house.h"
#include "testkit/demo_house_plan.h"
#include "testkit/tiledata_writer.h"
#include "world/map_blocks.h"
#include "world/path_search.h"

namespace {

using DemoWorld = TerrainFixture;

// The demo world as the program reads it: its map, statics and tile data.
TEST_F(DemoWorld, TheStartLeadsIntoTheHousesAndUpTheStairs) {
    testkit::WriteRequiredDataFiles(Install());
    testkit::WriteDemoFacet(Install());
    testkit::TileDataWriter tiles;
    testkit::AddDemoTiles(tiles);
    tiles.Write(Install() / "tiledata.mul");
    OpenTable();
    LoadTileData();
    using testkit::DemoFacet::StartX;
    using testkit::DemoFacet::StartY;
    using testkit::DemoFacet::StartZ;
    MakePlayer(StartX, StartY, StartZ);
    SetPlayerPosition(StartX, StartY, StartZ, 0);

    const PathNode* inside = FindPath(StartX, StartY, StartZ, 1097, 1095, 0, MaxPathExpansions, 0);
    ASSERT_NE(inside, nullptr) << "through the door of the house south-east of the start";
    const PathNode* upstairs = FindPath(StartX, StartY, StartZ, 1073, 1095, 4, MaxPathExpansions, 0);
    ASSERT_NE(upstairs, nullptr) << "the raised floor of the house to the south-west";
    EXPECT_EQ(upstairs->z, 4);
    EXPECT_EQ(FindPath(StartX, StartY, StartZ, 1094, 1095, 0, MaxPathExpansions, 0), nullptr) << "a wall";
}

// The player's own house stands on open, level ground: the player taken into it to design it stands
// under no roof, wall or tree of the world.
TEST_F(DemoWorld, TheDemoHousesPlotIsClearOfTheWorldsStatics) {
    testkit::WriteRequiredDataFiles(Install());
    testkit::WriteDemoFacet(Install());
    OpenTable();
    using testkit::DemoFacet::StartX;
    using testkit::DemoFacet::StartY;
    const int32_t houseX = StartX + testkit::DemoHouseOffsetX, houseY = StartY + testkit::DemoHouseOffsetY;
    for (const testkit::DemoHousePiece& piece : testkit::DemoHouseFoundation()) {
        const int32_t x = houseX + piece.x, y = houseY + piece.y;
        const std::optional<MapCell> land = ReadMapCellAt(x, y);
        ASSERT_TRUE(land.has_value()) << x << "," << y;
        EXPECT_EQ(land->z, 0) << "level land at " << x << "," << y;
        const std::span<const uint8_t> statics = GetStaticsBlock(MapBlockNumber(x, y));
        for (size_t at = 0; at + StaticsRecordBytes <= statics.size(); at += StaticsRecordBytes) {
            const StaticsRecord record = ReadStaticsRecord(statics.data() + at);
            EXPECT_FALSE(record.x == x % 8 && record.y == y % 8)
                << "static " << record.graphic << " on the house's plot at " << x << "," << y;
        }
    }
}

} // namespace
