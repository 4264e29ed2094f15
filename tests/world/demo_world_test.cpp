#include "tests/world/terrain_fixture.h"

#include "resources/tile_data.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_house.h"
#include "testkit/demo_house_plan.h"
#include "testkit/tiledata_writer.h"
#include "world/map_blocks.h"
#include "world/path_search.h"

#include <optional>
#include <utility>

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

// Land without a texture is drawn flat at its own height and reaches to the corners of its neighbours
// east, south and south-east, where the land around begins its slopes: those must lie at that height,
// or the ground under the world shows black between them (the pond's shores).
TEST_F(DemoWorld, FlatLandMeetsTheCornersOfItsNeighbours) {
    testkit::WriteRequiredDataFiles(Install());
    testkit::WriteDemoFacet(Install());
    testkit::TileDataWriter tiles;
    testkit::AddDemoTiles(tiles);
    OpenTable();
    using testkit::DemoFacet::AreaSize;
    using testkit::DemoFacet::AreaX;
    using testkit::DemoFacet::AreaY;
    int32_t flat = 0;
    for (int32_t y = AreaY; y + 1 < AreaY + AreaSize; ++y) {
        for (int32_t x = AreaX; x + 1 < AreaX + AreaSize; ++x) {
            const std::optional<MapCell> cell = ReadMapCellAt(x, y);
            ASSERT_TRUE(cell.has_value()) << x << "," << y;
            if (tiles.Land(cell->graphic).textureId != 0) {
                continue;
            }
            ++flat;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                const std::optional<MapCell> corner = ReadMapCellAt(x + dx, y + dy);
                ASSERT_TRUE(corner.has_value());
                EXPECT_EQ(corner->z, cell->z) << "the corner at " << x + dx << "," << y + dy
                                              << " of the flat land at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(flat, 0) << "the pond's water is flat land";
}

} // namespace
