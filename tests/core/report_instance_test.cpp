/*
 * Checks the index a client gets when others are already running on the machine. A child process
 * starts the report facility and returns its index as the exit code, which the parent compares.
 */
#include "platform/instance_marker.h"
#include "core/report.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each case runs in a fresh process, since the report facility starts once per process.
class ReportInstanceDeathTest : public testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        platform::SetMarkerFolderForTest(folder.PathText());
    }
    testkit::TempInstall folder;
};

[[noreturn]] void StartAndExitWithInstanceIndex() {
    StartReport();
    // Starting again must not count this process twice, so the index of a lone client stays 0.
    StartReport();
    std::_Exit(GetInstanceIndex());
}

TEST_F(ReportInstanceDeathTest, TheOnlyClientCounts0) {
    EXPECT_EXIT(StartAndExitWithInstanceIndex(), testing::ExitedWithCode(0), "");
}

TEST_F(ReportInstanceDeathTest, ASecondClientCounts1) {
    // Lives until the end of the test, so the marker is still held while the child starts.
    platform::InstanceMarker firstClient;
    ASSERT_EQ(firstClient.Acquire("report"), platform::InstanceMarker::Result::Created);
    EXPECT_EXIT(StartAndExitWithInstanceIndex(), testing::ExitedWithCode(1), "");
}

} // namespace
