/*
 * Tests sound effects and ambient loops by rendering them through an offline device and measuring
 * the samples, and checks the placement and loudness arithmetic on its own. Records come from a
 * map the tests fill and random numbers from a scripted queue, so that channel choice, pitch and
 * output are repeatable. A test stores records, starts sounds, then alternates rendering with
 * UpdateSound, which refills the channels and moves the fades. Channels and sound state are shared
 * by the process, so the fixture rebuilds them for each test.
 */
#include "audio/audio_hooks_install.h"
#include "audio/audio_services.h"
#include "audio/server_sounds.h"
#include "audio/sound_device.h"
#include "audio/sound_device_owner.h"
#include "audio/sound_effects.h"
#include "core/hook_tables.h"
#include "platform/audio_device.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <numbers>
#include <vector>

namespace {

constexpr int32_t Rate = SoundChannel::SampleRate;

std::map<int32_t, std::vector<uint8_t>>& Records() {
    static std::map<int32_t, std::vector<uint8_t>> records;
    return records;
}

// The span points into the stored vector, so a record must not be replaced or cleared while a
// channel may still read it. Adding other ids is fine, because map entries don't move. An unknown
// id gives an empty span, which PlaySoundEffect refuses.
std::span<const uint8_t> FakeRecord(int32_t id) {
    auto found = Records().find(id);
    if (found == Records().end()) {
        return {};
    }
    return found->second;
}

std::deque<int>& Dice() {
    static std::deque<int> dice;
    return dice;
}

// Takes the scripted values in order, one per call, and gives 0 once they run out, so a test need
// only script the numbers it cares about.
int ScriptedRandom() {
    if (Dice().empty()) {
        return 0;
    }
    const int value = Dice().front();
    Dice().pop_front();
    return value;
}

// Builds a mono record of 16-bit samples, two bytes per frame, in the machine's own byte order.
std::vector<uint8_t> Samples(size_t frames, auto sampleAt) {
    std::vector<uint8_t> bytes(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<int16_t>(sampleAt(i));
        std::memcpy(bytes.data() + 2 * i, &sample, 2);
    }
    return bytes;
}

// Starts at phase 0, so the very first sample is 0 and can't be told from the silence before it.
std::vector<uint8_t> Tone(double hertz, size_t frames, double peak = 16000) {
    return Samples(frames, [&](size_t i) {
        return std::lround(peak * std::sin(2 * std::numbers::pi * hertz * i / Rate));
    });
}

class SoundEffects : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        Records().clear();
        Dice().clear();
        // The device runs at the channels' own rate, which lets tests compare the output sample by
        // sample.
        InstallSoundDevice(platform::CreateOfflineAudioDevice(Rate));
        Fresh();
    }
    void TearDown() override {
        ResetProcessState();
        InstallSoundDevice(nullptr);
    }
    // The old channels go before the state is reset, and the two functions are set after Reset so
    // that it can't undo them. Tests also call this midway to get a full set of free channels.
    static void Fresh() {
        DestroySoundChannels();
        SoundState& state = TheSoundState();
        state.Reset();
        state.records = FakeRecord;
        state.random = ScriptedRandom;
        CreateSoundChannels();
    }
    static SoundChannel& Channel(int32_t index) { return *TheSoundState().channels[index]; }

    // Plays the output for a number of frames, feeding the channels between device periods as the
    // main loop would.
    std::vector<int16_t> Run(size_t frames) {
        std::vector<int16_t> left;
        std::vector<int16_t> out(2 * 512);
        // Output comes in blocks of 512, so the length is rounded up: Run(1000) renders and
        // returns 1024 frames. One UpdateSound follows each block, which also sets how far a fade
        // moves during a run.
        for (size_t done = 0; done < frames; done += 512) {
            TheDirectSound()->Render(out.data(), 512);
            for (size_t i = 0; i < 512; ++i) {
                left.push_back(out[2 * i]);
            }
            UpdateSound();
        }
        return left;
    }

    static int32_t Peak(std::span<const int16_t> samples) {
        int32_t peak = 0;
        for (int16_t s : samples) {
            // Widened before abs, since -32768 has no positive counterpart in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
        }
        return peak;
    }
};

