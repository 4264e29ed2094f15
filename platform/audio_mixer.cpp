/*
 * Mixes looping sample rings and self-rendering sources into one 16-bit stereo stream. A producer
 * fills a channel's ring ahead of the play position, while Render, under the device lock, lets
 * each channel resample itself into a 32-bit accumulator, adds the sources and clamps the sum at
 * the end. Volume, pan, rate and position reach the mixer through atomics, so setting them never
 * waits for a pass. Creating or destroying channels and changing the source list take the same
 * lock as Render, so they wait for a running pass to finish.
 */
#include "platform/audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr int64_t FixedOne = int64_t{1} << 32;
// Gains are applied as 1.15 fixed point so the inner loop stays in integers.
constexpr int32_t GainOne = 1 << 15;

// Full volume gives 32768 and -2000 gives 3277; the quietest levels above SilentVolume also round
// to 0.
int32_t GainFixed(int32_t volume) {
    return static_cast<int32_t>(std::lround(GainOfVolume(volume) * GainOne));
}

int16_t Saturate(int32_t sample) {
    return static_cast<int16_t>(std::clamp(sample, -32768, 32767));
}

// The offset counts samples, then bytes: frame 3, channel 1 of a stereo ring starts at byte (3 * 2
// + 1) * 2 = 14. The copy avoids reading the byte ring through an int16_t pointer.
int32_t SampleAt(const uint8_t* ring, uint32_t frame, int32_t channel, int32_t channels) {
    int16_t sample;
    std::memcpy(&sample, ring + (static_cast<size_t>(frame) * channels + channel) * 2, 2);
    return sample;
}

} // namespace

// Dividing by 2000 turns hundredths of a decibel into a power of ten for amplitude: -2000 is -20
// dB, a gain of 0.1. SilentVolume is cut to exactly 0, as the formula would still give 0.00001,
// and values above 0 never amplify.
float GainOfVolume(int32_t volume) {
    if (volume <= SilentVolume) {
        return 0.0F;
    }
    return std::pow(10.0F, static_cast<float>(std::min(volume, 0)) / 2000.0F);
}

// The ring is cut down to whole blocks, so 1001 bytes of stereo become 1000. The guard is held to
// half the ring, which leaves the producer room to write in a short ring; it uses ring_'s size, so
// ring_ must stay declared before guardBytes_.
AudioChannel::AudioChannel(ChannelFormat format, uint32_t ringBytes, uint32_t guardBytes)
    : format_(format), ring_(ringBytes / format.BlockBytes() * format.BlockBytes(), 0),
      guardBytes_(std::min(guardBytes / format.BlockBytes() * format.BlockBytes(),
                           static_cast<uint32_t>(ring_.size()) / 2)) {}

uint32_t AudioChannel::PlayPosition() const {
    return playPosition_.load(std::memory_order_acquire);
}

uint32_t AudioChannel::WritePosition() const {
    if (ring_.empty()) {
        return 0;
    }
    return (PlayPosition() + guardBytes_) % RingBytes();
}

void AudioChannel::SetPlayPosition(uint32_t offset) {
    if (ring_.empty()) {
        return;
    }
    // Wraps first, then rounds down to a block: in a stereo ring of 4096 bytes, 4103 becomes 7 and
    // then 4.
    offset = offset % RingBytes() / format_.BlockBytes() * format_.BlockBytes();
    playPosition_.store(offset, std::memory_order_release);
    // Set after the position is stored, so a mixer that sees the flag also sees the new position.
    positionMoved_.store(true, std::memory_order_release);
}

void AudioChannel::Write(uint32_t offset, std::span<const uint8_t> bytes) {
    const size_t size = ring_.size();
    if (size == 0) {
        return;
    }
    size_t at = offset % size;
    while (!bytes.empty()) {
        // In a ring of 1000 bytes, 300 bytes at offset 900 go as 100 up to the end and 200 from
        // the start. Input longer than the ring keeps going round and overwrites its own earlier
        // bytes.
        const size_t run = std::min(bytes.size(), size - at);
        std::memcpy(ring_.data() + at, bytes.data(), run);
        bytes = bytes.subspan(run);
        at = 0;
    }
}

void AudioChannel::Clear(uint32_t offset, uint32_t count) {
    const size_t size = ring_.size();
    if (size == 0) {
        return;
    }
    size_t at = offset % size;
    // More than one full round would only zero the same bytes again.
    size_t left = std::min<size_t>(count, size);
    while (left > 0) {
        const size_t run = std::min(left, size - at);
        std::memset(ring_.data() + at, 0, run);
        left -= run;
        at = 0;
    }
}

