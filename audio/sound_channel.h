#pragma once

#include <cstdint>
#include <span>

namespace platform {
class AudioChannel;
class AudioDevice;
} // namespace platform

// The sample bytes of a sound record after its header, or an empty span when there is no record.
using SoundRecordSource = std::span<const uint8_t> (*)(int32_t soundId);

// One streaming channel of the sound effects: a looped 64 KB ring of mono 16-bit samples at 22048 Hz,
// refilled one 32 KB half at a time from the sound record while the device plays the other half.
class SoundChannel {
  public:
    static constexpr uint32_t RingBytes = 65536;
    static constexpr uint32_t HalfBytes = RingBytes / 2;
    static constexpr int32_t SampleRate = 22048;
    static constexpr int32_t FreeId = 0xFFFF;

    // Creates and starts the ring; a device that refuses the channel leaves it without sound.
    SoundChannel(platform::AudioDevice& device, SoundRecordSource records);
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    bool HasBuffer() const { return ring_ != nullptr; }
    // Starts a sound over whatever the channel played; frequency 0 keeps 22048 Hz.
    void Start(int32_t soundId, int32_t pan, int32_t volume, bool loop, int32_t frequency,
               float volumeFactor);
    // Copies the next half when the play position has left it; frees the channel once both halves
    // hold silence after the end of a sound.
    void Refill();
    // Empties the ring and frees the channel at once.
    void Release();

    int32_t SoundId() const { return soundId_; }
    bool IsFree() const { return soundId_ == FreeId; }
    bool Loops() const { return loop_; }
    float VolumeFactor() const { return volumeFactor_; }
    void SetVolumeFactor(float factor) { volumeFactor_ = factor; }
    // The device loudness of the channel, hundredths of a decibel.
    int32_t DeviceVolume() const;
    void SetDeviceVolume(int32_t volume);
    int32_t Pan() const;
    int32_t Frequency() const;
    void StopBuffer();
    void PlayBuffer();

  private:
    // Copies data into [offset, offset + count) of the ring from the read position on.
    void FillRange(std::span<const uint8_t> data, uint32_t offset, uint32_t count);
    void FillHalf(std::span<const uint8_t> data, uint32_t offset, bool& halfSilent);
    std::span<const uint8_t> FetchData() const;

    platform::AudioDevice& device_;
    SoundRecordSource records_;
    platform::AudioChannel* ring_ = nullptr;
    bool nextHalfFirst_ = true;
    uint32_t readPosition_ = 0;
    uint32_t dataLength_ = 0;
    bool loop_ = false;
    int32_t soundId_ = FreeId;
    bool firstHalfSilent_ = true;
    bool secondHalfSilent_ = true;
    float volumeFactor_ = 1.0F;
};
