#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
class AudioChannel;
class AudioDevice;
} // namespace platform

// A movie's sound on one channel of the program's audio output. The movie's samples arrive in
// bursts as its frames are decoded; each Feed writes what fits ahead of the play position and
// silences what has been played, so the channel falls silent rather than repeating old sound when
// the movie runs dry. Main thread only.
class MovieSound {
  public:
    // About a second of sound fits ahead of the play position.
    static constexpr int32_t RingSeconds = 1;
    static constexpr size_t MaxWaitingSeconds = 4;

    // A silent MovieSound when the device refuses a channel.
    MovieSound(platform::AudioDevice& device, int32_t channels, int32_t rate);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    void Feed(const std::vector<int16_t>& samples);
    // Samples received and not yet written into the ring.
    size_t Waiting() const { return waiting_.size() - waitingAt_; }

  private:
    platform::AudioDevice& device_;
    platform::AudioChannel* channel_ = nullptr;
    uint32_t lastPlay_ = 0;
    uint32_t write_ = 0;
    uint32_t ahead_ = 0;
    std::vector<int16_t> waiting_;
    size_t waitingAt_ = 0;
};
