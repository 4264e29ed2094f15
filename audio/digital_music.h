#pragma once

#include <cstdint>

// The digital music player (streamed songs) as the songs use it; without one everything plays as
// MIDI.
class DigitalMusic {
  public:
    virtual ~DigitalMusic() = default;

    // True when a stream starts for the song.
    virtual bool Play(int32_t song) = 0;
    virtual bool IsPlaying() = 0;
    virtual void StopAll() = 0;
    virtual void SetVolume(int32_t level) = 0;
};
