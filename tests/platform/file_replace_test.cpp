/*
 * Replaces files in temporary folders and checks what is left on disk: the text, the mode and the
 * full list of names. The new text goes into a temporary file beside the target, named after the
 * target, the writing process and a number, and a rename then puts it in place. The tests stop
 * that sequence, put links in its way, and leave behind files such as a killed process would.
 */
#include "platform/file_replace.h"

#include "platform/process.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Looks at the entry itself and does not follow a link, so a link's target cannot answer for it.
// The mask keeps only the mode bits.
fs::perms Permissions(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

// Lists files, links and folders alike, so comparing the whole set shows a stray temporary file as
// well as a lost one. The set also removes any dependence on directory order.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Handed to ReplaceFileContents as its last argument; returning false makes it give up before the
// rename and report Stopped.
bool StopBeforeRename(const std::string&) {
    return false;
}

TEST(FileReplace, TheOldFileKeepsItsModeAndANewFileGetsThatOfItsKind) {
    testkit::TempInstall folder;
    const fs::path kept = folder.File("qx.cfg");
    testkit::WriteText(kept, "old");
    // Mode 0600 differs from the 0644 a new Shared file gets below, so the check can tell a kept
    // mode from a fresh one.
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
    // Unlike the link at the temporary name, which the write passes by, a link at the target
    // itself is refused with NotRegularFile.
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
    // The old text survives because the new text has not touched the target before the rename; the
    // single name below shows that the temporary file was removed as well.
    EXPECT_EQ(testkit::ReadText(file), "old");
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"verinfo"});
}

// The id of a process that has ended: a program that ran and was waited for.
int EndedProcessId() {
    const std::optional<ChildProcess> child = StartChildProcess({"/bin/true"});
    if (!child) {
        return -1;
    }
    WaitForChildProcess(*child, 10000);
    // The id is checked again after the wait, since the wait may run out or the system may have
    // given the id to a new process. The -1 then stops the calling test at its ASSERT_GT.
    return IsProcessRunning(child->id) ? -1 : child->id;
}

// A process killed between naming its temporary file and the rename left the file behind: the next
// write of the same file removes it, and only it.
TEST(FileReplace, TemporaryFilesOfEndedProcessesGoAtTheNextWrite) {
    testkit::TempInstall folder;
    const int ended = EndedProcessId();
    ASSERT_GT(ended, 0);
    const std::string dead = std::to_string(ended);
    const std::string live = std::to_string(ThisProcessId());
    const fs::path file = folder.File("qx.cfg");
    testkit::WriteText(file, "old");
    // In these patterns @ stands for the ended process's id and # for this process's. With an
    // ended id of 4321 the first becomes qx.cfg.tmp-4321-0. The second holds the largest 32-bit
    // number and is still removed, while 99999999999 below does not fit and is kept.
    const char* const removed[] = {"qx.cfg.tmp-@-0", "qx.cfg.tmp-@-4294967295"};
    const char* const kept[] = {
        "qx.cfg.tmp-#-1",     // its process still runs: it may be renaming it now
        "macros.txt.tmp-@-1", // another file's
        "xqx.cfg.tmp-@-1",    // another name that ends alike
        "qx.cfg.tmp-@-",      "qx.cfg.tmp-@-1x",          "qx.cfg.tmp--1",
        "qx.cfg.tmp-@",       "qx.cfg.tmp-@-99999999999", "qx.cfg.tmp-99999999999-1",
        "qx.cfg.tmp-@-1.bak",
    };
    const auto named = [&](const char* pattern) {
        std::string name = pattern;
        // The loop ends because the digits put in contain no @; the same holds for # below.
        for (size_t at = name.find('@'); at != std::string::npos; at = name.find('@')) {
            name.replace(at, 1, dead);
        }
        for (size_t at = name.find('#'); at != std::string::npos; at = name.find('#')) {
            name.replace(at, 1, live);
        }
        return name;
    };
    // Starts with the target, the neighbour and the folder made below; the kept names join as they
    // are written. The removed names are left out, so one that survives makes the comparison fail.
    std::set<std::string> expected{"qx.cfg", "macros.txt", named("qx.cfg.tmp-@-7")};
    for (const char* pattern : removed) {
        testkit::WriteText(folder.File(named(pattern)), "left over");
    }
    for (const char* pattern : kept) {
        testkit::WriteText(folder.File(named(pattern)), "someone's");
        expected.insert(named(pattern));
    }
    testkit::WriteText(folder.File("macros.txt"), "m");
    // Not a regular file: not this program's to remove.
    fs::create_directory(folder.File(named("qx.cfg.tmp-@-7")));

    ASSERT_EQ(ReplaceFileContents(file.string(), "new", NewFileAccess::OwnerOnly), ReplaceResult::Replaced);
    EXPECT_EQ(testkit::ReadText(file), "new");
    EXPECT_EQ(Names(folder.Path()), expected);
}

TEST(FileReplace, NothingIsMadeInAFolderThatDoesNotExist) {
    testkit::TempInstall folder;
    EXPECT_EQ(ReplaceFileContents(folder.FileText("missing/qx.cfg"), "x", NewFileAccess::Shared),
              ReplaceResult::CannotCreate);
    // The missing parent folder is not created on the way either.
    EXPECT_TRUE(Names(folder.Path()).empty());
}

} // namespace
} // namespace platform