TEST_F(SoundEffects, AToneIsMixedAtItsFrequencyAndLevelAndItsChannelIsFreedAfterTwoSilentHalves) {
    Records()[100] = Tone(689.0, 8192); // shorter than one half
    // As the tests use them, the arguments after the id are pan, volume, loop flag, pitch spread
    // and whether a second copy of a playing sound is allowed. The result is the channel index, or
    // -1.
    EXPECT_EQ(PlaySoundEffect(100, 0, 0, 0, 0, 0), 0);
    const std::vector<int16_t> mixed = Run(Rate);
    int crossings = 0;
    size_t first = 0;
    while (mixed[first] == 0) {
        ++first;
    }
    for (size_t i = first + 1; i < first + 8192; ++i) {
        crossings += mixed[i - 1] < 0 && mixed[i] >= 0 ? 1 : 0;
    }
    // At 22048 Hz, 689 Hz has a period of 32 samples, so 8192 samples hold 256 periods. One
    // crossing more or less shifts the result by about 2.7 Hz, so the tolerance allows for two.
    EXPECT_NEAR(crossings * static_cast<double>(Rate) / 8192, 689.0, 6.0);
    EXPECT_NEAR(Peak(std::span(mixed).subspan(first, 8192)), 16000, 10);
    EXPECT_EQ(Peak(std::span(mixed).subspan(first + 8192)), 0) << "silence after the sound";
    Run(2 * Rate);
    EXPECT_TRUE(Channel(0).IsFree());
    EXPECT_EQ(Channel(0).Frequency(), Rate);
}

TEST_F(SoundEffects, ARecordLongerThanTheRingStreamsWholeAndInOrder) {
    // A ramp that is never zero, odd-sized: the last odd byte is cut, every whole sample plays once.
    std::vector<uint8_t> record =
        Samples(50000, [](size_t i) { return 1 + static_cast<int32_t>(i % 30000); });
    record.push_back(0x7F);
    Records()[7] = record;
    ASSERT_EQ(PlaySoundEffect(7, 0, 0, 0, 0, 0), 0);
    const std::vector<int16_t> mixed = Run(3 * 65536);
    std::vector<int16_t> heard;
    for (int16_t s : mixed) {
        // The ramp has no zeros, so a zero in the output can only be silence around the sound.
        if (s != 0) {
            heard.push_back(s);
        }
    }
    ASSERT_EQ(heard.size(), 50000U);
    for (size_t i = 0; i < heard.size(); ++i) {
        // Neighbouring samples differ, so a block that is lost, repeated or out of order shows up
        // at its first wrong index.
        ASSERT_EQ(heard[i], 1 + static_cast<int32_t>(i % 30000)) << i;
    }
    EXPECT_TRUE(Channel(0).IsFree());
}

TEST_F(SoundEffects, ALoopingSoundGoesOnUntilItsChannelIsReused) {
    Records()[5] = Tone(689.0, 1000);
    ASSERT_EQ(PlaySoundEffect(5, 0, 0, 1, 0, 0), 0);
    const std::vector<int16_t> mixed = Run(4 * Rate);
    // The record is only 1000 frames long, so sound in the last second of four means it has been
    // repeating.
    EXPECT_GT(Peak(std::span(mixed).last(Rate)), 15000);
    EXPECT_EQ(Channel(0).SoundId(), 5);
}

TEST_F(SoundEffects, RefusesWhatCannotPlay) {
    Records()[1339] = Tone(500, 100);
    Records()[3] = {1};            // one byte after the header: no whole sample
    Records()[4] = Tone(500, 100); // playable
    struct Case {
        int32_t id;
        int32_t expected;
    };
    // 1339 has a playable record and is refused for its number alone; 2 has no record at all.
    for (const Case c : {Case{1339, -1}, Case{-1, -1}, Case{3, -1}, Case{2, -1}, Case{4, 0}}) {
        EXPECT_EQ(PlaySoundEffect(c.id, 0, 0, 0, 0, 0), c.expected) << c.id;
    }
    TheSoundState().soundOn = false;
    // Sound 4 already holds channel 0. Allowing a second copy makes sure that -1 comes from the
    // switch and not from the rule for sounds already playing.
    EXPECT_EQ(PlaySoundEffect(4, 0, 0, 0, 0, 1), -1);
}

