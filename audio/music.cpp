/*
 * Chooses the background song and plays it through either the digital player or the MIDI
 * synthesiser. PlayMusic is the common entry: it stops both outputs, offers the song to the
 * digital player and falls back to PlayMidiSong. UpdateMusicFade is meant to be called repeatedly;
 * it runs the combat check, advances a fade and pushes the volume to the outputs, while
 * OnMusicNotify moves on to the next song. They share one MusicState, which InitMusic resets, so
 * InitMusic has to run before songs are requested.
 */
#include "audio/music.h"
#include "core/hook_tables.h"
#include "settings/option_values.h"

#include "audio/audio_services.h"
#include "audio/audio_settings.h"
#include "audio/digital_music.h"
#include "audio/missing_media.h"
#include "audio/music_player.h"
#include "audio/server_sounds.h"
#include "audio/sound_device.h"
#include "core/missing_resources.h"
#include "core/shutdown_state.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/midi_player.h"
#include "resources/data_file.h"
#include "resources/installed_facets.h"
#include "settings/options.h"
#include "world/player_mobile.h"
#include "world/world_model.h"

#include <algorithm>
#include <cstdlib>

// Songs 0..8 follow one another in peace, 38..40 are combat songs and 42 the death song; 49..51
// exist only as digital music.
const char* const SongTable[SongCount] = {
    "world0.mid",  "world1.mid",  "world2.mid",  "world3.mid",  "world4.mid",  "world5.mid",  "world6.mid",
    "world7.mid",  "world8.mid",  "place09.mid", "place10.mid", "place11.mid", "place12.mid", "place13.mid",
    "place14.mid", "place15.mid", "place16.mid", "place17.mid", "place18.mid", "place19.mid", "place20.mid",
    "place21.mid", "place22.mid", "place23.mid", "place24.mid", "place25.mid", "place26.mid", "place27.mid",
    "place28.mid", "place29.mid", "place30.mid", "place31.mid", "place32.mid", "place33.mid", "place34.mid",
    "place35.mid", "place36.mid", "place37.mid", "combat1.mid", "combat2.mid", "combat3.mid", "place41.mid",
    "death.mid",   "place43.mid", "place44.mid", "place45.mid", "place46.mid", "place47.mid", "place48.mid",
    nullptr,       nullptr,       nullptr,
};

namespace {

constexpr uint16_t FirstCombatSong = 38;
constexpr uint16_t DigitalCombatSong = 51;

uint32_t DefaultTick() {
    return platform::MonotonicTickMs();
}

time_t DefaultNow() {
    return std::time(nullptr);
}

int DefaultRandom() {
    return std::rand();
}

MusicState& M() {
    return TheMusicState();
}

uint32_t Now() {
    return M().tick != nullptr ? M().tick() : DefaultTick();
}

bool DigitalPlaying() {
    return M().digital != nullptr && M().digital->IsPlaying();
}

void StopDigital() {
    if (M().digital != nullptr) {
        M().digital->StopAll();
    }
}

bool MidiPlaying() {
    return M().midiOpen && M().midi != nullptr && M().midi->IsPlaying();
}

bool SomethingPlaying() {
    return DigitalPlaying() || MidiPlaying();
}

void CloseMidi() {
    // Close is called only for an open song, so calling this twice in a row is harmless; the flag
    // is cleared even when the synthesiser is gone.
    if (M().midiOpen && M().midi != nullptr) {
        M().midi->Close();
    }
    M().midiOpen = false;
}

// The music volume option as the outputs take it: a preferences file may hold any number.
int32_t MusicVolume() {
    return std::clamp(TheOptionValues().musicVol, 0, 255);
}

void ApplyLevel(int32_t level) {
    if (M().midi != nullptr) {
        M().midi->SetVolume(level);
    }
    if (M().digital != nullptr) {
        M().digital->SetVolume(level);
    }
}

void ApplyEffectiveLevel() {
    ApplyLevel(EffectiveMusicLevel());
}

bool InCombatRegion(int32_t x, int32_t y) {
    // Two rectangles with inclusive edges, which overlap: x 270, y 700 lies in both.
    return (x >= 0 && x <= 279 && y >= 0 && y <= 711) || (x >= 263 && x <= 459 && y >= 623 && y <= 1175);
}

// The end of a song reaches the main loop as an event; the synthesiser's thread only posts it.
void PostSongEnded() {
    platform::Event event;
    event.kind = platform::EventKind::Notice;
    platform::TheDisplay().PostEvent(event);
}

} // namespace

void MusicState::Reset() {
    *this = MusicState{};
}

MusicState& TheMusicState() {
    return ContextObject<MusicState>();
}

bool IsSongPlaying() {
    return SomethingPlaying();
}

int32_t EffectiveMusicLevel() {
    // The fade is subtracted from the option instead of changing it, so the user's setting
    // survives a fade. A volume of 200 with a fade level of 50 gives 150.
    return std::clamp(MusicVolume() - M().fadeLevel, 0, 255);
}

