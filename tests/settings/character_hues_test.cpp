/*
 * Parses, saves and selects the speech and emote hues that are stored per character slot. The byte
 * tests call the parser directly, while the fixture tests go through the settings folder and the
 * shared speech settings. Loading fills a table of six slots and then takes the current hues from
 * the session's slot, so CharacterSlot must be set before LoadCharacterHues(). Damaged files and
 * slots outside the table lead back to the defaults, 690 for speech and 549 for emotes.
 */
#include "settings/character_hues.h"
#include "settings/speech_settings.h"
#include "testkit/character_hues_writer.h"
#include "tests/settings/settings_folder.h"

#include <gtest/gtest.h>

namespace {

using Hues = std::vector<uint16_t>;

class CharacterHueFile : public SettingsFolder {};

TEST(CharacterHueBytes, VersionZeroGivesFivePairsAndLeavesTheSixthSlotAtItsDefault) {
    // Version 0 has no header, just ten hues of two bytes. Its size of 20 bytes identifies it, and
    // the sixth slot has no data to read.
    const auto bytes = testkit::CharacterHuesVersion0({1, 2, 3, 4, 5}, {11, 12, 13, 14, 15});
    const auto hues = ParseCharacterHues(bytes);
    ASSERT_TRUE(hues);
    EXPECT_EQ(hues->speech, (std::array<uint16_t, 6>{1, 2, 3, 4, 5, 690}));
    EXPECT_EQ(hues->emote, (std::array<uint16_t, 6>{11, 12, 13, 14, 15, 549}));
}

TEST(CharacterHueBytes, VersionOneRoundTrips) {
    // 0xFFFF fills both bytes of the last hue, so a lost or sign-extended byte would show in the
    // round trip.
    const auto bytes = testkit::CharacterHuesVersion1({1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 0xFFFF});
    const auto hues = ParseCharacterHues(bytes);
    ASSERT_TRUE(hues);
    EXPECT_EQ(hues->emote[5], 0xFFFF);
    const std::string written = SerializeCharacterHues(*hues);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), bytes);
}

TEST(CharacterHueBytes, DamagedOrUnknownFilesAreRefused) {
    auto versionOne = testkit::CharacterHuesVersion1({1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12});
    auto truncated = versionOne;
    // After the 7 header bytes 18 remain, enough for nine of the twelve hues.
    truncated.resize(25);
    auto versionTwo = versionOne;
    // Index 5 is the version digit in " ver 1\n".
    versionTwo[5] = '2';
    const std::vector<std::vector<uint8_t>> refused = {
        {},                                       // empty
        std::vector<uint8_t>(19, 1),              // one byte short of version 0
        std::vector<uint8_t>(21, 1),              // neither size nor header
        truncated,                                // a version-1 header with too few hues
        versionTwo,                               // another version
        std::vector<uint8_t>{' ', 'v', 'e', 'r'}, // a header cut short
    };
    for (const auto& bytes : refused) {
        EXPECT_FALSE(ParseCharacterHues(bytes)) << bytes.size();
    }
}

TEST_F(CharacterHueFile, LoadTakesTheCharactersFileAndTheHuesOfItsSlot) {
    SetNames("acct", "Shard", "Hero");
    TheStandInSession().CharacterSlot = 1;
    // An empty file in the main folder stands in the way: if the load took this one instead of the
    // character's own, the hues would be the defaults.
    Write("chardata.mul", "");
    const auto bytes = testkit::CharacterHuesVersion1({1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12});
    std::filesystem::create_directories(folder_.File("Desktop/acct/Shard/Hero"));
    testkit::WriteBytes(folder_.File("Desktop/acct/Shard/Hero/chardata.mul"), bytes);
    LoadCharacterHues();
    // Slot 1 is the second place in each list, hence 2 and 8.
    EXPECT_EQ(TheSpeechSettings().SpeechHue, 2);
    EXPECT_EQ(TheSpeechSettings().EmoteHue, 8);
}

TEST_F(CharacterHueFile, ADamagedFileLeavesTheDefaults) {
    // 25 bytes of 7 match neither the size of version 0 nor the header of version 1.
    testkit::WriteBytes(folder_.File("chardata.mul"), std::vector<uint8_t>(25, 7));
    TheStandInSession().CharacterSlot = 0;
    LoadCharacterHues();
    EXPECT_EQ(TheSpeechSettings().CharacterHues.speech, DefaultCharacterHues().speech);
    EXPECT_EQ(TheSpeechSettings().SpeechHue, 690);
    EXPECT_EQ(TheSpeechSettings().EmoteHue, 549);
}

