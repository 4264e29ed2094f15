/*
 * Feeds sample patterns to a MovieSound and compares them with what an offline device plays. The
 * fixture's Play alternates rendering with feeding, since the sound has to be fed again and again
 * to move what is waiting into its ring. The first two tests find where the pattern starts in the
 * output and compare from there; the last renders nothing and looks at how much is kept.
 */
#include "audio/movie_sound.h"
#include "platform/audio_device.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t Rate = 22050;

// A pattern no sound repeats by chance: a slow ramp with a step at every sample.
std::vector<int16_t> Pattern(size_t from, size_t count) {
    std::vector<int16_t> samples;
    for (size_t i = from; i < from + count; ++i) {
        samples.push_back(static_cast<int16_t>(static_cast<int>(i % 4001) - 2000));
    }
    return samples;
}

class MovieSoundOutput : public ::testing::Test {
  protected:
    // Plays ms milliseconds, feeding the sound between periods as the movie's frames would; the
    // left channel of what was heard.
    std::vector<int16_t> Play(MovieSound& sound, int ms, const std::vector<int16_t>& first = {}) {
        std::vector<int16_t> heard;
        // 22050 / 100 gives 220 frames, just under 10 ms, so 3500 ms yield 350 * 220 = 77000
        // samples per channel.
        constexpr size_t Frames = Rate / 100;
        std::vector<int16_t> out(2 * Frames);
        sound.Feed(first);
        for (int step = 0; step < ms / 10; ++step) {
            device->Render(out.data(), Frames);
            for (size_t i = 0; i < out.size(); i += 2) {
                heard.push_back(out[i]);
            }
            // Brings no new samples but gives the sound its turn to pass on those still waiting.
            // Without it, sound longer than the ring would not be heard to its end.
            sound.Feed({});
        }
        return heard;
    }

    std::unique_ptr<platform::AudioDevice> device = platform::CreateOfflineAudioDevice(Rate);
};

TEST_F(MovieSoundOutput, SoundLongerThanTheRingPlaysWholeAndInOrder) {
    MovieSound sound(*device, 1, Rate);
    const std::vector<int16_t> fed = Pattern(0, 3 * Rate);
    const std::vector<int16_t> heard = Play(sound, 3500, fed);
    size_t start = 0;
    while (start < heard.size() && heard[start] != fed[0]) {
        ++start;
    }
    ASSERT_LT(start, static_cast<size_t>(Rate / 10)) << "the sound starts within the guard";
    // The end of the range stays inside heard: start is below 2205 and the pattern has 66150
    // samples, together less than the 77000 played.
    const std::vector<int16_t> played(heard.begin() + static_cast<ptrdiff_t>(start),
                                      heard.begin() + static_cast<ptrdiff_t>(start + fed.size()));
    EXPECT_EQ(played, fed);
    // Everything fed has left the queue, so nothing is held back once it has been heard.
    EXPECT_EQ(sound.Waiting(), 0u);
}

TEST_F(MovieSoundOutput, ARunDrySoundFallsSilentAndResumesWithTheNextBurst) {
    MovieSound sound(*device, 1, Rate);
    const std::vector<int16_t> burst = Pattern(1000, Rate / 5);
    const std::vector<int16_t> firstHeard = Play(sound, 1500, burst);
    // The last half second follows the burst by a second: nothing old comes round again.
    const std::vector<int16_t> tail(firstHeard.end() - Rate / 2, firstHeard.end());
    EXPECT_EQ(tail, std::vector<int16_t>(Rate / 2, 0));

    const std::vector<int16_t> next = Pattern(7, Rate / 5);
    // The same MovieSound is used again after falling silent, so this burst has to be placed anew
    // and not where the first one stopped.
    const std::vector<int16_t> heard = Play(sound, 500, next);
    size_t start = 0;
    while (start < heard.size() && heard[start] != next[0]) {
        ++start;
    }
    ASSERT_LT(start + next.size(), heard.size());
    EXPECT_EQ(std::vector<int16_t>(heard.begin() + static_cast<ptrdiff_t>(start),
                                   heard.begin() + static_cast<ptrdiff_t>(start + next.size())),
              next);
}

TEST_F(MovieSoundOutput, SoundNobodyPlaysIsKeptForAFewSecondsAtMost) {
    MovieSound sound(*device, 2, Rate);
    // Ten seconds in stereo are fed with no rendering at all. Waiting counts the samples of both
    // channels, hence the factor of two in the limit.
    sound.Feed(std::vector<int16_t>(2 * Rate * 10, 100));
    EXPECT_LE(sound.Waiting(), 2u * Rate * MovieSound::MaxWaitingSeconds);
}

} // namespace
