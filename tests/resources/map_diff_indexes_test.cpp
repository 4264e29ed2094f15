/*
 * Checks the lookup from a map block to its record in the diff files, where a record's number is
 * its position in the list file.
 */
#include "testkit/install_fixture.h"

#include "resources/map_diff_indexes.h"
#include "testkit/diff_list_writer.h"
#include "testkit/file_bytes.h"

namespace {

using MapDiffIndexes = InstallFixture;

TEST_F(MapDiffIndexes, ListsMapBlocksToRecordsUpToTheAnnouncedCount) {
    testkit::WriteBytes(Install() / "stadifl0.mul", testkit::DiffListBytes({100, 200, 100, 300}));
    testkit::WriteBytes(Install() / "MapDifL2.mul", testkit::DiffListBytes({7, 8}));
    // The counts are facet, statics, map. With 3 announced, just 100, 200, 100 are read, so block
    // 100 goes from record 0 to 2 and 300 stays unknown. Counts take effect at the next
    // LoadMapDiffIndexes.
    SetDiffRecordCounts(0, 3, 0);
    SetDiffRecordCounts(2, 0, 5);
    LoadMapDiffIndexes();
    EXPECT_EQ(GetStaticsDiffRecord(100, 0), 2) << "a later occurrence overrides";
    EXPECT_EQ(GetStaticsDiffRecord(200, 0), 1);
    EXPECT_EQ(GetStaticsDiffRecord(300, 0), -1) << "beyond the announced count";
    EXPECT_EQ(GetMapDiffRecord(8, 2), 1) << "a count beyond the list reads the whole list";
    EXPECT_EQ(GetMapDiffRecord(8, 1), -1);
    SetDiffRecordCounts(0, 0, 0);
    LoadMapDiffIndexes();
    EXPECT_EQ(GetStaticsDiffRecord(200, 0), -1) << "rebuilt at each announcement";
}

TEST_F(MapDiffIndexes, AFacetOutsideTheTableIsFatal) {
    EXPECT_EXIT(GetMapDiffRecord(0, 5), testing::ExitedWithCode(1), "Facet 5 is not a valid facet.");
}

} // namespace
