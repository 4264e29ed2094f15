#pragma once

#include <cstdint>

// The windowing step of the synthesis: 32 PCM samples from the newest history block at history
// (1024 values readable from there on) and the standard window.
using MpegWindowFunction = void (*)(const float* history, const float* window, int16_t* pcm, int stride);

void MpegWindowScalar(const float* history, const float* window, int16_t* pcm, int stride);
void MpegWindowSse2(const float* history, const float* window, int16_t* pcm, int stride);
