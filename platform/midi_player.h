#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioDevice;

// Plays one Standard MIDI File at a time through a synthesiser into the audio output.
// All calls come from one thread (the main thread); the synthesiser renders on the mixing thread.
class MidiPlayer {
  public:
    virtual ~MidiPlayer() = default;
    // Loads a song; false when the file is missing or not a MIDI file. A song already open closes.
    virtual bool Open(const std::string& path) = 0;
    // Starts the open song from its beginning; false when none is open.
    virtual bool Play() = 0;
    // True from Play until the song ends or is closed.
    virtual bool IsPlaying() const = 0;
    virtual void Close() = 0;
    // 0 (silent) to 255 (the synthesiser's full level).
    virtual void SetVolume(int level) = 0;
    // The song's events the synthesiser was given during the last period mixed.
    virtual size_t EventsInLastRender() const = 0;
};

// A song file larger than this is no song; it is refused before anything is read.
constexpr uint64_t MaxMidiFileBytes = 2ULL * 1024 * 1024;
// A period mixed gives the synthesiser at most this many of a song's events; a song that holds more
// at one instant loses the rest. Songs hold a few at a time.
constexpr size_t MaxMidiEventsPerRender = 256;

// Runs on the mixing thread once a song has played to its end (not when it is closed). It must only
// hand the news on, for example by posting an event to the main loop.
using MidiEndedNotice = void (*)();

// The General MIDI sound font Debian installs.
constexpr const char* DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// A FluidSynth player on the device with the given sound font; null when the synthesiser or the
// sound font cannot be loaded.
std::unique_ptr<MidiPlayer> CreateFluidSynthPlayer(AudioDevice& device, const std::string& soundFont,
                                                   MidiEndedNotice ended);

} // namespace platform