TEST_F(SoundEffects, WithoutAnAudioDeviceNothingPlays) {
    // The channels are destroyed while their device still exists; Fresh then sets up again with
    // none.
    DestroySoundChannels();
    InstallSoundDevice(nullptr);
    Fresh();
    Records()[4] = Tone(500, 100);
    EXPECT_EQ(PlaySoundEffect(4, 0, 0, 0, 0, 0), -1);
    UpdateSound();
    SetAmbientSound(4);
    EXPECT_EQ(TheSoundState().fadeInChannel, -1);
}

TEST_F(SoundEffects, ChoosesTheSameThenAFreeThenTheQuietestChannel) {
    for (int32_t id = 10; id < 20; ++id) {
        Records()[id] = Tone(500, 20000);
    }
    EXPECT_EQ(PlaySoundEffect(10, 0, -500, 0, 0, 0), 0);
    Run(1024);
    const uint32_t before = Channel(0).Pan();
    EXPECT_EQ(PlaySoundEffect(10, 800, 0, 0, 0, 0), 0) << "the same sound is not restarted";
    EXPECT_EQ(Channel(0).Pan(), static_cast<int32_t>(before));
    EXPECT_EQ(PlaySoundEffect(10, 0, 0, 0, 0, 1), 1) << "a duplicate takes a free channel";
    // Entries 1 to 6 go to channels 2 to 7, so channels 2 and 4 get -2000 and channels 6 and 7 get
    // -2500. Channel 0 stays at -500 and channel 1 at 0.
    const int32_t volumes[] = {-500, -2000, -100, -2000, -300, -2500, -2500};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(PlaySoundEffect(11 + i, 0, volumes[i + 1], 0, 0, 0), 2 + i);
    }
    // Channels 6 and 7 are equally quietest; 7 is the ambient fade-in, so 6 is replaced.
    TheSoundState().fadeInChannel = 7;
    EXPECT_EQ(PlaySoundEffect(18, 0, 0, 0, 0, 0), 6);
    TheSoundState().fadeInChannel = -1;
    EXPECT_EQ(PlaySoundEffect(19, 0, 0, 0, 0, 0), 7);
    // Now 2 and 4 are the quietest, equally at -2000.
    EXPECT_EQ(PlaySoundEffect(11, 0, 0, 0, 0, 1), 4) << "ties go to the highest index";
}

TEST_F(SoundEffects, PitchSpreadFollowsTheDice) {
    Records()[9] = Tone(500, 20000);
    struct Case {
        int first, second;
        int32_t hertz;
    };
    // The first number modulo the spread of 10 is a percentage of 22048, cut to a whole number; an
    // odd second number raises the pitch and an even one lowers it. 9 gives 1984, so 24032 or
    // 20064; 25 gives 5 percent, 1102, so 23150.
    for (const Case c : {Case{9, 1, 24032}, Case{9, 2, 20064}, Case{0, 1, 22048}, Case{25, 3, 23150}}) {
        Fresh();
        Dice() = {c.first, c.second};
        const int32_t index = PlaySoundEffect(9, 0, 0, 0, 10, 0);
        ASSERT_EQ(index, 0);
        EXPECT_EQ(Channel(index).Frequency(), c.hertz) << c.first;
    }
    Fresh();
    PlaySoundEffect(9, 0, 0, 0, 0, 0);
    EXPECT_EQ(Channel(0).Frequency(), 22048);
}

