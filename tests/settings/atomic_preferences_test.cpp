/*
 * Rewrites the preferences file under bad conditions and checks that the file is either replaced
 * whole or left alone. Writes go to a temporary file beside "qx.cfg" which is then renamed over
 * it, and a test hook can stop the work between the two steps. The tests then compare the content,
 * the file mode and the folder's listing, where a leftover temporary file would show up.
 */
#include "core/atomic_file.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "testkit/hostile_files.h"
#include "tests/settings/settings_folder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class AtomicFile : public SettingsFolder {
  protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to make lists
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Returning false from the hook stops the write before the rename.
bool CrashBeforeRename(const std::string&) {
    return false;
}

TEST_F(AtomicFile, ACrashBetweenWriteAndRenameLeavesTheOldFileWholeAndNothingElse) {
    Write("qx.cfg", "Sound=on\r\n");
    SetBeforeRenameHookForTest(CrashBeforeRename);
    Preferences::WriteKey(OptionRowOf(TheOptionValues().sound), "off");
    // The hook is global: left in place, it would stop the second write here and those of later
    // tests.
    SetBeforeRenameHookForTest(nullptr);
    EXPECT_EQ(Read("qx.cfg"), "Sound=on\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"qx.cfg"});
    Preferences::WriteKey(OptionRowOf(TheOptionValues().sound), "off");
    EXPECT_EQ(Read("qx.cfg"), "Sound=off\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"qx.cfg"});
}

// A "qx.cfg" the user made private stays private through every kind of rewrite.
TEST_F(AtomicFile, ThePreferencesFileKeepsItsMode) {
    Write("qx.cfg", "; mine\r\nSound=on\r\n");
    // The rename puts a new file in place of the old one, so the mode has to be carried over
    // explicitly. Both the single-key write and the full rewrite are checked.
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(folder_.File("qx.cfg"), ownerOnly);
    Preferences::WriteKey(OptionRowOf(TheOptionValues().sound), "off");
    EXPECT_EQ(fs::status(folder_.File("qx.cfg")).permissions() & fs::perms::all, ownerOnly);
    WriteMainConfiguration();
    EXPECT_EQ(fs::status(folder_.File("qx.cfg")).permissions() & fs::perms::all, ownerOnly);
    EXPECT_NE(Read("qx.cfg").find("; mine\r\n"), std::string::npos);
}

TEST_F(AtomicFile, ALinkPlantedBesideThePreferencesFileIsNeverWrittenThrough) {
    testkit::TempInstall outside;
    testkit::WriteText(outside.File("victim"), "precious");
    Write("qx.cfg", "Sound=on\r\n");
    // The link has the temporary file's name. Opening that name in the ordinary way would follow
    // the link and overwrite the victim.
    fs::create_symlink(outside.File("victim"), folder_.File("qx.cfg.tmp"));
    Preferences::WriteKey(OptionRowOf(TheOptionValues().sound), "off");
    EXPECT_EQ(Read("qx.cfg"), "Sound=off\r\n");
    EXPECT_EQ(testkit::ReadText(outside.File("victim")), "precious");
}

// What stands in the place of "qx.cfg" and is refused is not replaced: it may hold what the person
// needs, and a pipe would never answer.
TEST_F(AtomicFile, ARefusedPreferencesFileIsNeitherReadNorReplaced) {
    using testkit::HostileFile;
    for (const HostileFile kind : {HostileFile::Directory, HostileFile::NamedPipe, HostileFile::LinkToDevZero,
                                   HostileFile::HugeSparseFile}) {
        ASSERT_TRUE(testkit::PlantHostileFile(folder_.File("qx.cfg"), kind));
        // symlink_status() looks at the link itself, whereas status() would report the device
        // behind it.
        const auto before = fs::symlink_status(folder_.File("qx.cfg")).type();
        Preferences::Read(nullptr, true);
        Preferences::WriteKey(OptionRowOf(TheOptionValues().sound), "off");
        WriteMainConfiguration();
        EXPECT_EQ(fs::symlink_status(folder_.File("qx.cfg")).type(), before)
            << testkit::HostileFileName(kind);
        EXPECT_EQ(Names(), std::vector<std::string>{"qx.cfg"}) << testkit::HostileFileName(kind);
    }
}

} // namespace
