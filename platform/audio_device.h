#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

// Loudness and balance in hundredths of a decibel.
constexpr int32_t SilentVolume = -10000;
constexpr int32_t FullVolume = 0;
constexpr int32_t PanLeft = -10000;
constexpr int32_t PanRight = 10000;

// The layout of a channel's ring: signed 16-bit samples, mono or interleaved stereo.
struct ChannelFormat {
    int32_t channels = 1;
    int32_t sampleRate = 22048;
    uint32_t BlockBytes() const { return static_cast<uint32_t>(channels) * 2; }
};

// One streaming channel: a ring of sample bytes that the device plays over and over while it is
// playing. The program writes ahead of the play position and the mixer reads behind the write
// position; nothing else is shared, so the data need no lock.
//
// Thread rules:
// - One producer thread owns a channel's data (the main thread for sound effects, a decoding worker
//   for a music stream). It writes only into the free part of the ring, from WritePosition() up to
//   PlayPosition(), going round the end; the bytes from the play position to the write position
//   are being played and must not change.
// - Volume, pan, frequency, play, stop and the positions are atomic and may be called from any
//   thread.
// - Channels are created and destroyed through the device (CreateChannel, DestroyChannel), which
//   excludes the mixer meanwhile; a channel must not be used after its DestroyChannel.
class AudioChannel {
  public:
    AudioChannel(ChannelFormat format, uint32_t ringBytes, uint32_t guardBytes);

    ChannelFormat Format() const { return format_; }
    uint32_t RingBytes() const { return static_cast<uint32_t>(ring_.size()); }

    // The byte the mixer reads next, and the first byte the producer may write; both block-aligned
    // and inside the ring. The write position runs a fixed guard ahead of the play position.
    uint32_t PlayPosition() const;
    uint32_t WritePosition() const;
    // Moves the play position (block-aligned, taken modulo the ring).
    void SetPlayPosition(uint32_t offset);

    // Copies bytes into the ring from offset on, going round the end; zeros for Clear.
    void Write(uint32_t offset, std::span<const uint8_t> bytes);
    void Clear(uint32_t offset, uint32_t count);
    // The ring's bytes from offset on, at most count of them and never past the ring's end, for a
    // producer that decodes straight into the ring.
    std::span<uint8_t> WritableRun(uint32_t offset, uint32_t count);

    // Hundredths of a decibel, SilentVolume to FullVolume; values outside are held inside.
    void SetVolume(int32_t volume);
    int32_t Volume() const { return volume_.load(std::memory_order_relaxed); }
    // Hundredths of a decibel taken off the far side: positive turns towards the right.
    void SetPan(int32_t pan);
    int32_t Pan() const { return pan_.load(std::memory_order_relaxed); }
    // Samples per second the ring is played at; 0 means the format's own rate.
    void SetFrequency(int32_t hertz);
    int32_t Frequency() const;

    // Plays the ring looped from the play position; Stop keeps the position.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_.load(std::memory_order_acquire); }

  private:
    friend class AudioDevice;
    // Adds frames of this channel to a stereo accumulator at the device's rate.
    void MixInto(int32_t* stereo, size_t frames, int32_t outputRate);

    ChannelFormat format_;
    std::vector<uint8_t> ring_;
    uint32_t guardBytes_;
    uint64_t phase_ = 0; // frames into the ring, 32.32 fixed point; the mixer's own
    std::atomic<uint32_t> playPosition_{0};
    std::atomic<int32_t> volume_{FullVolume};
    std::atomic<int32_t> pan_{0};
    std::atomic<int32_t> frequency_{0};
    std::atomic<bool> playing_{false};
    std::atomic<bool> positionMoved_{false};
};

// Something that renders its own samples straight into the mix (a synthesiser). Render runs on the
// mixing thread; it adds to nothing and writes exactly `frames` stereo frames.
class AudioSource {
  public:
    virtual ~AudioSource() = default;
    virtual void Render(int16_t* stereo, size_t frames) = 0;
};

// The one audio output: stereo 16-bit at OutputRate(), the mix of every playing channel and every
// source. The real back end mixes in the sound card's callback; the offline one mixes only when
// Render is called, so tests see exact samples.
class AudioDevice {
  public:
    explicit AudioDevice(int32_t outputRate, uint32_t periodFrames);
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int32_t OutputRate() const { return outputRate_; }

    // A new stopped, silent channel; null once MaxChannels exist.
    AudioChannel* CreateChannel(ChannelFormat format, uint32_t ringBytes);
    void DestroyChannel(AudioChannel* channel);
    static constexpr size_t MaxChannels = 16;

    // Sources are added and removed from the owner's thread; the mixer is excluded meanwhile.
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);

    // The whole output on or off (channels keep their own state).
    void SetOutputPlaying(bool playing);
    bool IsOutputPlaying() const { return outputPlaying_.load(std::memory_order_acquire); }

    // Mixes the next frames of interleaved stereo into out. The real back end calls it from its
    // callback; tests call it directly on an offline device.
    void Render(int16_t* out, size_t frames);

  private:
    int32_t outputRate_;
    uint32_t periodFrames_;
    std::mutex mixLock_;
    std::vector<std::unique_ptr<AudioChannel>> channels_;
    std::vector<AudioSource*> sources_;
    std::vector<int32_t> accumulator_;
    std::vector<int16_t> sourceScratch_;
    std::atomic<bool> outputPlaying_{true};
};

// The sound card through SDL at the asked rate (the card may give another); null when no audio
// device can be opened, which the callers treat as "no sound".
std::unique_ptr<AudioDevice> OpenAudioOutput(int32_t preferredRate);
// A device that mixes only on Render.
std::unique_ptr<AudioDevice> CreateOfflineAudioDevice(int32_t outputRate);

// Linear gain of a loudness in hundredths of a decibel.
float GainOfVolume(int32_t volume);

} // namespace platform
