/*
 * Writes the demo data files into a temporary install, opens the file table over them and checks
 * that the loaders and record lookups find usable content. The files are written before the table
 * opens, and the loaders run after it. The checks then read fixed-size map blocks, indexed records
 * and the loaded tables.
 */
#include "testkit/install_fixture.h"

#include "resources/anim_data.h"
#include "resources/data_file_table.h"
#include "resources/def_tables.h"
#include "resources/indexed_records.h"
#include "resources/mob_types.h"
#include "resources/skill_names.h"
#include "resources/tile_data.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_facet.h"

namespace {

using DemoDataFiles = InstallFixture;

TEST_F(DemoDataFiles, TheDemoInstallationOpensAndItsTablesLoad) {
    WriteDemoDataFiles(Install().string());
    OpenTableAsWritten();
    LoadVerdata();
    LoadTileData();
    AnimData::Load();
    MobTypes::Load();
    LoadSkillNames();
    ASSERT_TRUE(DefTables::LoadAll());
    for (int fileId = 0; fileId <= 16; ++fileId) {
        EXPECT_TRUE(IsFilePresent(fileId)) << fileId;
    }
    EXPECT_NE(GetIndexEntry(0, 0), nullptr) << "the first map block of the full-sized map";
    // Map blocks are numbered down each column of 4096 / 8 = 512 blocks. A start at tile (16, 24)
    // would give 2 * 512 + 3 = 1027, so adding 1 moves one block south.
    const int32_t startBlock = (testkit::DemoFacet::StartX / 8) * (4096 / 8) + testkit::DemoFacet::StartY / 8;
    EXPECT_NE(GetIndexEntry(0, 4096 / 8 * 6144 / 8 - 1), nullptr) << "the last map block";
    int32_t length = 0;
    EXPECT_EQ(GetIndexedRecord(1, 2, 0, &length, nullptr), nullptr) << "no statics far from the demo area";
    EXPECT_NE(GetIndexedRecord(1, 2, startBlock + 1, &length, nullptr), nullptr)
        << "the house south of the start";
    // Static records are 7 bytes each, so a remainder would mean a cut-off record.
    EXPECT_EQ(length % 7, 0);
    EXPECT_NE(GetIndexedRecord(3, 4, 3, &length, nullptr), nullptr) << "grass art";
    EXPECT_STREQ(LandTileData[3].name, "grass");
    for (int32_t building = 0; building < 3; ++building) {
        EXPECT_NE(GetIndexedRecord(13, 14, building, &length, nullptr), nullptr) << "building " << building;
        EXPECT_GT(length, 12) << "more than its centre piece";
        EXPECT_EQ(length % 12, 0) << "whole components";
    }
    EXPECT_EQ(SkillNames().count, 54);
    EXPECT_TRUE(MobTypes::IsHuman(400));
    EXPECT_EQ(DefTables::Get(DefTableSlot::Body)->Lookup(1000, 0), 400);
    DefTables::Destroy();
}

} // namespace
