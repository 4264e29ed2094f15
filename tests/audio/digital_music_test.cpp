/*
 * Tests digital music from the list's text up to the player's worker thread. The list tests work
 * on plain strings; the stream tests drive a MusicStream by hand, calling Service with chosen
 * times and comparing the channel's ring with what the decoder gives for the same song. The player
 * tests write a list and songs into a temporary installation and replace the player's clock and
 * dice with globals they move themselves. The worker tests run in real time and count clock
 * readings to see how often the worker passes.
 */
#include "audio/mpeg_audio_decoder.h"
#include "audio/music_list.h"
#include "audio/music_player.h"
#include "core/hook_tables.h"
#include "platform/audio_device.h"
#include "platform/files.h"
#include "resources/account_features.h"
#include "testkit/file_bytes.h"
#include "testkit/mpeg_audio_fixtures.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

TEST(MusicList, ReadsSongsFilesAndOptionsAsTheListWritesThem) {
    const SongFileMap songs = ParseMusicList("# 7 commented.mp3\n"
                                             "12 theme.mp3,loop other\r\n"
                                             "3\n"
                                             "   \t\n"
                                             "abc fallback.mp3  \t\n"
                                             "12   third.mp3,lop   \n");
    // The line that starts with # and the line that names no file leave no key behind, not even
    // one with an empty list.
    EXPECT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs.count(7), 0u);
    EXPECT_EQ(songs.count(3), 0u);
    // Both lines for song 12 add to one list in the order read. Blanks part the entries, while a
    // comma stays inside its entry for SplitMusicFileEntry to deal with.
    EXPECT_EQ(songs.at(12), (std::vector<std::string>{"theme.mp3,loop", "other", "third.mp3,lop"}));
    // A first word that is not a number counts as song 0.
    EXPECT_EQ(songs.at(0), (std::vector<std::string>{"fallback.mp3"}));

    // Loops asks for the exact option: "loop" and "lop" both count, but "Loop" does not, and
    // neither does "loop" with a further option behind it. The name is cut at the first comma in
    // each case.
    const struct {
        const char* entry;
        const char* name;
        bool loops;
    } entries[] = {
        {"theme.mp3,loop", "theme.mp3", true}, {"third.mp3,lop", "third.mp3", true},
        {"a.mp3,Loop", "a.mp3", false},        {"other", "other", false},
        {"b.mp3,loop,x", "b.mp3", false},
    };
    for (const auto& entry : entries) {
        const MusicFileEntry split = SplitMusicFileEntry(entry.entry);
        EXPECT_EQ(split.name, entry.name) << entry.entry;
        EXPECT_EQ(split.Loops(), entry.loops) << entry.entry;
    }
}

// The milliseconds FakeClock and CountingClock report. Time stands still until a test adds to it,
// so a fade of two seconds needs no waiting.
uint32_t Clock = 0;
uint32_t FakeClock() {
    return Clock;
}
// The number the player draws when a song has several files. With two entries, 0 picks the first
// and 1 the second.
int Dice = 0;
int FakeDice() {
    return Dice;
}

std::vector<uint8_t> StereoSong(double seconds) {
    return EncodeLayer3(SynthesisedSignal(44100, 2, seconds), 2, {});
}

// The decoder's whole output, and after a rewind (which keeps the decoder's delay) the second pass.
std::vector<uint8_t> Decoded(const std::vector<uint8_t>& song, bool rewound = false) {
    MpegAudioDecoder decoder;
    std::vector<uint8_t> pcm;
    // A song that does not open gives an empty result rather than a failure here, so the
    // comparison in the calling test is what shows it.
    if (decoder.Open(song.data(), song.size()) != 0) {
        return pcm;
    }
    uint8_t chunk[4096];
    for (int pass = 0; pass < (rewound ? 2 : 1); ++pass) {
        if (pass > 0) {
            decoder.Rewind();
        }
        // Emptied at the start of each pass, so a rewound call returns the second pass alone, not
        // both joined.
        pcm.clear();
        while (const size_t got = decoder.Read(chunk, sizeof chunk)) {
            pcm.insert(pcm.end(), chunk, chunk + got);
        }
    }
    return pcm;
}

