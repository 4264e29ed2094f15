#include "platform/audio_device.h"
#include "platform/midi_player.h"
#include "testkit/file_bytes.h"
#include "testkit/smf_writer.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> Endings{0};

void CountEnding() {
    ++Endings;
}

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
        for (int16_t s : out) {
            played.peak = std::max(played.peak, std::abs(static_cast<int32_t>(s)));
        }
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
    EXPECT_FALSE(player->Play());
    Endings = 0;
    ASSERT_TRUE(player->Open(install.FileText("song.mid")));
    ASSERT_TRUE(player->Play());
    std::vector<int16_t> out(2 * 1024);
    device->Render(out.data(), 1024);
    player->Close();
    EXPECT_FALSE(player->IsPlaying());
    for (int i = 0; i < 200; ++i) {
        device->Render(out.data(), 1024);
    }
    EXPECT_EQ(Endings, 0);
    EXPECT_EQ(platform::CreateFluidSynthPlayer(*device, install.FileText("none.sf2"), CountEnding), nullptr);
}

} // namespace
