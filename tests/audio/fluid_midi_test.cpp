/*
 * Plays small MIDI files through the FluidSynth player and looks at what an offline device
 * renders. Sound is produced when a test calls Render, so the tests decide how much song time
 * passes and need no real waiting. The players share one callback, CountEnding, whose count both
 * ends RenderToEnd and tells the tests whether a song ended by itself. Each test makes the device
 * before the player built on it, so the player is destroyed first.
 */
#include "platform/audio_device.h"
#include "platform/files.h"
#include "platform/midi_player.h"
#include "testkit/file_bytes.h"
#include "testkit/smf_writer.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

// Has to be zero again before a song is played: a count left from an earlier song would make
// RenderToEnd return without rendering anything.
std::atomic<int> Endings{0};

void CountEnding() {
    ++Endings;
}

// The loudest sample of either channel, as a positive number, and how much sound was rendered
// until the end was noticed.
struct Played {
    int32_t peak = 0;
    double seconds = 0;
};

// Renders until the song's end is noticed, at most a minute of sound.
Played RenderToEnd(platform::AudioDevice& device) {
    Played played;
    std::vector<int16_t> out(2 * 1024);
    const int32_t rate = device.OutputRate();
    for (int32_t frames = 0; frames < 60 * rate && Endings == 0; frames += 1024) {
        device.Render(out.data(), 1024);
        // Widened to 32 bits before abs, so a sample of -32768 counts as 32768.
        for (int16_t s : out) {
            played.peak = std::max(played.peak, std::abs(static_cast<int32_t>(s)));
        }
        // Counted to the end of the block in which the notice came, so it may be up to 1024 frames
        // long, some 46 ms at 22048 Hz.
        played.seconds = (frames + 1024) / static_cast<double>(rate);
    }
    return played;
}

TEST(FluidMidi, ASongOfBothFormatsSoundsAndEndsWithOneNotice) {
    testkit::TempInstall install;
    auto device = platform::CreateOfflineAudioDevice(22048);
    auto player = platform::CreateFluidSynthPlayer(*device, platform::DefaultSoundFont, CountEnding);
    ASSERT_NE(player, nullptr) << "the General MIDI sound font is installed by scripts/setup-deps";
    double firstSeconds = 0;
    // One player opens both files in turn, so opening a second song after the first has ended is
    // tested as well.
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const auto song = install.File("song.mid");
        // 12 quarter notes, the second half faster: 6 x 0.5 s + 6 x 0.375 s, plus the last bass note.
        testkit::WriteBytes(song, DemoTune(format, 0, 72, 12));
        Endings = 0;
        ASSERT_TRUE(player->Open(song.string()));
        player->SetVolume(255);
        ASSERT_TRUE(player->Play());
        EXPECT_TRUE(player->IsPlaying());
        const Played played = RenderToEnd(*device);
        EXPECT_EQ(Endings, 1);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_GT(played.peak, 1000);
        // The notes take 5.2 s; the synthesiser lets the last ones ring out before it ends.
        EXPECT_GT(played.seconds, 5.0);
        EXPECT_LT(played.seconds, 12.0);
        if (format == 1) {
            EXPECT_NEAR(played.seconds, firstSeconds, 0.1) << "both formats hold the same song";
        }
        // Kept from the format 0 run, which comes first, for format 1 to be measured against.
        firstSeconds = played.seconds;
    }
}

TEST(FluidMidi, ClosingIsNoEndAndBadFilesDoNotOpen) {
    testkit::TempInstall install;
    auto device = platform::CreateOfflineAudioDevice(22048);
    auto player = platform::CreateFluidSynthPlayer(*device, platform::DefaultSoundFont, CountEnding);
    ASSERT_NE(player, nullptr);
    testkit::WriteBytes(install.File("song.mid"), DemoTune(1, 0, 60, 4));
    testkit::WriteText(install.File("text.mid"), "not a song");
    EXPECT_FALSE(player->Open(install.FileText("missing.mid")));
    EXPECT_FALSE(player->Open(install.FileText("text.mid")));
    // The two failed opens leave the player with no song, so there is nothing for Play to start.
    EXPECT_FALSE(player->Play());
    Endings = 0;
    ASSERT_TRUE(player->Open(install.FileText("song.mid")));
    ASSERT_TRUE(player->Play());
    std::vector<int16_t> out(2 * 1024);
    device->Render(out.data(), 1024);
    player->Close();
    EXPECT_FALSE(player->IsPlaying());
    // 200 blocks of 1024 frames are about 9.3 s, long past the four notes. Had Close left the song
    // running, its ending would have been counted here.
    for (int i = 0; i < 200; ++i) {
        device->Render(out.data(), 1024);
    }
    EXPECT_EQ(Endings, 0);
    EXPECT_EQ(platform::CreateFluidSynthPlayer(*device, install.FileText("none.sf2"), CountEnding), nullptr);
}

TEST(FluidMidi, NotesAtOneInstantReachTheSynthesiserAFewPerPeriod) {
    testkit::TempInstall install;
    auto device = platform::CreateOfflineAudioDevice(22048);
    auto player = platform::CreateFluidSynthPlayer(*device, platform::DefaultSoundFont, CountEnding);
    ASSERT_NE(player, nullptr);
    SmfTrack chord;
    constexpr uint32_t Notes = 20000;
    for (uint32_t i = 0; i < Notes; ++i) {
        // i % 60 keeps the keys between 36 and 95. All the notes start at time 0, so they fall due
        // together.
        chord.notes.push_back({0, 48, static_cast<uint8_t>(36 + i % 60), 100});
    }
    testkit::WriteBytes(install.File("chord.mid"), WriteSmf(0, 96, {chord}));
    ASSERT_TRUE(player->Open(install.FileText("chord.mid")));
    player->SetVolume(255);
    ASSERT_TRUE(player->Play());
    std::vector<int16_t> out(2 * 1024);
    size_t most = 0;
    for (int period = 0; period < 20; ++period) {
        device->Render(out.data(), 1024);
        // Keeps the largest number of events seen in one render over the 20 periods.
        most = std::max(most, player->EventsInLastRender());
    }
    // Equality shows two things: no period went over the limit, and the chord was big enough to
    // reach it.
    EXPECT_EQ(most, platform::MaxMidiEventsPerRender) << "the chord holds more than a period's share";
    player->Close();
}

TEST(FluidMidi, ASongFileIsReadOnlyWhenItIsARegularFileWithinTheLimit) {
    testkit::TempInstall install;
    auto device = platform::CreateOfflineAudioDevice(22048);
    auto player = platform::CreateFluidSynthPlayer(*device, platform::DefaultSoundFont, CountEnding);
    ASSERT_NE(player, nullptr);
    std::vector<uint8_t> song = DemoTune(1, 0, 60, 4);
    testkit::WriteBytes(install.File("song.mid"), song);
    // The file still begins with a song that opens, so it is the one byte beyond the limit that
    // gets it refused.
    song.resize(platform::MaxMidiFileBytes + 1, 0);
    testkit::WriteBytes(install.File("huge.mid"), song);
    // Opening a pipe nobody writes to would wait for a writer for ever.
    ASSERT_TRUE(platform::MakeNamedPipe(install.FileText("pipe.mid")));
    const struct {
        const char* name;
        bool opens;
    } cases[] = {{"song.mid", true}, {"huge.mid", false}, {"pipe.mid", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(player->Open(install.FileText(c.name)), c.opens) << c.name;
        // Also called after an Open that failed, so Close has to accept a player without a song.
        player->Close();
    }
}

} // namespace