// Copies the ring's bytes from one offset up to but not including the other. The length is an
// unsigned difference, so to must not be less than from.
std::vector<uint8_t> RingBytes(MusicStream& stream, uint32_t from, uint32_t to) {
    const std::span<uint8_t> run = stream.Channel()->WritableRun(from, to - from);
    return {run.begin(), run.end()};
}

// The iterators are not checked, so from + count must lie within bytes.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    return {bytes.begin() + static_cast<ptrdiff_t>(from),
            bytes.begin() + static_cast<ptrdiff_t>(from + count)};
}

class DigitalMusic : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset before the test as well as after it, since the feature word and other process
        // state are shared by the tests that run in one process.
        ResetProcessState();
        Clock = 1000;
        Dice = 0;
        AccountFeatures::SetFeatureWord(MusicPlayer::DigitalMusicFeature);
        std::filesystem::create_directories(Folder());
        device = platform::CreateOfflineAudioDevice(44100);
    }
    void TearDown() override { ResetProcessState(); }

    std::filesystem::path Folder() const { return install.Path() / "MUSIC" / "DIGITAL"; }
    std::string FolderText() const { return Folder().string(); }
    void WriteSong(const std::string& name, const std::vector<uint8_t>& bytes) const {
        testkit::WriteBytes(Folder() / name, bytes);
    }
    // The list is written before the player is made, so that the player finds it. The fake clock
    // and dice go in before the caller can start a song or the worker.
    std::unique_ptr<MusicPlayer> MakePlayer(const std::string& list) {
        testkit::WriteText(Folder() / "CONFIG.TXT", list);
        auto player = std::make_unique<MusicPlayer>(*device, install.PathText());
        player->tick = FakeClock;
        player->random = FakeDice;
        return player;
    }
    // Lets the device play for about ms milliseconds.
    void PlayFor(int ms) {
        // 441 frames are 10 ms at 44100 Hz, so PlayFor(300) renders 30 blocks; a part of ten
        // milliseconds is dropped.
        std::vector<int16_t> out(441 * 2);
        for (int step = 0; step < ms / 10; ++step) {
            device->Render(out.data(), 441);
        }
    }

    // Declared before the device, so the folder is removed after the device is gone. Streams and
    // players are locals of the test bodies and end before either.
    testkit::TempInstall install;
    std::unique_ptr<platform::AudioDevice> device;
};

TEST_F(DigitalMusic, AStreamKeepsItsRingFullOfTheSongBehindThePlayPosition) {
    const std::vector<uint8_t> song = StereoSong(2.0);
    const std::vector<uint8_t> pcm = Decoded(song);
    WriteSong("theme.mp3", song);
    MusicStream stream(*device, MusicStream::StreamVolumeOf(255));
    ASSERT_TRUE(stream.Open(FolderText(), "theme"));
    EXPECT_EQ(stream.Channel()->Volume(), platform::SilentVolume);

    const uint32_t start = stream.Channel()->WritePosition();
    // Service returns true once the stream is over and can be dropped; false means it goes on.
    ASSERT_FALSE(stream.Service(Clock));
    // Filling begins at the channel's write position, so the ring from there to its end holds the
    // song's first firstRun bytes.
    const uint32_t firstRun = MusicStream::RingBytes - start;
    EXPECT_EQ(RingBytes(stream, start, MusicStream::RingBytes), Slice(pcm, 0, firstRun));

    PlayFor(300);
    const uint32_t play = stream.Channel()->PlayPosition();
    ASSERT_GT(play, 0u);
    // What has been played may be overwritten. The bytes from 0 to the play position now carry the
    // song on from firstRun, which shows that the stream neither skipped nor repeated anything
    // where the ring wraps.
    ASSERT_FALSE(stream.Service(Clock));
    EXPECT_EQ(RingBytes(stream, 0, play), Slice(pcm, firstRun, play));
}

