#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

class DigitalMusic;
namespace platform {
class MidiPlayer;
}

// The game's 52 numbered songs: which plays and when (the server's song, the next one after a song
// ends, combat music, death and credits), played as digital music when the digital player has the
// number, else as MIDI. Main thread only.

constexpr int32_t SongCount = 52;
constexpr uint16_t NoSong = 0xFFFF;
constexpr uint32_t YoungSongMs = 10000;
constexpr int32_t MusicFadeStep = 10;
constexpr int32_t CombatCheckInterval = 36;

// The 8.3 file name of each song's MIDI file under "music\", or null.
extern const char* const SongTable[SongCount];

struct MusicState {
    int32_t qualityFolder = 0;
    std::unique_ptr<platform::MidiPlayer> midi; // the synthesiser; null without one
    DigitalMusic* digital = nullptr;            // the streamed songs' player; null without one
    bool midiOpen = false;
    uint32_t songStartTick = 0;
    std::string queuedSong;
    int32_t fadeLevel = 0;
    bool fading = false;
    uint16_t serverSong = NoSong;
    uint16_t nextSongCounter = 0;
    uint16_t currentSong = NoSong;
    int32_t combatCountdown = 0;
    bool volumeApplied = false;
    bool musicOn = true;
    // The clocks and dice, replaceable by tests.
    uint32_t (*tick)() = nullptr;
    time_t (*now)() = nullptr;
    int (*random)() = nullptr;

    void Reset();
};
MusicState& TheMusicState();

// 1 when the song plays or the request is declined, 0 on failure.
int32_t PlayMusic(int32_t song, int32_t replace, int32_t force);
void PlayServerMusic(int32_t song);
int32_t PlayMidiSong(const char* fileName, bool replace);
// The full path of a song file, or empty when it exists nowhere.
std::string BuildMusicPath(const char* fileName);
// Both music outputs take the level at once, after the music volume option changed.
void ApplyMusicLevel();
void UpdateCombatMusic();
// Whether a digital or a MIDI song is sounding now.
bool IsSongPlaying();
// The level both music outputs get: the music volume lowered by the fade.
int32_t EffectiveMusicLevel();
