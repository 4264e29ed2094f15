/*
 * Renders audio offline and measures the samples: the peak for level, upward zero crossings for
 * pitch. ToneDevice fills a channel's ring with a sine, the test sets the channel up and plays it,
 * and Render pulls interleaved stereo and splits it into left and right. The play position follows
 * the frames rendered, so it can be checked to the byte. The last test opens the real output
 * instead and accepts that there may be none.
 */
#include "platform/audio_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

using platform::AudioChannel;
using platform::AudioDevice;
using platform::ChannelFormat;

// 22048 is 32 x 689, so a 689 Hz tone has exactly 32 frames per period. The ring's 65536 bytes
// hold 32768 mono 16-bit frames, or 1024 whole periods, so the loop has no jump that would disturb
// the measured pitch.
constexpr int32_t Rate = 22048;
constexpr uint32_t Ring = 65536;

std::vector<uint8_t> SineBytes(double hertz, int32_t rate, size_t frames, int16_t peak) {
    std::vector<uint8_t> bytes(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const auto sample =
            static_cast<int16_t>(std::lround(peak * std::sin(2 * std::numbers::pi * hertz * i / rate)));
        std::memcpy(bytes.data() + 2 * i, &sample, 2);
    }
    return bytes;
}

struct Mix {
    std::vector<int16_t> left, right;
};

Mix Render(AudioDevice& device, size_t frames) {
    std::vector<int16_t> out(2 * frames);
    device.Render(out.data(), frames);
    Mix mix;
    for (size_t i = 0; i < frames; ++i) {
        mix.left.push_back(out[2 * i]);
        mix.right.push_back(out[2 * i + 1]);
    }
    return mix;
}

int32_t Peak(const std::vector<int16_t>& samples) {
    int32_t peak = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    }
    return peak;
}

// Upward zero crossings per second: the frequency of a clean tone.
double Frequency(const std::vector<int16_t>& samples, int32_t rate) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        crossings += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    }
    return crossings * static_cast<double>(rate) / static_cast<double>(samples.size());
}

// The channel is created and destroyed by the device, so its pointer must not be used once the
// device is gone.
struct LoadedTone {
    std::unique_ptr<AudioDevice> device;
    AudioChannel* channel;
};

LoadedTone ToneDevice(int32_t outputRate, double hertz) {
    auto device = platform::CreateOfflineAudioDevice(outputRate);
    AudioChannel* channel = device->CreateChannel(ChannelFormat{1, Rate}, Ring);
    // Ring / 2 frames of two bytes fill the ring completely, leaving no silent stretch.
    channel->Write(0, SineBytes(hertz, Rate, Ring / 2, 16000));
    return {std::move(device), channel};
}

TEST(AudioDevice, PlaysAToneAtItsFrequencyAndLevelAndIsSilentAfterStop) {
    auto [device, channel] = ToneDevice(Rate, 689.0); // 32 frames per period: exact in the ring
    EXPECT_EQ(Peak(Render(*device, 2048).left), 0) << "a new channel is stopped";
    channel->Play();
    const Mix mix = Render(*device, Rate);
    // 22048 frames hold 689 periods, but a tone that starts on zero has no upward crossing at its
    // first sample, so the count can be 688; the tolerance covers that.
    EXPECT_NEAR(Frequency(mix.left, Rate), 689.0, 2.0);
    EXPECT_NEAR(Peak(mix.left), 16000, 10);
    EXPECT_EQ(mix.left, mix.right);
    channel->Stop();
    EXPECT_EQ(Peak(Render(*device, 4096).left), 0);
}

TEST(AudioDevice, ResamplesToTheOutputRateAndFollowsTheChannelFrequency) {
    auto [device, channel] = ToneDevice(44100, 689.0);
    channel->Play();
    EXPECT_NEAR(Frequency(Render(*device, 44100).left, 44100), 689.0, 3.0);
    channel->SetFrequency(Rate * 2);
    EXPECT_EQ(channel->Frequency(), Rate * 2);
    // At twice its own rate the channel runs through the ring twice as fast: 2 x 689 = 1378.
    EXPECT_NEAR(Frequency(Render(*device, 44100).left, 44100), 1378.0, 4.0);
    // Zero selects the rate of the channel's format, not a standstill.
    channel->SetFrequency(0);
    EXPECT_EQ(channel->Frequency(), Rate);
}

