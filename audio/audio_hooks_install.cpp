#include "audio/audio_hooks_install.h"

#include "audio/audio_services.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "world/sound_requests.h"

namespace {

void PlaySoundHook(int32_t sound, int32_t pan, int32_t volume, int32_t loop, int32_t pitchRange,
                   int32_t allowDuplicate) {
    PlaySoundEffect(sound, pan, volume, loop, pitchRange, allowDuplicate);
}

void PlaySoundAtObjectHook(int32_t sound, int32_t x, int32_t y, int32_t z, float volumeScale, int32_t loop,
                           int32_t pitchRange, int32_t allowDuplicate) {
    PlaySoundEffectAt(sound, x, y, z, volumeScale, loop, pitchRange, allowDuplicate);
}

void PlaySimpleSoundHook(int32_t sound) {
    PlaySimpleSoundEffect(sound, 0, 0);
}

// The program's own sound changes reach the sound and the music at once.
void FollowSoundOption(const OptionChangedNote& note) {
    if (note.source == OptionSource::Program) {
        SetSoundEnabled(TheOptionValues().sound);
    }
}

void FollowMusicOption(const OptionChangedNote& note) {
    if (note.source == OptionSource::Program) {
        SetMusicEnabled(TheOptionValues().music);
    }
}

// Whoever sets a volume (the options window, a macro, a preferences file), it is heard at once.
void FollowSoundVolumeOption(const OptionChangedNote&) {
    SetSoundVolume(TheOptionValues().soundVol);
}

// The music reads its volume where it plays.
void FollowMusicVolumeOption(const OptionChangedNote&) {
    ApplyMusicLevel();
}

} // namespace

void InstallAudioHooks() {
    SoundRequests& sounds = TheSoundRequests();
    sounds.playSound = PlaySoundHook;
    sounds.playSoundAtObject = PlaySoundAtObjectHook;
    sounds.playSimpleSound = PlaySimpleSoundHook;
    OnOptionChanged(&OptionValues::sound, FollowSoundOption);
    OnOptionChanged(&OptionValues::music, FollowMusicOption);
    OnOptionChanged(&OptionValues::soundVol, FollowSoundVolumeOption);
    OnOptionChanged(&OptionValues::musicVol, FollowMusicVolumeOption);
}
