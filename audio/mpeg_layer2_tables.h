#pragma once

#include <cstdint>

// A quantisation class of layer II: its number of levels, whether three samples share one code
// word, and the bits of that word (or of each sample).
struct MpegQuantClass {
    int levels;
    bool grouped;
    int bits;
};

extern const MpegQuantClass MpegLayer2QuantClasses[17];

// One of the standard's bit allocation tables: for each subband below the limit, the bits of its
// allocation field and the quantisation class of each allocation (index 0 means no samples).
struct MpegAllocationTable {
    int subbandLimit;
    const uint8_t* allocationBits;
    // [subband][allocation - 1]
    const int8_t (*classes)[15];
};

// The table for a frame by version, sampling frequency and bit rate per channel.
const MpegAllocationTable& MpegLayer2AllocationTable(int version, int sampleRate, int bitrateKbpsPerChannel);

// The layer II bit rate and mode pairs the standard allows in MPEG-1.
bool IsAllowedLayer2Mode(int bitrateKbps, bool singleChannel);
