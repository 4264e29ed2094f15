/*
 * Streams one MP3 file into a looping ring buffer and works out its loudness for each pass. Open
 * checks the entry's name, opens the source and creates a channel to match; Service then writes
 * decoded data up to the play position and applies the fade. The fade state and its start tick
 * decide the volume, and the write position carries over from one pass to the next. When Service
 * returns true the owner is to delete the stream, whose destructor gives the channel back.
 */
#include "audio/music_stream.h"

#include "audio/mp3_file_source.h"
#include "audio/music_list.h"
#include "core/missing_resources.h"
#include "platform/audio_device.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>

namespace {

bool EndsWithMp3(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "mp3";
}

// The list names files inside the music folder; a name that climbs out of it is refused.
bool StaysInFolder(const std::string& name) {
    const std::string normalized = platform::NormalizeSeparators(name);
    if (normalized.empty() || normalized.front() == '/') {
        return false;
    }
    size_t at = 0;
    while (at <= normalized.size()) {
        const size_t end = std::min(normalized.find('/', at), normalized.size());
        // Only a whole path component of two dots is refused: "a/../b" fails, "a..b" passes.
        if (normalized.compare(at, end - at, "..") == 0 && end - at == 2) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

} // namespace

int32_t MusicStream::StreamVolumeOf(int32_t playerVolume) {
    // The result is in hundredths of a decibel: 0 gives -2500, 128 gives 1250 - 2500 = -1250, and
    // 255 gives 2490 - 2500 = -10.
    return (std::clamp(playerVolume, 0, 255) * 2500 >> 8) - 2500;
}

MusicStream::MusicStream(platform::AudioDevice& device, int32_t streamVolume)
    : device_(device), streamVolume_(streamVolume) {}

MusicStream::~MusicStream() {
    if (channel_ != nullptr) {
        channel_->Stop();
        device_.DestroyChannel(channel_);
    }
}

bool MusicStream::Open(const std::string& folder, const std::string& entry) {
    const MusicFileEntry file = SplitMusicFileEntry(entry);
    if (!StaysInFolder(file.name)) {
        return false;
    }
    std::string name = file.name;
    // Only a dot in the last four characters counts as an extension: "my.song" becomes
    // "my.song.mp3", while "theme.ogg" is left alone and refused below.
    const size_t tail = name.size() < 4 ? 0 : name.size() - 4;
    if (name.find('.', tail) == std::string::npos) {
        name += ".mp3";
    }
    if (!EndsWithMp3(name)) {
        return false;
    }
    auto source = std::make_unique<Mp3FileSource>();
    if (!source->Open(platform::ResolvePath(folder, name))) {
        NoteMissingResource(ResourceKind::Music, name);
        return false;
    }
    // The ring takes the file's own layout, so a mono file plays at its true speed.
    channel_ = device_.CreateChannel({source->Channels(), OutputRate}, RingBytes);
    if (channel_ == nullptr) {
        return false;
    }
    channel_->SetFrequency(source->SampleRate());
    // A stream that is to fade in starts silent, as its first fade level is set only by the first
    // Service.
    channel_->SetVolume(state_ == State::FadingIn ? platform::SilentVolume : streamVolume_);
    source->SetLoop(file.Loops());
    source_ = std::move(source);
    channel_->Play();
    return true;
}

void MusicStream::BeginStopping(uint32_t now) {
    state_ = State::Stopping;
    fadeTick_ = now;
}

void MusicStream::SetStreamVolume(int32_t volume) {
    streamVolume_ = volume;
}

bool MusicStream::Fill(uint32_t target) {
    // A run or a read may be shorter than asked, so the loop goes on until the target is reached.
    // A read of nothing means the end of the file, where a looping source starts over within the
    // same pass.
    while (writePosition_ < target) {
        const auto at = static_cast<uint32_t>(writePosition_);
        std::span<uint8_t> run = channel_->WritableRun(at, target - at);
        const size_t written = source_->Read(run.data(), run.size());
        if (written == 0) {
            if (!source_->Loops()) {
                return false;
            }
            source_->Rewind();
            continue;
        }
        writePosition_ += static_cast<int64_t>(written);
    }
    return true;
}

int32_t MusicStream::VolumeFor(uint32_t now) {
    // The fade-in counts from the first pass, so time spent before it does not shorten the fade.
    if (state_ == State::FadingIn && fadeTick_ == UnsetTick) {
        fadeTick_ = now;
    }
    // Unsigned subtraction stays right when the tick counter wraps.
    const uint32_t elapsed = (now - fadeTick_) / 2;
    switch (state_) {
    case State::Playing:
        return streamVolume_;
    case State::FadingIn:
        if (elapsed <= FadeSteps) {
            // Rises from 1000 below the target: 500 ms in, 250 steps have passed and the level is
            // 750 below.
            return streamVolume_ + static_cast<int32_t>(elapsed) - static_cast<int32_t>(FadeSteps);
        }
        state_ = State::Playing;
        return streamVolume_;
    case State::Stopping:
        // Falls ten times as steeply as the fade-in rises: after one second, 500 steps, it is 5000
        // below. Service clamps the result to silence.
        return streamVolume_ - 10 * static_cast<int32_t>(std::min(elapsed, FadeSteps));
    }
    return streamVolume_;
}

bool MusicStream::Service(uint32_t now) {
    if (source_ == nullptr) {
        return false;
    }
    const uint32_t play = channel_->PlayPosition();
    // The first pass starts at the device's write position, beyond the part it is already playing.
    if (writePosition_ < 0) {
        writePosition_ = channel_->WritePosition();
    }
    // Data still in the ring when the file ends is not played out.
    if (writePosition_ > play) {
        if (!Fill(channel_->RingBytes())) {
            return true;
        }
        writePosition_ = 0;
    }
    if (!Fill(play)) {
        return true;
    }
    const int32_t volume = VolumeFor(now);
    // VolumeFor caps the steps at FadeSteps, so the end of the fade-out needs its own test.
    if (state_ == State::Stopping && (now - fadeTick_) / 2 > FadeSteps) {
        return true;
    }
    channel_->SetVolume(std::max(volume, platform::SilentVolume));
    return false;
}
