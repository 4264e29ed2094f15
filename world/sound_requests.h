#pragma once

#include <cstdint>

// What the world and the floors above it ask of the sound effects. Audio fills these at start-up; an
// empty hook plays nothing, which is what the world model's own tests see.
struct SoundRequests {
    // Plays a sound effect; volume in hundredths of a decibel below full.
    void (*playSound)(int32_t sound, int32_t pan, int32_t volume, int32_t loop, int32_t pitchRange,
                      int32_t allowDuplicate) = nullptr;
    // Plays a sound at a map position, panned and attenuated by its distance from the player.
    void (*playSoundAtObject)(int32_t sound, int32_t x, int32_t y, int32_t z, float volume, int32_t loop,
                              int32_t pitchRange, int32_t allowDuplicate) = nullptr;
    // Plays a sound once, without pitch change, when sound is on.
    void (*playSimpleSound)(int32_t sound) = nullptr;
};
SoundRequests& TheSoundRequests();