TEST_F(DigitalMusic, AStreamFadesInOverTwoSecondsAndOutOverTwoMore) {
    WriteSong("theme.mp3", StereoSong(0.5));
    MusicStream stream(*device, MusicStream::StreamVolumeOf(128));
    ASSERT_TRUE(stream.Open(FolderText(), "theme.mp3,loop"));
    const int32_t full = MusicStream::StreamVolumeOf(128);
    EXPECT_EQ(full, -1250);

    // Open is given no time, so the first Service, at step 0, starts the fade. It begins 1000
    // below full and gains one unit every two milliseconds: at 1000 ms it stands at full - 1000 +
    // 500. The state changes one step after full loudness is reached, at 2002 ms.
    const struct {
        uint32_t atMs;
        int32_t volume;
        MusicStream::State state;
    } fadeIn[] = {
        {0, full - 1000, MusicStream::State::FadingIn},
        {1000, full - 500, MusicStream::State::FadingIn},
        {2001, full, MusicStream::State::FadingIn},
        {2002, full, MusicStream::State::Playing},
    };
    const uint32_t begin = Clock;
    for (const auto& step : fadeIn) {
        ASSERT_FALSE(stream.Service(begin + step.atMs)) << step.atMs;
        EXPECT_EQ(stream.Channel()->Volume(), step.volume) << step.atMs;
        EXPECT_EQ(stream.GetState(), step.state) << step.atMs;
    }

    const uint32_t stop = begin + 5000;
    stream.BeginStopping(stop);
    // Fading out is ten times as steep as fading in: 10 units every two milliseconds, so 500 ms
    // take off 2500. By 2001 ms the channel is at SilentVolume, and the next step ends the stream.
    ASSERT_FALSE(stream.Service(stop + 500));
    EXPECT_EQ(stream.Channel()->Volume(), full - 2500);
    ASSERT_FALSE(stream.Service(stop + 2001));
    EXPECT_EQ(stream.Channel()->Volume(), platform::SilentVolume);
    EXPECT_TRUE(stream.Service(stop + 2002));
}

TEST_F(DigitalMusic, AShortFileEndsAtOnceUnlessItLoops) {
    const std::vector<uint8_t> song = StereoSong(0.2);
    const std::vector<uint8_t> pcm = Decoded(song);
    // Under half the ring, so that two passes of the looped song can lie in it one after the
    // other.
    ASSERT_LT(pcm.size(), MusicStream::RingBytes / 2);
    WriteSong("short.mp3", song);

    MusicStream once(*device, 0);
    ASSERT_TRUE(once.Open(FolderText(), "short.mp3"));
    // Nothing has been rendered yet: the song runs out while the ring is first being filled, and
    // that alone ends a stream that does not loop.
    EXPECT_TRUE(once.Service(Clock));

    MusicStream looped(*device, 0);
    ASSERT_TRUE(looped.Open(FolderText(), "short.mp3,lop"));
    const uint32_t start = looped.Channel()->WritePosition();
    ASSERT_FALSE(looped.Service(Clock));
    const auto size = static_cast<uint32_t>(pcm.size());
    EXPECT_EQ(RingBytes(looped, start, start + size), pcm);
    // The second pass is compared with a rewound decode because it need not match the first one
    // byte for byte.
    const std::vector<uint8_t> again = Decoded(song, true);
    const auto againSize = static_cast<uint32_t>(again.size());
    EXPECT_EQ(RingBytes(looped, start + size, start + size + againSize), again);
}