// Volume falls by 2500 over 18 tiles and stays there: 9 gives -1250, 1 gives -138. Pan is (dx -
// dy) * 2500 / 36, held to 2500 either way, so 30 gives 2083 while 40, -40 reaches the limit and
// is negated by reverse. The scale changes volume only: 0.5 turns -1250 into -625 and leaves pan
// at 625.
TEST(SoundPlacementRules, VolumeAndPanFollowDistanceAcrossTheScreen) {
    struct Case {
        int32_t dx, dy;
        float scale;
        bool reverse;
        int32_t volume, pan;
    };
    const Case cases[] = {
        {0, 0, 1.0F, false, 0, 0},           {9, 0, 1.0F, false, -1250, 625},
        {0, 9, 1.0F, false, -1250, -625},    {18, 0, 1.0F, false, -2500, 1250},
        {30, 0, 1.0F, false, -2500, 2083},   {18, -18, 1.0F, false, -2500, 2500},
        {40, -40, 1.0F, true, -2500, -2500}, {9, 0, 0.5F, false, -625, 625},
        {1, 0, 1.0F, false, -138, 69},
    };
    for (const Case& c : cases) {
        const SoundPlacement placement = PlaceSound(100 + c.dx, 200 + c.dy, 100, 200, c.scale, c.reverse);
        EXPECT_EQ(placement.volume, c.volume) << c.dx << "," << c.dy;
        EXPECT_EQ(placement.pan, c.pan) << c.dx << "," << c.dy;
    }
}

// The factor scales the height above the floor of -2500, not the volume itself: 0 at 0.5 gives
// 2500 * 0.5 - 2500 = -1250. A factor of 1 changes nothing, and 0 gives the floor.
TEST(SoundLoudness, AttenuationOfTheLoudnessScale) {
    struct Case {
        int32_t volume;
        float factor;
        int32_t expected;
    };
    for (const Case c :
         {Case{-2500, 1.0F, -2500}, Case{-2500, 0.0F, -2500}, Case{0, 1.0F, 0}, Case{0, 0.5F, -1250},
          Case{-1250, 1.0F, -1250}, Case{-2200, 1.0F, -2200}, Case{0, 0.0F, -2500}}) {
        EXPECT_EQ(SoundVolumeToAttenuation(c.volume, c.factor), c.expected) << c.volume << " " << c.factor;
    }
}

TEST_F(SoundEffects, AmbientCrossFadesSwapsAndFreesTheFadedChannel) {
    Records()[30] = Tone(300, 3000);
    Records()[31] = Tone(700, 3000);
    SoundState& state = TheSoundState();
    SetAmbientSound(30);
    EXPECT_EQ(state.ambientId, 30);
    EXPECT_EQ(state.fadeInChannel, 0);
    EXPECT_EQ(Channel(0).DeviceVolume(), -2500);
    // Each update moves a fade by 20, so the 300 from -2500 to -2200 takes 15 updates; the other
    // five show that it stays there.
    for (int i = 0; i < 20; ++i) {
        UpdateSound();
    }
    EXPECT_EQ(state.fadeInVolume, -2200) << "settles 22 dB down";
    EXPECT_EQ(Channel(0).DeviceVolume(), -2200);

    SetAmbientSound(31);
    EXPECT_EQ(state.fadeOutId, 30);
    EXPECT_EQ(state.fadeOutChannel, 0);
    EXPECT_EQ(state.fadeInChannel, 1);
    UpdateSound();
    // Back to the loop that is fading out: the roles swap, nothing restarts.
    SetAmbientSound(30);
    EXPECT_EQ(state.ambientId, 30);
    EXPECT_EQ(state.fadeInChannel, 0);
    EXPECT_EQ(state.fadeOutChannel, 1);
    EXPECT_EQ(state.fadeOutId, 31);
    // Both volumes carry over from the single update before the swap: the old loop had dropped
    // from -2200 to -2220 and the new one had risen from -2500 to -2480.
    EXPECT_EQ(state.fadeInVolume, -2220);
    EXPECT_EQ(state.fadeOutVolume, -2480);

    // The faded loop ends: its channel is free and silent, and stays so.
    Run(512);
    EXPECT_EQ(state.fadeOutChannel, -1);
    EXPECT_TRUE(Channel(1).IsFree());
    EXPECT_FALSE(Channel(1).Loops());
    // 0 asks for no ambient sound: the present loop fades out and nothing takes its place.
    SetAmbientSound(0);
    EXPECT_EQ(state.fadeOutChannel, 0);
    Run(40 * 512);
    EXPECT_TRUE(Channel(0).IsFree());
    EXPECT_EQ(Peak(Run(4 * 512)), 0) << "no loop comes back after its fade";
}

