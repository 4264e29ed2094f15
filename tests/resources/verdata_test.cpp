/*
 * Lays hand-built overlay tables over an opened set of data files and looks at the records that
 * come out. Most tests build the bytes with a writer, pass them through Load() and then ask
 * GetIndexedRecord() or AnimData for the result, with LastReport() telling what was rejected. The
 * last test goes through a file on disk instead, because there the switch in front of the loading
 * is what counts.
 */
#include "testkit/install_fixture.h"

#include "resources/anim_data.h"
#include "resources/indexed_records.h"
#include "testkit/animdata_writer.h"
#include "testkit/verdata_writer.h"

namespace {

class Overlay : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        // The overlay replaces records of files that are already open, so the table has to be
        // opened before a test calls Load().
        OpenTable();
    }
    void Load(const testkit::VerdataWriter& writer) {
        bytes = writer.Bytes();
        ApplyVerdata(bytes);
    }
    // Held by the fixture so that the bytes outlive Load(), since the tests read records after it
    // has returned.
    std::vector<uint8_t> bytes;
};

TEST_F(Overlay, ACountBeyondTheFileIsReportedAndOnlyWholeEntriesAreRead) {
    testkit::VerdataWriter writer;
    writer.AddRecord(4, 0, {5, 6});
    writer.SetAnnouncedCount(1000);
    Load(writer);
    EXPECT_NE(LastReport().find("announces 1000 entries"), std::string::npos);
    int32_t length = 0;
    ASSERT_NE(GetIndexedRecord(3, 4, 0, &length, nullptr), nullptr);
    // The overlay's two bytes; the file's own record has a length of 4.
    EXPECT_EQ(length, 2);
}

TEST_F(Overlay, EntriesPointingOutsideTheFileAreSkippedWithAReport) {
    struct Case {
        const char* what;
        int32_t offset, length;
    };
    // In the last case the 32-bit sum of offset and length wraps to -2, which a plain comparison
    // with the file size would accept.
    const Case cases[] = {
        {"past the end", 20, 100},
        {"negative offset", -4, 2},
        {"negative length", 4, -2},
        {"wrapping sum", 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& test : cases) {
        testkit::VerdataWriter writer;
        writer.AddRawEntry(4, 0, test.offset, test.length);
        Load(writer);
        EXPECT_NE(LastReport().find("outside the file"), std::string::npos) << test.what;
        int32_t length = 0;
        const uint8_t* record = GetIndexedRecord(3, 4, 0, &length, nullptr);
        ASSERT_NE(record, nullptr) << test.what << ": the file's own record stays";
        EXPECT_EQ(length, 4);
    }
}

TEST_F(Overlay, ADeletionRemovesTheRecordWhereverItsOffsetPoints) {
    for (const int32_t offset : {0, -1, 0x7FFFFFFF}) {
        testkit::VerdataWriter writer;
        // Length 0 marks the deletion, so the offset must not be checked as if it pointed to data.
        // The extra value 77 is still handed out.
        writer.AddRawEntry(4, 0, offset, 0, 77);
        Load(writer);
        int32_t length = -1;
        int32_t extra = 0;
        EXPECT_EQ(GetIndexedRecord(3, 4, 0, &length, &extra), nullptr) << "offset " << offset;
        EXPECT_EQ(length, 0) << "offset " << offset;
        EXPECT_EQ(extra, 77) << "offset " << offset;
    }
}

TEST_F(Overlay, AnimatedTileBlocksAreReplacedWithFrameCountsCapped) {
    AnimData::Clear();
    testkit::AnimDataWriter animations;
    // A block holds eight entries, so this is the second entry of block 3, number 25. Entry 33
    // below is the same place in block 4.
    animations.Entry(8 * 3 + 1).frameCount = 200;
    animations.Entry(8 * 3 + 1).currentFrame = 150;
    animations.Entry(8 * 3 + 1).interval = 4;
    testkit::VerdataWriter writer;
    writer.AddRecord(51, 3, animations.BlockBytes(3));
    writer.AddRecord(51, 2048, animations.BlockBytes(3));
    writer.AddRecord(51, 4, {1, 2, 3});
    Load(writer);
    EXPECT_EQ(AnimData::Entry(25).frameCount, AnimData::MaxFrames);
    EXPECT_EQ(AnimData::Entry(25).currentFrame, 0);
    EXPECT_EQ(AnimData::Entry(25).interval, 4);
    EXPECT_EQ(AnimData::Entry(33).interval, 8) << "the short block for 4 changed nothing";
    EXPECT_NE(LastReport().find("block 4"), std::string::npos);
}

TEST_F(Overlay, TheOverlayIsSkippedWhileUseVerDataIsOff) {
    testkit::VerdataWriter writer;
    writer.AddDeletion(4, 0);
    writer.Write(Install() / "verdata.mul");
    SetUseVerData(false);
    LoadVerdata();
    EXPECT_FALSE(IsVerdataActive());
    EXPECT_NE(GetIndexedRecord(3, 4, 0, nullptr, nullptr), nullptr);
}

} // namespace
