#include "settings/option_tables.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/session_state.h"
#include "tests/settings/settings_folder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

class Options : public SettingsFolder {};

TEST_F(Options, TablesHaveTheirRowCountsAndNoRowIsNamedTwice) {
    EXPECT_EQ(BoolOptions().size(), 43u);
    EXPECT_EQ(DeferredBoolOptions().size(), 9u);
    EXPECT_EQ(ColourOptions().size(), 26u);
    EXPECT_EQ(IntOptions().size(), 9u);
    EXPECT_EQ(FontOptions().size(), 4u);
    EXPECT_EQ(TextOptions().size(), 4u);
    // Each row's variable starts at its default.
    for (const BoolOption& row : BoolOptions()) {
        EXPECT_EQ(*row.value, row.defaultValue != 0) << row.name;
    }
    for (const ColourOption& row : ColourOptions()) {
        EXPECT_EQ(*row.value, row.defaultValue) << row.name;
    }
    for (const IntOption& row : IntOptions()) {
        EXPECT_EQ(*row.value, row.defaultValue) << row.name;
    }
    for (const TextOption& row : TextOptions()) {
        EXPECT_STREQ(row.value->data(), row.defaultValue) << row.name;
    }
}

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
    DeferredOptionChanged = false;
    // Setting the effective value again is recorded without raising the change flag.
    SetBoolOption(u"MouseThread$", true);
    EXPECT_FALSE(DeferredOptionChanged);
    EXPECT_TRUE(FindDeferredOption(u"MouseThread$")->pendingSet);

    SetBoolOption(u"Use565$", true);
    EXPECT_TRUE(DeferredOptionChanged);
    EXPECT_TRUE(GetBoolOption(u"Use565$"));
    EXPECT_FALSE(TheOptionValues().use565);
    EXPECT_FALSE(GetBoolOptionDefault(u"Use565$"));
}

TEST_F(Options, SpeechAndEmoteHuesFollowTheCurrentSlot) {
    TheSession().CharacterSlot = 2;
    SetColourOption(u"%SpeechHue", 1200);
    SetColourOption(u"%EmoteHue", 33);
    EXPECT_EQ(GetColourOption(u"%SpeechHue"), 1200);
    EXPECT_EQ(TheSession().CharacterHues.speech[2], 1200);
    EXPECT_EQ(TheSession().CharacterHues.emote[2], 33);
    EXPECT_TRUE(IsColourOption(u"%EmoteHue"));
    const int32_t randomDefault = GetColourOptionDefault(u"%SpeechHue");
    EXPECT_GE(randomDefault, 1);
    EXPECT_LE(randomDefault, 1000);

    // A slot outside the six changes the current hue but writes no table entry.
    const CharacterHueTable before = TheSession().CharacterHues;
    TheSession().CharacterSlot = 9;
    SetColourOption(u"%SpeechHue", 77);
    EXPECT_EQ(TheSession().SpeechHue, 77);
    EXPECT_EQ(TheSession().CharacterHues.speech, before.speech);

    SetColourOption(u"%PartyMessageColor", 55);
    EXPECT_EQ(TheSession().PartyMessageHue, 55);
    EXPECT_EQ(GetColourOption(u"PartyMessageColor"), 55);
}

TEST_F(Options, TextOptionsAreNarrowedAndCut) {
    SetTextOption(u"Language", u"english");
    EXPECT_STREQ(GetTextOption(u"Language"), "english");
    std::u16string longText(600, u'x');
    SetTextOption(u"Language", longText.c_str());
    EXPECT_EQ(std::strlen(GetTextOption(u"Language")), 511u);
}

TEST_F(Options, ALargePlayAreaAlsoRaisesTheFullScreenResolution) {
    SetTextOption(u"GamePlayWindowSize", u"800x600");
    EXPECT_STREQ(GetTextOption(u"GamePlayWindowSize"), "800x600");
    EXPECT_STREQ(GetTextOption(u"FullScreenRes"), "800x600");
}

TEST_F(Options, IntegerAndFontSettersStoreTheValue) {
    SetIntOption(u"HouseCacheSize", 12);
    EXPECT_EQ(GetIntOption(u"HouseCacheSize"), 12);
    SetFontOption(u"ToolTipFont", 0);
    EXPECT_EQ(GetFontOption(u"ToolTipFont"), 0);
    SetBoolOption(u"AlwaysRun", true);
    EXPECT_TRUE(TheOptionValues().alwaysRun);
}

} // namespace
