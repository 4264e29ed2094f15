#include "testkit/install_fixture.h"

#include "resources/gump_art.h"
#include "resources/indexed_records.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_data_files.h"

#include <cstdint>

namespace {

using DemoInstallationContents = InstallFixture;

constexpr int32_t ArtIndexFile = 3, ArtDataFile = 4;
constexpr int32_t SoundIndexFile = 7, SoundDataFile = 8;
constexpr int32_t StaticArtBase = 0x4000;
constexpr int32_t SoundHeaderLength = 40;

struct Piece {
    int32_t id;
    const char* what;
};

// Interface art the windows a player reaches draw, with what it shows.
constexpr Piece WindowArt[] = {
    {5536, "the login screens' title"},
    {1418, "the account panel's emblem"},
    {9013, "the rating board's button"},
    {2100, "the skills window's heading"},
    {2102, "the skills window's rule above its total"},
    {2105, "the folded skills window"},
    {2086, "an open skill group's expander"},
    {2087, "a closed skill group's expander"},
    {2090, "the journal's heading"},
    {2430, "the filter page's word list rows"},
    {2434, "the filter page's ignore list rows"},
    {20000, "the first lightning bolt"},
    {20009, "the last lightning bolt"},
};

// Statics and items the demo world shows.
constexpr Piece WorldArt[] = {
    {0x14EB, "the map"},
    {0x1E5E, "the notice board"},
    {0x0496, "the house designer's floor marker"},
    {0x0001, "a designed house's own piece, drawn as nothing"},
};

// Sounds the demo world plays.
constexpr Piece Sounds[] = {
    {72, "the backpack opening"}, {88, "the backpack closing"}, {45, "the chest opening"},
    {44, "the chest closing"},    {41, "a lightning strike"},   {40, "thunder"},
};

TEST_F(DemoInstallationContents, HoldsTheArtAndSoundsItsWindowsAndWorldAskFor) {
    // In the order the demo installation writes them: the interface art comes last and must keep
    // every piece the data files' writers meant for it.
    WriteDemoDataFiles(Install().string());
    testkit::WriteDemoArtAndText(Install().string());
    OpenTableAsWritten();
    for (const Piece& piece : WindowArt) {
        EXPECT_TRUE(GumpArtExists(piece.id)) << piece.what << " (" << piece.id << ")";
    }
    int32_t length = 0;
    for (const Piece& piece : WorldArt) {
        EXPECT_NE(GetIndexedRecord(ArtIndexFile, ArtDataFile, StaticArtBase + piece.id, &length, nullptr),
                  nullptr)
            << piece.what << " (" << piece.id << ")";
    }
    for (const Piece& piece : Sounds) {
        length = 0;
        EXPECT_NE(GetIndexedRecord(SoundIndexFile, SoundDataFile, piece.id, &length, nullptr), nullptr)
            << piece.what << " (" << piece.id << ")";
        EXPECT_GT(length, SoundHeaderLength) << piece.what << " has samples";
    }
}

} // namespace