// Unlike Write, this does not wrap the offset: at or past the end the run is empty, and a producer
// that needs more than the run asks again from offset 0.
std::span<uint8_t> AudioChannel::WritableRun(uint32_t offset, uint32_t count) {
    if (offset >= ring_.size()) {
        return {};
    }
    return std::span<uint8_t>(ring_).subspan(offset, std::min<size_t>(count, ring_.size() - offset));
}

void AudioChannel::SetVolume(int32_t volume) {
    volume_.store(std::clamp(volume, SilentVolume, FullVolume), std::memory_order_relaxed);
}

void AudioChannel::SetPan(int32_t pan) {
    pan_.store(std::clamp(pan, PanLeft, PanRight), std::memory_order_relaxed);
}

void AudioChannel::SetFrequency(int32_t hertz) {
    // A negative rate becomes 0 and so selects the format's own rate.
    frequency_.store(std::clamp(hertz, 0, 200000), std::memory_order_relaxed);
}

int32_t AudioChannel::Frequency() const {
    const int32_t hertz = frequency_.load(std::memory_order_relaxed);
    return hertz == 0 ? format_.sampleRate : hertz;
}

void AudioChannel::Play() {
    playing_.store(true, std::memory_order_release);
}

void AudioChannel::Stop() {
    playing_.store(false, std::memory_order_release);
}

// Adds to the accumulator rather than overwriting it, so channels can be mixed in any order. It
// runs under the device lock, and phase_ is touched nowhere else.
void AudioChannel::MixInto(int32_t* stereo, size_t frames, int32_t outputRate) {
    const uint32_t ringFrames = RingBytes() / format_.BlockBytes();
    // A stopped channel leaves phase_ and the moved flag alone, so a position set meanwhile takes
    // effect on the first pass after Play.
    if (ringFrames == 0 || !IsPlaying()) {
        return;
    }
    if (positionMoved_.exchange(false, std::memory_order_acq_rel)) {
        phase_ = static_cast<uint64_t>(PlayPosition() / format_.BlockBytes()) << 32;
    }
    const int32_t volume = Volume();
    const int32_t pan = Pan();
    const int32_t gain = GainFixed(volume);
    // Pan only weakens the far side: at full volume, pan 2000 gives left 32768 * 3277 / 32768 =
    // 3277 and leaves right at 32768.
    const int32_t gainLeft = pan > 0 ? gain * GainFixed(-pan) / GainOne : gain;
    const int32_t gainRight = pan < 0 ? gain * GainFixed(pan) / GainOne : gain;
    // Ring frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz steps by half a
    // frame, 1 << 31.
    const uint64_t step = static_cast<uint64_t>(Frequency()) * FixedOne / static_cast<uint64_t>(outputRate);
    const uint64_t wrap = static_cast<uint64_t>(ringFrames) << 32;
    const uint8_t* ring = ring_.data();
    const int32_t channels = format_.channels;
    uint64_t phase = phase_ % wrap;
    if (gain != 0) {
        for (size_t i = 0; i < frames; ++i) {
            const uint32_t frame = static_cast<uint32_t>(phase >> 32);
            // The last frame blends into the first, so the loop has no jump of its own at the
            // seam.
            const uint32_t next = frame + 1 == ringFrames ? 0 : frame + 1;
            // The top 15 bits of the fractional part. Halfway between samples 100 and 200 it is
            // 16384, giving 100 + 100 * 16384 / 32768 = 150. With 15 bits even the widest
            // difference, 65535 * 32767, still fits in int32_t.
            const int32_t fraction = static_cast<int32_t>((phase >> 17) & 0x7FFF);
            int32_t left = SampleAt(ring, frame, 0, channels);
            left += (SampleAt(ring, next, 0, channels) - left) * fraction / GainOne;
            int32_t right = left;
            if (channels == 2) {
                right = SampleAt(ring, frame, 1, channels);
                right += (SampleAt(ring, next, 1, channels) - right) * fraction / GainOne;
            }
            stereo[2 * i] += left * gainLeft / GainOne;
            stereo[2 * i + 1] += right * gainRight / GainOne;
            phase += step;
            if (phase >= wrap) {
                phase -= wrap;
            }
        }
    } else {
        // A muted channel skips the sample work but still advances, so it is at the right place
        // when its volume returns.
        phase = (phase + step * frames) % wrap;
    }
    phase_ = phase;
    // A SetPlayPosition that raced with this pass wins: it is picked up on the next one.
    if (!positionMoved_.load(std::memory_order_acquire)) {
        // Published after the pass has read its samples, so the producer gets these bytes back
        // only once the mixer is done with them.
        playPosition_.store(static_cast<uint32_t>(phase >> 32) * format_.BlockBytes(),
                            std::memory_order_release);
    }
}

