#pragma once

#include "testkit/index_writer.h"

#include <cstdint>
#include <vector>

namespace testkit {

// Sound ids the demo world plays, and what they hold.
inline constexpr int32_t DemoClickSound = 0;
inline constexpr int32_t DemoAmbientSound = 48; // a soft wind, looped by the ambient sound
inline constexpr int32_t DemoRefusalSound = 81; // a low 200 Hz buzz
inline constexpr int32_t DemoPageSound = 85;    // a short rustle of noise
inline constexpr int32_t DemoBarkSound = 133;   // two yaps of a dog
inline constexpr int32_t DemoToneSound = 440;   // a 689 Hz tone of one second at half level
// Opening and closing the containers the demo hands out: a pack's flap and a chest's lid.
inline constexpr int32_t DemoPackOpenSound = 72;   // a rustle of cloth
inline constexpr int32_t DemoPackCloseSound = 88;  // a shorter, lower rustle
inline constexpr int32_t DemoChestOpenSound = 45;  // a creak rising in pitch
inline constexpr int32_t DemoChestCloseSound = 44; // a low thud
inline constexpr int32_t DemoThunderSound = 40;    // a long low rumble
inline constexpr int32_t DemoLightningSound = 41;  // a crack of noise with a rumble after it
inline constexpr int32_t DemoFirstFootstep = 297;
inline constexpr int32_t DemoLastFootstep = 300;

// A sound record: the 40-byte header and mono 16-bit samples at 22048 Hz.
std::vector<uint8_t> SoundRecord(const std::vector<int16_t>& samples);
// A sine of a frequency, level 0..1 of full scale, for a number of samples.
std::vector<int16_t> ToneSamples(double hertz, double level, int32_t count);
// White noise from a fixed seed, level 0..1 of full scale.
std::vector<int16_t> NoiseSamples(double level, int32_t count, uint32_t seed);

void AddDemoSounds(IndexWriter& sounds);

} // namespace testkit
