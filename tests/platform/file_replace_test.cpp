#include "platform/file_replace.h"

#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::perms Permissions(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool StopBeforeRename(const std::string&) {
    return false;
}

TEST(FileReplace, TheOldFileKeepsItsModeAndANewFileGetsThatOfItsKind) {
    testkit::TempInstall folder;
    const fs::path kept = folder.File("qx.cfg");
    testkit::WriteText(kept, "old");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(ReplaceFileContents(kept.string(), "new", NewFileAccess::Shared), ReplaceResult::Replaced);
    EXPECT_EQ(testkit::ReadText(kept), "new");
    EXPECT_EQ(Permissions(kept), fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_EQ(ReplaceFileContents(folder.FileText("account.cfg"), "a", NewFileAccess::OwnerOnly),
              ReplaceResult::Replaced);
    EXPECT_EQ(Permissions(folder.File("account.cfg")), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(ReplaceFileContents(folder.FileText("macros.txt"), "m", NewFileAccess::Shared),
              ReplaceResult::Replaced);
    EXPECT_EQ(Permissions(folder.File("macros.txt")), fs::perms::owner_read | fs::perms::owner_write |
                                                          fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"qx.cfg", "account.cfg", "macros.txt"}));
}

TEST(FileReplace, APlantedLinkNeverRedirectsTheWrite) {
    testkit::TempInstall install;
    testkit::TempInstall outside;
    const fs::path victim = outside.File("victim");
    testkit::WriteText(victim, "precious");
    const fs::path file = install.File("qx.cfg");
    testkit::WriteText(file, "old");
    // Where a temporary file of a fixed name would have gone.
    fs::create_symlink(victim, install.File("qx.cfg.tmp"));
    ASSERT_EQ(ReplaceFileContents(file.string(), "new", NewFileAccess::OwnerOnly), ReplaceResult::Replaced);
    EXPECT_EQ(testkit::ReadText(file), "new");
    EXPECT_EQ(testkit::ReadText(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(install.File("qx.cfg.tmp")));

    // A link in the file's own place is not replaced, nor written through.
    fs::create_symlink(victim, install.File("metrics.txt"));
    EXPECT_EQ(ReplaceFileContents(install.FileText("metrics.txt"), "new", NewFileAccess::Shared),
              ReplaceResult::NotRegularFile);
    EXPECT_EQ(testkit::ReadText(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(install.File("metrics.txt")));
    EXPECT_EQ(Names(install.Path()), (std::set<std::string>{"qx.cfg", "qx.cfg.tmp", "metrics.txt"}));
}

TEST(FileReplace, AWriteStoppedBeforeTheRenameLeavesTheOldFileAndNothingElse) {
    testkit::TempInstall folder;
    const fs::path file = folder.File("verinfo");
    testkit::WriteText(folder.File("verinfo"), "old");
    EXPECT_EQ(ReplaceFileContents(file.string(), "new", NewFileAccess::Shared, StopBeforeRename),
              ReplaceResult::Stopped);
    EXPECT_EQ(testkit::ReadText(file), "old");
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"verinfo"});
}

TEST(FileReplace, NothingIsMadeInAFolderThatDoesNotExist) {
    testkit::TempInstall folder;
    EXPECT_EQ(ReplaceFileContents(folder.FileText("missing/qx.cfg"), "x", NewFileAccess::Shared),
              ReplaceResult::CannotCreate);
    EXPECT_TRUE(Names(folder.Path()).empty());
}

} // namespace
} // namespace platform
