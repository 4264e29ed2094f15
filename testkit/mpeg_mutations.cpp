#include "testkit/mpeg_mutations.h"

uint32_t GetBits(const std::vector<uint8_t>& data, size_t bit, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        size_t at = bit + static_cast<size_t>(i);
        value = (value << 1) | ((data[at / 8] >> (7 - at % 8)) & 1);
    }
    return value;
}

void SetBits(std::vector<uint8_t>& data, size_t bit, int count, uint32_t value) {
    for (int i = 0; i < count; ++i) {
        size_t at = bit + static_cast<size_t>(i);
        uint8_t mask = static_cast<uint8_t>(0x80 >> (at % 8));
        if ((value >> (count - 1 - i)) & 1) {
            data[at / 8] |= mask;
        } else {
            data[at / 8] &= static_cast<uint8_t>(~mask);
        }
    }
}

void ForEachFrame(std::vector<uint8_t>& file,
                  const std::function<void(size_t, const MpegFrameHeader&)>& change) {
    size_t at = 0;
    MpegFrameHeader header;
    while (at + 4 <= file.size() && ParseMpegFrameHeader(GetBits(file, at * 8, 32), header)) {
        change(at * 8, header);
        at += static_cast<size_t>(header.frameLength) + 4;
    }
}

size_t GranuleBit(size_t frameBit, const MpegFrameHeader& header, int granule, int channel) {
    if (header.version == 1) {
        return frameBit + 32 + 20 + static_cast<size_t>((granule * 2 + channel) * 59);
    }
    return frameBit + 32 + 10 + static_cast<size_t>(channel * 63);
}

void SetModeExtension(std::vector<uint8_t>& file, uint32_t extension) {
    ForEachFrame(
        file, [&](size_t frameBit, const MpegFrameHeader&) { SetBits(file, frameBit + 26, 2, extension); });
}

namespace {

// Offsets in an MPEG-2 granule's side information for one channel.
constexpr size_t Part23LengthBit = 0;
constexpr size_t BigValuesBit = 12;
constexpr size_t ScalefacCompressBit = 29;
constexpr size_t WindowSwitchingBit = 38;

// scalefac_compress values whose intensity lengths are three bits in every partition, with
// intensity_scale 0 and 1. Three bits make 7 the illegal position, which the reference decoder
// takes as illegal whatever the lengths; other lengths make it disagree with the standard.
constexpr uint32_t ThreeBitPositions = 2 * (3 * 36 + 3 * 6 + 3);

// Scale factors the three-bit partitions hold: long, short and mixed blocks.
int ThreeBitScaleFactorBits(const std::vector<uint8_t>& file, size_t granuleBit) {
    size_t switching = granuleBit + WindowSwitchingBit;
    if (!GetBits(file, switching, 1) || GetBits(file, switching + 1, 2) != 2) {
        return 21 * 3;
    }
    return GetBits(file, switching + 3, 1) ? (6 + 15 + 12) * 3 : 36 * 3;
}

} // namespace

void UseIntensityStereo(std::vector<uint8_t>& file, bool midSide) {
    int frame = 0;
    ForEachFrame(file, [&](size_t frameBit, const MpegFrameHeader& header) {
        SetBits(file, frameBit + 26, 2, midSide ? 3 : 1);
        if (header.version == 1) {
            return;
        }
        size_t right = GranuleBit(frameBit, header, 0, 1);
        uint32_t intensityScale = static_cast<uint32_t>(frame++ & 1);
        uint32_t scaleFactorBits = static_cast<uint32_t>(ThreeBitScaleFactorBits(file, right));
        // Too few bits for three-bit positions: none at all, which makes every position 0.
        if (GetBits(file, right + Part23LengthBit, 12) < scaleFactorBits) {
            scaleFactorBits = 0;
            SetBits(file, right + ScalefacCompressBit, 9, intensityScale);
        } else {
            SetBits(file, right + ScalefacCompressBit, 9, ThreeBitPositions + intensityScale);
        }
        // The right channel's data comes last in the frame, so cutting it short moves no other data.
        SetBits(file, right + Part23LengthBit, 12, scaleFactorBits);
        SetBits(file, right + BigValuesBit, 9, 0);
    });
}