// Looks in the base folder first and then in the CD folder, and returns an empty string when
// neither holds the song. With quality folder 1, world0.mid becomes music\512K\world0.mid before
// the separators are normalised.
std::string BuildMusicPath(const char* fileName) {
    std::string name = "music\\";
    if (M().qualityFolder == 1) {
        name += "512K\\";
    } else if (M().qualityFolder == 2) {
        name += "4MB\\";
    }
    name += fileName;
    for (const char* folder : {DataFile::BasePath(), DataFile::CdPath()}) {
        // Without a CD folder the song is simply missing; nothing ends the program.
        if (folder == nullptr || *folder == '\0') {
            continue;
        }
        std::string path = platform::ResolvePath(folder, platform::NormalizeSeparators(name));
        if (platform::IsRegularFile(path)) {
            return path;
        }
    }
    return {};
}

// Returns 1 when the song started, was queued or music is off, and 0 when it cannot play. A caller
// therefore cannot take 1 as proof that something is sounding.
int32_t PlayMidiSong(const char* fileName, bool replace) {
    MusicState& music = M();
    if (!music.musicOn) {
        return 1;
    }
    if (fileName == nullptr || *fileName == '\0') {
        return 0;
    }
    // The new song waits for UpdateMusicFade to finish the fade. There is one queue slot, so a
    // later request replaces an earlier one.
    if (SomethingPlaying() || music.fading) {
        music.fading = true;
        music.queuedSong = fileName;
        return 1;
    }
    // Reached when a song is still open but no longer playing; without replace it keeps its place
    // and the request fails.
    if (music.midiOpen) {
        if (!replace) {
            return 0;
        }
        CloseMidi();
    }
    // Asked whether the installation holds the song even without a synthesiser, so that a run without
    // sound still finds the songs it lacks.
    if (IsReportingMissing(ResourceKind::Music) && BuildMusicPath(fileName).empty()) {
        NoteMissingResource(ResourceKind::Music, fileName);
    }
    // Without a synthesiser (no audio output) no MIDI song can play.
    if (music.midi == nullptr) {
        return 0;
    }
    const std::string path = BuildMusicPath(fileName);
    if (path.empty()) {
        ReportMissingMediaOnce(fileName);
        return 0;
    }
    if (!music.midi->Open(path)) {
        return 0;
    }
    music.midiOpen = true;
    // A song that opened but will not start is closed again, so midiOpen does not stay set for it.
    if (!music.midi->Play()) {
        CloseMidi();
        return 0;
    }
    return 1;
}

// Returns 0 when the song cannot be played. It also returns 1 without starting anything when music
// is off, the song is already current, or the playing song is still young.
int32_t PlayMusic(int32_t song, int32_t replace, int32_t force) {
    MusicState& music = M();
    if (TheShutdownState().ShutdownStarted) {
        return 0;
    }
    // A song younger than YoungSongMs is left alone unless the caller forces the change, which
    // keeps quick successive requests from cutting songs short.
    if (SomethingPlaying() && force == 0 && Now() - music.songStartTick < YoungSongMs) {
        return 1;
    }
    if (song < 0 || song >= SongCount) {
        return 0;
    }
    if (!music.musicOn || song == music.currentSong) {
        return 1;
    }
    StopDigital();
    CloseMidi();
    // Cleared before the attempt, so that a failed start leaves no song recorded as current.
    music.currentSong = NoSong;
    int32_t result = 0;
    if (music.digital != nullptr && music.digital->Play(song)) {
        ApplyEffectiveLevel();
        result = 1;
    } else {
        // Song 0 stands for any of the nine peace songs on the MIDI path, picked by the clock: a
        // time of 1000 gives 1000 % 9 = 1, world1.mid. The digital player has already been offered
        // song 0 itself.
        if (song == 0) {
            song = static_cast<int32_t>((music.now != nullptr ? music.now() : DefaultNow()) % 9);
        }
        // Songs 49 to 51 have a null name in the table, which PlayMidiSong answers with 0.
        result = PlayMidiSong(SongTable[song], replace != 0);
    }
    if (result == 0) {
        return 0;
    }
    if (!music.volumeApplied) {
        ApplyEffectiveLevel();
        music.volumeApplied = true;
    }
    // Stores the song actually picked, which differs from the requested one when song 0 was
    // replaced above.
    music.currentSong = static_cast<uint16_t>(song);
    music.songStartTick = Now();
    return result;
}

void PlayServerMusic(int32_t song) {
    // Remembered even if PlayMusic declines it now, because UpdateCombatMusic returns to this song
    // when combat ends.
    M().serverSong = static_cast<uint16_t>(song);
    PlayMusic(song, 1, 0);
}

void StopMusic() {
    StopDigital();
    CloseMidi();
    M().currentSong = NoSong;
}