TEST_F(CharacterHueFile, ASlotOutsideTheTableGivesTheDefaultHues) {
    testkit::WriteBytes(folder_.File("chardata.mul"),
                        testkit::CharacterHuesVersion1({1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}));
    for (const int32_t slot : {-1, 6, 1000}) {
        TheStandInSession().CharacterSlot = slot;
        LoadCharacterHues();
        EXPECT_EQ(TheSpeechSettings().SpeechHue, 690) << slot;
        EXPECT_EQ(TheSpeechSettings().EmoteHue, 549) << slot;
    }
}

TEST_F(CharacterHueFile, TheCurrentHuesStartAtTheDefaultsOfASlotWithNoneSaved) {
    EXPECT_EQ(TheSpeechSettings().SpeechHue, 690);
    EXPECT_EQ(TheSpeechSettings().EmoteHue, 549);
}

TEST_F(CharacterHueFile, SelectingASlotTakesItsHuesAndASlotOutsideTheTableTheDefaults) {
    TheSpeechSettings().CharacterHues.speech = {1, 2, 3, 4, 5, 6};
    TheSpeechSettings().CharacterHues.emote = {7, 8, 9, 10, 11, 12};
    struct Case {
        const char* name;
        int32_t slot;
        uint16_t speech;
        uint16_t emote;
    };
    const Case cases[] = {
        {"the first slot", 0, 1, 7},
        {"the last slot", 5, 6, 12},
        {"below the table", -1, 690, 549},
        {"one past the table", 6, 690, 549},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because the last two expect the same hues and the values left by
        // one would satisfy the next.
        TheSpeechSettings().SpeechHue = 0;
        TheSpeechSettings().EmoteHue = 0;
        SelectCharacterHues(c.slot);
        EXPECT_EQ(TheSpeechSettings().SpeechHue, c.speech);
        EXPECT_EQ(TheSpeechSettings().EmoteHue, c.emote);
    }
}

TEST_F(CharacterHueFile, ANewCharacterSpeaksInItsOwnHueAndItsSlotKeepsIt) {
    // The new hue 90 goes both into the current setting and into slot 2 of the table; the emote
    // hue stays at its default.
    GiveNewCharacterHues(2);
    EXPECT_EQ(TheSpeechSettings().SpeechHue, 90);
    EXPECT_EQ(TheSpeechSettings().EmoteHue, 549);
    EXPECT_EQ(TheSpeechSettings().CharacterHues.speech,
              (std::array<uint16_t, 6>{690, 690, 90, 690, 690, 690}));

    SaveCharacterHues();
    // Loading picks the current hue by the session's slot, so without this line the saved 90 would
    // not be the one selected.
    TheStandInSession().CharacterSlot = 2;
    LoadCharacterHues();
    EXPECT_EQ(TheSpeechSettings().SpeechHue, 90) << "the hue outlives the session";

    const CharacterHueTable before = TheSpeechSettings().CharacterHues;
    // Slot 6 is one past the end: the table must stay as it was, and the current hue falls back to
    // 690 instead of taking the new character's 90.
    GiveNewCharacterHues(6);
    EXPECT_EQ(TheSpeechSettings().CharacterHues.speech, before.speech)
        << "a slot outside the table keeps nothing";
    EXPECT_EQ(TheSpeechSettings().SpeechHue, 690);
}

TEST_F(CharacterHueFile, SaveWritesVersionOneWhereLoadReads) {
    TheSpeechSettings().CharacterHues.speech = {9, 8, 7, 6, 5, 4};
    SaveCharacterHues();
    // Puts other values in memory, so that the hues expected below can come only from the file.
    TheSpeechSettings().CharacterHues = DefaultCharacterHues();
    LoadCharacterHues();
    EXPECT_EQ(TheSpeechSettings().CharacterHues.speech, (std::array<uint16_t, 6>{9, 8, 7, 6, 5, 4}));
    EXPECT_EQ(Read("chardata.mul").substr(0, 7), " ver 1\n");
}

} // namespace
