/*
 * Plays one sound at a time through a ring buffer that is refilled half by half. Start takes the
 * record's data, sets the channel up and fills the ring ahead of the play position; repeated
 * Refill calls then overwrite the half that has just been heard. The read position links these
 * steps, and the two silence flags tell when the sound has been heard to its end and the channel
 * is free again. If no ring could be created, the methods do nothing or return neutral values.
 */
#include "audio/sound_channel.h"

#include "platform/audio_device.h"

#include <algorithm>

SoundChannel::SoundChannel(platform::AudioDevice& device, SoundRecordSource records)
    : device_(device), records_(records) {
    ring_ = device_.CreateChannel(platform::ChannelFormat{1, SampleRate}, RingBytes);
    if (ring_ != nullptr) {
        ring_->Play();
    }
}

SoundChannel::~SoundChannel() {
    if (ring_ != nullptr) {
        device_.DestroyChannel(ring_);
    }
}

std::span<const uint8_t> SoundChannel::FetchData() const {
    // The data is looked up again for each refill, so no view of it is held between calls.
    std::span<const uint8_t> data = records_ ? records_(soundId_) : std::span<const uint8_t>{};
    // Whole samples only, and never more than the length the sound started with.
    const size_t usable = std::min<size_t>(data.size(), dataLength_) & ~size_t{1};
    return data.first(usable);
}

void SoundChannel::FillRange(std::span<const uint8_t> data, uint32_t offset, uint32_t count) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    while (count > 0) {
        if (readPosition_ >= length) {
            if (!loop_ || length == 0) {
                ring_->Clear(offset, count);
                // Marks the data as used up, which FillHalf reads to tell a silent half.
                readPosition_ = length;
                return;
            }
            readPosition_ = 0; // the loop runs over the whole data
        }
        // Each run stops at the end of the data or of the request. A loop of 1000 bytes at
        // position 900 asked for 300 writes 100, starts over and writes 200.
        const uint32_t run = std::min(count, length - readPosition_);
        ring_->Write(offset, data.subspan(readPosition_, run));
        readPosition_ += run;
        offset = (offset + run) % RingBytes;
        count -= run;
    }
}

void SoundChannel::Start(int32_t soundId, int32_t pan, int32_t volume, bool loop, int32_t frequency,
                         float volumeFactor) {
    if (ring_ == nullptr || soundId < 0 || soundId == FreeId) {
        return;
    }
    std::span<const uint8_t> data = records_ ? records_(soundId) : std::span<const uint8_t>{};
    data = data.first(data.size() & ~size_t{1});
    // Returns before any state changes, so a sound without data leaves the current one playing.
    if (data.empty()) {
        return;
    }
    soundId_ = soundId;
    loop_ = loop;
    // The cap keeps the length and the read position within 32 bits, and the mask keeps the length
    // even.
    dataLength_ = static_cast<uint32_t>(std::min<size_t>(data.size(), UINT32_MAX - 1) & ~size_t{1});
    data = data.first(dataLength_);
    readPosition_ = 0;
    volumeFactor_ = volumeFactor;
    ring_->SetPan(pan);
    ring_->SetVolume(volume);
    ring_->SetFrequency(frequency);
    // Fill from the write position to the end of the half after the one being played, so that the
    // first refill continues the sound instead of overwriting data not heard yet.
    const uint32_t play = ring_->PlayPosition();
    const uint32_t write = ring_->WritePosition();
    const bool playInFirstHalf = play < HalfBytes;
    const uint32_t end = playInFirstHalf ? RingBytes : HalfBytes;
    // When the end lies behind the write position the count runs round the ring. In a ring of 1000
    // bytes with play at 600 and write at 700, the end is 500 and the count 500 + 1000 - 700 =
    // 800.
    const uint32_t count = write < end ? end - write : end + RingBytes - write;
    FillRange(data, write, count);
    // The half being played now is the next to be refilled, once play has left it.
    nextHalfFirst_ = playInFirstHalf;
    firstHalfSilent_ = false;
    secondHalfSilent_ = false;
    if (!ring_->IsPlaying()) {
        ring_->Play();
    }
}

void SoundChannel::FillHalf(std::span<const uint8_t> data, uint32_t offset, bool& halfSilent) {
    // Tested before the fill moves the read position, so a half that gets the last piece of data
    // does not count as silent.
    const bool exhausted = readPosition_ >= data.size();
    halfSilent = exhausted && !(loop_ && !data.empty());
    FillRange(data, offset, HalfBytes);
}

void SoundChannel::Refill() {
    if (ring_ == nullptr || IsFree()) {
        return;
    }
    const std::span<const uint8_t> data = FetchData();
    if (data.empty()) {
        return;
    }
    if (!ring_->IsPlaying()) {
        ring_->Play();
    }
    const uint32_t play = ring_->PlayPosition();
    // One half at most is filled per call, when play has crossed into the other. Calls must come
    // more often than a half takes to play, or a crossing goes unnoticed and old data sounds
    // again.
    if (play >= HalfBytes && nextHalfFirst_) {
        FillHalf(data, 0, firstHalfSilent_);
        nextHalfFirst_ = false;
    } else if (play < HalfBytes && !nextHalfFirst_) {
        FillHalf(data, HalfBytes, secondHalfSilent_);
        nextHalfFirst_ = true;
    }
    // Both halves are silent only after the half with the last data has been played and
    // overwritten, so the ending is not cut off.
    if (firstHalfSilent_ && secondHalfSilent_) {
        loop_ = false;
        soundId_ = FreeId;
        ring_->SetFrequency(0);
    }
}

void SoundChannel::Release() {
    soundId_ = FreeId;
    loop_ = false;
    readPosition_ = 0;
    dataLength_ = 0;
    // The flags describe the ring as cleared below; Start sets them anew for the next sound.
    firstHalfSilent_ = true;
    secondHalfSilent_ = true;
    nextHalfFirst_ = true;
    if (ring_ != nullptr) {
        ring_->Clear(0, RingBytes);
        ring_->SetFrequency(0);
    }
}

int32_t SoundChannel::DeviceVolume() const {
    return ring_ != nullptr ? ring_->Volume() : platform::SilentVolume;
}

void SoundChannel::SetDeviceVolume(int32_t volume) {
    if (ring_ != nullptr) {
        ring_->SetVolume(volume);
    }
}

int32_t SoundChannel::Pan() const {
    return ring_ != nullptr ? ring_->Pan() : 0;
}

int32_t SoundChannel::Frequency() const {
    return ring_ != nullptr ? ring_->Frequency() : 0;
}

// Stops the ring but keeps the sound and its position. While the channel holds a sound with data,
// the next Refill starts the ring again.
void SoundChannel::StopBuffer() {
    if (ring_ != nullptr) {
        ring_->Stop();
    }
}

void SoundChannel::PlayBuffer() {
    if (ring_ != nullptr) {
        ring_->Play();
    }
}
