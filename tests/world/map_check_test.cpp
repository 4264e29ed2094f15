/*
 * Checks the comparison of map blocks with a table of expected digest values, and the packet sent
 * for a block that differs. A block's value is four bits of its MD5 digest, and the table packs
 * two blocks into a byte. The tests write a facet, choose a table through the settings store,
 * switch the check on and move the player, which makes the terrain read blocks. They then compare
 * the set of checked blocks and the sent packets with values computed here.
 */
#include "tests/world/terrain_fixture.h"

#include "net/keystream.h"
#include "testkit/file_bytes.h"
#include "world/map_blocks.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

using MapCheck = TerrainFixture;

constexpr int32_t X = 100;
constexpr int32_t Y = 100;

// The expected value a block of 196 zero bytes gives for an even and for an odd block number.
int32_t ZeroBlockValue(int32_t block) {
    // The low four bits of digest byte 2 serve even blocks and those of byte 4 serve odd ones, so
    // two blocks with equal bytes can have different values.
    const std::vector<uint8_t> zeros(196, 0);
    const Md5Digest digest = ComputeMd5(zeros.data(), zeros.size());
    return digest[(block & 1) != 0 ? 4 : 2] & 0x0F;
}

// A table that expects every block to hold zeros except the one given, for which it expects the
// value its digest does not give.
std::vector<uint8_t> TableFailingOnly(int32_t failing, int32_t failingDigestValue) {
    std::vector<uint8_t> table(MapCheckTableBytes);
    const std::array<int32_t, 2> zeroValues{ZeroBlockValue(0), ZeroBlockValue(1)};
    for (int32_t block = 0; block < MapCheckTableBlocks; ++block) {
        // Adding 1 within four bits always gives a different value, 15 wrapping to 0, so the
        // chosen block is certain to mismatch.
        const int32_t value = block == failing ? (failingDigestValue + 1) & 0x0F : zeroValues[block & 1];
        uint8_t& pair = table[static_cast<size_t>(block / 2)];
        // Even blocks take the high half of the byte and odd blocks the low half; the mask keeps
        // the half that belongs to the other block of the pair.
        pair = static_cast<uint8_t>((block & 1) != 0 ? (pair & 0xF0) | value : (pair & 0x0F) | (value << 4));
    }
    return table;
}

class MapCheckWithTable : public MapCheck {
  protected:
    // The order matters: the facet must be open before the block's bytes can be read, the table is
    // built from their digest, and the setting must name the file before the table is loaded.
    // Packets sent up to then are dropped, so a test sees only what its own moves cause.
    void Prepare(bool enable) {
        testkit::FacetWriter facet(0);
        facet.SetLand(X, Y, 44, 3);
        block = facet.BlockNumber(X, Y);
        OpenFacet(facet);
        const uint8_t* bytes = GetMapBlock(block);
        ASSERT_NE(bytes, nullptr);
        // Copied before the player moves, to be compared later with the bytes carried in the
        // report.
        written.assign(bytes, bytes + 196);
        const Md5Digest digest = ComputeMd5(written.data(), written.size());
        testkit::WriteBytes(temp.File("table"),
                            TableFailingOnly(block, digest[(block & 1) != 0 ? 4 : 2] & 0x0F));
        platform::TheSettingsStore().Write(MapCheckSettingsKey, MapCheckTableSetting, temp.FileText("table"));
        LoadMapCheckTable();
        if (enable) {
            EnableMapBlockCheck();
        }
        TakeSentPackets();
    }

    int32_t block = 0;
    std::vector<uint8_t> written;
};

TEST_F(MapCheckWithTable, AMismatchingBlockIsReportedOnceWithItsBytes) {
    Prepare(true);
    SetPlayerPosition(X, Y, 0, 0);
    const std::vector<std::vector<uint8_t>> sent = TakeSentPackets();
    ASSERT_EQ(sent.size(), 1u) << "every other block matches";
    const std::vector<uint8_t>& report = sent[0];
    // One byte of packet id, four of block number with the highest first, two zero bytes and the
    // 196 bytes of the block make 203.
    ASSERT_EQ(report.size(), 203u);
    EXPECT_EQ(report[0], 0xC5);
    EXPECT_EQ((report[1] << 24) | (report[2] << 16) | (report[3] << 8) | report[4], block);
    EXPECT_EQ(report[5], 0);
    EXPECT_EQ(report[6], 0);
    EXPECT_EQ(std::vector<uint8_t>(report.begin() + 7, report.end()), written);
    EXPECT_EQ(TheMapBlockCheck().CheckedMapBlocks.count(block), 1u);

    // Emptying the window makes the next move read the blocks again; the set of checked blocks
    // then keeps the mismatch from being reported twice.
    ResetTerrainWindow();
    SetPlayerPosition(X + 1, Y, 0, 0);
    EXPECT_TRUE(TakeSentPackets().empty()) << "each block is checked once";
    EXPECT_EQ(GetLandZ(X, Y), 3) << "the block is still used";
}

TEST_F(MapCheckWithTable, NothingIsCheckedUntilTheServerSwitchesTheCheckOn) {
    Prepare(false);
    SetPlayerPosition(X, Y, 0, 0);
    EXPECT_TRUE(TakeSentPackets().empty());
    EXPECT_TRUE(TheMapBlockCheck().CheckedMapBlocks.empty());
}

