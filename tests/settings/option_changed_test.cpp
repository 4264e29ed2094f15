/*
 * Checks who is told when an option changes, in what order, and with what already stored. A setter
 * or a preferences file changes a row, then the subscribers of that row hear of it, and after them
 * the subscribers of every option. The fixtures note each telling in a list together with the
 * value read back at that moment, and the tests compare whole lists, so a missing, extra or
 * misplaced telling fails. The last fixture covers text rows whose value is one of a list of
 * choices.
 */
#include "settings/option_changed.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "settings/speech_settings.h"
#include "tests/settings/settings_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What a subscriber learnt: the option's name, how it was set, and its value as it stood then.
struct Told {
    std::string name;
    OptionSource source;
    std::string value;
    bool operator==(const Told&) const = default;
};

// Reads a row's value back as text. Deferred rows come first because their new value waits for the
// next start, so the live flag would still show the old one. The last line goes through NumberOf,
// as a numeric row may have an accessor in place of a variable.
std::string StoredValue(const OptionRow& row) {
    const OptionValues& values = TheOptionValues();
    if (row.nextStart != nullptr) {
        return EffectiveValue(row) ? "on" : "off";
    }
    if (row.flag != nullptr) {
        return values.*row.flag ? "on" : "off";
    }
    if (row.text != nullptr) {
        return (values.*row.text).data();
    }
    return std::to_string(NumberOf(row));
}

class OptionChangedTest : public SettingsFolder {
  protected:
    void SetUp() override {
        SettingsFolder::SetUp();
        OptionChanged().Subscribe([this](const OptionRow& row, OptionSource source) {
            told.push_back({row.name, source, StoredValue(row)});
        });
    }

    std::vector<Told> told;
};

constexpr OptionSource Program = OptionSource::Program;
constexpr OptionSource File = OptionSource::File;

TEST_F(OptionChangedTest, EverySetterTellsOnceWithTheRowAndTheValueAlreadyStored) {
    SetBoolOption(u"AlwaysRun", true);
    SetBoolOption(u"Sound8Bit$", true);
    SetIntOption(u"SkillReportDiff", 40);
    SetColourOption(u"ChatColorName", 0x1234);
    SetColourOption(u"%SpeechHue", 77);
    SetFontOption(u"ChatFontNumber", 1);
    SetTextOption(u"Language", u"Deutsch");
    SetOption(TheOptionValues().footsteps, false);
    // Sound8Bit$ is told under the row's own name, without the "$", and colours appear in decimal:
    // 0x1234 is 4660.
    EXPECT_EQ(told, (std::vector<Told>{{"AlwaysRun", Program, "on"},
                                       {"Sound8Bit", Program, "on"},
                                       {"SkillReportDiff", Program, "40"},
                                       {"ChatColorName", Program, "4660"},
                                       {"%SpeechHue", Program, "77"},
                                       {"ChatFontNumber", Program, "1"},
                                       {"Language", Program, "Deutsch"},
                                       {"Footsteps", Program, "off"}}));
}

TEST_F(OptionChangedTest, ANameThatIsNoOptionTellsNothing) {
    SetBoolOption(u"NoSuchSwitch", true);
    SetIntOption(u"NoSuchNumber", 3);
    SetTextOption(u"NoSuchText", u"x");
    EXPECT_TRUE(told.empty());
}

TEST_F(OptionChangedTest, AnOptionThatSetsAnotherTellsOfBoth) {
    SetTextOption(u"GamePlayWindowSize", u"800x600");
    // Raising the full screen resolution is a change of its own with its own telling, and it comes
    // after the option that caused it.
    EXPECT_EQ(told, (std::vector<Told>{{"GamePlayWindowSize", Program, "800x600"},
                                       {"FullScreenRes", Program, "800x600"}}));
}

