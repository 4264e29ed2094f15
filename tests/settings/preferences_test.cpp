/*
 * Pins the line format of the settings files and what reading or writing a key does to their
 * bytes. The first tests call the line splitter, the key table, the address check and the host
 * lookup directly and need no folder. The PreferencesFile tests run in the fresh folder that
 * SettingsFolder provides: most seed qx.cfg with Write, call Preferences and compare the result
 * through Read or the option values. The rename hook and the host lookup outlive a test, so a test
 * that sets one takes it out again before it ends.
 */
#include "core/atomic_file.h"
#include "platform/secret_store.h"
#include "settings/line_spans.h"
#include "settings/login_server_address.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences_files.h"
#include "tests/settings/settings_folder.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Adds nothing to SettingsFolder. gtest does not let TEST and TEST_F share a suite name, so the
// tests above and below that need no folder go under names of their own.
class PreferencesFile : public SettingsFolder {};

TEST(PreferenceLines, KeyAndValueFollowTheLineGrammar) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    // A blank ends the key just as "=" does, which is why "Sound = on" leaves "= on" and the
    // second "=" of "Key==v" stays in the value. A line that starts with ";" gets no special
    // treatment: it splits into the key ";" and the rest.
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
    // "\n\r" between d and e counts as one line end, like "\r\n", while "\n\n" is two and yields
    // the empty line. The closing "f" has no line end and is still a line.
    const std::string bytes = "a\rb\nc\r\nd\n\re\n\nf";
    std::vector<std::string> lines;
    for (const LineSpan& line : SplitLines(bytes)) {
        lines.push_back(LineText(bytes, line));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "e", "", "f"}));
    // LineText caps what it returns: of 300 characters 254 come back.
    const std::string longLine(300, 'x');
    EXPECT_EQ(LineText(longLine, SplitLines(longLine)[0]).size(), 254u);
}

TEST(PreferenceKeyTable, EveryKindFindsItsOwnRowWithoutRegardToCase) {
    for (size_t index = 0; index < PreferenceKeys().size(); ++index) {
        const PreferenceKeyEntry& entry = PreferenceKeys()[index];
        // The enum value doubles as the row number, so a key added to the enum and the table at
        // different places fails here.
        EXPECT_EQ(static_cast<size_t>(entry.kind), index) << entry.text;
        std::string upper = entry.text;
        for (char& c : upper) {
            // The cast to unsigned char matters because toupper is undefined for a negative char.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        PreferenceKey found{};
        ASSERT_TRUE(FindPreferenceKey(upper, found)) << upper;
        EXPECT_EQ(found, entry.kind);
    }
}

TEST(DottedAddress, AcceptsFourGroupsACommaAndAFourOrFiveDigitPort) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // This check is about shape: a group of four digits or a port of two or six fails, and so does
    // a missing or a fifth group. Text after a blank behind the port is ignored.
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
    // 999 and 99999 have permitted digit counts but do not fit a byte and a 16-bit port, so the
    // parse has to test the values as well.
    EXPECT_FALSE(ParseDottedAddressWithPort("1.2.3.999,2593", address, port));
    EXPECT_FALSE(ParseDottedAddressWithPort("1.2.3.4,99999", address, port));
}

// Replaces the system's name lookup so that the test needs no network: one known host with two
// addresses, and an empty list for other names.
std::vector<uint32_t> TwoAddresses(const std::string& host) {
    if (host == "edit.example") {
        return {0x01020304u, 0x05060708u};
    }
    return {};
}

