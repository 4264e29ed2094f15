/*
 * Keeps the one digital music player and the streams it is sounding. Play picks an entry from the
 * parsed list and StartStream opens it, sets the previous stream fading and adds the new one; a
 * worker thread then services the streams until they end and are deleted. The lock guards the
 * stream list, the current stream, the volume and the worker's flags, while the song map is filled
 * in the constructor and only read afterwards. The player is published to the music state only
 * once its worker runs.
 */
#include "audio/music_player.h"

#include "audio/music.h"
#include "core/outside_files.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "resources/account_features.h"
#include "resources/data_file.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace {

constexpr const char* MusicFolder = "MUSIC\\DIGITAL\\";
constexpr const char* ListFile = "MUSIC\\DIGITAL\\CONFIG.TXT";
// A list longer than this is no list of songs.
constexpr FileKind ListFileKind{Megabytes(1), false, false};

std::unique_ptr<MusicPlayer>& Instance() {
    static std::unique_ptr<MusicPlayer> player;
    return player;
}

} // namespace

MusicPlayer::MusicPlayer(platform::AudioDevice& device, std::string installFolder)
    : device_(device), folder_(platform::ResolvePath(installFolder, MusicFolder)) {
    const std::string list = platform::ResolvePath(installFolder, ListFile);
    // Without a readable list the map stays empty, so Play declines each song.
    if (const std::optional<std::string> text = ReadWholeFile(list, ListFileKind)) {
        songs_ = ParseMusicList(*text);
    }
}

MusicPlayer::~MusicPlayer() {
    {
        // The flag changes under the lock so that the worker cannot miss it between testing its
        // condition and falling asleep. The lock is let go before the join, since the worker needs
        // it to leave its loop.
        std::lock_guard guard(lock_);
        running_ = false;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    std::lock_guard guard(lock_);
    current_ = nullptr;
    streams_.clear();
}

bool MusicPlayer::StartWorker() {
    try {
        worker_ = std::thread([this] {
            std::unique_lock guard(lock_);
            while (running_) {
                if (streams_.empty()) {
                    wake_.wait(guard, [this] { return !running_ || !streams_.empty(); });
                    continue;
                }
                // Cleared before the pass, not after it: a nudge that arrives while the streams
                // are serviced then ends the following wait at once.
                nudged_ = false;
                // ServiceStreams takes the same lock, which is not recursive, so it must be free
                // here.
                guard.unlock();
                ServiceStreams();
                guard.lock();
                wake_.wait_for(guard, std::chrono::milliseconds(NextServiceWaitMs()),
                               [this] { return !running_ || nudged_; });
            }
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

uint32_t MusicPlayer::NextServiceWaitMs() const {
    const bool fading = std::any_of(streams_.begin(), streams_.end(), [](const auto& stream) {
        return stream->GetState() != MusicStream::State::Playing;
    });
    return fading ? ServiceIntervalMs : SteadyServiceIntervalMs;
}

// Callers hold the lock, as it guards nudged_.
void MusicPlayer::WakeWorker() {
    nudged_ = true;
    wake_.notify_all();
}

uint32_t MusicPlayer::Now() const {
    return tick != nullptr ? tick() : platform::MonotonicTickMs();
}

bool MusicPlayer::Play(int32_t song) {
    const auto found = songs_.find(song);
    if (found == songs_.end() || found->second.empty()) {
        return false;
    }
    const std::vector<std::string>& entries = found->second;
    const int dice = random != nullptr ? random() : std::rand();
    // The remainder keeps the index in range: a roll of 7 with 3 entries picks entry 1.
    const std::string& entry = entries[static_cast<size_t>(dice) % entries.size()];
    return StartStream(entry, song == 0);
}

bool MusicPlayer::StartStream(const std::string& entry, bool songZero) {
    if (!songZero && !AccountFeatures::HasBits(DigitalMusicFeature)) {
        return false;
    }
    int32_t volume = 0;
    {
        // The volume is copied out so that the file can be opened without the lock, and the worker
        // goes on refilling the old stream meanwhile.
        std::lock_guard guard(lock_);
        volume = volume_;
    }
    auto stream = std::make_unique<MusicStream>(device_, MusicStream::StreamVolumeOf(volume));
    if (!stream->Open(folder_, entry)) {
        return false;
    }
    // Reached only when the new stream has opened, so a failed start leaves the old song playing.
    // The current pointer stays valid when the vector grows, because only the owning pointers
    // move.
    std::lock_guard guard(lock_);
    if (current_ != nullptr) {
        current_->BeginStopping(Now());
    }
    current_ = stream.get();
    streams_.push_back(std::move(stream));
    WakeWorker();
    return true;
}

void MusicPlayer::StopAll() {
    std::lock_guard guard(lock_);
    const uint32_t now = Now();
    for (const auto& stream : streams_) {
        stream->BeginStopping(now);
    }
    current_ = nullptr;
    WakeWorker();
}

bool MusicPlayer::IsPlaying() {
    std::lock_guard guard(lock_);
    // Streams that are fading out do not count, so this is false right after StopAll although
    // sound may still be heard.
    return std::any_of(streams_.begin(), streams_.end(),
                       [](const auto& stream) { return stream->GetState() != MusicStream::State::Stopping; });
}

void MusicPlayer::SetVolume(int32_t volume) {
    std::lock_guard guard(lock_);
    const int32_t previous = volume_;
    volume_ = std::clamp(volume, 0, 255);
    for (const auto& stream : streams_) {
        // Fading streams keep the level they fade to or from. One that has since reached Playing
        // takes the level on the next call, even when the volume is unchanged.
        if (stream->GetState() == MusicStream::State::Playing) {
            stream->SetStreamVolume(MusicStream::StreamVolumeOf(volume_));
        }
    }
    // The main loop sets the level on every pass; only a new one is worth waking the worker for.
    if (volume_ != previous) {
        WakeWorker();
    }
}

void MusicPlayer::ServiceStreams() {
    std::lock_guard guard(lock_);
    const uint32_t now = Now();
    std::erase_if(streams_, [this, now](std::unique_ptr<MusicStream>& stream) {
        if (!stream->Service(now)) {
            return false;
        }
        // Cleared before the stream is destroyed, or the next StartStream would stop a deleted
        // stream.
        if (current_ == stream.get()) {
            current_ = nullptr;
        }
        return true;
    });
}

size_t MusicPlayer::StreamCount() {
    std::lock_guard guard(lock_);
    return streams_.size();
}

bool CreateMusicPlayer(platform::AudioDevice& device) {
    auto player = std::make_unique<MusicPlayer>(device, DataFile::BasePath());
    MusicPlayer* made = player.get();
    // Replacing an earlier player destroys it, which waits for its worker to finish.
    Instance() = std::move(player);
    if (!made->StartWorker()) {
        Instance().reset();
        return false;
    }
    TheMusicState().digital = made;
    return true;
}

void DestroyMusicPlayer() {
    // Cleared first, so that the music state never points at a destroyed player.
    TheMusicState().digital = nullptr;
    Instance().reset();
}

MusicPlayer* GetMusicPlayer() {
    return Instance().get();
}
