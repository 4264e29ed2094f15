/*
 * Checks what preference files do to the running program's options, session and stored password.
 * Most tests write a small file into a temporary settings folder, read it through
 * Preferences::Read and look at the shared option, preference and session state; some hand lines
 * or a single key straight to the applier. They cover the parsing of values, the limits on what
 * per-character and server-written files may set, and the rewriting of files. InstallHooks must
 * run before a read, since it connects the reader to the code that applies the keys.
 */
#include "net/account_session.h"
#include "platform/secret_store.h"
#include "resources/verdata.h"
#include "settings/login_server_address.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "settings/preferences_files.h"
#include "settings/session_facts.h"
#include "shell/hook_installation.h"
#include "testkit/install_fixture.h"
#include "testkit/legacy_password_writer.h"
#include "tests/settings/settings_folder.h"
#include "world/player_session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What the preferences files do once the roof applies their keys: the reader of the settings floor
// with the applier of shell/preferences_apply.cpp behind it.
class PreferencesFile : public SettingsFolder {
  protected:
    void SetUp() override {
        SettingsFolder::SetUp();
        InstallHooks();
    }
};

// Adds nothing to its base; it gives the writing tests a suite name of their own.
class ConfigurationWriter : public PreferencesFile {};

// The overlay tests need an install with its table open, which the plain settings folder does not
// give.
class Overlay : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        OpenTable();
        InstallHooks();
    }
};

TEST_F(PreferencesFile, ValuesAreParsedByKey) {
    struct Case {
        const char* key;
        const char* value;
        const char16_t* option;
        int32_t expected;
    };
    // Keys differ in what they take for yes: "1" turns PopupHelpSticky on but leaves Sound and
    // EnableMessenger off, and PopupHelpPersistant stays on for a word it does not know. Case does
    // not matter in the values. OrderCache looks for StartUp as a whole entry of a comma-separated
    // list, so "startups" does not count.
    const Case cases[] = {
        {"Sound", "YES", u"Sound", 1},
        {"Sound", "1", u"Sound", 0},
        {"Footsteps", "off", u"Footsteps", 0},
        {"PopupHelpSticky", "1", u"PopupHelpSticky", 1},
        {"PopupHelpPersistant", "maybe", u"PopupHelpPersistant", 1},
        {"PopupHelpPersistant", "FALSE", u"PopupHelpPersistant", 0},
        {"PopupHelpEnabled", "on", u"PopupHelpEnabled", 0},
        {"EnableMessenger", "true", u"EnableMessenger$", 1},
        {"EnableMessenger", "1", u"EnableMessenger$", 0},
        {"MouseThread", "slow", u"MouseThread$", 0},
        {"Mouse", "slow", u"MouseThread$", 0},
        {"use565", "on", u"Use565$", 1},
        {"OrderCache", "a,StartUp,b", u"OrderCacheOnStartup", 1},
        {"OrderCache", "startups", u"OrderCacheOnStartup", 0},
    };
    for (const Case& c : cases) {
        // Back to the defaults, so that a value left by the previous case cannot satisfy this one.
        ResetOptionValues();
        Write("qx.cfg", std::string(c.key) + "=" + c.value + "\r\n");
        Preferences::Read(nullptr, true);
        EXPECT_EQ(GetBoolOption(c.option), c.expected != 0) << c.key << "=" << c.value;
    }
}

TEST_F(PreferencesFile, PageFlipAndGdiFullScreenDependOnWhichWasGiven) {
    struct Case {
        const char* text;
        bool pageFlip;
        bool gdiFullScreen;
    };
    // PageFlip=gdi asks for GDI full screen only while no GDIFullScreen line has been given: alone
    // it turns it on, after GDIFullScreen=off it does not.
    const Case cases[] = {
        {"PageFlip=gdi\n", false, true},
        {"GDIFullScreen=off\nPageFlip=gdi\n", false, false},
        {"PageFlip=on\n", true, false},
        {"GDIFullScreen=on\nPageFlip=yes\n", true, true},
    };
    for (const Case& c : cases) {
        ResetPreferenceState();
        // The reset would otherwise make the next read a first read, which has effects of its own
        // on the options and the file.
        ThePreferenceState().firstReadDone = true;
        Write("qx.cfg", c.text);
        Preferences::Read(nullptr, true);
        EXPECT_EQ(TheOptionValues().pageFlip, c.pageFlip) << c.text;
        EXPECT_EQ(TheOptionValues().gdiFullScreen, c.gdiFullScreen) << c.text;
    }
}