void ApplyMusicLevel() {
    ApplyEffectiveLevel();
}

void SetMusicEnabled(bool enabled) {
    // Switching on only sets the flag; it starts no song by itself.
    M().musicOn = enabled;
    if (!enabled) {
        CloseMidi();
        StopDigital();
    }
}

bool IsMusicEnabled() {
    return M().musicOn;
}

void UpdateCombatMusic() {
    MusicState& music = M();
    // The rest of the function runs only when the countdown reaches zero, after which it is set
    // back to CombatCheckInterval.
    if (--music.combatCountdown > 0) {
        return;
    }
    music.combatCountdown = CombatCheckInterval;
    const PlayerMobile* player = ThePlayer();
    if (!music.musicOn || player == nullptr) {
        return;
    }
    const bool combatMusic =
        SomethingPlaying() &&
        ((music.currentSong >= FirstCombatSong && music.currentSong <= FirstCombatSong + 2) ||
         music.currentSong == DigitalCombatSong);
    if (combatMusic) {
        if (player->warMode) {
            return;
        }
        // This request is not forced, so a combat song that is still young keeps playing and a
        // later check tries again.
        if (music.serverSong != NoSong) {
            PlayMusic(music.serverSong, 1, 0);
        } else {
            StopMusic();
        }
        return;
    }
    if (!player->warMode || !TheOptionValues().combatMusic) {
        return;
    }
    if (TheInstalledFacets().CurrentFacet == 4 ||
        (TheInstalledFacets().CurrentFacet == 3 && InCombatRegion(player->x, player->y))) {
        // Forced, so that combat music cuts in even on a song that has just begun.
        PlayMusic(DigitalCombatSong, 1, 1);
        return;
    }
    const int dice = music.random != nullptr ? music.random() : DefaultRandom();
    // The remainder is 0 to 2, which selects one of songs 38 to 40.
    PlayMusic(FirstCombatSong + dice % 3, 1, 1);
}

void UpdateMusicFade() {
    MusicState& music = M();
    UpdateCombatMusic();
    if (music.fading) {
        music.fadeLevel += MusicFadeStep;
        // The fade ends when the level would fall below zero or when nothing is left to fade. With
        // a volume of 100, a fade level of exactly 100 is silent but does not end it yet.
        if (MusicVolume() - music.fadeLevel < 0 || !SomethingPlaying()) {
            // The fade level and the flag are both cleared before the queued song starts:
            // otherwise it would begin silenced, and PlayMidiSong would queue it again.
            music.fadeLevel = 0;
            ApplyEffectiveLevel();
            music.fading = false;
            StopDigital();
            CloseMidi();
            music.currentSong = NoSong;
            // Taken out of the shared state first, so the name stays valid while PlayMidiSong
            // runs. An empty name, when nothing was queued, is refused there.
            const std::string queued = std::move(music.queuedSong);
            music.queuedSong.clear();
            PlayMidiSong(queued.c_str(), true);
            return;
        }
    }
    // Repeated on each call that does not end a fade, so a changed volume option reaches the
    // outputs.
    ApplyEffectiveLevel();
}

void OnMusicNotify() {
    MusicState& music = M();
    // The counter advances only on a non-zero result, so a song that cannot start is tried again
    // at the next notice.
    if (PlayMusic(music.nextSongCounter, 0, 0) == 0) {
        return;
    }
    ++music.nextSongCounter;
    if (const PlayerMobile* player = ThePlayer()) {
        // In war mode the counter goes from 40 back to 38; in peace it goes from 8 to 0, and a
        // value left over from combat, such as 39, also returns to 0. Without a player it runs
        // through the whole table.
        if (player->warMode && TheOptionValues().combatMusic) {
            if (music.nextSongCounter >= 41) {
                music.nextSongCounter = FirstCombatSong;
            }
        } else if (music.nextSongCounter >= 9) {
            music.nextSongCounter = 0;
        }
    } else if (music.nextSongCounter >= SongCount) {
        music.nextSongCounter = 0;
    }
}

void InitMusic() {
    MusicState& music = M();
    // Comes first, because it would wipe the settings and outputs assigned below.
    music.Reset();
    music.musicOn = TheOptionValues().music;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Without a sound device no synthesiser is created, and PlayMidiSong then returns 0 for a
    // valid name while music is on.
    if (platform::AudioDevice* device = TheDirectSound()) {
        music.midi = platform::CreateFluidSynthPlayer(*device, platform::DefaultSoundFont, PostSongEnded);
        CreateMusicPlayer(*device);
    }
    if (music.musicOn) {
        PlayMusic(0, 1, 0);
    }
}

void ShutdownMusic() {
    // Playback is stopped before its player is destroyed, and the MIDI song is closed before the
    // synthesiser is released.
    StopDigital();
    DestroyMusicPlayer();
    CloseMidi();
    M().midi.reset();
}
