#include "core/atomic_file.h"
#include "tests/settings/settings_folder.h"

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

} // namespace
