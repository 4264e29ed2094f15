#include "world/sound_hooks.h"

WorldSoundHooks& TheWorldSoundHooks() {
    static WorldSoundHooks hooks;
    return hooks;
}

void PlaySound(int32_t sound, int32_t pan, int32_t volume, int32_t frequency, int32_t priority,
               int32_t flags) {
    if (auto hook = TheWorldSoundHooks().playSound) {
        hook(sound, pan, volume, frequency, priority, flags);
    }
}

void PlaySoundAtObject(int32_t sound, int32_t x, int32_t y, int32_t z, float volume, int32_t frequency,
                       int32_t priority, int32_t flags) {
    if (auto hook = TheWorldSoundHooks().playSoundAtObject) {
        hook(sound, x, y, z, volume, frequency, priority, flags);
    }
}

void PlaySimpleSound(int32_t sound) {
    if (auto hook = TheWorldSoundHooks().playSimpleSound) {
        hook(sound);
    }
}