TEST_F(OptionChangedTest, APreferencesFileTellsOfEachOptionItSetsInFileOrder) {
    Write("qx.cfg", "MusicVol=12\r\nAlwaysRun=on\r\nItemPropsMode=At Icon\r\n");
    Preferences::Read(nullptr, true);
    // Only tellings with the File source are compared, so a change made by the program during the
    // read would not disturb the order checked here.
    std::vector<Told> fromFile;
    for (const Told& one : told) {
        if (one.source == File) {
            fromFile.push_back(one);
        }
    }
    EXPECT_EQ(fromFile,
              (std::vector<Told>{
                  {"MusicVol", File, "12"}, {"AlwaysRun", File, "on"}, {"ItemPropsMode", File, "At Icon"}}));
}

TEST_F(OptionChangedTest, NobodyIsToldAfterTheProcessStateIsReset) {
    ResetProcessState();
    SetBoolOption(u"AlwaysRun", true);
    EXPECT_TRUE(told.empty());
}

// What the subscribers of single options heard, in the order they heard it.
class OptionRowSubscribers : public OptionChangedTest {
  protected:
    // Subscribes to the row of the variable: notes its name, the note and its value as it stood.
    template <typename Member> void Follow(Member OptionValues::*option, const char* label) {
        // The lambda keeps only the label's pointer, so the label must outlive the subscription;
        // the string literals used here do. The row is looked up again from the variable at each
        // telling.
        OnOptionChanged(option, [this, option, label](const OptionChangedNote& note) {
            heard.push_back(
                {label, note.source, StoredValue(OptionRowOf(TheOptionValues().*option)), note.valueDiffers});
        });
    }

