#include "audio/movie_sound.h"

#include "platform/audio_device.h"

#include <algorithm>
#include <span>

MovieSound::MovieSound(platform::AudioDevice& device, int32_t channels, int32_t rate) : device_(device) {
    const platform::ChannelFormat format{channels, rate};
    channel_ = device_.CreateChannel(format, static_cast<uint32_t>(rate * RingSeconds) * format.BlockBytes());
    if (channel_ != nullptr) {
        lastPlay_ = channel_->PlayPosition();
        write_ = channel_->WritePosition();
        channel_->Play();
    }
}

MovieSound::~MovieSound() {
    if (channel_ != nullptr) {
        channel_->Stop();
        device_.DestroyChannel(channel_);
    }
}

void MovieSound::Feed(const std::vector<int16_t>& samples) {
    if (channel_ == nullptr) {
        return;
    }
    if (waitingAt_ == waiting_.size()) {
        waiting_.clear();
        waitingAt_ = 0;
    }
    waiting_.insert(waiting_.end(), samples.begin(), samples.end());
    // Sound the mixer can't take in time is dropped, oldest first, rather than kept without bound.
    const size_t most =
        static_cast<size_t>(channel_->Format().sampleRate) * channel_->Format().channels * MaxWaitingSeconds;
    if (Waiting() > most) {
        waitingAt_ = waiting_.size() - most;
    }

    const uint32_t ring = channel_->RingBytes();
    const uint32_t block = channel_->Format().BlockBytes();
    const uint32_t play = channel_->PlayPosition();
    // Feeds come far more often than the ring goes round, so the distance is never ambiguous.
    const uint32_t played = (play + ring - lastPlay_) % ring;
    channel_->Clear(lastPlay_, played);
    lastPlay_ = play;
    if (played >= ahead_) {
        // The sound ran dry: go on from the first byte the mixer has not reached.
        write_ = channel_->WritePosition();
        ahead_ = (write_ + ring - play) % ring;
    } else {
        ahead_ -= played;
    }

    const uint32_t room = ring - ahead_ - block;
    const size_t waitingBytes = Waiting() * sizeof(int16_t);
    const auto count = static_cast<uint32_t>(std::min<size_t>(room, waitingBytes) / block * block);
    if (count == 0) {
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(waiting_.data() + waitingAt_);
    channel_->Write(write_, std::span<const uint8_t>(bytes, count));
    write_ = (write_ + count) % ring;
    ahead_ += count;
    waitingAt_ += count / sizeof(int16_t);
}
