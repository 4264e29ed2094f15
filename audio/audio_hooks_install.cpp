#include "audio/audio_hooks_install.h"

#include "audio/audio_services.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "settings/option_changed.h"
#include "settings/option_hooks.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "world/sound_hooks.h"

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

// The program's own volume changes reach the music at once; a preferences file's value is taken
// when the music starts.
void FollowMusicVolumeOption(const OptionRow& row, OptionSource source) {
    const int32_t& volume = TheOptionValues().musicVol;
    if (&row == &OptionRowOf(volume) && source == OptionSource::Program) {
        SetMusicVolume(volume);
    }
}

} // namespace

void InstallAudioHooks() {
    WorldSoundHooks& world = TheWorldSoundHooks();
    world.playSound = PlaySoundHook;
    world.playSoundAtObject = PlaySoundAtObjectHook;
    world.playSimpleSound = PlaySimpleSoundHook;
    OptionHooks& options = TheOptionHooks();
    options.setSoundEnabled = SetSoundEnabled;
    options.setSoundVolume = SetSoundVolume;
    options.setMusicEnabled = SetMusicEnabled;
    OptionChanged().Subscribe(FollowMusicVolumeOption);
}
