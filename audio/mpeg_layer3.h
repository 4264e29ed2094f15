#pragma once

#include "audio/mpeg_bit_reader.h"
#include "audio/mpeg_header.h"
#include "audio/mpeg_synthesis.h"

#include <cstdint>

// Layer III: side information, the bit reservoir, scale factors, Huffman decoding,
// requantisation, stereo processing, reordering, alias reduction and the hybrid filter bank. Its
// state spans frames: the reservoir and each channel's overlap.
class MpegLayer3Decoder {
  public:
    MpegLayer3Decoder();
    void Reset();
    // Decodes the frame whose bytes after the header (and the CRC word) are at data into
    // samplesPerFrame x channels interleaved samples. A frame whose side information breaks the
    // standard's rules, or whose main data starts before what the reservoir holds, is silent.
    void DecodeFrame(const MpegFrameHeader& header, const uint8_t* data, int bytes, MpegSynthesis* synthesis,
                     int16_t* pcm);

    struct GranuleChannel {
        int part23Length = 0;
        int bigValues = 0;
        int globalGain = 0;
        int scalefacCompress = 0;
        bool windowSwitching = false;
        int blockType = 0;
        bool mixedBlock = false;
        int tableSelect[3] = {};
        int subblockGain[3] = {};
        int region1Start = 0;
        int region2Start = 0;
        bool preflag = false;
        int scalefacScale = 0;
        int count1Table = 0;
    };

    // A run of lines that shares one scale factor: a long band, or one window of a short band.
    struct Segment {
        int16_t start;
        int16_t width;
        int8_t band;
        // -1 for a long band.
        int8_t window;
    };

  private:
    struct SideInfo {
        int mainDataBegin = 0;
        int scfsi[2][4] = {};
        GranuleChannel granules[2][2];
    };
    struct ChannelScales {
        int longScales[22] = {};
        int shortScales[13][3] = {};
        // Intensity positions that mean "no intensity" in the MPEG-2 scheme, per band.
        int longIllegal[22] = {};
        int shortIllegal[13][3] = {};
    };

    bool ReadSideInfo(const MpegFrameHeader& header, MpegBitReader& reader, SideInfo& side) const;
    void ReadScalesMpeg1(MpegBitReader& reader, const GranuleChannel& gc, const SideInfo& side, int granule,
                         int channel);
    // Also sets the preflag, which MPEG-2 implies by the scale factor lengths' set.
    void ReadScalesMpeg2(MpegBitReader& reader, GranuleChannel& gc, bool intensityChannel, int channel);
    // The lines up to the last one the Huffman data reached.
    int DecodeHuffman(MpegBitReader& reader, const GranuleChannel& gc, size_t end, int* values) const;
    int BuildSegments(const GranuleChannel& gc, Segment* segments) const;
    void Requantise(const GranuleChannel& gc, int channel, const int* values, int lines, float* xr) const;
    void ApplyStereo(const MpegFrameHeader& header, const GranuleChannel& right, int rightLines);
    void Reorder(const GranuleChannel& gc, float* xr) const;
    void ReduceAliases(const GranuleChannel& gc, float* xr) const;
    void Hybrid(const GranuleChannel& gc, int channel, const float* xr, float (*slots)[32]);

    const struct MpegScaleBands* bands_ = nullptr;
    bool mpeg1_ = true;
    // Main data of this frame and what the reservoir kept of the frames before it.
    uint8_t reservoir_[4096 + 2048] = {};
    int reservoirBytes_ = 0;
    ChannelScales scales_[2];
    alignas(16) float xr_[2][576] = {};
    int values_[2][576] = {};
    float overlap_[2][576] = {};
    alignas(16) float slots_[18][32] = {};
};