    struct Heard {
        std::string label;
        OptionSource source;
        std::string value;
        bool differs;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
};

TEST_F(OptionRowSubscribers, AChangeTellsOnlyItsOwnRowsSubscribersInTheirOrderOnceItsValueIsStored) {
    Follow(&OptionValues::soundVol, "first of SoundVol");
    Follow(&OptionValues::musicVol, "MusicVol");
    Follow(&OptionValues::soundVol, "second of SoundVol");
    // Runs during the SoundVol change, the first one made, so told can only be empty if the
    // subscribers of every option have not been called yet.
    OnOptionChanged(&OptionValues::soundVol, [this](const OptionChangedNote&) {
        EXPECT_TRUE(told.empty()) << "a row's subscribers hear of it before those of every option";
    });
    SetIntOption(u"SoundVol", 17);
    SetIntOption(u"SkillReportDiff", 40);
    EXPECT_EQ(heard, (std::vector<Heard>{{"first of SoundVol", Program, "17", true},
                                         {"second of SoundVol", Program, "17", true}}));
    // SkillReportDiff has no follower of its own, yet those who follow every option hear of it:
    // told holds SoundVol and SkillReportDiff, while both entries in heard are for SoundVol.
    EXPECT_EQ(told.size(), 2u);
}

// Each pair sets the default first and another value second. Setting the same value is still told,
// with valueDiffers false; 0x3DE0 (15840) is the default chat colour. 640X480 is stored as given
// although it counts as no change.
TEST_F(OptionRowSubscribers, EachRowKindTellsWhetherItsValueDiffers) {
    Follow(&OptionValues::alwaysRun, "AlwaysRun");
    Follow(&OptionValues::sound8Bit, "Sound8Bit");
    Follow(&OptionValues::chatColorName, "ChatColorName");
    Follow(&OptionValues::fullScreenRes, "FullScreenRes");
    SetBoolOption(u"AlwaysRun", false);
    SetBoolOption(u"AlwaysRun", true);
    SetBoolOption(u"Sound8Bit$", false);
    SetBoolOption(u"Sound8Bit$", true);
    SetColourOption(u"ChatColorName", 0x3DE0);
    SetColourOption(u"ChatColorName", 0x1234);
    SetTextOption(u"FullScreenRes", u"640X480");
    SetTextOption(u"FullScreenRes", u"800x600");
    EXPECT_EQ(heard, (std::vector<Heard>{{"AlwaysRun", Program, "off", false},
                                         {"AlwaysRun", Program, "on", true},
                                         {"Sound8Bit", Program, "off", false},
                                         {"Sound8Bit", Program, "on", true},
                                         {"ChatColorName", Program, "15840", false},
                                         {"ChatColorName", Program, "4660", true},
                                         {"FullScreenRes", Program, "640X480", false},
                                         {"FullScreenRes", Program, "800x600", true}}))
        << "a text differing only in case is the same";
}

TEST_F(OptionRowSubscribers, APreferencesFileTellsTheRowsItSets) {
    Follow(&OptionValues::musicVol, "MusicVol");
    Follow(&OptionValues::itemPropsMode, "ItemPropsMode");
    Follow(&OptionValues::footsteps, "Footsteps");
    Write("qx.cfg", "MusicVol=12\r\nAlwaysRun=on\r\nItemPropsMode=Follow Mouse\r\n");
    Preferences::Read(nullptr, true);
    // AlwaysRun is in the file but has no follower, and Footsteps has one but is not in the file,
    // so neither appears. Follow Mouse is the default, hence false.
    EXPECT_EQ(heard, (std::vector<Heard>{{"MusicVol", File, "12", true},
                                         {"ItemPropsMode", File, "Follow Mouse", false}}));
}

TEST_F(OptionRowSubscribers, NobodyIsToldAfterTheProcessStateIsReset) {
    Follow(&OptionValues::alwaysRun, "AlwaysRun");
    ResetProcessState();
    SetBoolOption(u"AlwaysRun", true);
    EXPECT_TRUE(heard.empty());
}

class OptionChoices : public SettingsFolder {
  protected:
    static const OptionRow& DisplayMode() { return OptionRowOf(TheOptionValues().itemPropsMode); }
};

TEST_F(OptionChoices, EveryRowWithChoicesStartsAtOneOfThem) {
    int rowsWithChoices = 0;
    for (const OptionRow& row : OptionRows()) {
        if (!row.choices.empty()) {
            SCOPED_TRACE(row.name);
            ++rowsWithChoices;
            EXPECT_EQ(row.type, OptionType::Text);
            EXPECT_GE(ChoiceOf(row), 0);
        }
    }
    // Without the count the test would also pass if the loop had checked no row.
    EXPECT_EQ(rowsWithChoices, 1);
}

// The number is the position of a choice in the row's list: At Icon 0, Always Up 1, Follow Mouse
// 2, Single Click 3. The stored text must begin with the whole choice, so "Single" fails, being
// shorter than "Single Click".
TEST_F(OptionChoices, AValueIsTheChoiceItBeginsWithCaseAside) {
    struct Case {
        const char16_t* text;
        int32_t choice;
        const char* edge;
    };
    const Case cases[] = {
        {u"At Icon", 0, "a choice's own name"},
        {u"ALWAYS UP", 1, "case aside"},
        {u"Follow Mouse please", 2, "a choice followed by more"},
        {u"Single", -1, "only the start of a choice"},
        {u"", -1, "empty"},
    };
    for (const Case& c : cases) {
        SetOption(DisplayMode(), c.text);
        EXPECT_EQ(ChoiceOf(DisplayMode()), c.choice) << c.edge;
    }
}

TEST_F(OptionChoices, ARowWithoutChoicesHasNone) {
    SetTextOption(u"Language", u"At Icon");
    EXPECT_EQ(ChoiceOf(OptionRowOf(TheOptionValues().language)), -1);
    EXPECT_EQ(ChoiceOf(OptionRowOf(TheOptionValues().alwaysRun)), -1) << "not a text row";
}

TEST_F(OptionChoices, SettingAChoiceStoresItsNameAndAnUnknownNumberLeavesTheValue) {
    SetChoice(DisplayMode(), 3);
    EXPECT_STREQ(GetTextOption(u"ItemPropsMode"), "Single Click");
    // The choices run from 0 to 3, so 4 is just past the end, and -1 is what ChoiceOf gives for no
    // choice.
    SetChoice(DisplayMode(), 4);
    SetChoice(DisplayMode(), -1);
    EXPECT_STREQ(GetTextOption(u"ItemPropsMode"), "Single Click");
    SetChoice(OptionRowOf(TheOptionValues().language), 0);
    EXPECT_STREQ(GetTextOption(u"Language"), "English") << "a row without choices";
}

} // namespace
