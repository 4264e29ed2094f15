#pragma once

#include "audio/sound_channel.h"

#include <array>
#include <cstdint>
#include <memory>

// The sound effects: eight channels, the looping ambient sound with its cross-fade, and where a
// sound in the world comes from. Main thread only.

constexpr int32_t SoundChannelCount = 8;
constexpr int32_t HighestSoundId = 1338;
constexpr int32_t QuietestSoundVolume = -2500;
constexpr int32_t AmbientSettledVolume = -2200;
constexpr int32_t AmbientFadeStep = 20;
constexpr int32_t NoChannel = -1;

struct SoundState {
    bool soundOn = true;
    int32_t soundVolume = 255;
    bool reverseSpeakers = false;
    std::array<std::unique_ptr<SoundChannel>, SoundChannelCount> channels;
    uint16_t ambientId = 0;
    int32_t fadeInChannel = NoChannel;
    int32_t fadeInVolume = QuietestSoundVolume;
    uint16_t fadeOutId = 0;
    int32_t fadeOutChannel = NoChannel;
    int32_t fadeOutVolume = -10000;
    // The pitch spread's dice; tests make them predictable.
    int (*random)() = nullptr;
    SoundRecordSource records = nullptr;

    bool HasOutput() const { return channels[0] != nullptr; }
    void Reset();
};
SoundState& TheSoundState();

// The device loudness of sound volume v (hundredths of a decibel, 0 to -2500) at volume factor f.
int32_t SoundVolumeToAttenuation(int32_t volume, float factor);

// Where a sound at (x, y) is heard from by a listener at (listenerX, listenerY).
struct SoundPlacement {
    int32_t volume = 0;
    int32_t pan = 0;
};
SoundPlacement PlaceSound(int32_t x, int32_t y, int32_t listenerX, int32_t listenerY, float volumeScale,
                          bool reverseSpeakers);

// Opens the channels on the program's audio output (nothing when there is none).
void CreateSoundChannels();
void DestroySoundChannels();

// Index 0..7 of the channel that plays the sound, or -1.
int32_t PlaySoundEffect(int32_t soundId, int32_t pan, int32_t volume, int32_t loop, int32_t pitchRange,
                        int32_t allowDuplicate);
int32_t PlaySoundEffectAt(int32_t soundId, int32_t x, int32_t y, int32_t z, float volumeScale, int32_t loop,
                          int32_t pitchRange, int32_t allowDuplicate);
void PlaySimpleSoundEffect(int32_t soundId, int32_t pan, int32_t volume);

// The sample bytes of a sound record of the data files, after the record's 40-byte header.
std::span<const uint8_t> SoundRecordData(int32_t soundId);
