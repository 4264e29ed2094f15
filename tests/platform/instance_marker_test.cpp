/*
 * Takes, moves and releases named markers that only one holder can have at a time. A marker is
 * backed by a lock file in a folder which the fixture redirects to a temporary one. Acquire
 * reports whether the marker was created, already held or could not be made, while IsTaken asks
 * about a name without keeping it.
 */
#include "platform/instance_marker.h"

#include "testkit/temp_install.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace platform {
namespace {

class InstanceMarkerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This must come before the override. An empty text is what TearDown passes to undo the
        // redirection, so with an empty path the tests would work in the ordinary marker folder.
        ASSERT_FALSE(folder.PathText().empty());
        SetMarkerFolderForTest(folder.PathText());
    }
    void TearDown() override { SetMarkerFolderForTest({}); }

    testkit::TempInstall folder;
};

TEST_F(InstanceMarkerTest, SecondHolderInTheSameProcessIsRefused) {
    InstanceMarker first, second;
    EXPECT_EQ(first.Acquire("QxClientApp"), InstanceMarker::Result::Created);
    EXPECT_TRUE(first.IsHeld());
    // The refusal has to work between two objects of one process. Locks owned by the process as a
    // whole, as fcntl record locks are, would let the second one in.
    EXPECT_EQ(second.Acquire("QxClientApp"), InstanceMarker::Result::AlreadyHeld);
    EXPECT_FALSE(second.IsHeld());
}

TEST_F(InstanceMarkerTest, IsTakenFollowsTheHolder) {
    EXPECT_FALSE(InstanceMarker::IsTaken("QxPatchApp"));
    {
        InstanceMarker marker;
        ASSERT_EQ(marker.Acquire("QxPatchApp"), InstanceMarker::Result::Created);
        EXPECT_TRUE(InstanceMarker::IsTaken("QxPatchApp"));
        EXPECT_FALSE(InstanceMarker::IsTaken("QxClientApp"));
    }
    // The marker's destructor at the end of the block released the name, without a call to
    // Release.
    EXPECT_FALSE(InstanceMarker::IsTaken("QxPatchApp"));
}

TEST_F(InstanceMarkerTest, ReleaseLetsAnotherHolderIn) {
    InstanceMarker first, second;
    ASSERT_EQ(first.Acquire("app"), InstanceMarker::Result::Created);
    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_FALSE(InstanceMarker::IsTaken("app"));
    EXPECT_EQ(second.Acquire("app"), InstanceMarker::Result::Created);
}

TEST_F(InstanceMarkerTest, MovedMarkerKeepsTheLock) {
    InstanceMarker first;
    ASSERT_EQ(first.Acquire("app"), InstanceMarker::Result::Created);
    InstanceMarker second(std::move(first));
    EXPECT_FALSE(first.IsHeld());
    EXPECT_TRUE(second.IsHeld());
    EXPECT_TRUE(InstanceMarker::IsTaken("app"));
    InstanceMarker third;
    // The lock passes on without a gap and has a single owner, so one Release on the last object
    // frees it.
    third = std::move(second);
    EXPECT_TRUE(InstanceMarker::IsTaken("app"));
    third.Release();
    EXPECT_FALSE(InstanceMarker::IsTaken("app"));
}

TEST_F(InstanceMarkerTest, LockFileLivesInTheOverriddenFolderWithASafeName) {
    EXPECT_EQ(MarkerFolder(), folder.PathText());
    InstanceMarker marker;
    // The slashes and the space become underscores, while dots and hyphens stay. With no slash
    // left, the leading dots cannot lead out of the folder.
    ASSERT_EQ(marker.Acquire("../window-Tolvar Online/x"), InstanceMarker::Result::Created);
    const std::string expected = folder.FileText("qx-.._window-Tolvar_Online_x.lock");
    ASSERT_TRUE(std::filesystem::exists(expected));
    struct stat info {};
    ASSERT_EQ(stat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(InstanceMarker::IsTaken("../window-Tolvar Online/x"));
}

TEST_F(InstanceMarkerTest, SymlinkedLockFileIsNotFollowed) {
    const std::string target = folder.FileText("elsewhere");
    std::filesystem::create_symlink(target, folder.FileText("qx-app.lock"));
    InstanceMarker marker;
    EXPECT_EQ(marker.Acquire("app"), InstanceMarker::Result::Failed);
    // The link points at a file that does not exist, so opening through it with creation would
    // have made the target.
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(InstanceMarkerTest, UnusableFolderFails) {
    SetMarkerFolderForTest(folder.FileText("missing"));
    InstanceMarker marker;
    EXPECT_EQ(marker.Acquire("app"), InstanceMarker::Result::Failed);
    // IsTaken says false here although Acquire fails, so a false does not promise that the marker
    // can be had.
    EXPECT_FALSE(InstanceMarker::IsTaken("app"));
}

} // namespace
} // namespace platform
