#include "platform/secret_store.h"
#include "settings/line_spans.h"
#include "settings/login_server_address.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/popup_help_settings.h"
#include "settings/preferences_files.h"
#include "settings/session_state.h"
#include "shell/edit_server.h"
#include "tests/settings/settings_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PreferencesFile : public SettingsFolder {};

TEST(PreferenceLines, KeyAndValueFollowTheLineGrammar) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Sound=on", "Sound", "on"},
        {"Sound = on", "Sound", "= on"},        // blanks around "=": the value begins with "="
        {"Key=two words", "Key", "two words"},  // blanks belong to the value
        {"Key=value\tcomment", "Key", "value"}, // a tab ends it
        {"  Key=v", "Key", "v"},                // leading blanks before the key are skipped
        {"Key==v", "Key", "=v"},
        {"Key=", "Key", ""},
        {"Key", "Key", ""},
        {"; comment=x", ";", "comment=x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const KeyValue kv = SplitKeyValue(c.line);
        EXPECT_EQ(kv.key, c.key) << c.line;
        EXPECT_EQ(kv.value, c.value) << c.line;
    }
}

TEST(PreferenceLines, LinesEndAtEveryLineEndForm) {
    const std::string bytes = "a\rb\nc\r\nd\n\re\n\nf";
    std::vector<std::string> lines;
    for (const LineSpan& line : SplitLines(bytes)) {
        lines.push_back(LineText(bytes, line));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "e", "", "f"}));
    const std::string longLine(300, 'x');
    EXPECT_EQ(LineText(longLine, SplitLines(longLine)[0]).size(), 254u);
}

TEST(PreferenceKeyTable, EveryKindFindsItsOwnRowWithoutRegardToCase) {
    for (size_t index = 0; index < PreferenceKeys().size(); ++index) {
        const PreferenceKeyEntry& entry = PreferenceKeys()[index];
        EXPECT_EQ(static_cast<size_t>(entry.kind), index) << entry.text;
        std::string upper = entry.text;
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        PreferenceKey found{};
        ASSERT_TRUE(FindPreferenceKey(upper, found)) << upper;
        EXPECT_EQ(found, entry.kind);
    }
}

TEST_F(PreferencesFile, ValuesAreParsedByKey) {
    struct Case {
        const char* key;
        const char* value;
        const char16_t* option;
        int32_t expected;
    };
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
    const Case cases[] = {
        {"PageFlip=gdi\n", false, true},
        {"GDIFullScreen=off\nPageFlip=gdi\n", false, false},
        {"PageFlip=on\n", true, false},
        {"GDIFullScreen=on\nPageFlip=yes\n", true, true},
    };
    for (const Case& c : cases) {
        ResetPreferenceState();
        ThePreferenceState().firstReadDone = true;
        Write("qx.cfg", c.text);
        Preferences::Read(nullptr, true);
        EXPECT_EQ(TheOptionValues().pageFlip, c.pageFlip) << c.text;
        EXPECT_EQ(TheOptionValues().gdiFullScreen, c.gdiFullScreen) << c.text;
    }
}

TEST_F(PreferencesFile, NumbersAreClampedAsEachKeyAsks) {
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
    EXPECT_EQ(TheSession().CharacterSlot, 3);
    EXPECT_EQ(TheSession().SpamLimit, 12);
    EXPECT_EQ(v.chatColorText, 0x7E00);
    EXPECT_EQ(v.highlightColorFriend, 77);
    EXPECT_EQ(ThePreferenceState().combatHueColor, 0x001F);
}

TEST_F(PreferencesFile, TheLastOccurrenceWinsAndUnknownOrEmptyLinesAreSkipped) {
    Write("qx.cfg", "Music=off\n;Music=on\nUnknownKey=1\nMusic=\nmusic=ON\nAcctID="
                    "averyveryverylongaccountnamethatgoesonandon\n");
    Preferences::Read(nullptr, true);
    EXPECT_TRUE(TheOptionValues().music);
    EXPECT_STREQ(TheSession().AccountName, "averyveryverylongaccountnametha"); // 31 characters kept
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

TEST(DottedAddress, AcceptsFourGroupsACommaAndAFourOrFiveDigitPort) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"1.2.3.4,2593", true},     {"127.0.0.1,12345", true},
        {"1.2.3.4,25", false},      {"1.2.3.4,123456", false},
        {"1.2.3,2593", false},      {"1.2.3.4.5,2593", false},
        {"1234.2.3.4,2593", false}, {"1.2.3.4,2593 x", true},
        {"host,2593", false},       {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDottedAddressWithPort(c.text), c.accepted) << c.text;
    }
    uint32_t address = 0;
    uint16_t port = 0;
    EXPECT_FALSE(ParseDottedAddressWithPort("1.2.3.999,2593", address, port));
    EXPECT_FALSE(ParseDottedAddressWithPort("1.2.3.4,99999", address, port));
}