TEST_F(PreferencesFile, NumbersAreClampedAsEachKeyAsks) {
    // Most values are pulled to the nearest limit, for example a delay of 20 to 100 and a font of
    // 7 to 2. NextLoginKey wraps instead: 258 - 256 = 2. A volume that is not a number becomes 0.
    Write("qx.cfg", "ToolTipPreDelay=20\nToolTipFont=7\nPopupHelpTextFont=-3\nSkillReportDiff=250\n"
                    "LastServerID=-4\nNextLoginKey=258\nSoundVol=abc\nDefaultChar=3\nSpamLimit=12\n"
                    "ChatColorText=#FF8000\nHighlightColorFriend=77\nCombatHueColor=255\n");
    Preferences::Read(nullptr, true);
    const OptionValues& v = TheOptionValues();
    EXPECT_EQ(v.toolTipPreDelay, 100);
    EXPECT_EQ(v.toolTipFont, 2);
    EXPECT_EQ(v.popupHelpTextFont, 0);
    EXPECT_EQ(v.skillReportDiff, 100);
    EXPECT_EQ(ThePreferenceState().lastServerId, 0);
    EXPECT_EQ(ThePreferenceState().nextLoginKey, 2);
    EXPECT_EQ(v.soundVol, 0);
    EXPECT_EQ(TheAccountSession().CharacterSlot, 3);
    EXPECT_EQ(ThePlayerSession().SpamLimit, 12);
    // Colours shrink to five bits a channel: FF gives 31 and 80 gives 16, so 31 * 1024 + 16 * 32 =
    // 0x7E00.
    EXPECT_EQ(v.chatColorText, 0x7E00);
    EXPECT_EQ(v.highlightColorFriend, 77);
    // A plain number is taken as a 24-bit colour here: 255 is full blue, which becomes 31.
    // HighlightColorFriend, by contrast, keeps its 77 unchanged.
    EXPECT_EQ(ThePreferenceState().combatHueColor, 0x001F);
}

TEST_F(PreferencesFile, TheLastOccurrenceWinsAndUnknownOrEmptyLinesAreSkipped) {
    // The line starting with a semicolon and the one with no value change nothing, so the final
    // "music=ON" decides, whatever its case.
    Write("qx.cfg", "Music=off\n;Music=on\nUnknownKey=1\nMusic=\nmusic=ON\nAcctID="
                    "averyveryverylongaccountnamethatgoesonandon\n");
    Preferences::Read(nullptr, true);
    EXPECT_TRUE(TheOptionValues().music);
    EXPECT_STREQ(TheAccountSession().AccountName, "averyveryverylongaccountnametha"); // 31 characters kept
}

TEST_F(PreferencesFile, LoginServersComeOnlyFromTheLoginServerFile) {
    Write("qx.cfg", "LoginServer=10.0.0.1,2593\n");
    Preferences::Read(nullptr, true);
    EXPECT_EQ(ThePreferenceState().loginServerCount, 0);

    std::string login;
    login += "LoginServer=10.0.0.1,2593\n";    // address and four-digit port
    login += "LoginServer=login.example,25\n"; // a two-digit port: kept as a host name
    login += "LoginServer=10.0.0.2,25\n";      // likewise
    login += "LoginServer=300.0.0.1,2593\n";   // out of range: refused
    // Three entries are already held and the refused one takes no place, so h0 to h4 fill the list
    // of eight and h5 to h7 are dropped.
    for (int i = 0; i < 8; ++i) {
        login += "LoginServer=h" + std::to_string(i) + "\n";
    }
    Write("login.cfg", login);
    Preferences::Read("login.cfg", false);
    const PreferenceState& state = ThePreferenceState();
    ASSERT_EQ(state.loginServerCount, 8);
    EXPECT_EQ(state.loginServerIndex, 0);
    EXPECT_EQ(state.loginServers[0].address, 0x0A000001u);
    EXPECT_EQ(state.loginServers[0].port, 2593);
    EXPECT_EQ(state.loginServers[1].hostName, "login.example,25");
    EXPECT_EQ(state.loginServers[2].hostName, "10.0.0.2,25");
    EXPECT_EQ(state.loginServers[3].hostName, "h0");
    EXPECT_EQ(state.loginServers[7].hostName, "h4");
}

