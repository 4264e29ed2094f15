#include "audio/mpeg_layer12.h"

#include "audio/mpeg_bit_reader.h"
#include "audio/mpeg_layer2_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Scale factor i is 2^(1 - i/3); index 63 is not defined and reads as silence.
struct ScaleFactors {
    float values[64];

    ScaleFactors() {
        for (int i = 0; i < 63; ++i) {
            // Three steps halve the value: index 0 gives 2.0, index 3 gives 1.0 and index 6 gives
            // 0.5.
            values[i] = static_cast<float>(std::exp2(1.0 - i / 3.0));
        }
        values[63] = 0.0f;
    }
};

float ScaleFactor(int index) {
    static const ScaleFactors factors;
    return factors.values[index & 63];
}

// A code of a class with levels steps, centred on zero: (2v - (levels - 1)) / levels.
float Dequantise(int value, int levels) {
    // With 3 levels the codes 0, 1 and 2 become -2/3, 0 and 2/3.
    return static_cast<float>(2 * value - (levels - 1)) / static_cast<float>(levels);
}

// The first subband above which joint stereo codes one set of samples for both channels.
int StereoBound(const MpegFrameHeader& header, int limit) {
    // Extensions 0 to 3 give 4, 8, 12 and 16. In the other modes the bound equals the limit, so no
    // subband is shared.
    return header.mode == MpegModeJointStereo ? (header.modeExtension + 1) * 4 : limit;
}

} // namespace

bool MpegLayer12Decoder::DecodeLayer1(const MpegFrameHeader& header, const uint8_t* data, int bytes) {
    MpegBitReader reader(data, static_cast<size_t>(bytes));
    int channels = header.channels;
    int bound = StereoBound(header, 32);
    int allocation[2][32] = {};
    float scale[2][32] = {};
    for (int sb = 0; sb < 32; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (sb < bound || ch == 0) {
                allocation[ch][sb] = static_cast<int>(reader.Read(4));
            } else {
                // No bits are sent for the second channel here, but it needs the allocation to
                // know that its own scale factor follows.
                allocation[ch][sb] = allocation[0][sb];
            }
        }
    }
    for (int sb = 0; sb < 32; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            // Allocation 15 is forbidden.
            if (allocation[ch][sb] == 15) {
                return false;
            }
            if (allocation[ch][sb]) {
                scale[ch][sb] = ScaleFactor(static_cast<int>(reader.Read(6)));
            }
        }
    }
    for (int slot = 0; slot < 12; ++slot) {
        for (int sb = 0; sb < 32; ++sb) {
            int shared = 0;
            for (int ch = 0; ch < channels; ++ch) {
                // Allocation n means n + 1 bits per sample: 1 gives 2 bits and 3 levels, 14 gives
                // 15 bits and 32767 levels.
                int bits = allocation[ch][sb] ? allocation[ch][sb] + 1 : 0;
                float value = 0.0f;
                if (bits) {
                    // Channel 0 comes first in the loop, so its code is already in shared when
                    // channel 1 needs it. Both have the same allocation there, hence the same
                    // number of bits.
                    int code = sb >= bound && ch == 1 ? shared : static_cast<int>(reader.Read(bits));
                    shared = code;
                    value = Dequantise(code, (1 << bits) - 1) * scale[ch][sb];
                }
                samples_[ch][slot][sb] = value;
            }
        }
    }
    // One test after all the reads is enough, because the caller discards the samples when this
    // returns false.
    return !reader.IsOverrun();
}

