#pragma once

#include <cstdint>

// One MPEG audio frame header, decoded from its 32 big-endian bits.
struct MpegFrameHeader {
    // 1 for MPEG-1, 2 for MPEG-2 lower sampling frequencies.
    int version = 0;
    int layer = 0;
    bool protection = false;
    int bitrateIndex = 0;
    int sampleRateIndex = 0;
    int padding = 0;
    // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel.
    int mode = 0;
    int modeExtension = 0;
    int copyright = 0;
    int original = 0;
    int emphasis = 0;
    int channels = 0;
    int bitrateKbps = 0;
    int sampleRate = 0;
    // Bytes of the frame after its four header bytes.
    int frameLength = 0;
    // PCM samples per channel that the frame decodes to.
    int samplesPerFrame = 0;
};

inline constexpr int MpegModeJointStereo = 1;
inline constexpr int MpegModeSingleChannel = 3;

// Fills header from word when it is a header this decoder accepts (MPEG-1 or MPEG-2, layers I to
// III, a listed bit rate, a listed sampling frequency); false otherwise.
bool ParseMpegFrameHeader(uint32_t word, MpegFrameHeader& header);

// The same stream: version, layer, sampling frequency and channel count agree.
bool IsSameMpegStream(const MpegFrameHeader& first, const MpegFrameHeader& later);
