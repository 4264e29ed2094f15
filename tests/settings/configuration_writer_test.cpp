/*
 * Rewrites "qx.cfg" and compares the whole file with an expected text. The writer keeps lines it
 * does not know, drops those it writes itself, and then adds a separator, the boolean options and
 * the other options that differ from their defaults. WriteMainConfiguration() handles the main
 * file; WriteConfiguration() also covers the character's folder. The helpers build the expected
 * section, so a new boolean row or a changed default has to be entered in DefaultBooleanLines too.
 */
#include "core/atomic_file.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "tests/settings/settings_folder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The option section as written with every option at its default, one line per row, LF-separated
// here and CR LF in the file.
constexpr const char* DefaultBooleanLines = R"(Sound=on
Music=on
Footsteps=on
AllowPathfind=on
HoldTabForCombat=on
OffsetGumps=on
AutoArrangeMinimized=on
AssumePlayAsGhost=off
UseCircleTrans=off
ScaleBarkTimes=on
FrameSkipping=off
NotorietyQuery=on
ShowIntroAnim=off
OrderCacheOnStartup=off
SaveJournal=off
JournalSaveUnicode=off
RememberAcctPW=off
GlobalQueue=off
FilterPWOn=off
ObscenityFilter=on
FullScreen=off
UseToolTips=on
PopupHelpEnabled=on
PopupHelpSticky=off
PopupHelpPersistant=on
TranslationServer=off
TranslationServerAutomatic=on
ColoredLighting=on
ShadedFonts=off
ShowIncomingNames=on
StatReport=on
DarkNights=off
AlwaysRun=off
NewbieDesktop=off
TreeCanopies=off
Desolation=on
CombatMusic=on
ColorOutOfRange=on
ShiftForContext=off
DisableMenubar=off
ItemPropsIcon=on
CollectMetrics=on
ObjectHandles=on)";

// Ends every line with CR LF, the last one included although it has no LF of its own: "a\nb"
// becomes "a\r\nb\r\n". A text that already ended in LF would gain an empty line.
std::string WithCrLf(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        // When no LF is left, end is npos and the count becomes huge; substr() then stops at the
        // end of the text.
        out += text.substr(start, end - start) + "\r\n";
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return out;
}

std::string DefaultSection() {
    std::string section = ";------------------------------\n";
    section.append(DefaultBooleanLines);
    return WithCrLf(section);
}

class ConfigurationWriter : public SettingsFolder {};

TEST_F(ConfigurationWriter, KeepsUnknownLinesBeforeTheSeparatorAndWritesEveryBooleanRow) {
    // The old Sound and Music lines both say off, yet the result has both on: option values come
    // from memory, not from the file being rewritten. The empty line before the separator goes as
    // well.
    Write("qx.cfg",
          "; my settings\r\nSomethingElse=42\r\nSound=off\r\n\r\n;------------------------------\r\n"
          "Music=off\r\n\r\n\r\n");
    WriteMainConfiguration();
    const std::string expected = "; my settings\r\nSomethingElse=42\r\n" + DefaultSection();
    EXPECT_EQ(Read("qx.cfg"), expected);
    // A second rewrite gives the same file: no second separator, no second Sound line.
    WriteMainConfiguration();
    EXPECT_EQ(Read("qx.cfg"), expected);
}

TEST_F(ConfigurationWriter, EmptyLinesBetweenKeptLinesStay) {
    // The input has bare LF endings and comes back with CR LF. The empty line between the two
    // entries stays, and those at the end are dropped.
    Write("qx.cfg", "Xa=1\n\nXb=2\n\n\n");
    WriteMainConfiguration();
    EXPECT_EQ(Read("qx.cfg"), "Xa=1\r\n\r\nXb=2\r\n" + DefaultSection());
}

// The reader sees only the first 254 bytes of a line; the writer keeps every kept line whole.
TEST_F(ConfigurationWriter, AKeptLineLongerThanTheReaderSeesStaysWhole) {
    const std::string longComment = "; " + std::string(300, 'x');
    // Three megabytes without "=" make sure that no fixed line buffer, however generous, decides
    // what is kept.
    const std::string longBareLine = "notes " + std::string(3 * 1024 * 1024, 'n');
    const std::string longKeyLine = "Xlong=" + std::string(300, 'y');
    const std::string lines = longComment + "\r\n" + longBareLine + "\r\n" + longKeyLine + "\r\n";
    Write("qx.cfg", "; short\r\n" + lines);
    WriteMainConfiguration();
    // Compared without printing three megabytes when it fails.
    const std::string written = Read("qx.cfg");
    EXPECT_TRUE(written == "; short\r\n" + lines + DefaultSection()) << written.size() << " bytes written";
}