TEST_F(SoundEffects, AmbientThatTakesTheFadingChannelCancelsTheFadeOut) {
    Records()[30] = Tone(300, 3000);
    SoundState& state = TheSoundState();
    SetAmbientSound(30);
    // Fills the other channels at full volume, which leaves the ambient loop, still at -2500, as
    // the quietest.
    for (int32_t i = 1; i < SoundChannelCount; ++i) {
        Records()[40 + i] = Tone(200, 30000);
        PlaySoundEffect(40 + i, 0, 0, 0, 0, 0);
    }
    // Every channel is busy and the old ambient loop is the quietest: the new one takes its channel.
    Records()[50] = Tone(200, 3000);
    SetAmbientSound(50);
    EXPECT_EQ(state.fadeInChannel, 0);
    // The fade-out is forgotten because its channel now belongs to the new loop; left in place, it
    // would go on to silence and free that channel.
    EXPECT_EQ(state.fadeOutChannel, -1);
    EXPECT_EQ(state.fadeOutId, 0);
    EXPECT_EQ(state.fadeOutVolume, -10000);
    EXPECT_EQ(Channel(0).SoundId(), 50);
}

TEST_F(SoundEffects, AFadeOutDisplacedByAnotherChangeIsLetGo) {
    Records()[30] = Tone(300, 3000);
    Records()[31] = Tone(500, 3000);
    SoundState& state = TheSoundState();
    SetAmbientSound(30);
    SetAmbientSound(31);
    ASSERT_EQ(state.fadeOutChannel, 0);
    SetAmbientSound(0);
    EXPECT_EQ(state.fadeOutChannel, 1);
    // There is room for one fade-out only. Sound 31 takes it, so 30 is freed at once; otherwise
    // its loop would play on with nothing left to end it.
    EXPECT_TRUE(Channel(0).IsFree());
    Run(40 * 512);
    EXPECT_EQ(Peak(Run(4 * 512)), 0);
}

TEST_F(SoundEffects, VolumeChangesWorkFromThePresentLoudnessAndSwitchingOffSilences) {
    Records()[60] = Tone(689.0, 3000);
    PlaySoundEffect(60, 0, 0, 1, 0, 0);
    SetSoundVolume(128);
    EXPECT_EQ(Channel(0).DeviceVolume(), SoundVolumeToAttenuation(0, 128 / 255.0F));
    SetSoundVolume(255);
    // The new factor is applied to the level the channel has now, not the one it started with. 128
    // brought it to about -1245, and 255 is a factor of 1, which leaves it there.
    EXPECT_LT(Channel(0).DeviceVolume(), 0) << "quieter than before";
    SetSoundEnabled(false);
    EXPECT_EQ(Peak(Run(2048)), 0);
    EXPECT_EQ(PlaySoundEffect(60, 0, 0, 0, 0, 1), -1);
    SetSoundEnabled(true);
    // The sound is started afresh after switching back on, and the level check is made on this new
    // start.
    PlaySoundEffect(60, 0, 0, 1, 0, 0);
    EXPECT_GT(Peak(Run(8192)), 1000);
}

// As with the music's volume, the sound's is heard at once whoever sets it.
TEST_F(SoundEffects, TheSoundVolumeOptionIsHeardAtOnceWhoeverSetsIt) {
    // SetUp doesn't install the audio hooks, so a test that changes volume through the options
    // does it itself.
    InstallAudioHooks();
    Records()[60] = Tone(689.0, 3000);
    PlaySoundEffect(60, 0, 0, 1, 0, 0);
    SetIntOption(u"SoundVol", 128);
    EXPECT_EQ(Channel(0).DeviceVolume(), SoundVolumeToAttenuation(0, 128 / 255.0F)) << "the program";
    const int32_t before = Channel(0).DeviceVolume();
    ReadOptionText(OptionRowOf(TheOptionValues().soundVol), "64");
    // Compared with the level before and not with an exact figure, because 64 is applied on top of
    // the reduction 128 already made. The state itself keeps the plain option value, 64.
    EXPECT_LT(Channel(0).DeviceVolume(), before) << "a preferences file: quieter at once";
    EXPECT_EQ(TheSoundState().soundVolume, 64);
}

} // namespace
