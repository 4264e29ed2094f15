/*
 * Checks how files from outside are opened and read under a set of limits. The tests plant files,
 * links and odd entries in a temporary folder, then compare the FileRefusal they get with what
 * happened to the caller's buffer. The later tests keep an OutsideFile open, once to hand it over
 * as a C stream and once to read ranges while the file shrinks underneath it.
 */
#include "platform/outside_file.h"

#include "testkit/file_bytes.h"
#include "testkit/hostile_files.h"
#include "testkit/temp_install.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The limit is inclusive: a file of 1024 bytes is read, one of 1025 is refused.
constexpr uint64_t Limit = 1024;

TEST(OutsideFile, WhatIsNotARegularFileOfSaneSizeIsRefusedAtOnce) {
    testkit::TempInstall folder;
    for (const testkit::HostileFile kind : testkit::AllHostileFiles) {
        const FileRefusal expected = testkit::ExpectedRefusal(kind);
        // Every kind is planted under the same name, so planting has to replace what the round
        // before left there.
        const fs::path path = folder.File("file");
        ASSERT_TRUE(testkit::PlantHostileFile(path, kind)) << testkit::HostileFileName(kind);
        // A preset value tells a buffer left alone from one that was cleared.
        std::string contents = "untouched";
        EXPECT_EQ(ReadOutsideFile(path.string(), {Limit}, contents), expected)
            << testkit::HostileFileName(kind);
        // A kind that is accepted must read as empty, which replaces the preset; a refusal must
        // not write to the buffer.
        EXPECT_EQ(contents, expected == FileRefusal::None ? "" : "untouched")
            << testkit::HostileFileName(kind);
    }
}

TEST(OutsideFile, RegularFilesAreReadWholeUpToTheLimit) {
    testkit::TempInstall folder;
    std::string contents;
    EXPECT_EQ(ReadOutsideFile(folder.FileText("missing"), {Limit}, contents), FileRefusal::Missing);

    testkit::WriteText(folder.File("at-limit"), std::string(Limit, 'a'));
    EXPECT_EQ(ReadOutsideFile(folder.FileText("at-limit"), {Limit}, contents), FileRefusal::None);
    EXPECT_EQ(contents, std::string(Limit, 'a'));

    // A fresh buffer is needed, as contents still holds the file read before.
    std::vector<uint8_t> bytes;
    testkit::WriteText(folder.File("one-over"), std::string(Limit + 1, 'b'));
    EXPECT_EQ(ReadOutsideFile(folder.FileText("one-over"), {Limit}, bytes), FileRefusal::TooLarge);
    EXPECT_TRUE(bytes.empty());
}

TEST(OutsideFile, ALinkIsFollowedOnlyWhereTheRulesAllowIt) {
    testkit::TempInstall folder;
    testkit::WriteText(folder.File("real"), "text");
    fs::create_symlink(folder.File("real"), folder.File("link"));
    std::string contents;
    EXPECT_EQ(ReadOutsideFile(folder.FileText("link"), {Limit, FileAccess::Read, true}, contents),
              FileRefusal::None);
    EXPECT_EQ(contents, "text");
    // The target is the same regular file as before; only the last option differs, so the refusal
    // comes from the link itself.
    EXPECT_EQ(ReadOutsideFile(folder.FileText("link"), {Limit, FileAccess::Read, false}, contents),
              FileRefusal::NotRegularFile);
}

TEST(OutsideFile, AnOpenedFileBecomesABlockingStream) {
    testkit::TempInstall folder;
    testkit::WriteText(folder.File("data"), "abc");
    OutsideFile file = OutsideFile::Open(folder.FileText("data"), {Limit, FileAccess::ReadWrite});
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 3u);
    std::FILE* stream = file.ReleaseToStream("r+b");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(std::fgetc(stream), 'a');
    // C asks for a reposition between reading and writing on one stream. Going back to 0 also
    // makes 'z' replace 'a'.
    EXPECT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fputc('z', stream), 'z');
    // Closing flushes the written byte, so it must come before the file is read back.
    std::fclose(stream);
    EXPECT_EQ(testkit::ReadText(folder.File("data")), "zbc");
}

TEST(OutsideFile, ARangeIsReadOnlyWhileTheFileStillHoldsAllOfIt) {
    testkit::TempInstall folder;
    testkit::WriteText(folder.File("data"), "0123456789");
    OutsideFile file = OutsideFile::Open(folder.FileText("data"), {Limit});
    ASSERT_TRUE(file.IsOpen());
    // A range is read when offset plus length is at most 10: 6 + 4 fits, 7 + 4 does not.
    // UINT64_MAX + 2 wraps to 1, so a plain sum would let it through.
    const struct {
        const char* what;
        uint64_t offset;
        size_t length;
        bool read;
    } cases[] = {
        {"inside", 3, 4, true},
        {"up to the end", 6, 4, true},
        {"nothing at the end", 10, 0, true},
        {"one past the end", 7, 4, false},
        {"an offset past the end", 11, 0, false},
        {"an offset that wraps round", UINT64_MAX, 2, false},
    };
    for (const auto& c : cases) {
        std::string bytes(c.length, '-');
        EXPECT_EQ(file.ReadRange(c.offset, bytes), c.read) << c.what;
        if (c.read) {
            // substr accepts an offset equal to the length, as in the row at 10, but throws past
            // it, so only rows that are read get here.
            EXPECT_EQ(bytes, std::string("0123456789").substr(c.offset, c.length)) << c.what;
        }
    }
    // Cut short by someone else after it was opened: the rest is gone, not made up.
    std::filesystem::resize_file(folder.File("data"), 5);
    // Five bytes are left: 3 + 4 = 7 is past the end, 1 + 4 = 5 just fits. A size remembered from
    // opening, 10, would wrongly allow the first.
    std::string bytes(4, '-');
    EXPECT_FALSE(file.ReadRange(3, bytes));
    EXPECT_TRUE(file.ReadRange(1, std::span<char>(bytes).first(4)));
    EXPECT_EQ(bytes, "1234");
}

} // namespace
} // namespace platform
