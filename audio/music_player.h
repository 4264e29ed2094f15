#pragma once

#include "audio/digital_music.h"
#include "audio/music_list.h"
#include "audio/music_stream.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class AudioDevice;
}

// Plays songs from MPEG audio files named by the installation's list, instead of MIDI. The main
// thread starts, stops and sets the volume; a worker refills the playing streams every 15 ms while
// one of them fades, and sleeps while none plays, so that a player who hears MIDI or nothing pays no
// wake-ups for it. Starting a song cross-fades: the new stream rises for two seconds while the old
// one falls.
class MusicPlayer final : public DigitalMusic {
  public:
    static constexpr uint32_t ServiceIntervalMs = 15;
    // Songs that play on at a steady loudness need no 15 ms volume steps: a pass every 250 ms keeps
    // the 0.74 s ring three times ahead of the sound card, and every wake-up the worker spares is
    // time an idle program does not take. A new volume or a stop wakes the worker at once.
    static constexpr uint32_t SteadyServiceIntervalMs = 250;
    // The account feature that unlocks every song but song 0.
    static constexpr uint32_t DigitalMusicFeature = 0x08;

    // Reads the list under the install folder; the worker starts with StartWorker.
    MusicPlayer(platform::AudioDevice& device, std::string installFolder);
    ~MusicPlayer() override;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    bool StartWorker();

    // Starts a random file of the song; false when the song is not listed or can't be played,
    // and MIDI is to play it.
    bool Play(int32_t song) override;
    void StopAll() override;
    bool IsPlaying() override;
    void SetVolume(int32_t volume) override;
    // One refill of every stream; the worker calls it, tests may too.
    void ServiceStreams();

    size_t StreamCount();
    const SongFileMap& Songs() const { return songs_; }

    // The clock and dice, replaceable by tests.
    uint32_t (*tick)() = nullptr;
    int (*random)() = nullptr;

  private:
    bool StartStream(const std::string& entry, bool songZero);
    uint32_t Now() const;
    // The wait before the worker's next pass; the lock is held.
    uint32_t NextServiceWaitMs() const;
    void WakeWorker();

    platform::AudioDevice& device_;
    std::string folder_;
    SongFileMap songs_;
    std::mutex lock_;
    std::vector<std::unique_ptr<MusicStream>> streams_;
    MusicStream* current_ = nullptr;
    int32_t volume_ = 255;
    // Guarded by lock_: the worker sleeps on wake_ until a stream starts, the main thread changes
    // something (nudged_) or the player ends.
    std::condition_variable wake_;
    bool running_ = true;
    bool nudged_ = false;
    std::thread worker_;
};

// The one player, made after the audio device when music starts; false when it could not be made.
// While it exists the songs play through it wherever the list names a file.
bool CreateMusicPlayer(platform::AudioDevice& device);
void DestroyMusicPlayer();
MusicPlayer* GetMusicPlayer();