// The lower limit on the rate also keeps it from being zero where the guard and the mixing step
// divide by it.
AudioDevice::AudioDevice(int32_t outputRate, uint32_t periodFrames)
    : outputRate_(std::max(outputRate, 1000)), periodFrames_(std::max<uint32_t>(periodFrames, 64)) {}

AudioDevice::~AudioDevice() = default;

AudioChannel* AudioDevice::CreateChannel(ChannelFormat format, uint32_t ringBytes) {
    format.channels = std::clamp(format.channels, 1, 2);
    format.sampleRate = std::max(format.sampleRate, 1000);
    // The mixer reads at most one period ahead, at up to twice the ring's own rate.
    const uint64_t guardFrames =
        2ULL * periodFrames_ * static_cast<uint64_t>(format.sampleRate) / static_cast<uint64_t>(outputRate_) +
        2;
    // Built before the lock is taken, so allocating the ring does not hold up the mixer; at the
    // channel limit it is simply freed again. For mono 22048 Hz on a 44100 Hz device with
    // 512-frame periods, the guard is 511 + 2 = 513 frames, or 1026 bytes.
    auto channel = std::make_unique<AudioChannel>(format, ringBytes,
                                                  static_cast<uint32_t>(guardFrames * format.BlockBytes()));
    std::lock_guard lock(mixLock_);
    if (channels_.size() >= MaxChannels) {
        return nullptr;
    }
    channels_.push_back(std::move(channel));
    return channels_.back().get();
}

// Frees the channel; a pointer not in the list changes nothing.
void AudioDevice::DestroyChannel(AudioChannel* channel) {
    std::lock_guard lock(mixLock_);
    std::erase_if(channels_, [channel](const auto& owned) { return owned.get() == channel; });
}

// Adding a source twice keeps one entry, so it is not rendered twice per pass. The device does not
// own it: the caller must remove it before destroying it.
void AudioDevice::AddSource(AudioSource* source) {
    std::lock_guard lock(mixLock_);
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        sources_.push_back(source);
    }
}

void AudioDevice::RemoveSource(AudioSource* source) {
    std::lock_guard lock(mixLock_);
    std::erase(sources_, source);
}

void AudioDevice::SetOutputPlaying(bool playing) {
    outputPlaying_.store(playing, std::memory_order_release);
}

void AudioDevice::Render(int16_t* out, size_t frames) {
    // Held for the whole pass, including each source's Render, which therefore must not call back
    // into functions that take this lock.
    std::lock_guard lock(mixLock_);
    if (!IsOutputPlaying()) {
        // Channels are not advanced while the output is off, so they resume where they were.
        std::fill(out, out + 2 * frames, int16_t{0});
        return;
    }
    // The buffers only grow, so once the largest request has been seen no pass allocates; a
    // smaller one uses just the front part.
    if (accumulator_.size() < 2 * frames) {
        accumulator_.resize(2 * frames);
        sourceScratch_.resize(2 * frames);
    }
    std::fill(accumulator_.begin(), accumulator_.begin() + static_cast<ptrdiff_t>(2 * frames), 0);
    for (auto& channel : channels_) {
        channel->MixInto(accumulator_.data(), frames, outputRate_);
    }
    for (AudioSource* source : sources_) {
        source->Render(sourceScratch_.data(), frames);
        for (size_t i = 0; i < 2 * frames; ++i) {
            accumulator_[i] += sourceScratch_[i];
        }
    }
    for (size_t i = 0; i < 2 * frames; ++i) {
        // Clamping waits until everything is summed, so loud parts that cancel out are not
        // clipped: 30000 + 10000 - 15000 comes out as 25000.
        out[i] = Saturate(accumulator_[i]);
    }
}

// The 512 frames serve only to size the channels' guard; Render takes its own frame count.
std::unique_ptr<AudioDevice> CreateOfflineAudioDevice(int32_t outputRate) {
    return std::make_unique<AudioDevice>(outputRate, 512);
}

} // namespace platform
