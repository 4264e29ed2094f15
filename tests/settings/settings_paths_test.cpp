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
    const Case cases[] = {
        {"acct", "Shard", "Hero", "Desktop/acct/Shard/Hero/qx.cfg"},
        {"acct", "../../..", "Hero", "Desktop/acct/.._.._../Hero/qx.cfg"},
        {"/root", "Shard", "Hero", "Desktop/_root/Shard/Hero/qx.cfg"},
        {"..", "Shard", "Hero", std::nullopt},
        {"acct", "..", "Hero", std::nullopt},
        {"acct", "Shard", "..", std::nullopt},
        {"acct", "", "Hero", std::nullopt},
        {"acct", "Shard", "", std::nullopt},
        {"", "Shard", "Hero", std::nullopt},
    };
    for (const Case& c : cases) {
        SetNames(c.account, c.shard, c.character);
        const auto name = PerCharacterFileName("qx.cfg");
        EXPECT_EQ(name, c.name) << c.account << "|" << c.shard << "|" << c.character;
        if (name) {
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

TEST_F(SettingsPaths, FilesAreFoundInTheCurrentFolderWithoutSearchPaths) {
    Write("qx.cfg", "x");
    EXPECT_EQ(FindSettingsFile("qx.cfg"), std::optional<std::string>("qx.cfg"));
    EXPECT_EQ(FindSettingsFile("login.cfg"), std::nullopt);
    EXPECT_EQ(SettingsWritePath("login.cfg"), "login.cfg");
}

} // namespace
