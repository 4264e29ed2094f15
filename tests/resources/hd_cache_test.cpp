/*
 * Checks the disk cache that holds copies of records read from CD files, while files on the hard
 * disk are read without it. Opening the table creates the cache file, lookups fill its arena, and
 * Shutdown deletes it. Tests that need CD access move the art pair out of the install into a CD
 * folder first. They then follow the cache through its entry count and the head of its used list,
 * where the most recent lookup stands.
 */
#include "testkit/install_fixture.h"

#include "core/report.h"
#include "resources/data_file_table.h"
#include "resources/indexed_records.h"
#include "testkit/file_bytes.h"
#include "testkit/index_writer.h"

namespace {

class HardDiskCache : public InstallFixture {
  protected:
    // The stored CD path names the parent folder "cd"; the data files are found in its "client"
    // folder.
    std::filesystem::path CdClient() const { return temp.Path() / "cd" / "client"; }

    // Every required file is installed except the art pair, which only the CD holds.
    void InstallWithArtOnCd() {
        testkit::WriteRequiredDataFiles(Install());
        std::filesystem::remove(Install() / "artidx.mul");
        std::filesystem::remove(Install() / "art.mul");
        // Ids between 0 and 5000 become entries with a negative offset, so the index has 5002
        // entries. Entry 5001 claims a length far beyond the five data bytes.
        testkit::IndexWriter art;
        art.Add(0, {1, 2, 3});
        art.Add(5000, {9, 8});
        art.AddRawEntry(5001, 0, 0x7FFFFFFF);
        // The index name is in capitals here, unlike the name in the install, so finding it must
        // not depend on case.
        art.Write(CdClient() / "ARTIDX.MUL", CdClient() / "art.mul");
        // The path must be stored before the table opens, as that is when each file's source is
        // settled.
        platform::TheSettingsStore().Write(InstallSettingsKey, "InstCDPath", (temp.Path() / "cd").string());
        OpenTableAsWritten();
    }
};

TEST_F(HardDiskCache, TheCacheFileIsCreatedPrivatelyAtItsFullSizeAndDeletedAtExit) {
    OpenTable();
    const std::string path = CDHDCache::CacheFilePath();
    EXPECT_EQ(std::filesystem::path(path).parent_path(), temp.Path());
    EXPECT_EQ(std::filesystem::file_size(path), CDHDCache::FileSize);
    const CacheArena::Header header = CDHDCache::Arena()->ReadHeader();
    // A fresh arena has nothing in use (-1), entry 0 on the free list, and the entries from 1 to
    // the last on the spare list.
    EXPECT_EQ(header.usedHead, -1);
    EXPECT_EQ(header.freeHead, 0);
    EXPECT_EQ(header.spareHead, 1);
    EXPECT_EQ(header.spareTail, CDHDCache::EntryCount - 1);
    EXPECT_EQ(CDHDCache::Arena()->DataStart(), 2400024);
    EXPECT_TRUE(IsFromHardDisk(3));
    CDHDCache::Shutdown();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Something that is not the program's own under the cache file's name (a folder) is left as it is:
// the cache takes the next name, and without any name the program runs without the cache.
TEST_F(HardDiskCache, AFolderUnderTheCacheNameIsPassedOver) {
    std::filesystem::create_directory(temp.Path() / "cache0.qx");
    OpenTable();
    const std::string path = CDHDCache::CacheFilePath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "cache1.qx");
    ASSERT_NE(CDHDCache::Arena(), nullptr);
    EXPECT_EQ(std::filesystem::file_size(path), CDHDCache::FileSize);
    CDHDCache::Shutdown();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "cache0.qx"));

    for (const char* name : {"cache1.qx", "cache2.qx", "cache3.qx"}) {
        std::filesystem::create_directory(temp.Path() / name);
    }
    // Emptying the report text first makes sure that the message found below comes from this
    // opening.
    TheReportState().text[0] = 0;
    OpenTable();
    EXPECT_EQ(CDHDCache::Arena(), nullptr);
    EXPECT_NE(std::string(TheReportState().text).find("without it"), std::string::npos);
    EXPECT_TRUE(IsFromHardDisk(3)) << "the data files open all the same";
    CDHDCache::Shutdown();
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "cache0.qx"));
}

