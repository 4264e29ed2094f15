#include "core/atomic_file.h"
#include "core/report.h"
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
    EXPECT_FALSE(WriteFileAtomically("no-such-folder/qx.cfg", "x"));
    EXPECT_NE(std::string(TheReportState().text).find("no-such-folder/qx.cfg"), std::string::npos);
    EXPECT_FALSE(Exists("no-such-folder"));
}

TEST_F(AtomicFile, WritesAndReadsWholeFiles) {
    const std::string bytes("a\0b\r\n", 5);
    EXPECT_TRUE(WriteFileAtomically("data.bin", bytes));
    EXPECT_EQ(ReadWholeFile("data.bin"), bytes);
    EXPECT_EQ(ReadWholeFile("missing.bin"), std::nullopt);
}

} // namespace