TEST(ResolveHost, CyclesThroughTheHostsAddressesAndKeepsThePort) {
    SetHostLookupForTest(TwoAddresses);
    const HostNameAndPort withPort = SplitHostNameAndPort("edit.example,2594");
    EXPECT_EQ(withPort.host, "edit.example");
    EXPECT_EQ(withPort.port, 2594);
    // A host written without a port gives port 0.
    EXPECT_EQ(SplitHostNameAndPort("edit.example").port, 0);
    const std::vector<uint32_t> addresses = CurrentHostLookup()(withPort.host);
    // The list is the same on each call, so the position is remembered by PickHostAddress between
    // calls: first address, second, then round to the first. An empty list gives 0.
    EXPECT_EQ(PickHostAddress(addresses), 0x01020304u);
    EXPECT_EQ(PickHostAddress(addresses), 0x05060708u);
    EXPECT_EQ(PickHostAddress(addresses), 0x01020304u);
    EXPECT_EQ(PickHostAddress(CurrentHostLookup()("unknown")), 0u);
    SetHostLookupForTest(nullptr);
}

TEST_F(PreferencesFile, WriteKeyRewritesTheFirstLineOfTheKeyInPlace) {
    struct Case {
        const char* before;
        const char* after;
    };
    // The key is matched without regard to case but written in the option's own spelling, so
    // "footsteps=on" becomes "Footsteps=off". The new line ends in "\r\n" whatever ended the old
    // one, while the lines around it keep their own ends.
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
        Preferences::WriteKey(OptionRowOf(TheOptionValues().footsteps), "off");
        EXPECT_EQ(Read("qx.cfg"), c.after) << c.before;
    }
}

// The counter sits in a static because the hook lambdas capture nothing. It keeps its value from
// test to test, so a test sets it to 0 before it installs its hook.
int& RewriteCount() {
    static int count = 0;
    return count;
}

// Keys written while a batch is held reach each file in one rewrite, in the order they were written,
// once the outermost batch goes.
TEST_F(PreferencesFile, ABatchRewritesEachFileOnceWithAllItsKeys) {
    Write("qx.cfg", "A=1\r\nFootsteps=on\r\n");
    RewriteCount() = 0;
    // The hook runs when a rewritten file is about to take its place, so one call stands for one
    // rewrite. It returns true and the write goes through.
    SetBeforeRenameHookForTest([](const std::string&) {
        ++RewriteCount();
        return true;
    });
    {
        PreferenceWriteBatch outer;
        {
            PreferenceWriteBatch inner;
            Preferences::WriteKey(OptionRowOf(TheOptionValues().footsteps), "off");
            Preferences::WriteKey(OptionRowOf(TheOptionValues().obscenityFilter), "off");
        }
        Preferences::WriteKey(PreferenceKey::ClientFirstLaunch, "no");
        // A second value for a waiting key replaces the first without moving it: ObscenityFilter
        // goes from off to on and still lands ahead of ClientFirstLaunch.
        Preferences::WriteKey(OptionRowOf(TheOptionValues().obscenityFilter), "on");
        // The inner batch has already gone here, and its end must not write anything while the
        // outer one is held.
        EXPECT_EQ(RewriteCount(), 0);
        EXPECT_EQ(Read("qx.cfg"), "A=1\r\nFootsteps=on\r\n");
    }
    SetBeforeRenameHookForTest(nullptr);
    EXPECT_EQ(RewriteCount(), 1);
    EXPECT_EQ(Read("qx.cfg"), "A=1\r\nFootsteps=off\r\nObscenityFilter=on\r\nClientFirstLaunch=no\r\n");
}

// A key written with the value the file holds leaves the file alone; any other value, or a key the
// file lacks, rewrites it.
TEST_F(PreferencesFile, WritingTheValuesTheFileHoldsRewritesNothing) {
    Write("qx.cfg", "A=1\r\nNextLoginKey=7\r\n");
    RewriteCount() = 0;
    SetBeforeRenameHookForTest([](const std::string&) {
        ++RewriteCount();
        return true;
    });
    // No batch is held in this test, so a WriteKey that changes something costs one rewrite at
    // once.
    Preferences::WriteKey(PreferenceKey::NextLoginKey, "7");
    EXPECT_EQ(RewriteCount(), 0);
    Preferences::WriteKey(PreferenceKey::NextLoginKey, "8");
    EXPECT_EQ(RewriteCount(), 1);
    // The file already holds 8, so the count stays at 1; the missing ClientFirstLaunch then takes
    // it to 2.
    Preferences::WriteKey(PreferenceKey::NextLoginKey, "8");
    Preferences::WriteKey(PreferenceKey::ClientFirstLaunch, "no");
    SetBeforeRenameHookForTest(nullptr);
    EXPECT_EQ(RewriteCount(), 2);
    EXPECT_EQ(Read("qx.cfg"), "A=1\r\nNextLoginKey=8\r\nClientFirstLaunch=no\r\n");
}

