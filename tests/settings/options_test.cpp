/*
 * Checks the table of options and the functions that reach a value through it. A caller names an
 * option by text, by its variable or by its file key, and each way must lead to the right row,
 * which knows where the value lives: a variable, a pending choice for the next start, or an
 * accessor. The tests set values through the typed setters and read them back through the getters
 * and the variables, and look into the speech settings where a hue belongs to a character slot.
 */
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/speech_settings.h"
#include "tests/settings/settings_folder.h"

#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

class Options : public SettingsFolder {};

TEST_F(Options, TheTableHasItsRowCountsAndEveryRowStartsAtItsDefault) {
    std::map<OptionType, int> counts;
    for (const OptionRow& row : OptionRows()) {
        ++counts[row.type];
    }
    EXPECT_EQ(counts[OptionType::Bool], 43);
    EXPECT_EQ(counts[OptionType::NextStartBool], 9);
    // The colours include the three session hues.
    EXPECT_EQ(counts[OptionType::Colour] + counts[OptionType::Hue], 29);
    EXPECT_EQ(counts[OptionType::Int], 9);
    EXPECT_EQ(counts[OptionType::Font], 4);
    EXPECT_EQ(counts[OptionType::Text], 4);

    std::set<std::string> names;
    std::set<std::string> fileKeys;
    for (const OptionRow& row : OptionRows()) {
        SCOPED_TRACE(row.name);
        // Names must differ letter for letter, file keys also with case aside, because a file's
        // keys are found without regard to case.
        EXPECT_TRUE(names.insert(row.name).second) << "named twice";
        if (!HasFileRule(row, NotInFile)) {
            std::string key = FileKeyOf(row);
            for (char& c : key) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            EXPECT_TRUE(fileKeys.insert(key).second) << "file key used twice";
            // Compares addresses: the lookup must return the table's own row, not one that merely
            // looks alike.
            EXPECT_EQ(FindOptionByFileKey(FileKeyOf(row)), &row);
        }
        // Finds where the row holds its value, then goes back from the variable to the row. The
        // way back depends on which variable is passed and not on its value, as many flags hold
        // the same one.
        if (row.flag != nullptr) {
            EXPECT_EQ(TheOptionValues().*row.flag, row.defaultValue != 0);
            EXPECT_EQ(&OptionRowOf(TheOptionValues().*row.flag), &row);
        } else if (row.number != nullptr) {
            EXPECT_EQ(TheOptionValues().*row.number, row.defaultValue);
            if (!row.exactName) {
                EXPECT_EQ(&OptionRowOf(TheOptionValues().*row.number), &row);
            }
        } else if (row.text != nullptr) {
            EXPECT_STREQ((TheOptionValues().*row.text).data(), row.defaultText);
            EXPECT_EQ(&OptionRowOf(TheOptionValues().*row.text), &row);
        } else {
            EXPECT_NE(row.accessor, nullptr) << "a row without a variable has an accessor";
        }
        EXPECT_LE(row.low, row.high);
        EXPECT_EQ(row.nextStart != nullptr, row.type == OptionType::NextStartBool);
    }
}

// A row answers to the start of its name. "Sound" begins both Sound and Sound8Bit, and true shows
// that the first was meant, as Sound8Bit is off by default. Deferred rows answer only with the
// "$", and an unknown name gives false, 0 or empty text.
TEST_F(Options, LookupByNameFollowsThePrefixRule) {
    struct Case {
        const char16_t* name;
        bool isBool;
        bool value;
    };
    const Case cases[] = {
        {u"Sound", true, true},        // names the row Sound, not Sound8Bit
        {u"Sound8Bit$", true, false},  // the deferred row by its name with "$"
        {u"Sound8Bit", false, false},  // without "$" no boolean row has that name
        {u"AssumePlay", true, false},  // a start of a name names that row
        {u"MouseThread$", true, true}, // deferred default on
        {u"Nonsense", false, false},   // unknown: false
        {u"sound", false, false},      // case counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(IsBoolOption(c.name), c.isBool);
        EXPECT_EQ(GetBoolOption(c.name), c.value);
    }
    EXPECT_EQ(GetIntOption(u"NoSuchNumber"), 0);
    EXPECT_EQ(GetIntOptionDefault(u"HouseCacheSize"), 300);
    EXPECT_STREQ(GetTextOption(u"NoSuchText"), "");
    EXPECT_STREQ(GetTextOption(u"ItemPropsMode"), "Follow Mouse");
    EXPECT_EQ(GetFontOption(u"ChatFontNumber"), 2);
    EXPECT_EQ(GetColourOption(u"HighlightColorMurderer"), 34);
    EXPECT_EQ(GetColourOption(u"NoColour"), 0);
}

