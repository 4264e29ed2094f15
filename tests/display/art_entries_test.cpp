/*
 * Checks that art pictures are read from an installation's data files and that cursor shapes are
 * prepared from them. Each test writes its data files first and opens the table afterwards, then
 * asks for pictures by number. Cursor tests also call InitCursor before preparing the art.
 */
#include "core/hook_tables.h"
#include "core/missing_resources.h"
#include "display/cursor.h"
#include "display/cursor_state.h"
#include "gfx/rle_image.h"
#include "resources/art_entries.h"
#include "testkit/cursor_art_writer.h"
#include "testkit/demo_data_files.h"
#include "testkit/index_writer.h"
#include "testkit/install_fixture.h"
#include "testkit/rle_art_writer.h"

#include <gtest/gtest.h>

namespace {

class ArtEntries : public InstallFixture {
  protected:
    // The process state is reset while the installation fixture is still set up, so the base class
    // comes last.
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

TEST_F(ArtEntries, StaticArtIsDecodedAndMissingOrDamagedArtIsNull) {
    testkit::WriteRequiredDataFiles(Install());
    testkit::IndexWriter art;
    art.Add(0x4000 + 5, testkit::EncodeRleArt(2, 2, std::vector<uint16_t>{1, 2, 0, 3}));
    auto damaged = testkit::EncodeRleArt(2, 2, std::vector<uint16_t>{1, 2, 3, 4});
    // Cutting off the end leaves an index entry whose picture data is incomplete.
    damaged.resize(damaged.size() - 4);
    art.Add(0x4000 + 6, damaged);
    art.Write(Install() / "artidx.mul", Install() / "art.mul");
    OpenTableAsWritten();

    const RleImage* picture = GetArtEntry(0x4000 + 5);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 2);
    EXPECT_EQ(FindRleRowPixel(picture, 1, 1), 3);
    // The same pointer coming back shows that the second request was served from the first
    // decoding.
    EXPECT_EQ(GetArtEntry(0x4000 + 5), picture) << "a picture is decoded once";
    EXPECT_EQ(GetArtEntry(0x4000 + 6), nullptr);
    // Nothing was added under this number, and it gives null just like the damaged picture.
    EXPECT_EQ(GetArtEntry(0x4000 + 7), nullptr);
}

TEST_F(ArtEntries, TheDemoCursorsGiveTheirHotSpots) {
    WriteDemoDataFiles(Install().string());
    OpenTableAsWritten();
    const RleImage* arrow = GetArtEntry(0x6053);
    ASSERT_NE(arrow, nullptr);
    InitCursor();
    PrepareCursorArt();
    const CursorShape& first = TheCursorState().shapes[0];
    EXPECT_EQ(first.hotSpotX, 2);
    EXPECT_EQ(first.hotSpotY, 2);
}

TEST_F(ArtEntries, ACursorPictureTheInstallationLacksIsReportedOnce) {
    WriteDemoDataFiles(Install().string());
    OpenTableAsWritten();
    InitCursor();
    ReportMissingResources(ResourceKind::Cursor, true);
    testing::internal::CaptureStderr();
    // Hides one picture from the lookup and passes the other numbers on, so only the second cursor
    // is missing.
    const CursorArtLookup allButTheSecond = [](int32_t artId) {
        return artId == FirstCursorArt + 1 ? nullptr : FindArtEntry(artId);
    };
    // Two passes meet the same gap, yet one line is expected. The 0x6054 in it is FirstCursorArt +
    // 1.
    PrepareCursorArtFrom(allButTheSecond);
    PrepareCursorArtFrom(allButTheSecond);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "missing resource: cursor 0x6054\n");
}

} // namespace