TEST_F(PreferencesFile, WriteKeyCreatesAMissingFile) {
    Preferences::WriteKey(PreferenceKey::ClientFirstLaunch, "no");
    EXPECT_EQ(Read("qx.cfg"), "ClientFirstLaunch=no\r\n");
}

TEST_F(PreferencesFile, WrittenPasswordsGoToTheStoreNeverToTheFile) {
    Write("qx.cfg", "A=1\r\n");
    Preferences::WriteKey(PreferenceKey::AcctPassword, "swordfish");
    EXPECT_EQ(Read("qx.cfg"), "A=1\r\n");
    // The secret is filed under the key's own name, in the in-memory store that SettingsFolder
    // installed.
    EXPECT_EQ(platform::TheSecretStore().Lookup("AcctPassword"), "swordfish");
    // Not remembering the account forgets it.
    ThePreferenceState().accountNotRemembered = true;
    Preferences::WriteKey(PreferenceKey::AcctPassword, "swordfish");
    EXPECT_EQ(platform::TheSecretStore().Lookup("AcctPassword"), std::nullopt);
}

TEST_F(PreferencesFile, ReadKeyTextGivesTheLastRawValue) {
    // With two lines of one key the last one counts for reading, whereas WriteKey changes the
    // first. The value stops at the blank, so "ENU extra" reads as "ENU".
    Write("qx.cfg", "UserLanguageCodeString=DEU\r\nUserLanguageCodeString=ENU extra\r\nOther=1\r\n");
    char text[32] = {};
    EXPECT_TRUE(Preferences::ReadKeyText(PreferenceKey::UserLanguageCodeString, text, sizeof text));
    EXPECT_STREQ(text, "ENU");
    EXPECT_FALSE(Preferences::ReadKeyText(PreferenceKey::Season, text, sizeof text));
}

TEST_F(PreferencesFile, ReadKeyTextFindsEveryKeyInAnyCaseUnlessAnOptionHasItsSpelling) {
    for (const PreferenceKeyEntry& entry : PreferenceKeys()) {
        SCOPED_TRACE(entry.text);
        // The file built from these has the key in lower case with "first", in upper case with
        // "second third", as the start of a longer key, and in its own spelling with no value. The
        // longer key must not match, so the answer is "second".
        std::string lower = entry.text, upper = entry.text;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The last line names the key without a value, which leaves the one before it.
        Write("qx.cfg", lower + "=first\r\nOther=1\r\n" + upper + "\tsecond third\r\n" + lower + "x=4\r\n" +
                            entry.text + "=\r\n");
        char text[32] = {};
        const bool found = Preferences::ReadKeyText(entry.kind, text, sizeof text);
        // Where an option uses the same file key, the lines belong to the option and ReadKeyText
        // reports nothing found.
        if (FindOptionByFileKey(entry.text) != nullptr) {
            EXPECT_FALSE(found) << "an option's key is not this key";
            continue;
        }
        EXPECT_TRUE(found);
        EXPECT_STREQ(text, "second");
    }
}

TEST_F(PreferencesFile, ResetToDefaultsKeepsDeferredAndTextOptions) {
    // One option of each sort is moved off its default: the bool and the int go back to false and
    // 255, while the text option and the deferred use565 keep what was set here.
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
