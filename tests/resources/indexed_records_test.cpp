/*
 * Checks how a record is found from an index file, a data file and the overlay, and what callers
 * get when there is none. Each test writes its files first, opens the table and, where it needs
 * the overlay, loads that afterwards. Lookups try the overlay first and then the index entry,
 * whose range is checked against the data file. The last tests cover start-up, where a missing or
 * empty required file ends the process.
 */
#include "testkit/install_fixture.h"

#include "resources/data_file_table.h"
#include "resources/indexed_records.h"
#include "testkit/diff_list_writer.h"
#include "testkit/file_bytes.h"
#include "testkit/index_writer.h"
#include "testkit/verdata_writer.h"

namespace {

// File numbers in the table: a lookup names the index and the data file separately, and overlay
// entries for records use the data file's number.
constexpr int32_t ArtIndex = 3;
constexpr int32_t ArtData = 4;

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> values) {
    return values;
}

// Copies a record out, so the result does not depend on the returned pointer staying valid. A
// missing record comes back as an empty vector.
std::vector<uint8_t> Record(int32_t index, int32_t data, int32_t id, int32_t* length = nullptr,
                            int32_t* extra = nullptr) {
    int32_t ownLength = -7;
    const uint8_t* bytes = GetIndexedRecord(index, data, id, &ownLength, extra);
    if (length != nullptr) {
        *length = ownLength;
    }
    return bytes == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(bytes, bytes + ownLength);
}

class IndexedRecords : public InstallFixture {
  protected:
    void WriteArt() {
        testkit::IndexWriter art;
        // Id 2 is left out on purpose and gets an entry with a negative offset. The index ends
        // after id 3, so 4 is the first id beyond it.
        art.Add(0, Bytes({10, 11}), 5);
        art.Add(1, Bytes({20, 21, 22}), 6);
        art.Add(3, Bytes({40}), 8);
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
    }
};

TEST_F(IndexedRecords, RecordsComeFromTheIndexedDataFile) {
    testkit::WriteRequiredDataFiles(Install());
    WriteArt();
    OpenTableAsWritten();
    int32_t length = 0;
    int32_t extra = 0;
    EXPECT_EQ(Record(ArtIndex, ArtData, 1, &length, &extra), Bytes({20, 21, 22}));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(extra, 6);
    EXPECT_TRUE(Record(ArtIndex, ArtData, 2, &length).empty()) << "an entry with a negative offset";
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(Record(ArtIndex, ArtData, 4, &length).empty()) << "an entry beyond the index";
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(Record(ArtIndex, ArtData, -1).empty());
}

TEST_F(IndexedRecords, AnAbsentFileLeavesTheOutputsUntouched) {
    OpenTable();
    int32_t length = 99;
    int32_t extra = 98;
    // An absent file pair leaves length and extra alone, while a missing record in a present pair
    // sets the length to 0. A caller must therefore test the pointer before using the length.
    EXPECT_EQ(GetIndexedRecord(35, 36, 0, &length, &extra), nullptr);
    EXPECT_EQ(length, 99);
    EXPECT_EQ(extra, 98);
}

TEST_F(IndexedRecords, ARecordPointerNeverReachesPastItsFile) {
    testkit::WriteRequiredDataFiles(Install());
    testkit::IndexWriter damaged;
    // The data file is these 4 bytes long, and the entries below are measured against that size.
    damaged.Add(0, Bytes({1, 2, 3, 4}));
    damaged.AddRawEntry(1, 2, 100);           // runs past the end of the data file
    // 0x7FFFFFF0 + 0x20 is 0x80000010, which does not fit into a signed 32-bit number. A plain
    // check of offset plus length would see a negative end and accept the entry.
    damaged.AddRawEntry(2, 0x7FFFFFF0, 0x20); // offset and length overflow together
    damaged.AddRawEntry(3, 1, -5);            // negative length
    // Offset 4 is the end of the file, so even one byte is too many.
    damaged.AddRawEntry(4, 4, 1);             // starts at the end
    damaged.Write(Install() / "artidx.mul", Install() / "art.mul");
    OpenTableAsWritten();
    for (int32_t id = 1; id <= 4; ++id) {
        int32_t length = -1;
        EXPECT_EQ(GetIndexedRecord(ArtIndex, ArtData, id, &length, nullptr), nullptr) << "entry " << id;
        EXPECT_EQ(length, 0) << "entry " << id;
    }
    EXPECT_EQ(Record(ArtIndex, ArtData, 0), Bytes({1, 2, 3, 4}));
}

TEST_F(IndexedRecords, TheOverlayIsFoundBeforeTheFileAndTheLaterEntryWins) {
    testkit::WriteRequiredDataFiles(Install());
    WriteArt();
    testkit::VerdataWriter overlay;
    overlay.AddRecord(ArtData, 0, Bytes({90, 91}), 77);
    overlay.AddDeletion(ArtData, 1);
    // Two entries for the same record: the one added last is served.
    overlay.AddRecord(ArtData, 3, Bytes({50}));
    overlay.AddRecord(ArtData, 3, Bytes({51, 52}));
    // The index has no entry 1024, so this record can be found only because the overlay is
    // searched before the index is consulted.
    overlay.AddRecord(ArtData, 1024, Bytes({60}));
    overlay.Write(Install() / "verdata.mul");
    OpenTableAsWritten();
    LoadVerdata();
    int32_t length = 0;
    int32_t extra = 0;
    EXPECT_EQ(Record(ArtIndex, ArtData, 0, &length, &extra), Bytes({90, 91}));
    EXPECT_EQ(extra, 77);
    EXPECT_TRUE(Record(ArtIndex, ArtData, 1, &length).empty()) << "an overlay entry of length 0 deletes";
    EXPECT_EQ(length, 0);
    EXPECT_EQ(Record(ArtIndex, ArtData, 3), Bytes({51, 52}));
    EXPECT_EQ(Record(ArtIndex, ArtData, 1024), Bytes({60})) << "same bucket as record 0, another id";
    // With the overlay switched off, the record from the file itself is visible again.
    SetUseVerData(false);
    EXPECT_EQ(Record(ArtIndex, ArtData, 0), Bytes({10, 11}));
}

