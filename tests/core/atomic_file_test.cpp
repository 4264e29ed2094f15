#include "tests/settings/settings_folder.h"
#include "core/atomic_file.h"
#include "core/report.h"

#include <gtest/gtest.h>

namespace {

class AtomicFile : public SettingsFolder {};

bool CrashBeforeRename(const std::string&) {
    return false;
}

TEST_F(AtomicFile, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
    Write("qx.cfg", "Sound=on\r\n");
    SetBeforeRenameHookForTest(CrashBeforeRename);
    Preferences::WriteKey(PreferenceKey::Sound, "off");
    SetBeforeRenameHookForTest(nullptr);
    EXPECT_EQ(Read("qx.cfg"), "Sound=on\r\n");
    EXPECT_EQ(Read("qx.cfg.tmp"), "Sound=off\r\n");
    // The next write replaces the file and takes the leftover temporary file with it.
    Preferences::WriteKey(PreferenceKey::Sound, "off");
    EXPECT_EQ(Read("qx.cfg"), "Sound=off\r\n");
    EXPECT_FALSE(Exists("qx.cfg.tmp"));
}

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
