/*
 * Supplies the Layer II quantisation classes, chooses the bit allocation table for a frame and
 * checks MPEG-1 pairs of bit rate and mode. The allocation tables are assembled at compile time: a
 * builder starts from zeros, and Fill copies shared rows over ranges of subbands. The numbers in a
 * row index MpegLayer2QuantClasses, and position i belongs to allocation value i + 1.
 */
#include "audio/mpeg_layer2_tables.h"

// Each level count is odd, so the middle code dequantises to exactly zero. A grouped class must
// hold levels cubed in its word: 9 levels make 729 combinations, which need 10 bits.
const MpegQuantClass MpegLayer2QuantClasses[17] = {
    {3, true, 5},       {5, true, 7},       {7, false, 3},     {9, true, 10},     {15, false, 4},
    {31, false, 5},     {63, false, 6},     {127, false, 7},   {255, false, 8},   {511, false, 9},
    {1023, false, 10},  {2047, false, 11},  {4095, false, 12}, {8191, false, 13}, {16383, false, 14},
    {32767, false, 15}, {65535, false, 16},
};

namespace {

// The rows of quantisation classes that the tables share.
constexpr int8_t FourBitsLowest[15] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr int8_t FourBitsMiddle[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16};
// A 3-bit field reaches position 6 at most, so the zeros that fill the rest of the row are not
// selected.
constexpr int8_t ThreeBitsHigh[15] = {0, 1, 2, 3, 4, 5, 16};
constexpr int8_t TwoBitsHigh[15] = {0, 1, 16};
constexpr int8_t FourBitsLowRate[15] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int8_t ThreeBitsLowRate[15] = {0, 1, 3, 4, 5, 6, 7};
constexpr int8_t TwoBitsLowRate[15] = {0, 1, 3};
constexpr int8_t FourBitsLowerSampling[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

struct BuiltTable {
    uint8_t bits[32];
    int8_t classes[32][15];
};

// Subbands from..to-1 get the row and its field width.
constexpr void Fill(BuiltTable& table, int from, int to, int bits, const int8_t (&row)[15]) {
    for (int sb = from; sb < to; ++sb) {
        table.bits[sb] = static_cast<uint8_t>(bits);
        for (int i = 0; i < 15; ++i) {
            table.classes[sb][i] = row[i];
        }
    }
}

// The limit moves only the end of the 2-bit range and must not be below 23. Subbands from the
// limit up stay zero and are not to be read.
constexpr BuiltTable HighRate(int limit) {
    BuiltTable table{};
    Fill(table, 0, 3, 4, FourBitsLowest);
    Fill(table, 3, 11, 4, FourBitsMiddle);
    Fill(table, 11, 23, 3, ThreeBitsHigh);
    Fill(table, 23, limit, 2, TwoBitsHigh);
    return table;
}

constexpr BuiltTable LowRate(int limit) {
    BuiltTable table{};
    Fill(table, 0, 2, 4, FourBitsLowRate);
    Fill(table, 2, limit, 3, ThreeBitsLowRate);
    return table;
}

constexpr BuiltTable LowerSampling() {
    BuiltTable table{};
    Fill(table, 0, 4, 4, FourBitsLowerSampling);
    Fill(table, 4, 11, 3, ThreeBitsLowRate);
    Fill(table, 11, 30, 2, TwoBitsLowRate);
    return table;
}

constexpr BuiltTable TableA = HighRate(27);
constexpr BuiltTable TableB = HighRate(30);
constexpr BuiltTable TableC = LowRate(8);
constexpr BuiltTable TableD = LowRate(12);
constexpr BuiltTable TableLsf = LowerSampling();

const MpegAllocationTable AllocationA{27, TableA.bits, TableA.classes};
const MpegAllocationTable AllocationB{30, TableB.bits, TableB.classes};
const MpegAllocationTable AllocationC{8, TableC.bits, TableC.classes};
const MpegAllocationTable AllocationD{12, TableD.bits, TableD.classes};
const MpegAllocationTable AllocationLsf{30, TableLsf.bits, TableLsf.classes};

} // namespace

const MpegAllocationTable& MpegLayer2AllocationTable(int version, int sampleRate, int bitrateKbpsPerChannel) {
    if (version == 2) {
        return AllocationLsf;
    }
    // Stereo at 96 kbit/s counts as 48 per channel and lands here, with 12 subbands at 32000 Hz
    // and 8 otherwise.
    if (bitrateKbpsPerChannel <= 48) {
        return sampleRate == 32000 ? AllocationD : AllocationC;
    }
    if (bitrateKbpsPerChannel <= 80) {
        return AllocationA;
    }
    // Above 80 kbit/s per channel, 48000 Hz keeps 27 subbands and the other frequencies get 30.
    return sampleRate == 48000 ? AllocationA : AllocationB;
}

bool IsAllowedLayer2Mode(int bitrateKbps, bool singleChannel) {
    // This takes the total bit rate, not the rate per channel. Rates not listed, such as 64 and
    // 192, pass for both modes.
    switch (bitrateKbps) {
    case 32:
    case 48:
    case 56:
    case 80:
        return singleChannel;
    case 224:
    case 256:
    case 320:
    case 384:
        return !singleChannel;
    default:
        return true;
    }
}