TEST_F(IndexedRecords, FixedSizeRecordsAreBoundedByTheFileAndTheOverlay) {
    testkit::WriteRequiredDataFiles(Install());
    std::vector<uint8_t> map = testkit::MapBlockBytes(7, 1);
    const std::vector<uint8_t> second = testkit::MapBlockBytes(8, 2);
    map.insert(map.end(), second.begin(), second.end());
    // One byte of block 2 is there, but only whole blocks are served, so asking for it gives null.
    map.push_back(0); // a partial third block
    testkit::WriteBytes(Install() / "map0.mul", map);
    testkit::VerdataWriter overlay;
    // Block 5 lies beyond the end of the map file, yet the overlay can supply it. Block 6 is
    // refused because its patch is shorter than a block.
    overlay.AddRecord(0, 5, testkit::MapBlockBytes(9, 3));
    overlay.AddRecord(0, 6, Bytes({1, 2, 3})); // too short for a block
    overlay.Write(Install() / "verdata.mul");
    OpenTableAsWritten();
    LoadVerdata();
    const uint8_t* block = GetIndexEntry(0, 1);
    ASSERT_NE(block, nullptr);
    // The first four bytes are the block header, so byte 4 belongs to the first cell and shows
    // which block was returned.
    EXPECT_EQ(block[4], 8);
    EXPECT_EQ(GetIndexEntry(0, 2), nullptr);
    const uint8_t* patched = GetIndexEntry(0, 5);
    ASSERT_NE(patched, nullptr);
    EXPECT_EQ(patched[4], 9);
    EXPECT_EQ(GetIndexEntry(0, 6), nullptr);
    EXPECT_EQ(GetIndexEntry(2, 0), nullptr) << "a file of variable-length records has no fixed records";
}

TEST_F(IndexedRecords, TheAnimSelectorSwitchesOneLookupWhenThePairIsThere) {
    testkit::WriteRequiredDataFiles(Install());
    testkit::IndexWriter anim;
    anim.Add(0, Bytes({1}));
    anim.Write(Install() / "anim.idx", Install() / "anim.mul");
    testkit::IndexWriter anim2;
    anim2.Add(0, Bytes({2}));
    anim2.Write(Install() / "anim2.idx", Install() / "anim2.mul");
    OpenTableAsWritten();
    SelectAnimFile(1);
    // The selection is used up by this lookup, so the same call on the next line reads the
    // standard pair again.
    EXPECT_EQ(Record(5, 6, 0), Bytes({2}));
    EXPECT_EQ(Record(5, 6, 0), Bytes({1}));
    SelectAnimFile(2);
    EXPECT_EQ(Record(5, 6, 0), Bytes({1})) << "anim3 is absent: the old pair is read";
    EXPECT_EQ(SelectedAnimFile(), 2) << "the selection waits for a lookup the pair can serve";
}

TEST_F(IndexedRecords, NoRecordOnceShutdownHasStarted) {
    testkit::WriteRequiredDataFiles(Install());
    WriteArt();
    OpenTableAsWritten();
    // The flag belongs to the whole process, so it is cleared again at the end, before clean-up
    // and later tests run.
    TheShutdownState().ShutdownStarted = true;
    int32_t length = 5;
    EXPECT_EQ(GetIndexedRecord(ArtIndex, ArtData, 0, &length, nullptr), nullptr);
    EXPECT_EQ(length, 0);
    TheShutdownState().ShutdownStarted = false;
}

TEST_F(IndexedRecords, AnEmptyOptionalFileIsAbsentAndAnEmptyRequiredOneStopsStartUp) {
    testkit::WriteRequiredDataFiles(Install());
    testkit::WriteBytes(Install() / "anim2.idx", {});
    testkit::WriteBytes(Install() / "anim2.mul", {1});
    OpenTableAsWritten();
    // Presence is decided per file: the empty index counts as absent, while its one-byte data file
    // is present.
    EXPECT_FALSE(IsFilePresent(35));
    EXPECT_TRUE(IsFilePresent(36));
    // The cache is shut down before the table is opened a second time.
    CDHDCache::Shutdown();
    testkit::WriteBytes(Install() / "art.mul", {});
    EXPECT_EXIT(OpenTableAsWritten(), testing::ExitedWithCode(1),
                "cannot open file 'art.mul' from either HD or CD");
}

TEST_F(IndexedRecords, AMissingRequiredFileStopsStartUp) {
    testkit::WriteRequiredDataFiles(Install());
    std::filesystem::remove(Install() / "gumpart.mul");
    // Opening ends the process, so it runs in a child process, and its exit code and error text
    // are compared here. The text is a regular expression, so the parentheses are escaped.
    EXPECT_EXIT(OpenTableAsWritten(), testing::ExitedWithCode(1),
                "CDHDCache::Init\\(\\): cannot open file 'gumpart.mul' from either HD or CD. Please insert "
                "the Tolavr");
}

} // namespace