TEST_F(DigitalMusic, OnlyMpegFilesInsideTheMusicFolderPlay) {
    WriteSong("track.mp3", StereoSong(0.3));
    // This holds the same kind of MPEG data as track.mp3, so it is the extension that gets it
    // refused.
    WriteSong("track.wav", StereoSong(0.3));
    testkit::WriteText(Folder() / "words.mp3", "no frame in here");
    // A playable song one folder up, so the refusal of the two ".." entries comes from their path
    // and not from a missing file.
    testkit::WriteBytes(install.Path() / "MUSIC" / "outside.mp3", StereoSong(0.3));
    // A name without an extension finds the .mp3 file, and upper or lower case makes no
    // difference. Words without an MPEG frame fail although their name is right.
    const struct {
        const char* entry;
        bool plays;
    } entries[] = {
        {"track", true},           {"TRACK.MP3", true},    {"track.mp3,loop", true},
        {"track.wav", false},      {"missing", false},     {"words.mp3", false},
        {"../outside.mp3", false}, {"..\\outside", false}, {"/etc/passwd.mp3", false},
    };
    for (const auto& entry : entries) {
        MusicStream stream(*device, 0);
        EXPECT_EQ(stream.Open(FolderText(), entry.entry), entry.plays) << entry.entry;
    }
}

TEST_F(DigitalMusic, AListThatIsNoRegularFileWithinItsLimitListsNoSongs) {
    WriteSong("theme.mp3", StereoSong(0.3));
    const std::filesystem::path list = Folder() / "CONFIG.TXT";
    // Opening a pipe nobody writes to would wait for a writer for ever.
    ASSERT_TRUE(platform::MakeNamedPipe(list.string()));
    EXPECT_TRUE(MusicPlayer(*device, install.PathText()).Songs().empty());
    // The pipe has to go before a file is written under its name, as opening the pipe for writing
    // would wait for a reader.
    std::filesystem::remove(list);
    std::string huge = "0 theme.mp3\n";
    // The first line still names a song that exists, so it is the size of 2 MiB that gets the list
    // turned down. The short list written next has the same line and does give its one song.
    huge.resize(2 * 1024 * 1024, '#');
    testkit::WriteText(list, huge);
    EXPECT_TRUE(MusicPlayer(*device, install.PathText()).Songs().empty());
    testkit::WriteText(list, "0 theme.mp3\n");
    EXPECT_EQ(MusicPlayer(*device, install.PathText()).Songs().size(), 1u);
}

TEST_F(DigitalMusic, ThePlayerPicksAFileCrossFadesAndStops) {
    WriteSong("theme.mp3", StereoSong(1.0));
    WriteSong("battle.mp3", StereoSong(1.0));
    auto player = MakePlayer("0 theme\n12 missing.mp3 theme\n20 battle\n");

    EXPECT_FALSE(player->Play(13)) << "not listed";
    Dice = 0;
    EXPECT_FALSE(player->Play(12)) << "the dice picked a missing file";
    Dice = 1;
    ASSERT_TRUE(player->Play(12));
    // Runs the pass a worker would make, as this test starts none. It sets the first stream's fade
    // going at the current clock.
    player->ServiceStreams();

    Clock += 100;
    ASSERT_TRUE(player->Play(20));
    // Starting song 20 does not drop song 12 at once: one stream fades out while the other fades
    // in, and both are counted.
    EXPECT_EQ(player->StreamCount(), 2u);
    EXPECT_TRUE(player->IsPlaying());
    // 2002 ms is the first moment at which a fade-out is over, as the stream's own test shows.
    Clock += 2002;
    player->ServiceStreams();
    EXPECT_EQ(player->StreamCount(), 1u) << "the old stream faded out";
    EXPECT_TRUE(player->IsPlaying());

    // The player no longer counts as playing as soon as it is told to stop, though the stream
    // stays in its list until the fade-out has run.
    player->StopAll();
    EXPECT_FALSE(player->IsPlaying());
    Clock += 2002;
    player->ServiceStreams();
    EXPECT_EQ(player->StreamCount(), 0u);
}

TEST_F(DigitalMusic, SongsButSongZeroNeedTheAccountFeature) {
    WriteSong("theme.mp3", StereoSong(1.0));
    auto player = MakePlayer("0 theme\n5 theme\n");
    // The feature is taken away after the player was made, and given back below with the same
    // player. So it is looked up when a song is played, not once at the start.
    ResetAccountFeatures();
    EXPECT_FALSE(player->Play(5));
    EXPECT_TRUE(player->Play(0));
    AccountFeatures::SetFeatureWord(MusicPlayer::DigitalMusicFeature);
    EXPECT_TRUE(player->Play(5));
}