TEST(AudioDevice, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        int32_t volume, pan;
        double left, right; // expected peaks
    };
    // The gain is 10^(value / 2000): -600 gives 0.501, -2000 gives 0.1, and -10000 leaves 0.16 of
    // 16000, in effect silence. Pan weakens only the side it turns away from, the left for 2000
    // and the right for -600.
    const Case cases[] = {
        {0, 0, 16000, 16000},   {-600, 0, 16000 * 0.501, 16000 * 0.501}, {-2000, 0, 1600, 1600},
        {0, 2000, 1600, 16000}, {0, -600, 16000, 16000 * 0.501},         {-10000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto [device, channel] = ToneDevice(Rate, 689.0);
        channel->SetVolume(c.volume);
        channel->SetPan(c.pan);
        channel->Play();
        const Mix mix = Render(*device, 4096);
        EXPECT_NEAR(Peak(mix.left), c.left, 20) << c.volume << " " << c.pan;
        EXPECT_NEAR(Peak(mix.right), c.right, 20) << c.volume << " " << c.pan;
    }
}

TEST(AudioDevice, PlayPositionAdvancesAndWrapsAndTheWriteGuardStaysAhead) {
    auto device = platform::CreateOfflineAudioDevice(Rate);
    AudioChannel* channel = device->CreateChannel(ChannelFormat{1, Rate}, Ring);
    channel->Play();
    Render(*device, 1000);
    // Positions count bytes: 1000 mono 16-bit frames are 2000.
    EXPECT_EQ(channel->PlayPosition(), 2000U);
    // Adding Ring first keeps the distance right when the write position has already wrapped.
    const uint32_t guard = (channel->WritePosition() + Ring - channel->PlayPosition()) % Ring;
    EXPECT_GT(guard, 0U);
    EXPECT_LT(guard, Ring / 2);
    // 32778 frames in all, 10 more than the ring holds, so the position is byte 20.
    Render(*device, Ring / 2 - 1000 + 10);
    EXPECT_EQ(channel->PlayPosition(), 20U);
    // An odd offset would split a sample, so it is rounded down to a frame start.
    channel->SetPlayPosition(32769);
    EXPECT_EQ(channel->PlayPosition(), 32768U);
    Render(*device, 1);
    EXPECT_EQ(channel->PlayPosition(), 32770U);
}

TEST(AudioDevice, OutputOffSilencesEverythingAndChannelsAreLimited) {
    auto [device, channel] = ToneDevice(Rate, 689.0);
    channel->Play();
    device->SetOutputPlaying(false);
    EXPECT_EQ(Peak(Render(*device, 2048).left), 0);
    device->SetOutputPlaying(true);
    EXPECT_GT(Peak(Render(*device, 2048).left), 15000);
    // Starts at 1 because ToneDevice has already taken one channel.
    for (size_t i = 1; i < AudioDevice::MaxChannels; ++i) {
        EXPECT_NE(device->CreateChannel(ChannelFormat{2, 44100}, 4096), nullptr);
    }
    EXPECT_EQ(device->CreateChannel(ChannelFormat{1, Rate}, 4096), nullptr);
    device->DestroyChannel(channel);
    EXPECT_NE(device->CreateChannel(ChannelFormat{1, Rate}, 4096), nullptr);
}

TEST(AudioDevice, SourcesAreMixedIn) {
    struct Constant : platform::AudioSource {
        void Render(int16_t* stereo, size_t frames) override {
            std::fill(stereo, stereo + 2 * frames, int16_t{1234});
        }
    } source;
    auto device = platform::CreateOfflineAudioDevice(Rate);
    device->AddSource(&source);
    EXPECT_EQ(Render(*device, 16).right.back(), 1234);
    device->RemoveSource(&source);
    EXPECT_EQ(Render(*device, 16).right.back(), 0);
}

TEST(AudioDevice, TheRealOutputOpensOrReportsNoneWithoutFailing) {
    // Under the dummy driver a device opens and mixes on its own thread; with no driver it is null.
    auto device = platform::OpenAudioOutput(Rate);
    if (device) {
        EXPECT_EQ(device->OutputRate(), Rate);
        EXPECT_NE(device->CreateChannel(ChannelFormat{1, Rate}, Ring), nullptr);
    }
}

} // namespace