TEST_F(PreferencesFile, PerCharacterFileTakesKeysButNeverTheAccountOnes) {
    Write("qx.cfg", "AlwaysRun=off\r\n");
    // This file is applied in place of the main one for ordinary keys such as AlwaysRun. Keys
    // about the account, and FullScreen, are passed over.
    Write("Desktop/acct/Shard/Hero/qx.cfg",
          "AlwaysRun=on\r\nAcctPassword=secret\r\nClientLogin=7\r\nFullScreen=on\r\nRememberAcctPW=on\r\n");
    SetNames("acct", "Shard", "Hero");
    Preferences::Read(nullptr, true);
    EXPECT_TRUE(TheOptionValues().alwaysRun);
    EXPECT_FALSE(TheOptionValues().rememberAcctPW);
    EXPECT_FALSE(TheOptionValues().fullScreen);
    EXPECT_EQ(ThePreferenceState().clientLogin, 0);
    EXPECT_STREQ(SessionAccountPassword(), "");
    // The password line is gone from the file at once; writing an account key there removes its line.
    Preferences::WriteKey(OptionRowOf(TheOptionValues().rememberAcctPW), "on");
    // Ignored lines other than the password stay in the file. The request to write RememberAcctPW
    // added no line here, and none in the main file either.
    EXPECT_EQ(Read("Desktop/acct/Shard/Hero/qx.cfg"), "AlwaysRun=on\r\nClientLogin=7\r\nFullScreen=on\r\n");
    EXPECT_EQ(Read("qx.cfg"), "AlwaysRun=off\r\n");
}

TEST_F(PreferencesFile, AMissingPerCharacterFileFallsBackToTheMainFile) {
    Write("qx.cfg", "AlwaysRun=on\r\nClientLogin=3\r\n");
    // No file exists for these names, so the main file is read instead.
    SetNames("acct", "Shard", "Hero");
    Preferences::Read(nullptr, true);
    EXPECT_TRUE(TheOptionValues().alwaysRun);
    // Still read in the per-character mode.
    EXPECT_EQ(ThePreferenceState().clientLogin, 0);
}

TEST_F(PreferencesFile, NamesWithoutASafeFileStillReadTheMainFileInThePerCharacterMode) {
    Write("qx.cfg", "AlwaysRun=on\r\nClientLogin=3\r\nRememberAcctPW=on\r\n");
    const char* const accounts[] = {"", "acct"};
    const char* const shards[] = {"Shard", ".."};
    // The two arrays are read in step, giving two cases: an empty account name with a good shard,
    // and a good account with "..", which would climb out of its folder.
    for (int i = 0; i < 2; ++i) {
        ResetPreferenceState();
        ThePreferenceState().firstReadDone = true;
        SetNames(accounts[i], shards[i], "Hero");
        Preferences::Read(nullptr, true);
        EXPECT_TRUE(TheOptionValues().alwaysRun) << i;
        EXPECT_EQ(ThePreferenceState().clientLogin, 0) << i;
        EXPECT_FALSE(TheOptionValues().rememberAcctPW) << i;
    }
}

TEST_F(PreferencesFile, AServerWrittenFileCannotSetForbiddenKeys) {
    const std::string serverFile =
        "EditServer=6.6.6.6,2593\nFileManagerAddSearchPath=/etc\nLoginServerFile=evil.cfg\n"
        "JournalSaveFile=/tmp/x\nAcctPassword=stolen\nAlwaysRun=on\nFullScreen=on\n";
    // The mode travels with the text, so the same applier can refuse keys for one source and
    // accept them for another. FullScreen passes here although a per-character file may not set
    // it.
    const PreferenceReadMode fromServer{true, true, true, true};
    // The call still reports success: refused keys are skipped and the lines after them apply.
    EXPECT_TRUE(ApplyPreferenceLines(serverFile, fromServer));
    EXPECT_EQ(ThePreferenceState().editServerAddress, 0u);
    EXPECT_TRUE(ThePreferenceState().loginServerFile.empty());
    EXPECT_FALSE(TheOptionValues().saveJournal);
    EXPECT_STREQ(SessionAccountPassword(), "");
    EXPECT_TRUE(TheOptionValues().alwaysRun);
    EXPECT_TRUE(TheOptionValues().fullScreen);

    // The same lines from the player's own main file apply.
    ApplyPreferenceLines("EditServer=6.6.6.6,2593\nLoginServerFile=mine.cfg\n", PreferenceReadMode{});
    EXPECT_EQ(ThePreferenceState().editServerAddress, 0x06060606u);
    EXPECT_EQ(ThePreferenceState().editServerPort, 2593);
    EXPECT_EQ(ThePreferenceState().loginServerFile, "mine.cfg");
}

// Outside the fixture because the lookup hook is a plain function and cannot reach a test's
// members.
int editServerLookups = 0;

std::vector<uint32_t> CountedLookup(const std::string&) {
    ++editServerLookups;
    // A fixed answer, so a lookup that did happen would also show as a filled-in address and not
    // just in the count.
    return {0x06060606u};
}

