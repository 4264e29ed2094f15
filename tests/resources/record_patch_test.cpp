/*
 * Checks how patches change an index file and its data file on disk. WriteRecordPatch takes the
 * index file, the data file, the record id, the extra value, the bytes and their length;
 * PatchArtRecord does the same for art and works out the length itself. The tests then read the
 * index entry back to see whether the record was overwritten, appended, removed or refused.
 */
#include "testkit/install_fixture.h"

#include "resources/indexed_records.h"
#include "resources/record_patch.h"
#include "core/little_endian.h"
#include "testkit/file_bytes.h"
#include "testkit/index_writer.h"
#include "testkit/rle_art_writer.h"

namespace {

class RecordPatches : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::IndexWriter multis;
        // Record 0 takes bytes 0 to 3 and record 1 bytes 4 and 5, so the data file starts with six
        // bytes.
        multis.Add(0, {1, 1, 1, 1});
        multis.Add(1, {2, 2});
        multis.Write(Install() / "multi.idx", Install() / "multi.mul");
        OpenTableAsWritten();
    }

    IndexEntry EntryOf(int32_t file, int32_t id) {
        const uint8_t* bytes = GetIndexEntry(file, id);
        // The -9 values mark an id the index does not reach, distinct from the -1 offset of an
        // entry that says there is no record.
        return bytes != nullptr ? ReadIndexEntry(bytes) : IndexEntry{-9, -9, -9};
    }
};

TEST_F(RecordPatches, ARecordNotLongerIsWrittenInPlaceALongerOneAppended) {
    const std::vector<uint8_t> shorter{7, 7};
    ASSERT_TRUE(WriteRecordPatch(13, 14, 0, 3, shorter, 2));
    EXPECT_EQ(EntryOf(13, 0).offset, 0);
    EXPECT_EQ(EntryOf(13, 0).length, 2);
    EXPECT_EQ(EntryOf(13, 0).extra, 3);
    const std::vector<uint8_t> longer{5, 5, 5, 5, 5};
    ASSERT_TRUE(WriteRecordPatch(13, 14, 1, 0, longer, 5));
    EXPECT_EQ(EntryOf(13, 1).offset, 6) << "appended after the six bytes the data file held";
    int32_t length = 0;
    const uint8_t* record = GetIndexedRecord(13, 14, 1, &length, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(record, record + length), longer);
    // The two-byte patch reused record 0's place and added nothing, while the five-byte one did
    // not fit in record 1's two bytes: 6 + 5 = 11.
    EXPECT_EQ(testkit::ReadBytes(Install() / "multi.mul").size(), 11u);
}

TEST_F(RecordPatches, ARecordBeyondTheIndexIsAppendedAndTheGapSaysNoRecord) {
    const std::vector<uint8_t> bytes{4, 4, 4};
    ASSERT_TRUE(WriteRecordPatch(13, 14, 5, 0, bytes, 3));
    EXPECT_EQ(EntryOf(13, 5).length, 3);
    // The index ended at id 1, so writing id 5 also has to fill entries 2 to 4, which must not
    // look like records of their own.
    EXPECT_EQ(EntryOf(13, 3).offset, -1);
    EXPECT_EQ(GetIndexedRecord(13, 14, 4, nullptr, nullptr), nullptr);
}

TEST_F(RecordPatches, RefusedPatchesWriteNothing) {
    const std::vector<uint8_t> two{1, 2};
    EXPECT_FALSE(WriteRecordPatch(13, 14, MaxPatchedRecordId + 1, 0, two, 2)) << "id beyond the cap";
    EXPECT_FALSE(WriteRecordPatch(13, 14, 0, 0, two, 3)) << "length beyond the bytes";
    EXPECT_FALSE(WriteRecordPatch(13, 47, 0, 0, two, 2)) << "no such file";
    // The entry still has its first length, so none of the refusals touched the index.
    EXPECT_EQ(EntryOf(13, 0).length, 4);
}

TEST_F(RecordPatches, ArtRemovalWritesANoRecordEntry) {
    // A third argument of -1 with no bytes means removal; the extra value is still stored.
    ASSERT_TRUE(PatchArtRecord({}, 0x4000, -1, 12));
    const IndexEntry entry = EntryOf(3, 0x4000);
    EXPECT_EQ(entry.offset, -1);
    EXPECT_EQ(entry.length, 0);
    EXPECT_EQ(entry.extra, 12);
}

TEST_F(RecordPatches, ArtLengthsComeFromTheRecordAndMayNotPassTheBytesSent) {
    const std::vector<uint8_t> land(2048, 1);
    // Land art, below id 0x4000, has a fixed length of 2048 bytes, so 2000 bytes are too few and
    // give -1.
    EXPECT_EQ(ArtRecordLength(land, 5), 2048);
    EXPECT_EQ(ArtRecordLength(std::vector<uint8_t>(2000, 1), 5), -1);
    std::vector<uint8_t> art = testkit::EncodeRleArt(1, 1, std::vector<uint16_t>{0x7FFF});
    // The first four bytes state a length that leaves out ten bytes of the record. Size minus 10
    // is therefore the largest value that still fits, and 100000 points past the bytes given.
    WriteU32Le(art.data(), static_cast<uint32_t>(art.size() - 8 - 2));
    EXPECT_EQ(ArtRecordLength(art, 0x4001), static_cast<int32_t>(art.size()));
    WriteU32Le(art.data(), 100000);
    EXPECT_EQ(ArtRecordLength(art, 0x4001), -1);
    EXPECT_FALSE(PatchArtRecord(art, 0x4001, 0, 0));
    EXPECT_FALSE(PatchArtRecord(land, 0x10000, 0, 0));
    EXPECT_TRUE(PatchArtRecord(land, 5, 0, 0));
    EXPECT_EQ(EntryOf(3, 5).length, 2048);
}

} // namespace
