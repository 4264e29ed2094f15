#pragma once

#include <cstdint>

// The polyphase synthesis filter bank that turns 32 subband samples into 32 PCM samples, one
// history per channel.
enum class MpegSynthesisPath { Scalar, Sse2 };

// The path every synthesis uses; chosen once at start from what the processor has.
MpegSynthesisPath ActiveMpegSynthesisPath();
// Tests and benchmarks compare the paths; the program never calls this.
void SetMpegSynthesisPath(MpegSynthesisPath path);

class MpegSynthesis {
  public:
    void Reset();
    // Filters one time slot of 32 subband samples (full scale 1.0) into 32 PCM samples written
    // stride apart, rounded and clipped.
    void Run(const float* subbands, int16_t* pcm, int stride);

  private:
    // The standard's FIFO of 1024 matrixed values, stored twice so that every window read is one
    // contiguous run from offset_.
    alignas(16) float history_[2048] = {};
    int offset_ = 0;
};
