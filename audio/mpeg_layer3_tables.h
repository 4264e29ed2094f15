#pragma once

#include <cstdint>

// The scale factor band boundaries of layer III for one sampling frequency: 23 long-block
// boundaries and 14 short-block boundaries (in lines of one window).
struct MpegScaleBands {
    int16_t longBounds[23];
    int16_t shortBounds[14];
};

// By version (0 MPEG-1, 1 MPEG-2) and sampling-frequency index.
extern const MpegScaleBands MpegLayer3Bands[2][3];

// The pre-emphasis added to the long-block scale factors when the preflag is set.
extern const uint8_t MpegLayer3Pretab[22];

// MPEG-1 scale factor lengths by scalefac_compress.
extern const uint8_t MpegLayer3Slen[2][16];

// MPEG-2 scale factor partitions: bands per partition, by partition set (three without
// intensity stereo, three for the intensity channel) and block kind (long, short, mixed).
extern const uint8_t MpegLayer3PartitionBands[6][3][4];
