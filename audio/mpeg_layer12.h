#pragma once

#include "audio/mpeg_header.h"
#include "audio/mpeg_synthesis.h"

#include <cstdint>

// Layers I and II: bit allocation, scale factors, sample requantisation and the subband synthesis.
class MpegLayer12Decoder {
  public:
    void Reset() {}
    // Decodes the frame's bytes after the header (and the CRC word) into samplesPerFrame x
    // channels interleaved samples. A frame with an allocation or a bit rate and mode that the
    // standard forbids, or too short for its data, decodes as silence.
    void DecodeFrame(const MpegFrameHeader& header, const uint8_t* data, int bytes, MpegSynthesis* synthesis,
                     int16_t* pcm);

  private:
    bool DecodeLayer1(const MpegFrameHeader& header, const uint8_t* data, int bytes);
    bool DecodeLayer2(const MpegFrameHeader& header, const uint8_t* data, int bytes);

    // Subband samples by channel, time slot and subband, full scale 1.0.
    alignas(16) float samples_[2][36][32] = {};
};