struct CheckedBlocksCase {
    const char* name;
    int32_t centreX, centreY;
    // The block columns and rows whose cells give corner heights.
    std::vector<int32_t> columns;
    std::vector<int32_t> rows;
};

class CheckedBlocks : public MapCheck, public ::testing::WithParamInterface<CheckedBlocksCase> {};

// Textured land everywhere, so that every cell's neighbourhood is read too: blocks read only for
// the neighbourhood or for graphics are not checked.
TEST_P(CheckedBlocks, EveryBlockGivingCornerHeightsIsCheckedOnce) {
    const CheckedBlocksCase c = GetParam();
    testkit::FacetWriter facet(0);
    // The strips at 0 and 5100 give land on both sides of the wrap edge and at the start of the
    // map; the third surrounds the centre. The clamps keep it on the map: a centre of 5 would
    // start at -19, and one of 6140 would end at 6164.
    for (const int32_t x : {0, 5100, c.centreX - 24}) {
        facet.FillLand(std::max(x, 0), c.centreY - 24, std::min(x + 48, 6143), c.centreY + 24, Grass, 0);
    }
    OpenFacet(facet);
    EnableMapBlockCheck();
    SetPlayerPosition(c.centreX, c.centreY, 0, 0);
    std::set<int32_t> expected;
    for (const int32_t column : c.columns) {
        for (const int32_t row : c.rows) {
            // Blocks are numbered down the columns, 512 rows to each. For centre 100 the cells 82
            // to 118 take corners up to 119, hence columns and rows 82 / 8 = 10 to 119 / 8 = 14.
            expected.insert(column * 512 + row);
        }
    }
    EXPECT_EQ(TheMapBlockCheck().CheckedMapBlocks, expected);
    // Each block the own table does not expect is reported once.
    const std::vector<std::vector<uint8_t>> sent = TakeSentPackets();
    std::set<int32_t> reported;
    for (const std::vector<uint8_t>& packet : sent) {
        ASSERT_EQ(packet[0], 0xC5);
        reported.insert((packet[1] << 24) | (packet[2] << 16) | (packet[3] << 8) | packet[4]);
    }
    // Equal sizes mean that no block was reported twice, since the set would have merged
    // duplicates.
    EXPECT_EQ(reported.size(), sent.size());
    std::set<int32_t> mismatching;
    for (const int32_t block : expected) {
        const uint8_t* bytes = GetMapBlock(block);
        ASSERT_NE(bytes, nullptr);
        // No table is loaded in this test, so the expected values are the program's own; which
        // blocks differ is worked out here instead of being fixed in the case.
        if (MapBlockDigestValue(block, bytes) != ExpectedMapBlockValue(block)) {
            mismatching.insert(block);
        }
    }
    EXPECT_EQ(reported, mismatching);
}

// Cells 18 either side of the centre give heights from one further on; the neighbourhood reaches
// two further. The first facet wraps at column 5120 (block 640) and its map ends at 6144.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckedBlocks,
    ::testing::Values(
        CheckedBlocksCase{"InsideTheMap", 100, 100, {10, 11, 12, 13, 14}, {10, 11, 12, 13, 14}},
        CheckedBlocksCase{"AcrossTheWrapEdge", 5, 100, {638, 639, 640, 0, 1, 2, 3}, {10, 11, 12, 13, 14}},
        CheckedBlocksCase{"AtTheEndOfTheMap", 6140, 100, {765, 766, 767, 0}, {10, 11, 12, 13, 14}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapCheck, ExpectedValuesArePairedHighNibbleFirst) {
    std::vector<uint8_t> table(MapCheckTableBytes, 0);
    // Byte 10 holds blocks 20 and 21, as 20 / 2 = 10; block 22 starts the next byte, which is
    // zero.
    table[10] = 0xA5;
    testkit::WriteBytes(temp.File("table"), table);
    platform::TheSettingsStore().Write(MapCheckSettingsKey, MapCheckTableSetting, temp.FileText("table"));
    LoadMapCheckTable();
    EXPECT_EQ(ExpectedMapBlockValue(20), 0xA);
    EXPECT_EQ(ExpectedMapBlockValue(21), 0x5);
    EXPECT_EQ(ExpectedMapBlockValue(22), 0);
}

TEST_F(MapCheck, ATableOfTheWrongSizeIsReportedAndTheProgramsOwnIsKept) {
    // Read before the faulty table is loaded, to show afterwards that the answer has not changed.
    const int32_t own = ExpectedMapBlockValue(12345);
    testkit::WriteBytes(temp.File("table"), std::vector<uint8_t>(100, 0));
    platform::TheSettingsStore().Write(MapCheckSettingsKey, MapCheckTableSetting, temp.FileText("table"));
    LoadMapCheckTable();
    EXPECT_NE(LastReport().find("must hold 196608 bytes"), std::string::npos) << LastReport();
    EXPECT_TRUE(TheMapBlockCheck().table.empty());
    EXPECT_EQ(ExpectedMapBlockValue(12345), own);
}

} // namespace