TEST_F(DigitalMusic, TheWorkerServicesTheStreamsOnItsOwn) {
    WriteSong("short.mp3", StereoSong(0.2));
    auto player = MakePlayer("0 short\n");
    // Takes out the fake clock, so the worker has to finish the stream without the test moving any
    // time.
    player->tick = nullptr;
    ASSERT_TRUE(player->StartWorker());
    ASSERT_TRUE(player->Play(0));
    // The file is shorter than the ring, so the worker's first pass ends the stream.
    for (int wait = 0; wait < 400 && player->StreamCount() != 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(player->StreamCount(), 0u);
}

// Counts the worker's passes. It is raised on the worker's thread and read on the test's, hence
// atomic.
std::atomic<int> ClockReads{0};
uint32_t CountingClock() {
    ++ClockReads;
    return Clock;
}

TEST_F(DigitalMusic, TheWorkerSleepsUntilAStreamStarts) {
    WriteSong("short.mp3", StereoSong(0.2));
    auto player = MakePlayer("0 short\n");
    // The count outlives a test, so it starts again at zero before the counting clock goes in and
    // the worker starts.
    ClockReads = 0;
    player->tick = CountingClock;
    ASSERT_TRUE(player->StartWorker());
    // Each pass of the worker reads the clock; with nothing to play it must not pass at all.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ClockReads.load(), 0);
    ASSERT_TRUE(player->Play(0));
    for (int wait = 0; wait < 400 && ClockReads.load() == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(ClockReads.load(), 0) << "a started stream wakes the worker";
    for (int wait = 0; wait < 400 && player->StreamCount() != 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(player->StreamCount(), 0u);
    // Once the stream has ended the worker goes back to sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The pause before this lets the pass that ended the stream finish, so that a late reading is
    // not taken for a new pass.
    const int settled = ClockReads.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ClockReads.load(), settled);
}

// The worker's passes (one clock reading each) over a span of real time.
int PassesWithin(int ms) {
    const int before = ClockReads.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return ClockReads.load() - before;
}

TEST_F(DigitalMusic, TheWorkerPassesOftenOnlyWhileAStreamFades) {
    WriteSong("theme.mp3", StereoSong(1.0));
    auto player = MakePlayer("0 theme.mp3,loop\n");
    ClockReads = 0;
    player->tick = CountingClock;
    ASSERT_TRUE(player->StartWorker());
    // The clock stands still from here, so the stream stays in its fade however long the test
    // measures it.
    ASSERT_TRUE(player->Play(0));
    // Fading in, the loudness steps every 15 ms: some 40 passes in 600 ms (a loaded machine makes
    // fewer, never more).
    EXPECT_GE(PassesWithin(600), 12);
    // Once the fade is over the song plays at a steady loudness: two or three passes in 600 ms.
    Clock += 2 * MusicStream::FadeSteps + 2;
    // Two steady intervals give the worker time to see the moved clock, end the fade and fall into
    // its slow pace before passes are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * MusicPlayer::SteadyServiceIntervalMs));
    EXPECT_LE(PassesWithin(600), 4);
    // The same level set again, as the main loop does on every pass, does not wake the worker.
    player->SetVolume(255);
    // One pass is allowed, since a regular steady one may happen to fall within these 60 ms.
    EXPECT_LE(PassesWithin(60), 1);
    // A new level and a stop wake it at once.
    const int beforeNewLevel = ClockReads.load();
    player->SetVolume(100);
    // 25 ms is far less than the time between steady passes, so a reading within it points to the
    // new level having woken the worker.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_GT(ClockReads.load(), beforeNewLevel);
    // The clock is not moved again, so the fade-out does not finish and the quick passes last for
    // the whole 600 ms.
    player->StopAll();
    EXPECT_GE(PassesWithin(600), 12) << "the fade-out steps every 15 ms again";
}

} // namespace