std::vector<uint32_t> TwoAddresses(const std::string& host) {
    if (host == "edit.example") {
        return {0x01020304u, 0x05060708u};
    }
    return {};
}

TEST(ResolveHost, CyclesThroughTheHostsAddressesAndKeepsThePort) {
    SetHostLookupForTest(TwoAddresses);
    int a, b, c, d, port;
    ResolveHostAddress("edit.example,2594", a, b, c, d, port);
    EXPECT_EQ((std::vector<int>{a, b, c, d, port}), (std::vector<int>{1, 2, 3, 4, 2594}));
    ResolveHostAddress("edit.example,2594", a, b, c, d, port);
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{5, 6, 7, 8}));
    ResolveHostAddress("edit.example", a, b, c, d, port);
    EXPECT_EQ((std::vector<int>{a, b, c, d, port}), (std::vector<int>{1, 2, 3, 4, 0}));
    ResolveHostAddress("unknown,7", a, b, c, d, port);
    EXPECT_EQ((std::vector<int>{a, b, c, d, port}), (std::vector<int>{0, 0, 0, 0, 7}));
    SetHostLookupForTest(nullptr);
}

TEST_F(PreferencesFile, WriteKeyRewritesTheFirstLineOfTheKeyInPlace) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"A=1\r\nFootsteps=on\r\nB=2\r\n", "A=1\r\nFootsteps=off\r\nB=2\r\n"},
        {"A=1\nfootsteps=on", "A=1\nFootsteps=off\r\n"},                     // the last line, no line end
        {"Footsteps=on\rFootsteps=on\r", "Footsteps=off\r\nFootsteps=on\r"}, // only the first
        {"A=1\r\n", "A=1\r\nFootsteps=off\r\n"},                             // appended
        {"A=1", "A=1\r\nFootsteps=off\r\n"},                                 // never glued to the last line
        {"", "Footsteps=off\r\n"},
    };
    for (const Case& c : cases) {
        Write("qx.cfg", c.before);
        Preferences::WriteKey(PreferenceKey::Footsteps, "off");
        EXPECT_EQ(Read("qx.cfg"), c.after) << c.before;
    }
}

TEST_F(PreferencesFile, WriteKeyCreatesAMissingFile) {
    Preferences::WriteKey(PreferenceKey::ClientFirstLaunch, "no");
    EXPECT_EQ(Read("qx.cfg"), "ClientFirstLaunch=no\r\n");
}

TEST_F(PreferencesFile, PerCharacterFileTakesKeysButNeverTheAccountOnes) {
    Write("qx.cfg", "AlwaysRun=off\r\n");
    Write("Desktop/acct/Shard/Hero/qx.cfg",
          "AlwaysRun=on\r\nAcctPassword=secret\r\nClientLogin=7\r\nFullScreen=on\r\nRememberAcctPW=on\r\n");
    SetNames("acct", "Shard", "Hero");
    Preferences::Read(nullptr, true);
    EXPECT_TRUE(TheOptionValues().alwaysRun);
    EXPECT_FALSE(TheOptionValues().rememberAcctPW);
    EXPECT_FALSE(TheOptionValues().fullScreen);
    EXPECT_EQ(ThePreferenceState().clientLogin, 0);
    EXPECT_STREQ(TheSession().AccountPassword, "");
    // The password line is gone from the file at once; writing an account key there removes its line.
    Preferences::WriteKey(PreferenceKey::RememberAcctPW, "on");
    EXPECT_EQ(Read("Desktop/acct/Shard/Hero/qx.cfg"), "AlwaysRun=on\r\nClientLogin=7\r\nFullScreen=on\r\n");
    EXPECT_EQ(Read("qx.cfg"), "AlwaysRun=off\r\n");
}

