#include "world/sound_hooks.h"

#include "core/hook_tables.h"

WorldSoundHooks& TheWorldSoundHooks() {
    return HookTable<WorldSoundHooks>();
}

void PlaySound(int32_t sound, int32_t pan, int32_t volume, int32_t loop, int32_t pitchRange,
               int32_t allowDuplicate) {
    if (auto hook = TheWorldSoundHooks().playSound) {
        hook(sound, pan, volume, loop, pitchRange, allowDuplicate);
    }
}

void PlaySoundAtObject(int32_t sound, int32_t x, int32_t y, int32_t z, float volume, int32_t loop,
                       int32_t pitchRange, int32_t allowDuplicate) {
    if (auto hook = TheWorldSoundHooks().playSoundAtObject) {
        hook(sound, x, y, z, volume, loop, pitchRange, allowDuplicate);
    }
}

void PlaySimpleSound(int32_t sound) {
    if (auto hook = TheWorldSoundHooks().playSimpleSound) {
        hook(sound);
    }
}
