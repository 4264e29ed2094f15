#pragma once

#include "audio/stream_source.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class AudioChannel;
class AudioDevice;
} // namespace platform

// One song file streamed into a looped 128 KB ring that a worker refills every few milliseconds,
// fading in when it starts and out when it stops. The player's lock guards every call but the
// constructor.
class MusicStream {
  public:
    enum class State { Playing, FadingIn, Stopping };
    static constexpr uint32_t RingBytes = 131072;
    static constexpr int32_t OutputRate = 44100;
    static constexpr uint32_t UnsetTick = 0xFFFFFFFF;
    // A fade lasts 1000 steps of 2 ms.
    static constexpr uint32_t FadeSteps = 1000;

    // The device loudness of a player volume 0..255: -25 dB at 0 to -0.1 dB at 255.
    static int32_t StreamVolumeOf(int32_t playerVolume);

    MusicStream(platform::AudioDevice& device, int32_t streamVolume);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Opens the entry's file under the folder and its ring; false when it can't be played.
    bool Open(const std::string& folder, const std::string& entry);
    // Fills the ring up to the play position and sets the loudness for the state; true when the
    // stream has ended (its file ran out or its fade-out finished) and is to be deleted.
    bool Service(uint32_t now);

    // Starts the fade-out from now.
    void BeginStopping(uint32_t now);
    State GetState() const { return state_; }
    void SetStreamVolume(int32_t volume);
    int32_t StreamVolume() const { return streamVolume_; }
    platform::AudioChannel* Channel() { return channel_; }

  private:
    // Fills [writePosition_, target) of the ring; false when the source ran out.
    bool Fill(uint32_t target);
    int32_t VolumeFor(uint32_t now);

    platform::AudioDevice& device_;
    platform::AudioChannel* channel_ = nullptr;
    std::unique_ptr<StreamSource> source_;
    State state_ = State::FadingIn;
    int64_t writePosition_ = -1;
    uint32_t fadeTick_ = UnsetTick;
    int32_t streamVolume_;
};
