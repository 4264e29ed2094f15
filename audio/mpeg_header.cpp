/*
 * Unpacks a 32-bit MPEG audio header word into fields, then derives bit rate, sampling frequency,
 * channel count and frame sizes from them. Reserved values are refused before the two tables are
 * indexed, so the lookups need no range checks of their own. The stream comparison ignores bit
 * rate, padding and stereo mode, which may differ between frames of one stream.
 */
#include "audio/mpeg_header.h"

namespace {

// kbit/s by version (MPEG-1, MPEG-2), layer and index; index 0 (free format) and 15 are refused.
constexpr int BitrateTable[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};

constexpr int SampleRateTable[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};

} // namespace

bool ParseMpegFrameHeader(uint32_t word, MpegFrameHeader& header) {
    // Passes only when the top twelve bits are all set, which also refuses MPEG 2.5, where bit 20
    // is clear.
    if (word < 0xFFF00000u) {
        return false;
    }
    int layerBits = (word >> 17) & 3;
    int bitrateIndex = (word >> 12) & 15;
    int sampleRateIndex = (word >> 10) & 3;
    if (layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || sampleRateIndex == 3) {
        return false;
    }
    MpegFrameHeader h;
    h.version = (word >> 19) & 1 ? 1 : 2;
    h.layer = 4 - layerBits;
    // A clear bit means that a CRC word follows the header.
    h.protection = ((word >> 16) & 1) == 0;
    h.bitrateIndex = bitrateIndex;
    h.sampleRateIndex = sampleRateIndex;
    h.padding = (word >> 9) & 1;
    h.mode = (word >> 6) & 3;
    h.modeExtension = (word >> 4) & 3;
    h.copyright = (word >> 3) & 1;
    h.original = (word >> 2) & 1;
    h.emphasis = word & 3;
    h.channels = h.mode == MpegModeSingleChannel ? 1 : 2;
    h.bitrateKbps = BitrateTable[h.version - 1][h.layer - 1][bitrateIndex];
    h.sampleRate = SampleRateTable[h.version - 1][sampleRateIndex];
    if (h.layer == 1) {
        h.frameLength = (12000 * h.bitrateKbps / h.sampleRate + h.padding) * 4 - 4;
        h.samplesPerFrame = 384;
    } else if (h.layer == 3 && h.version == 2) {
        h.frameLength = 72000 * h.bitrateKbps / h.sampleRate + h.padding - 4;
        h.samplesPerFrame = 576;
    } else {
        h.frameLength = 144000 * h.bitrateKbps / h.sampleRate + h.padding - 4;
        h.samplesPerFrame = 1152;
    }
    // The caller's header changes only on success.
    header = h;
    return true;
}

bool IsSameMpegStream(const MpegFrameHeader& first, const MpegFrameHeader& later) {
    return first.version == later.version && first.layer == later.layer &&
           first.sampleRate == later.sampleRate && first.channels == later.channels;
}
