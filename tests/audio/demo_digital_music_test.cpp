/*
 * Checks the demo's digital music in two ways over a temporary installation. The first test reads
 * the written song list and decodes each named file itself, with no audio device; the second asks
 * the player to play the same songs through an offline device. Both must write the music with
 * WriteDemoDigitalMusic before anything looks for it. The second also sets the process-wide
 * feature word, so it resets the account features before and after itself.
 */
#include "audio/mpeg_audio_decoder.h"
#include "audio/music_list.h"
#include "audio/music_player.h"
#include "platform/audio_device.h"
#include "platform/files.h"
#include "resources/account_features.h"
#include "testkit/demo_digital_music.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Binary mode matters because the same function reads the list and the MPEG files. A file that
// cannot be opened gives an empty string, which is why both callers first assert that the path is
// a regular file.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo's list as the player finds it: every file it names is there and decodes to a tune of
// sixteen 0.3-second beats in stereo, with no rest in it.
TEST(DemoDigitalMusic, TheListNamesLoopingSongsThatExistAndDecode) {
    testkit::TempInstall install;
    ASSERT_TRUE(testkit::WriteDemoDigitalMusic(install.Path()));
    const std::string list = platform::ResolvePath(install.PathText(), "MUSIC\\DIGITAL\\CONFIG.TXT");
    ASSERT_TRUE(platform::IsRegularFile(list));
    const SongFileMap songs = ParseMusicList(ReadWhole(list));
    // The keys are compared in the order the map hands them out, so an extra song fails the test
    // as surely as a missing one.
    std::vector<int32_t> numbers;
    for (const auto& [song, entries] : songs) {
        numbers.push_back(song);
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 12})) << "the main menu's song and the world's";

    for (const auto& [song, entries] : songs) {
        ASSERT_EQ(entries.size(), 1u) << song;
        const MusicFileEntry entry = SplitMusicFileEntry(entries[0]);
        EXPECT_TRUE(entry.Loops()) << song;
        const std::string path = platform::ResolvePath(install.PathText(), "MUSIC\\DIGITAL\\" + entry.name);
        ASSERT_TRUE(platform::IsRegularFile(path)) << entry.name;
        const std::string bytes = ReadWhole(path);
        MpegAudioDecoder decoder;
        ASSERT_EQ(decoder.Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0)
            << entry.name;
        EXPECT_EQ(decoder.SampleRate(), 44100);
        EXPECT_EQ(decoder.Channels(), 2);
        std::vector<int16_t> pcm;
        int16_t chunk[2048];
        // Read returns bytes, and 0 at the end of the song ends the loop. Halving the count turns
        // it into 16-bit samples for the insert.
        while (const size_t got = decoder.Read(reinterpret_cast<uint8_t*>(chunk), sizeof chunk)) {
            pcm.insert(pcm.end(), chunk, chunk + got / sizeof(int16_t));
        }
        // Left and right samples alternate, so the sample count is halved to frames: 4.8 s of song
        // is 4.8 * 44100 * 2 = 423360 samples.
        const double seconds = static_cast<double>(pcm.size()) / 2 / 44100;
        EXPECT_GT(seconds, 16 * 0.3 - 0.05) << entry.name;
        EXPECT_LT(seconds, 16 * 0.3 + 0.2) << entry.name << ": the encoder's padding at most";
        const int loudest = std::abs(*std::max_element(
            pcm.begin(), pcm.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(loudest, 4000) << entry.name << " is a tune, not silence";
        // Played round and round it never falls silent longer than the encoder's padding at its ends.
        size_t quiet = 0, longestQuiet = 0;
        // The bound works out as pcm.size(), which is twice the number of frames, so the song is
        // gone through twice. A silence at the end then joins the one at the start into a single
        // run, as a looping listener would hear it.
        for (size_t frame = 0; frame < 2 * pcm.size() / 2; ++frame) {
            // Wraps the frame to the song and doubles it to the index of its left sample: in a
            // song of 1000 frames, frame 1001 reads samples 2 and 3.
            const size_t at = frame % (pcm.size() / 2) * 2;
            quiet = std::abs(pcm[at]) < 64 && std::abs(pcm[at + 1]) < 64 ? quiet + 1 : 0;
            longestQuiet = std::max(longestQuiet, quiet);
        }
        EXPECT_LT(static_cast<double>(longestQuiet) / 44100, 0.1) << entry.name << " falls silent";
    }
}

// The player over the demo installation plays both songs digitally; others are left to MIDI.
TEST(DemoDigitalMusic, ThePlayerPlaysTheDemosSongs) {
    testkit::TempInstall install;
    ASSERT_TRUE(testkit::WriteDemoDigitalMusic(install.Path()));
    ResetAccountFeatures();
    AccountFeatures::SetFeatureWord(0x8000 | MusicPlayer::DigitalMusicFeature);
    {
        // The inner scope ends the player first, then the device it was made over, and both before
        // the features are reset.
        const std::unique_ptr<platform::AudioDevice> device = platform::CreateOfflineAudioDevice(44100);
        MusicPlayer player(*device, install.PathText());
        EXPECT_TRUE(player.Play(0));
        EXPECT_TRUE(player.Play(12));
        EXPECT_TRUE(player.IsPlaying());
        EXPECT_FALSE(player.Play(13)) << "a song the list does not name";
        player.StopAll();
    }
    ResetAccountFeatures();
}

} // namespace
