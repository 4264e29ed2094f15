/*
 * Checks that sounds and songs missing from an installation are written to stderr, once each, even
 * with no audio output set up. The fixture makes an installation that lacks song 12 and answers
 * for one sound alone. The test then asks for something held and, twice, for something lacking,
 * and compares all that was printed.
 */
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "core/hook_tables.h"
#include "core/missing_resources.h"
#include "testkit/file_bytes.h"
#include "testkit/install_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

// Lives as long as the program, because OnlySoundSixteen returns spans that point into it.
const std::vector<uint8_t> HeldSoundBytes(64, 1);

// Only sound 0x10 is in the installation.
std::span<const uint8_t> OnlySoundSixteen(int32_t id) {
    // An empty span is how a sound that is not there is told apart from one that is.
    return id == 0x10 ? std::span<const uint8_t>(HeldSoundBytes) : std::span<const uint8_t>();
}

// An installation with every song's MIDI file but song 12's, and no audio output: the misses are
// found all the same.
class MissingAudio : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        OpenTable();
        std::filesystem::create_directories(Install() / "music");
        // The table has gaps, and a null entry has no file to write.
        for (const char* name : SongTable) {
            if (name != nullptr) {
                testkit::WriteText(Install() / "music" / name, "MThd");
            }
        }
        std::filesystem::remove(Install() / "music" / SongTable[12]);
        TheSoundState().records = OnlySoundSixteen;
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

// One kind of resource: how to ask for it by number, a number that is held, one that is lacking,
// and the exact text expected.
struct AudioCase {
    const char* what;
    std::function<void(int32_t)> ask;
    int32_t held;
    int32_t lacking;
    std::string report;
};

TEST_F(MissingAudio, SoundsAndSongsTheInstallationLacksAreReportedOnceWithoutAnOutput) {
    const AudioCase cases[] = {
        {"sound", [](int32_t id) { PlaySoundEffect(id, 0, 0, 0, 0, 1); }, 0x10, 0x57,
         "missing resource: sound 0x0057\n"},
        {"music", [](int32_t song) { PlayMusic(song, 1, 1); }, 13, 12,
         std::string("missing resource: music ") + SongTable[12] + "\n"},
    };
    ReportAllMissingResources(true);
    for (const AudioCase& c : cases) {
        testing::internal::CaptureStderr();
        c.ask(c.held);
        c.ask(c.lacking);
        // Asking a second time must add nothing, as the expected text holds one line.
        c.ask(c.lacking);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report) << c.what;
    }
}

} // namespace
