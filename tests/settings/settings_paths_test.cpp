#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/settings_paths.h"
#include "tests/settings/settings_folder.h"

#include <gtest/gtest.h>

namespace {

class SettingsPaths : public SettingsFolder {};

TEST(SafePathComponent, EverySeparatorIsReplacedAndLeavingNamesAreRefused) {
    struct Case {
        const char* name;
        const char* safe;
    };
    // Separators, the colon and the control character each turn into one "_", and dots stay, so
    // "../etc" becomes the harmless single name ".._etc". "..." is an ordinary name, unlike "."
    // and "..", which the file system reads as folders.
    const Case cases[] = {
        {"Shard One", "Shard One"}, {"../etc", ".._etc"}, {"a/b\\c", "a_b_c"}, {"C:evil", "C_evil"},
        {"bell\a", "bell_"},        {"/", "_"},           {"...", "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeSafePathComponent(c.name), std::optional<std::string>(c.safe)) << c.name;
    }
    for (const char* refused : {"", ".", ".."}) {
        EXPECT_EQ(MakeSafePathComponent(refused), std::nullopt) << refused;
    }
}

TEST_F(SettingsPaths, PerCharacterNamesStayUnderDesktop) {
    struct Case {
        const char* account;
        const char* shard;
        const char* character;
        std::optional<std::string> name;
    };
    // One refused or empty name out of the three is enough to give no file at all. The character's
    // name passes a further rule: "Sir/Knight" has its slash replaced and also gains a closing
    // "_".
    const Case cases[] = {
        {"acct", "Shard", "Hero", "Desktop/acct/Shard/Hero/qx.cfg"},
        {"acct", "../../..", "Hero", "Desktop/acct/.._.._../Hero/qx.cfg"},
        {"/root", "Shard", "Hero", "Desktop/_root/Shard/Hero/qx.cfg"},
        {"..", "Shard", "Hero", std::nullopt},
        {"acct", "..", "Hero", std::nullopt},
        {"acct", "Shard", "..", std::nullopt},
        {"acct", "Shard", "Sir/Knight", "Desktop/acct/Shard/Sir_Knight_/qx.cfg"}, // the file name rule
        {"acct", "Shard", "Bob ", "Desktop/acct/Shard/Bob_/qx.cfg"},
        {"acct", "", "Hero", std::nullopt},
        {"acct", "Shard", "", std::nullopt},
        {"", "Shard", "Hero", std::nullopt},
    };
    for (const Case& c : cases) {
        SetNames(c.account, c.shard, c.character);
        const auto name = PerCharacterFileName("qx.cfg");
        EXPECT_EQ(name, c.name) << c.account << "|" << c.shard << "|" << c.character;
        if (name) {
            // Holds for any row added to the table: a name that is given must not contain a step
            // up the tree.
            EXPECT_EQ(name->find("/../"), std::string::npos);
        }
    }
}

TEST_F(SettingsPaths, AHostileShardNameWritesNothingOutsideTheFolder) {
    SetNames("acct", "..", "Hero");
    Write("qx.cfg", "");
    Preferences::WriteKey(OptionRowOf(TheOptionValues().alwaysRun), "on");
    // With no per-character file the key goes to the main file, never up the tree.
    EXPECT_EQ(Read("qx.cfg"), "AlwaysRun=on\r\n");
    EXPECT_FALSE(Exists("../qx.cfg"));
}

// Logged in, a setting goes to the character's own file, whose folders the first write makes; logged
// out it is not seen; logged in again it is there.
TEST_F(SettingsPaths, APerCharacterSettingSurvivesLogoutAndLogin) {
    // The main file says off and the character's will say on, so the value read later tells which
    // file answered.
    Write("qx.cfg", "FrameCounter=off\r\n");
    SetNames("acct", "Shard One", "Hero");
    Preferences::WriteKey(PreferenceKey::FrameCounter, "on");
    EXPECT_EQ(Read("Desktop/acct/Shard One/Hero/qx.cfg"), "FrameCounter=on\r\n");
    // The folder made by the write is open to its owner alone. The mask drops bits outside the
    // ordinary permissions before comparing.
    EXPECT_EQ(std::filesystem::status(folder_.File("Desktop/acct")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    char value[16] = {};
    SetNames("", "", "");
    ASSERT_TRUE(Preferences::ReadKeyText(PreferenceKey::FrameCounter, value, sizeof value));
    EXPECT_STREQ(value, "off");
    SetNames("acct", "Shard One", "Hero");
    ASSERT_TRUE(Preferences::ReadKeyText(PreferenceKey::FrameCounter, value, sizeof value));
    EXPECT_STREQ(value, "on");
    // A character whose own file lacks the key (or who has no file yet) reads the main file's.
    for (const char* character : {"Newcomer", "Hero"}) {
        SCOPED_TRACE(character);
        SetNames("acct", "Shard One", character);
        // Season is in neither file yet, so the fallback finds nothing as well.
        EXPECT_FALSE(Preferences::ReadKeyText(PreferenceKey::Season, value, sizeof value));
    }
    // Write replaces the whole file, so FrameCounter is repeated next to the new Season. Newcomer
    // has no file and gets both from here; Hero has one without Season and gets just that key from
    // here.
    Write("qx.cfg", "FrameCounter=off\r\nSeason=2\r\n");
    SetNames("acct", "Shard One", "Newcomer");
    ASSERT_TRUE(Preferences::ReadKeyText(PreferenceKey::FrameCounter, value, sizeof value));
    EXPECT_STREQ(value, "off");
    SetNames("acct", "Shard One", "Hero");
    ASSERT_TRUE(Preferences::ReadKeyText(PreferenceKey::Season, value, sizeof value));
    EXPECT_STREQ(value, "2");
}

TEST_F(SettingsPaths, PerCharacterFoldersAreNeverMadeThroughALink) {
    testkit::TempInstall outside;
    Write("qx.cfg", "");
    std::filesystem::create_directory_symlink(outside.Path(), folder_.File("Desktop"));
    SetNames("acct", "Shard", "Hero");
    Preferences::WriteKey(PreferenceKey::FrameCounter, "on");
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));

    // Removes the link itself and not the folder it points to. The second round puts the link one
    // level deeper.
    std::filesystem::remove(folder_.File("Desktop"));
    std::filesystem::create_directories(folder_.File("Desktop/acct"));
    std::filesystem::create_directory_symlink(outside.Path(), folder_.File("Desktop/acct/Shard"));
    // Hero already exists behind the link, so no folder would have to be made there: a write that
    // followed the link would leave its file in it.
    std::filesystem::create_directory(outside.Path() / "Hero");
    Preferences::WriteKey(PreferenceKey::FrameCounter, "on");
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path() / "Hero"));
}

TEST_F(SettingsPaths, FilesAreFoundInTheCurrentFolderWithoutSearchPaths) {
    Write("qx.cfg", "x");
    // The name comes back as given, relative to the current folder. A missing file gives nothing
    // to read but still a path to write.
    EXPECT_EQ(FindSettingsFile("qx.cfg"), std::optional<std::string>("qx.cfg"));
    EXPECT_EQ(FindSettingsFile("login.cfg"), std::nullopt);
    EXPECT_EQ(SettingsWritePath("login.cfg"), "login.cfg");
}

} // namespace
