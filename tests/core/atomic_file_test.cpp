#include "core/atomic_file.h"
#include "core/report.h"
#include "testkit/file_bytes.h"
#include "testkit/hostile_files.h"
#include "testkit/temp_install.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// A test that writes files in a fresh folder of its own, the current folder while it runs.
class AtomicFile : public testing::Test {
  protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
    }

    void TearDown() override { std::filesystem::current_path(previousFolder_); }

    bool Exists(const std::string& name) const { return std::filesystem::exists(folder_.File(name)); }

    testkit::TempInstall folder_;

  private:
    std::filesystem::path previousFolder_;
};

TEST_F(AtomicFile, AFailedWriteIsReportedAndTheProgramGoesOn) {
    TheReportState().text[0] = 0;
    EXPECT_FALSE(WriteFileAtomically("no-such-folder/qx.cfg", "x", PreferencesFile));
    EXPECT_NE(std::string(TheReportState().text).find("no-such-folder/qx.cfg"), std::string::npos);
    EXPECT_FALSE(Exists("no-such-folder"));
}

TEST_F(AtomicFile, WritesAndReadsWholeFiles) {
    const std::string bytes("a\0b\r\n", 5);
    EXPECT_TRUE(WriteFileAtomically("data.bin", bytes, ProgramFile));
    EXPECT_EQ(ReadWholeFile("data.bin", ProgramFile), bytes);
    EXPECT_EQ(ReadWholeFile("missing.bin", ProgramFile), std::nullopt);
}

// A new file that names the account is the user's alone; an existing one keeps what the user chose.
TEST_F(AtomicFile, NewFilesGetTheModeOfTheirKind) {
    namespace fs = std::filesystem;
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    ASSERT_TRUE(WriteFileAtomically("qx.cfg", "Sound=on\r\n", PreferencesFile));
    EXPECT_EQ(fs::status("qx.cfg").permissions() & fs::perms::all, ownerOnly);
    ASSERT_TRUE(WriteFileAtomically("macros.txt", "", ProgramFile));
    EXPECT_EQ(fs::status("macros.txt").permissions() & fs::perms::all,
              ownerOnly | fs::perms::group_read | fs::perms::others_read);
    fs::permissions("macros.txt", ownerOnly);
    ASSERT_TRUE(WriteFileAtomically("macros.txt", "again", ProgramFile));
    EXPECT_EQ(fs::status("macros.txt").permissions() & fs::perms::all, ownerOnly);
}

// A file that names the account and that others could read before is closed to them when it is next
// written; what its user chose for itself stays.
TEST_F(AtomicFile, AnAccountFileLosesWhatLetsOthersReadIt) {
    namespace fs = std::filesystem;
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    const struct {
        fs::perms before;
        fs::perms after;
    } cases[] = {
        {ownerOnly | fs::perms::group_read | fs::perms::others_read, ownerOnly},
        {ownerOnly | fs::perms::group_all | fs::perms::others_all, ownerOnly},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec, fs::perms::owner_all},
        {fs::perms::owner_read, fs::perms::owner_read},
    };
    for (const auto& c : cases) {
        testkit::WriteText("qx.cfg", "AcctID=someone\r\n");
        fs::permissions("qx.cfg", c.before);
        ASSERT_TRUE(WriteFileAtomically("qx.cfg", "AcctID=someone else\r\n", PreferencesFile));
        EXPECT_EQ(fs::status("qx.cfg").permissions() & fs::perms::all, c.after) << static_cast<int>(c.before);
    }
}

// Not a regular file: reported with its name, then taken as missing; a missing file is not reported.
TEST_F(AtomicFile, ARefusedFileIsReportedByName) {
    for (const testkit::HostileFile kind : {testkit::HostileFile::Directory, testkit::HostileFile::NamedPipe,
                                            testkit::HostileFile::LinkToDevZero}) {
        ASSERT_TRUE(testkit::PlantHostileFile("macros.txt", kind));
        TheReportState().text[0] = 0;
        platform::FileRefusal refusal = platform::FileRefusal::None;
        EXPECT_EQ(ReadWholeFile("macros.txt", ProgramFile, &refusal), std::nullopt);
        EXPECT_EQ(refusal, platform::FileRefusal::NotRegularFile);
        EXPECT_EQ(std::string(TheReportState().text),
                  "'macros.txt' is not a regular file; it is taken as missing.\n")
            << testkit::HostileFileName(kind);
    }
    TheReportState().text[0] = 0;
    EXPECT_EQ(ReadWholeFile("gone.txt", TextTableFile), std::nullopt);
    EXPECT_STREQ(TheReportState().text, "");
}

// "macros.txt" is rewritten by the program, so a link in its place is not followed even to a
// regular file; "login.cfg" is only read, so it may be a link.
TEST_F(AtomicFile, LinksAreRefusedOnlyForFilesTheProgramWrites) {
    std::filesystem::create_directory("real");
    testkit::WriteText("real/file", "text");
    std::filesystem::create_symlink("real/file", "macros.txt");
    std::filesystem::create_symlink("real/file", "login.cfg");
    EXPECT_EQ(ReadWholeFile("macros.txt", ProgramFile), std::nullopt);
    EXPECT_EQ(ReadWholeFile("login.cfg", TextTableFile), "text");
}

} // namespace
