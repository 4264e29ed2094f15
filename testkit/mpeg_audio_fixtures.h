#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// MPEG audio files for the decoder's tests and benchmark, made from synthesised signals by the
// system's encoder libraries (layers II and III) and by a small layer I writer of our own, and the
// reference decoder's PCM for the same files.

// Interleaved 16-bit PCM: tones that change over time, a sweep, some noise and, in the second
// channel, clicks that make encoders switch to short blocks.
std::vector<int16_t> SynthesisedSignal(int sampleRate, int channels, double seconds);

enum class FixtureMode { Stereo, JointStereo, DualChannel, Mono };

struct Layer3Options {
    int sampleRate = 44100;
    int kbps = 128;
    FixtureMode mode = FixtureMode::JointStereo;
    // Variable bit rate instead of kbps.
    bool variable = false;
    bool crc = false;
    // The encoder's low-pass filter's corner, or 0 for the one it chooses for the bit rate.
    int lowpassHz = 0;
};
std::vector<uint8_t> EncodeLayer3(const std::vector<int16_t>& pcm, int channels,
                                  const Layer3Options& options);

struct Layer2Options {
    int sampleRate = 44100;
    int kbps = 192;
    FixtureMode mode = FixtureMode::Stereo;
    bool crc = false;
};
std::vector<uint8_t> EncodeLayer2(const std::vector<int16_t>& pcm, int channels,
                                  const Layer2Options& options);

struct Layer1Options {
    // 1 for MPEG-1, 2 for MPEG-2.
    int version = 1;
    int sampleRateIndex = 0;
    int bitrateIndex = 12;
    FixtureMode mode = FixtureMode::Stereo;
    // The joint stereo bound's mode extension.
    int modeExtension = 0;
    bool crc = false;
    int frames = 40;
};
// Frames with fixed allocations, changing scale factors and pseudo-random sample codes, padded
// frame by frame as the bit rate requires.
std::vector<uint8_t> WriteLayer1(const Layer1Options& options);

// The reference decoder's whole output for a file, interleaved 16-bit, its own delay kept.
std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& file);

// Decodes a file with the reference decoder into a scratch buffer and drops the PCM, as a
// benchmark's side-by-side run; the number of samples decoded.
size_t ReferenceDecodeDiscarding(const std::vector<uint8_t>& file);