TEST_F(HardDiskCache, RecordsOfCdFilesAreCopiedOnceAndServedFromTheCache) {
    InstallWithArtOnCd();
    ASSERT_TRUE(IsFilePresent(3));
    EXPECT_FALSE(IsFromHardDisk(3));
    int32_t length = 0;
    // A lookup in a CD pair loads a block of the index and then the record itself, which is why
    // two cache entries exist afterwards.
    const uint8_t* first = GetIndexedRecord(3, 4, 5000, &length, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(first[0], 9);
    const size_t cached = CDHDCache::Arena()->CachedCount();
    EXPECT_EQ(cached, 2u) << "the index block and the record";
    const uint8_t* second = GetIndexedRecord(3, 4, 5000, &length, nullptr);
    // An equal pointer, not just equal bytes, shows that the second answer is the same place in
    // the arena and that no new copy was made.
    EXPECT_EQ(second, first);
    EXPECT_EQ(CDHDCache::Arena()->CachedCount(), cached);
    const CacheArena::Entry head = CDHDCache::Arena()->ReadEntry(CDHDCache::Arena()->ReadHeader().usedHead);
    EXPECT_EQ(head.fileId, 4) << "the second lookup made the record the most recently used";
    EXPECT_EQ(head.firstId, 5000);
}

TEST_F(HardDiskCache, IndexEntriesAreReadFromTheCdInBlocks) {
    InstallWithArtOnCd();
    // Id 4097 falls into the gap, so the entry itself exists but its offset is -1. That differs
    // from an id past the index, which gives null.
    const uint8_t* entry = GetIndexEntry(3, 4097);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ReadIndexEntry(entry).offset, -1);
    const CacheArena::Entry block = CDHDCache::Arena()->ReadEntry(CDHDCache::Arena()->ReadHeader().usedHead);
    // Blocks start at multiples of 4096 entries of 12 bytes: 4097 / 4096 = 1, so this one starts
    // at 4096. It has the full block size although the index ends after 906 of its entries; 5002
    // lies in the same block and must still be refused.
    EXPECT_EQ(block.firstId, 4096);
    EXPECT_EQ(block.size, 4096 * 12);
    EXPECT_EQ(GetIndexEntry(3, 5002), nullptr) << "beyond the end of the index";
}

TEST_F(HardDiskCache, ADamagedCdEntryIsRefusedWithoutTouchingTheCache) {
    InstallWithArtOnCd();
    int32_t length = -1;
    EXPECT_EQ(GetIndexedRecord(3, 4, 5001, &length, nullptr), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(CDHDCache::Arena()->CachedCount(), 1u) << "only the index block";
}

TEST_F(HardDiskCache, DroppingARecordOfAHardDiskFileDoesNothing) {
    InstallWithArtOnCd();
    GetIndexedRecord(3, 4, 0, nullptr, nullptr);
    const size_t cached = CDHDCache::Arena()->CachedCount();
    // File 2 is on the hard disk, so its record 0 has no cached copy and the count stays. File 4
    // comes from the CD, and dropping its record removes one entry.
    CDHDCache::DropRecord(2, 0);
    EXPECT_EQ(CDHDCache::Arena()->CachedCount(), cached);
    CDHDCache::DropRecord(4, 0);
    EXPECT_EQ(CDHDCache::Arena()->CachedCount(), cached - 1);
}

TEST_F(HardDiskCache, AnotherRunningInstanceEndsTheStartAtOnce) {
    platform::InstanceMarker other;
    ASSERT_EQ(other.Acquire("report"), platform::InstanceMarker::Result::Created);
    // The statement runs in a child process while this one still holds the marker through the
    // local variable, so the child finds it taken. The text is a regular expression, hence the
    // escaped parenthesis.
    EXPECT_EXIT(
        {
            ReportMessage("start");
            CDHDCache::Reset();
        },
        testing::ExitedWithCode(1),
        "fatal: Another instance of QX is already running \\(it holds the report marker");
}

} // namespace
