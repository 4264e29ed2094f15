/*
 * Checks the tables of land and static tiles, which are kept in global arrays and filled from
 * tiledata.mul. Updates arrive as groups of 32 tiles; an accepted one changes both the arrays and
 * the file, and its result names the tiles to refresh. A writer object holds the expected
 * contents, and its group bytes serve as the updates.
 */
#include "testkit/install_fixture.h"

#include "resources/tile_data.h"
#include "testkit/file_bytes.h"
#include "testkit/tiledata_writer.h"

#include <cstring>

namespace {

class TileData : public InstallFixture {};

TEST_F(TileData, EveryFieldIsReadFromItsPlace) {
    testkit::TileDataWriter writer;
    // 16383 is the last land tile, so a drift in the offsets over the whole land part would show
    // here.
    writer.Land(16383) = {0x11223344, 0x5566, {}};
    testkit::TileDataWriter::SetName(writer.Land(16383).name, "last land");
    StaticTileRecord& tile = writer.Static(33);
    // Tile 33 lies in the second group of 32. The byte pairs within a field differ, so swapped
    // bytes or neighbouring fields would be noticed.
    tile = {0x80000001, 90, 21, 0xA1B2C3D4, 0x0102, 0x0304, 0x0506, 17, {}};
    testkit::TileDataWriter::SetName(tile.name, "a name of twenty chr");
    writer.Write(Install() / "tiledata.mul");
    LoadTileData();
    EXPECT_EQ(LandTileData[16383].flags, 0x11223344u);
    EXPECT_EQ(LandTileData[16383].textureId, 0x5566);
    EXPECT_STREQ(LandTileData[16383].name, "last land");
    const StaticTileRecord& read = StaticTileData[33];
    EXPECT_EQ(read.flags, 0x80000001u);
    EXPECT_EQ(read.weight, 90);
    EXPECT_EQ(read.layer, 21);
    EXPECT_EQ(read.value, 0xA1B2C3D4u);
    EXPECT_EQ(read.animationId, 0x0102);
    EXPECT_EQ(read.hue, 0x0304);
    EXPECT_EQ(read.lightId, 0x0506);
    EXPECT_EQ(read.height, 17);
    // The name fills its twenty characters and has no closing NUL, so it is compared by length;
    // reading it as a C string would run past the field.
    EXPECT_EQ(std::string(read.name, TileNameLength), "a name of twenty chr");
}

TEST_F(TileData, AShortFileIsReportedAndTheRestReadsAsZero) {
    testkit::TileDataWriter writer;
    writer.Land(0).flags = TileFlags::Impassable;
    writer.Static(0).flags = TileFlags::Surface;
    std::vector<uint8_t> bytes = writer.Bytes();
    // Ten bytes of the static part remain, enough for the flags of tile 0 but not for its height.
    bytes.resize(LandPartBytes + 10);
    // Old contents are planted here to show that loading overwrites them.
    StaticTileData[0].flags = 0xFFFFFFFF;
    testkit::WriteBytes(Install() / "tiledata.mul", bytes);
    LoadTileData();
    EXPECT_EQ(LandTileData[0].flags, TileFlags::Impassable);
    EXPECT_EQ(StaticTileData[0].flags, TileFlags::Surface) << "the first static record lies inside";
    EXPECT_EQ(StaticTileData[0].height, 0);
    EXPECT_NE(LastReport().find("tiledata.mul"), std::string::npos);
}

TEST_F(TileData, GroupUpdatesChangeMemoryAndTheFileAndSayWhatToRefresh) {
    testkit::TileDataWriter writer;
    writer.Write(Install() / "tiledata.mul");
    LoadTileData();
    testkit::TileDataWriter::SetName(writer.Static(32 * 3 + 1).name, "renamed");
    // Static groups are numbered after the 512 land groups, so 512 + 3 is static group 3, tiles 96
    // to 127, and the renamed tile is 97.
    TileGroupChanges changes = WriteStaticTileGroup(512 + 3, writer.StaticGroupBytes(3));
    EXPECT_TRUE(changes.accepted);
    EXPECT_TRUE(changes.changedTiles.empty()) << "a name change refreshes nothing";
    EXPECT_FALSE(changes.rebuildLists);
    writer.Static(32 * 3 + 2).flags = TileFlags::Animated;
    writer.Static(32 * 3 + 4).hue = 5;
    changes = WriteStaticTileGroup(512 + 3, writer.StaticGroupBytes(3));
    // Tile 98 has new flags and tile 100 a new hue. Tile 97 is missing because its new name was
    // already stored by the update before.
    EXPECT_EQ(changes.changedTiles, (std::vector<int32_t>{98, 100}));
    EXPECT_TRUE(changes.rebuildLists);
    writer.Land(65).textureId = 9;
    changes = WriteLandTileGroup(2, writer.LandGroupBytes(2));
    EXPECT_EQ(changes.changedTiles, std::vector<int32_t>{65});
    // Applying no data empties the arrays, so the values checked below must come from the file.
    ApplyTileData({});
    LoadTileData();
    EXPECT_EQ(StaticTileData[98].flags, TileFlags::Animated);
    EXPECT_STREQ(StaticTileData[97].name, "renamed");
    EXPECT_EQ(LandTileData[65].textureId, 9);
}

TEST_F(TileData, GroupsOutsideTheirRangeOrShortAreRefused) {
    testkit::TileDataWriter writer;
    writer.Write(Install() / "tiledata.mul");
    const std::vector<uint8_t> land = writer.LandGroupBytes(0);
    const std::vector<uint8_t> statics = writer.StaticGroupBytes(0);
    // Land groups run from 0 to 511 and static groups from 512 to 1023, so these ids lie just
    // outside. Group 600 is in range but has just 100 bytes.
    EXPECT_FALSE(WriteLandTileGroup(512, land).accepted);
    EXPECT_FALSE(WriteLandTileGroup(-1, land).accepted);
    EXPECT_FALSE(WriteStaticTileGroup(511, statics).accepted);
    EXPECT_FALSE(WriteStaticTileGroup(1024, statics).accepted);
    EXPECT_FALSE(WriteStaticTileGroup(600, std::span(statics).first(100)).accepted);
    EXPECT_NE(LastReport().find("refused"), std::string::npos);
    // A refused group must not lengthen the file either.
    EXPECT_EQ(testkit::ReadBytes(Install() / "tiledata.mul").size(), TileDataFileBytes);
}

} // namespace
