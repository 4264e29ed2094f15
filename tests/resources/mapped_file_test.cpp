/*
 * Exercises reading files through a memory mapping and writing to one of fixed size. A read
 * mapping reports failure as a null view, with a message box on request, and its size belongs to
 * the moment it was opened. A writable mapping creates its file at the full size and leaves the
 * written bytes on disk after Close.
 */
#include "testkit/install_fixture.h"

#include "resources/mapped_file.h"
#include "testkit/file_bytes.h"

namespace {

using MappedFiles = InstallFixture;

TEST_F(MappedFiles, AMissingFileGivesNullAndABoxOnlyWhenAsked) {
    MappedFile quiet((temp.Path() / "missing.mul").string());
    EXPECT_EQ(quiet.Open(false), nullptr);
    EXPECT_TRUE(display->messageBoxes.empty());
    EXPECT_EQ(quiet.Open(true), nullptr);
    ASSERT_EQ(display->messageBoxes.size(), 1u);
    EXPECT_EQ(display->messageBoxes[0].caption, "File Error");
    EXPECT_NE(display->messageBoxes[0].text.find("Failed to open file"), std::string::npos);
}

TEST_F(MappedFiles, AnEmptyFileIsReportedNeverMappedAsNull) {
    testkit::WriteBytes(temp.Path() / "empty.mul", {});
    MappedFile file((temp.Path() / "empty.mul").string());
    EXPECT_EQ(file.Open(false), nullptr);
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_NE(LastReport().find("empty"), std::string::npos);
}

TEST_F(MappedFiles, UnmapThenOpenSeesTheCurrentSize) {
    const std::filesystem::path path = temp.Path() / "grow.mul";
    testkit::WriteBytes(path, {1, 2});
    MappedFile file(path.string());
    ASSERT_NE(file.Open(false), nullptr);
    EXPECT_EQ(file.Size(), 2u);
    // The old view has to be given up before the file grows; the next Open then maps four bytes
    // instead of two.
    file.Unmap();
    testkit::WriteBytes(path, {1, 2, 3, 4});
    ASSERT_NE(file.Open(false), nullptr);
    EXPECT_EQ(file.Size(), 4u);
    EXPECT_EQ(file.View()[3], 4);
}

TEST_F(MappedFiles, ReadCopiesOnlyWhatLiesInsideTheFile) {
    const std::filesystem::path path = temp.Path() / "small.mul";
    testkit::WriteBytes(path, {1, 2, 3});
    MappedFile file(path.string());
    ASSERT_NE(file.Open(false), nullptr);
    uint8_t out[8] = {};
    // Eight bytes are asked for from offset 1 of a three-byte file, so the two at offsets 1 and 2
    // are copied. Offset 3 is the end itself and yields 0.
    EXPECT_EQ(file.Read(1, 8, out), 2u);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(file.Read(3, 1, out), 0u);
}

TEST_F(MappedFiles, AWritableFileHasItsFixedSizeAndKeepsWhatWasWritten) {
    const std::filesystem::path path = temp.Path() / "arena.bin";
    {
        WritableMappedFile file(path.string(), 4096);
        uint8_t* view = file.Open();
        ASSERT_NE(view, nullptr);
        // A new file reads as zero before anything is written.
        EXPECT_EQ(view[100], 0);
        view[100] = 42;
        file.Close();
    }
    const std::vector<uint8_t> bytes = testkit::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 4096u);
    EXPECT_EQ(bytes[100], 42);
}

TEST_F(MappedFiles, AFreshPrivateFileNeverFollowsALink) {
    const std::filesystem::path target = temp.Path() / "precious.txt";
    testkit::WriteText(target, "keep me");
    const std::filesystem::path link = temp.Path() / "cache0.qx";
    std::filesystem::create_symlink(target, link);
    // Opening through the link would resize its target to 1024 bytes. FreshPrivate puts a new file
    // in the link's place, so the target keeps its 7 bytes, and other users get no read
    // permission.
    WritableMappedFile file(link.string(), 1024, platform::WritableMapping::Creation::FreshPrivate);
    ASSERT_NE(file.Open(), nullptr);
    file.Close();
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testkit::ReadBytes(target).size(), 7u);
    EXPECT_EQ(std::filesystem::status(link).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

} // namespace