TEST_F(PreferencesFile, AMissingPerCharacterFileFallsBackToTheMainFile) {
    Write("qx.cfg", "AlwaysRun=on\r\nClientLogin=3\r\n");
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
    const PreferenceReadMode fromServer{true, true, true, true};
    EXPECT_TRUE(ApplyPreferenceLines(serverFile, fromServer));
    EXPECT_EQ(EditServerAddress, 0u);
    EXPECT_TRUE(ThePreferenceState().loginServerFile.empty());
    EXPECT_FALSE(TheOptionValues().saveJournal);
    EXPECT_STREQ(TheSession().AccountPassword, "");
    EXPECT_TRUE(TheOptionValues().alwaysRun);
    EXPECT_TRUE(TheOptionValues().fullScreen);

    // The same lines from the player's own main file apply.
    ApplyPreferenceLines("EditServer=6.6.6.6,2593\nLoginServerFile=mine.cfg\n", PreferenceReadMode{});
    EXPECT_EQ(EditServerAddress, 0x06060606u);
    EXPECT_EQ(EditServerPort, 2593);
    EXPECT_EQ(ThePreferenceState().loginServerFile, "mine.cfg");
}

TEST_F(PreferencesFile, ALegacyPasswordMovesToTheSecretStoreAndLeavesTheFile) {
    Write("qx.cfg", "AcctID=player\r\nAcctPassword=hunter2\r\nMusic=off\r\n");
    Preferences::Read(nullptr, true);
    EXPECT_STREQ(TheSession().AccountPassword, "hunter2");
    EXPECT_EQ(platform::TheSecretStore().Lookup("AcctPassword"), "hunter2");
    EXPECT_EQ(Read("qx.cfg"), "AcctID=player\r\nMusic=off\r\n");

    // The next start finds it in the store only.
    TheSession().AccountPassword[0] = 0;
    Preferences::Read(nullptr, true);
    EXPECT_STREQ(TheSession().AccountPassword, "hunter2");
}

TEST_F(PreferencesFile, WrittenPasswordsGoToTheStoreNeverToTheFile) {
    Write("qx.cfg", "A=1\r\n");
    Preferences::WriteKey(PreferenceKey::AcctPassword, "swordfish");
    EXPECT_EQ(Read("qx.cfg"), "A=1\r\n");
    EXPECT_EQ(platform::TheSecretStore().Lookup("AcctPassword"), "swordfish");
    // Not remembering the account forgets it.
    ThePreferenceState().accountNotRemembered = true;
    Preferences::WriteKey(PreferenceKey::AcctPassword, "swordfish");
    EXPECT_EQ(platform::TheSecretStore().Lookup("AcctPassword"), std::nullopt);
}

TEST_F(PreferencesFile, TheFirstReadWithFewLoginsSwitchesTheObscenityFilterOffOnce) {
    ThePreferenceState().firstReadDone = false;
    Write("qx.cfg", "ClientLogin=1\r\n");
    Preferences::Read(nullptr, true);
    EXPECT_FALSE(TheOptionValues().obscenityFilter);
    EXPECT_EQ(Read("qx.cfg"), "ClientLogin=1\r\nObscenityFilter=off\r\n");
    TheOptionValues().obscenityFilter = true;
    Preferences::Read(nullptr, true);
    EXPECT_FALSE(TheOptionValues().obscenityFilter); // read from the file, not switched again
    Write("qx.cfg", "ClientLogin=1\r\nObscenityFilter=on\r\n");
    Preferences::Read(nullptr, true);
    EXPECT_TRUE(TheOptionValues().obscenityFilter);
}

TEST_F(PreferencesFile, ReadKeyTextGivesTheLastRawValue) {
    Write("qx.cfg", "UserLanguageCodeString=DEU\r\nUserLanguageCodeString=ENU extra\r\nOther=1\r\n");
    char text[32] = {};
    EXPECT_TRUE(Preferences::ReadKeyText(PreferenceKey::UserLanguageCodeString, text, sizeof text));
    EXPECT_STREQ(text, "ENU");
    EXPECT_FALSE(Preferences::ReadKeyText(PreferenceKey::Season, text, sizeof text));
}

TEST_F(PreferencesFile, ResetToDefaultsKeepsDeferredAndTextOptions) {
    SetBoolOption(u"AlwaysRun", true);
    SetIntOption(u"SoundVol", 3);
    SetTextOption(u"Language", u"Deutsch");
    TheOptionValues().use565 = true;
    Preferences::ResetToDefaults();
    EXPECT_FALSE(TheOptionValues().alwaysRun);
    EXPECT_EQ(TheOptionValues().soundVol, 255);
    EXPECT_STREQ(TheOptionValues().language.data(), "Deutsch");
    EXPECT_TRUE(TheOptionValues().use565);
}

} // namespace