bool MpegLayer12Decoder::DecodeLayer2(const MpegFrameHeader& header, const uint8_t* data, int bytes) {
    if (header.version == 1 && !IsAllowedLayer2Mode(header.bitrateKbps, header.channels == 1)) {
        return false;
    }
    MpegBitReader reader(data, static_cast<size_t>(bytes));
    int channels = header.channels;
    // Division by the channel count matters: 192 kbit/s in stereo is looked up as 96 per channel.
    const MpegAllocationTable& table =
        MpegLayer2AllocationTable(header.version, header.sampleRate, header.bitrateKbps / channels);
    int limit = table.subbandLimit;
    // Extension 3 gives a bound of 16, while a low-rate table can end at subband 8, so the bound
    // is cut to the limit.
    int bound = std::min(StereoBound(header, limit), limit);
    int classOf[2][32];
    for (int sb = 0; sb < limit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            int allocation = 0;
            if (sb < bound || ch == 0) {
                allocation = static_cast<int>(reader.Read(table.allocationBits[sb]));
            } else {
                classOf[1][sb] = classOf[0][sb];
                continue;
            }
            // Allocation 0 means that no samples are sent and is kept as class -1. Other values
            // are shifted down by one to index the row.
            classOf[ch][sb] = allocation ? table.classes[sb][allocation - 1] : -1;
        }
    }
    int selection[2][32] = {};
    for (int sb = 0; sb < limit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (classOf[ch][sb] >= 0) {
                // All the selections come before the first scale factor in the stream, so this
                // loop cannot be merged with the next one.
                selection[ch][sb] = static_cast<int>(reader.Read(2));
            }
        }
    }
    // Three scale factors per subband, one per third of the frame; the selection says which are
    // sent and which repeat.
    float scale[2][32][3] = {};
    for (int sb = 0; sb < limit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (classOf[ch][sb] < 0) {
                continue;
            }
            float* s = scale[ch][sb];
            switch (selection[ch][sb]) {
            case 0:
                s[0] = ScaleFactor(static_cast<int>(reader.Read(6)));
                s[1] = ScaleFactor(static_cast<int>(reader.Read(6)));
                s[2] = ScaleFactor(static_cast<int>(reader.Read(6)));
                break;
            case 1:
                s[0] = s[1] = ScaleFactor(static_cast<int>(reader.Read(6)));
                s[2] = ScaleFactor(static_cast<int>(reader.Read(6)));
                break;
            case 2:
                s[0] = s[1] = s[2] = ScaleFactor(static_cast<int>(reader.Read(6)));
                break;
            default:
                // Selection 3: the first third has its own factor, the other two share one.
                s[0] = ScaleFactor(static_cast<int>(reader.Read(6)));
                s[1] = s[2] = ScaleFactor(static_cast<int>(reader.Read(6)));
                break;
            }
        }
    }
    for (int granule = 0; granule < 12; ++granule) {
        // Granules 0 to 3 use the first scale factor, 4 to 7 the second and 8 to 11 the third.
        // Each granule covers three time slots.
        int part = granule / 4;
        for (int sb = 0; sb < 32; ++sb) {
            // Declared outside the channel loop so that channel 1 finds channel 0's codes above
            // the bound.
            int codes[3] = {};
            for (int ch = 0; ch < channels; ++ch) {
                float* out[3] = {&samples_[ch][granule * 3][sb], &samples_[ch][granule * 3 + 1][sb],
                                 &samples_[ch][granule * 3 + 2][sb]};
                // The limit test must come first, since classOf holds no values from limit
                // upwards.
                if (sb >= limit || classOf[ch][sb] < 0) {
                    *out[0] = *out[1] = *out[2] = 0.0f;
                    continue;
                }
                const MpegQuantClass& quant = MpegLayer2QuantClasses[classOf[ch][sb]];
                // Above the bound both channels share the samples but keep their own scale factors.
                if (!(sb >= bound && ch == 1)) {
                    if (quant.grouped) {
                        // One word carries three samples as digits in base levels, lowest digit
                        // first. With 3 levels the code 14 gives 2, 1 and 1, because 2 + 1 x 3 + 1
                        // x 9 = 14.
                        int code = static_cast<int>(reader.Read(quant.bits));
                        for (int& value : codes) {
                            value = code % quant.levels;
                            code /= quant.levels;
                        }
                    } else {
                        for (int& value : codes) {
                            value = static_cast<int>(reader.Read(quant.bits));
                        }
                    }
                }
                for (int i = 0; i < 3; ++i) {
                    *out[i] = Dequantise(codes[i], quant.levels) * scale[ch][sb][part];
                }
            }
        }
    }
    return !reader.IsOverrun();
}

void MpegLayer12Decoder::DecodeFrame(const MpegFrameHeader& header, const uint8_t* data, int bytes,
                                     MpegSynthesis* synthesis, int16_t* pcm) {
    int channels = header.channels;
    int slots = header.layer == 1 ? 12 : 36;
    // A layer other than 1 is read as Layer II, so Layer III headers must not be passed in.
    bool decoded = header.layer == 1 ? DecodeLayer1(header, data, bytes) : DecodeLayer2(header, data, bytes);
    if (!decoded) {
        std::memset(samples_, 0, sizeof(samples_));
    }
    for (int ch = 0; ch < channels; ++ch) {
        for (int slot = 0; slot < slots; ++slot) {
            // Channels interleave by stride: in stereo, slot 1 of channel 1 starts at sample 1 x
            // 32 x 2 + 1 = 65.
            synthesis[ch].Run(samples_[ch][slot], pcm + slot * 32 * channels + ch, channels);
        }
    }
}
