/*
 * Drains a decoder into 16-bit samples and measures how far they lie from a reference decode. The
 * reference has to be shifted by the layer's delay first, or equal signals would be compared out
 * of step.
 */
#pragma once

#include "audio/mpeg_audio_decoder.h"
#include "testkit/mpeg_mutations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Everything the decoder gives, read chunk bytes at a time.
inline std::vector<int16_t> DecodeAll(MpegAudioDecoder& decoder, size_t chunk) {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> buffer(chunk);
    for (;;) {
        size_t got = decoder.Read(buffer.data(), chunk);
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<long>(got));
    }
    std::vector<int16_t> pcm(bytes.size() / 2);
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Bytes arrive low byte first: 0x34, 0x12 becomes 0x1234, and 0xFF, 0xFF becomes -1.
        pcm[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return pcm;
}

// Delay per channel; a layer other than 1 or 2 gets 1105.
inline int MpegDelaySamples(int layer) {
    return layer == 1 ? 545 : layer == 2 ? 481 : 1105;
}

struct PcmDifference {
    size_t compared = 0;
    double rms = 0.0;
    int max = 0;
};

// Ours begins delay samples into the reference's output, which keeps the delay.
inline PcmDifference CompareWithReference(const std::vector<int16_t>& ours,
                                          const std::vector<int16_t>& reference, int channels, int delay) {
    PcmDifference result;
    // Samples are interleaved, so the delay counts once per channel: layer 3 in stereo skips 1105
    // * 2 = 2210 values.
    size_t offset = static_cast<size_t>(delay * channels);
    // Also keeps the unsigned subtraction below from wrapping.
    if (reference.size() <= offset) {
        return result;
    }
    size_t count = std::min(ours.size(), reference.size() - offset);
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        int d = std::abs(static_cast<int>(ours[i]) - static_cast<int>(reference[i + offset]));
        sum += static_cast<double>(d) * d;
        result.max = std::max(result.max, d);
    }
    result.compared = count;
    result.rms = count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    return result;
}
