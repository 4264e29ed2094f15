/*
 * Feeds damaged map, statics and difference files to the terrain readers and checks what they fall
 * back to. Each test writes files into the temporary install, spoils them, opens the table and
 * then reads blocks or lets the land load around the player. A damaged block must read as empty,
 * missing or unpatched, be reported once, and leave its neighbours readable. Blocks run down the
 * columns: the next number after a block is the one 8 cells further in y.
 */
#include "tests/world/terrain_fixture.h"

#include "testkit/diff_list_writer.h"
#include "testkit/file_bytes.h"
#include "world/map_blocks.h"

#include <array>
#include <functional>

namespace {

// Cell (100, 100) lies in block (12, 12), which spans 96 to 103 both ways, so X + 8 falls in the
// next block column.
constexpr int32_t X = 100;
constexpr int32_t Y = 100;

class TerrainFiles : public TerrainFixture {
  protected:
    // Land of height 6 within `reach` cells of (X, Y), the map file ending partway through the
    // block that holds (X, Y).
    void WriteMapCutShortInTheBlockOfXY(int32_t reach, uint16_t graphic) {
        testkit::FacetWriter facet(0);
        const int32_t block = facet.BlockNumber(X, Y);
        facet.FillLand(X - reach, Y - reach, X + reach, Y + reach, graphic, 6);
        testkit::WriteRequiredDataFiles(Install());
        facet.Write(Install());
        // A block takes 196 bytes. The blocks before this one stay whole, and 100 bytes of this
        // one remain. The cut has to follow Write and come before the table is opened.
        std::filesystem::resize_file(Install() / "map0.mul", static_cast<uintmax_t>(block) * 196 + 100);
    }
};

// Reading the block twice reports its damage once.
void ExpectRefusedOnce(const std::function<bool()>& read, const std::string& words) {
    // The callback returns true when the read gave the expected fallback. It must be the first
    // read of the damaged block, or the single report would already be spent. The text is cleared
    // between the two reads so that a second report would show.
    TheReportState().text[0] = '\0';
    EXPECT_TRUE(read());
    EXPECT_NE(std::string(TheReportState().text).find(words), std::string::npos) << TheReportState().text;
    TheReportState().text[0] = '\0';
    EXPECT_TRUE(read());
    EXPECT_STREQ(TheReportState().text, "");
}

struct StaticsDamage {
    const char* name;
    std::vector<uint8_t> bytes;
    // A part of the expected report, searched for as a substring.
    const char* words;
};

class DamagedStatics : public TerrainFixture, public ::testing::WithParamInterface<StaticsDamage> {};

TEST_P(DamagedStatics, ADamagedStaticsBlockIsRefusedWithAReport) {
    const StaticsDamage c = GetParam();
    testkit::FacetWriter facet(0);
    const int32_t block = facet.BlockNumber(X, Y);
    facet.SetRawStatics(block, c.bytes);
    facet.AddStatic(X + 8, Y, Wall, 0);
    OpenFacet(facet);
    // Asked before the player is positioned, because loading the surroundings reads this block
    // too.
    ExpectRefusedOnce([&] { return GetStaticsBlock(block).empty(); }, c.words);
    SetPlayerPosition(X, Y, 0, 0);
    size_t placed = 0;
    for (const StaticObject& object : TheWorldModel().placedObjects) {
        // Transient objects are left out of the count, which leaves the one wall in the
        // neighbouring block.
        placed += object.IsTransient() ? 0 : 1;
    }
    EXPECT_EQ(placed, 1u) << "the neighbouring block still loads";
}

// One record of 7 bytes. Positions within a block run from 0 to 7, so x = 8 is the first value
// outside.
std::vector<uint8_t> RecordBytes(uint8_t x, uint8_t y) {
    return testkit::StaticsRecordBytes({{0x0006, x, y, 0, 0}});
}

std::vector<uint8_t> ShortRecords() {
    std::vector<uint8_t> bytes = RecordBytes(1, 1);
    // One whole record of 7 bytes and 3 bytes of a second.
    bytes.resize(10, 0);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedStatics,
    ::testing::Values(StaticsDamage{"PartRecord", ShortRecords(), "not whole records"},
                      StaticsDamage{"XOutsideBlock", RecordBytes(8, 1), "outside the block"},
                      StaticsDamage{"YOutsideBlock", RecordBytes(1, 200), "outside the block"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerrainFiles, AStaticsEntryCountingPastTheFileIsRefusedWithAReport) {
    testkit::FacetWriter facet(0);
    const int32_t block = facet.BlockNumber(X, Y);
    facet.AddStatic(X + 8, Y, Wall, 0);
    // 7000 and -7 are both multiples of the 7-byte record, so the check for whole records cannot
    // be what refuses them. The file itself holds the one static added above.
    facet.SetRawStaticsEntry(block, 0, 7000);
    facet.SetRawStaticsEntry(block + 1, 0, -7);
    OpenFacet(facet);
    ExpectRefusedOnce([&] { return GetStaticsBlock(block).empty(); }, "lies past the end");
    ExpectRefusedOnce([&] { return GetStaticsBlock(block + 1).empty(); }, "lies past the end");
    EXPECT_EQ(GetStaticsBlock(facet.BlockNumber(X + 8, Y)).size(), 7u);
    TheReportState().text[0] = '\0';
    EXPECT_TRUE(GetStaticsBlock(block + 2).empty());
    EXPECT_STREQ(TheReportState().text, "") << "a block without statics is no damage";
}

TEST_F(TerrainFiles, AMapBlockCutShortIsMissingWithAReport) {
    WriteMapCutShortInTheBlockOfXY(8, Plain);
    OpenTable();
    // The file was filled with height 6, so a height of 0 can only mean the block was not used.
    ExpectRefusedOnce([&] { return GetLandZ(X, Y) == 0; }, "cut short");
    EXPECT_EQ(GetLandTileGraphic(X, Y), MissingLandGraphic);
    EXPECT_EQ(GetLandZ(X, Y - 8), 6) << "the block before it is whole";
    TheReportState().text[0] = '\0';
    EXPECT_EQ(GetLandTileGraphic(X + 8, Y), MissingLandGraphic);
    EXPECT_STREQ(TheReportState().text, "") << "blocks past a short map are only missing";
}

TEST_F(TerrainFiles, LandOverAMapCutShortIsMissingFromTheDamagedBlockOn) {
    WriteMapCutShortInTheBlockOfXY(24, Grass);
    OpenTable();
    // Positioning the player loads the land around him, which reads the short block and those
    // after it.
    SetPlayerPosition(X, Y, 0, 0);
    EXPECT_NE(LastReport().find("cut short"), std::string::npos) << LastReport();
    EXPECT_EQ(TheWorldModel().terrain.reportedDamage.size(), 1u) << "only the damaged block is reported";
    struct Probe {
        int32_t x, y;
        uint16_t graphic;
        int32_t z;
        // All zeros, the default, stands for an unstretched tile.
        std::array<int32_t, 4> corners;
    };
    // Block (12, 12) is cut short; the blocks after it are missing.
    constexpr uint16_t Missing = MissingLandGraphic & 0x7FFF;
    // Corners are the heights at (x, y), (x + 1, y), (x + 1, y + 1) and (x, y + 1). At (95, 96)
    // the two cells with x = 96 are missing and count as 0, giving {6, 0, 0, 6} and a mean height
    // of 12 / 4 = 3. Cell (104, 90) is missing although its y is smaller, because its block column
    // comes later in the file.
    for (const Probe& p : {Probe{90, 90, Grass, 6, {}}, Probe{96, 96, Missing, 0, {}},
                           Probe{104, 90, Missing, 0, {}}, Probe{95, 96, Grass, 3, {6, 0, 0, 6}},
                           Probe{95, 103, Grass, 3, {6, 0, 0, 6}}, Probe{96, 95, Grass, 3, {6, 6, 0, 0}}}) {
        const WorldObject* land = FindLandObjectAt(p.x, p.y);
        ASSERT_NE(land, nullptr) << p.x << "," << p.y;
        EXPECT_EQ(land->z, p.z) << p.x << "," << p.y;
        const bool stretched = p.corners != std::array<int32_t, 4>{};
        // This must stop the test on a mismatch, since the casts below depend on the tile's kind.
        ASSERT_EQ(land->IsStretchedLand(), stretched) << p.x << "," << p.y;
        if (stretched) {
            EXPECT_EQ(static_cast<const StretchedLandTile*>(land)->graphic, p.graphic);
            EXPECT_EQ(static_cast<const StretchedLandTile*>(land)->cornerHeights, p.corners)
                << p.x << "," << p.y;
        } else {
            EXPECT_EQ(static_cast<const LandTile*>(land)->graphic, p.graphic) << p.x << "," << p.y;
        }
    }
}

TEST_F(TerrainFiles, ADifferenceListNamingARecordPastItsFileFallsBackToTheMap) {
    testkit::FacetWriter facet(0);
    facet.FillLand(X - 8, Y - 8, X + 16, Y + 8, Plain, 6);
    facet.SetPatchLand(X, Y, 77, 9);
    testkit::WriteRequiredDataFiles(Install());
    facet.Write(Install());
    const int32_t secondBlock = facet.BlockNumber(X + 8, Y);
    // Replaces the list that Write produced. It now names two blocks while one patch record was
    // made, so the second entry points past the record file.
    testkit::WriteBytes(Install() / "mapdifl0.mul",
                        testkit::DiffListBytes({facet.BlockNumber(X, Y), secondBlock}));
    OpenTable();
    // Announces two map records to match the altered list. OpenFacet is not used, as it would
    // write, open and announce the facet's own counts in one go. The counts must be set before the
    // indexes load.
    SetDiffRecordCounts(0, 0, 2);
    LoadMapDiffIndexes();
    // The first entry still applies: 77 comes from the patch, not from the Plain land below it.
    EXPECT_EQ(GetLandTileGraphic(X, Y), 77);
    ExpectRefusedOnce([&] { return GetLandTileGraphic(X + 8, Y) == Plain; },
                      "past the end of \"mapdif0.mul\"");
}

} // namespace