TEST_F(PreferencesFile, AnEditServersHostNameIsKeptForTheConnectionNotLookedUpAtStart) {
    editServerLookups = 0;
    SetHostLookupForTest(CountedLookup);
    ApplyPreferenceLines("EditServer=edit.example,2593\n", PreferenceReadMode{});
    // Put back before the checks, so that no later test runs with the counting lookup.
    SetHostLookupForTest(nullptr);
    EXPECT_EQ(editServerLookups, 0) << "reading the file never waits for a name server";
    EXPECT_EQ(ThePreferenceState().editServerHostName, "edit.example");
    EXPECT_EQ(ThePreferenceState().editServerPort, 2593);
    EXPECT_EQ(ThePreferenceState().editServerAddress, 0u);
    // A name without an address is enough to be in edit server mode.
    EXPECT_TRUE(ThePreferenceState().InEditServerMode());

    ApplyPreferenceLines("EditServer=6.6.6.6,2593\n", PreferenceReadMode{});
    EXPECT_TRUE(ThePreferenceState().editServerHostName.empty()) << "an address replaces the name";
    EXPECT_EQ(ThePreferenceState().editServerAddress, 0x06060606u);
}

TEST_F(PreferencesFile, ALegacyPasswordMovesToTheSecretStoreAndLeavesTheFile) {
    // Older files kept the password scrambled.
    Write("qx.cfg", "AcctID=player\r\nAcctPassword=" + testkit::ScrambleLegacyPassword("hunter2") +
                        "\r\nMusic=off\r\n");
    Preferences::Read(nullptr, true);
    EXPECT_STREQ(SessionAccountPassword(), "hunter2");
    EXPECT_EQ(platform::TheSecretStore().Lookup("AcctPassword"), "hunter2");
    EXPECT_EQ(Read("qx.cfg"), "AcctID=player\r\nMusic=off\r\n");

    // The next start finds it in the store only.
    SessionAccountPassword()[0] = 0;
    Preferences::Read(nullptr, true);
    EXPECT_STREQ(SessionAccountPassword(), "hunter2");
}

TEST_F(PreferencesFile, TheFirstReadWithFewLoginsSwitchesTheObscenityFilterOffOnce) {
    // Asks for the treatment of a first read: with a login count of 1 it switches the filter off
    // and writes that into the file.
    ThePreferenceState().firstReadDone = false;
    Write("qx.cfg", "ClientLogin=1\r\n");
    Preferences::Read(nullptr, true);
    EXPECT_FALSE(TheOptionValues().obscenityFilter);
    EXPECT_EQ(Read("qx.cfg"), "ClientLogin=1\r\nObscenityFilter=off\r\n");
    // Changed in memory only. The second read brings back "off" because the file now says so.
    TheOptionValues().obscenityFilter = true;
    Preferences::Read(nullptr, true);
    EXPECT_FALSE(TheOptionValues().obscenityFilter); // read from the file, not switched again
    // The login count is still low, but the first read is over, so the player's own "on" must
    // stand.
    Write("qx.cfg", "ClientLogin=1\r\nObscenityFilter=on\r\n");
    Preferences::Read(nullptr, true);
    EXPECT_TRUE(TheOptionValues().obscenityFilter);
}

TEST_F(ConfigurationWriter, WhatIsWrittenReadsBackToTheSameOptions) {
    // The main file exists but is empty, so what is read back later can come only from the writer.
    Write("qx.cfg", "");
    SetBoolOption(u"AlwaysRun", true);
    SetBoolOption(u"Sound", false);
    SetColourOption(u"ChatColorName", 0x7C00);
    SetColourOption(u"HighlightColorEnemy", 1001);
    SetIntOption(u"BarkTimeModifier", 150);
    SetFontOption(u"ChatFontNumber", 1);
    SetTextOption(u"FullScreenRes", u"1024x768");
    WriteMainConfiguration();

    // Without this reset the test would pass even if nothing had been written, since the options
    // would still hold the values set above.
    ResetOptionValues();
    Preferences::Read(nullptr, true);
    EXPECT_TRUE(GetBoolOption(u"AlwaysRun"));
    EXPECT_FALSE(GetBoolOption(u"Sound"));
    EXPECT_EQ(GetColourOption(u"ChatColorName"), 0x7C00);
    EXPECT_EQ(GetColourOption(u"HighlightColorEnemy"), 1001);
    EXPECT_EQ(GetIntOption(u"BarkTimeModifier"), 150);
    EXPECT_EQ(GetFontOption(u"ChatFontNumber"), 1);
    EXPECT_STREQ(GetTextOption(u"FullScreenRes"), "1024x768");
}

TEST_F(Overlay, TheUseVerDataPreferenceTurnsTheOverlayOnOnlyForOnOrYes) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"on", true}, {"YES", true}, {"off", false}, {"1", false}, {"", false}};
    for (const auto& test : cases) {
        // Starts from the opposite of the expected result, so a key that changes nothing fails. An
        // empty value counts as off here, unlike an empty line in a file, which is skipped.
        SetUseVerData(!test.on);
        Preferences::ApplyKey(PreferenceKey::UseVerData, test.value, true);
        EXPECT_EQ(UseVerData(), test.on) << test.value;
    }
}

} // namespace