TEST_F(ConfigurationWriter, ChangedOptionsFollowTheBooleansInTableOrder) {
    Write("qx.cfg", "");
    // The options are set in another order than the one expected, so the order in the file must
    // come from the table. The "$" is part of the option's name in memory and is not written.
    SetBoolOption(u"Use565$", true);
    // 0x7BDE has 30 in each channel, and 30 << 3 = 240 is f0; 0x7FFF has 31, which gives f8. Party
    // message colour 145 is written as a plain number instead.
    SetColourOption(u"ToolTipTextColor", 0x7BDE);
    SetColourOption(u"ChatColorInput", 0x7FFF);
    SetColourOption(u"PartyMessageColor", 144 + 1);
    SetIntOption(u"SoundVol", 100);
    SetFontOption(u"BarkFontNumber", 2);
    SetTextOption(u"Language", u"english");
    // This hue is changed but expected nowhere in the file.
    SetColourOption(u"%SpeechHue", 5);
    WriteMainConfiguration();
    const std::string expected = DefaultSection() + "Use565=on\r\n"
                                                    "ChatColorInput=#f8f8f8\r\n"
                                                    "ToolTipTextColor=#f0f0f0\r\n"
                                                    "PartyMessageColor=145\r\n"
                                                    "SoundVol=100\r\n"
                                                    "BarkFontNumber=2\r\n"
                                                    "Language=english\r\n";
    EXPECT_EQ(Read("qx.cfg"), expected);
}

TEST_F(ConfigurationWriter, AccountLinesGoWhenTheAccountIsNotRememberedAndPasswordsAlways) {
    Write("qx.cfg", "AcctPassword=secret\r\nNumPassTries=3\r\nFilterPassword=lock\r\nKeep=me\r\n");
    // With this set, the writer leaves out its own RememberAcctPW line too, so the expected
    // section is the default one without that line.
    ThePreferenceState().accountNotRemembered = true;
    WriteMainConfiguration();
    std::string expectedSection = DefaultSection();
    expectedSection.erase(expectedSection.find("RememberAcctPW=off\r\n"),
                          std::string("RememberAcctPW=off\r\n").size());
    EXPECT_EQ(Read("qx.cfg"), "Keep=me\r\n" + expectedSection);
}

TEST_F(ConfigurationWriter, WrittenLinesAreRecognised) {
    struct Case {
        const char* line;
        bool written;
    };
    // A line recognised here is dropped from the kept part, because the writer puts out the
    // current value itself. Calling a foreign line written would lose it, and missing a known one
    // would leave it in twice.
    const Case cases[] = {
        {";------------------------------", true},
        {"Sound=on", true},
        {"Sound8Bit=on", true}, // deferred, through its name with "$"
        {"%SpeechHue=5", true},
        {"Language=x", true},
        {"SomethingElse=1", false},
        {"Mouse=fast", true}, // the start of a deferred name: rewritten as MouseThread
        {"; comment", false},
        {"", false},
        {"   ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWrittenOptionLine(c.line), c.written) << c.line;
    }
}

TEST_F(ConfigurationWriter, WithoutAPerCharacterFileOnlyTheMainFileAndTheHuesAreWritten) {
    Write("qx.cfg", "");
    // With all three names set the character has a folder of its own, but a rewrite does not
    // create a "qx.cfg" in it.
    SetNames("acct", "Shard", "Hero");
    WriteConfiguration();
    EXPECT_EQ(Read("qx.cfg"), DefaultSection());
    EXPECT_FALSE(Exists("Desktop/acct/Shard/Hero/qx.cfg"));
    // The hues go beside the character's files, whose folder their first write makes.
    EXPECT_TRUE(Exists("Desktop/acct/Shard/Hero/chardata.mul"));
    EXPECT_FALSE(Exists("chardata.mul"));
}

TEST_F(ConfigurationWriter, AnExistingPerCharacterFileIsRewrittenWithoutAccountLines) {
    Write("qx.cfg", "");
    // The main file's section keeps its RememberAcctPW line, but a character's file loses it even
    // when the account is remembered.
    Write("Desktop/acct/Shard/Hero/qx.cfg", "RememberAcctPW=on\r\nNote=kept\r\n");
    SetNames("acct", "Shard", "Hero");
    WriteConfiguration();
    std::string expectedSection = DefaultSection();
    expectedSection.erase(expectedSection.find("RememberAcctPW=off\r\n"),
                          std::string("RememberAcctPW=off\r\n").size());
    EXPECT_EQ(Read("Desktop/acct/Shard/Hero/qx.cfg"), "Note=kept\r\n" + expectedSection);
    EXPECT_TRUE(Exists("Desktop/acct/Shard/Hero/chardata.mul"));
}

TEST_F(ConfigurationWriter, AMissingMainFileIsNotCreated) {
    // As with the character's file, a rewrite needs an existing file to work on.
    WriteMainConfiguration();
    EXPECT_FALSE(Exists("qx.cfg"));
}

} // namespace
