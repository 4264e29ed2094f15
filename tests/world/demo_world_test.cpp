#include "tests/world/terrain_fixture.h"

#include "resources/tile_data.h"
#include "testkit/demo_facet.h"
#include "testkit/tiledata_writer.h"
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

} // namespace
