#include "audio/audio_hooks_install.h"

#include "audio/audio_services.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "settings/option_hooks.h"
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
    options.setMusicVolume = SetMusicVolume;
}