TEST_F(Options, DeferredOptionRecordsAPendingValueAndLeavesTheLiveOne) {
    // Cleared so that only the calls below can raise it.
    TheOptionValues().deferredOptionChanged = false;
    // Setting the effective value again is recorded without raising the change flag.
    SetBoolOption(u"MouseThread$", true);
    EXPECT_FALSE(TheOptionValues().deferredOptionChanged);
    EXPECT_TRUE(TheOptionValues().mouseThreadChoice.chosen);

    // The pending value is on while the live one and the default stay off; GetBoolOption answers
    // with the pending one.
    SetBoolOption(u"Use565$", true);
    EXPECT_TRUE(TheOptionValues().deferredOptionChanged);
    EXPECT_TRUE(GetBoolOption(u"Use565$"));
    EXPECT_FALSE(TheOptionValues().use565);
    EXPECT_FALSE(GetBoolOptionDefault(u"Use565$"));
}

TEST_F(Options, SpeechAndEmoteHuesFollowTheCurrentSlot) {
    TheStandInSession().CharacterSlot = 2;
    // With slot 2 a set writes both the hue in use and entry 2 of the character table.
    SetColourOption(u"%SpeechHue", 1200);
    SetColourOption(u"%EmoteHue", 33);
    EXPECT_EQ(GetColourOption(u"%SpeechHue"), 1200);
    EXPECT_EQ(TheSpeechSettings().CharacterHues.speech[2], 1200);
    EXPECT_EQ(TheSpeechSettings().CharacterHues.emote[2], 33);
    EXPECT_TRUE(IsColourOption(u"%EmoteHue"));
    const int32_t randomDefault = GetColourOptionDefault(u"%SpeechHue");
    EXPECT_GE(randomDefault, 1);
    EXPECT_LE(randomDefault, 1000);

    // A slot outside the six changes the current hue but writes no table entry.
    const CharacterHueTable before = TheSpeechSettings().CharacterHues;
    TheStandInSession().CharacterSlot = 9;
    SetColourOption(u"%SpeechHue", 77);
    EXPECT_EQ(TheSpeechSettings().SpeechHue, 77);
    EXPECT_EQ(TheSpeechSettings().CharacterHues.speech, before.speech);

    SetColourOption(u"%PartyMessageColor", 55);
    EXPECT_EQ(TheSpeechSettings().PartyMessageHue, 55);
    EXPECT_EQ(GetColourOption(u"PartyMessageColor"), 55);
}

TEST_F(Options, TextOptionsAreNarrowedAndCut) {
    SetTextOption(u"Language", u"english");
    EXPECT_STREQ(GetTextOption(u"Language"), "english");
    std::u16string longText(600, u'x');
    SetTextOption(u"Language", longText.c_str());
    // Of 600 characters 511 remain, which with the terminator makes 512.
    EXPECT_EQ(std::strlen(GetTextOption(u"Language")), 511u);
}

TEST_F(Options, ALargePlayAreaAlsoRaisesTheFullScreenResolution) {
    // 800x600 is larger than the default full screen resolution of 640x480, so both rows end up
    // with it.
    SetTextOption(u"GamePlayWindowSize", u"800x600");
    EXPECT_STREQ(GetTextOption(u"GamePlayWindowSize"), "800x600");
    EXPECT_STREQ(GetTextOption(u"FullScreenRes"), "800x600");
}

TEST_F(Options, IntegerAndFontSettersStoreTheValue) {
    // 12 differs from the default of 300, so a setter that does nothing would fail.
    SetIntOption(u"HouseCacheSize", 12);
    EXPECT_EQ(GetIntOption(u"HouseCacheSize"), 12);
    SetFontOption(u"ToolTipFont", 0);
    EXPECT_EQ(GetFontOption(u"ToolTipFont"), 0);
    SetBoolOption(u"AlwaysRun", true);
    // AlwaysRun is not deferred, so its live variable changes at once.
    EXPECT_TRUE(TheOptionValues().alwaysRun);
}

} // namespace
