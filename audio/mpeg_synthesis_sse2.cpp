#include "audio/mpeg_synthesis_paths.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

// Four output samples at a time: each tap multiplies four neighbouring history values by four
// neighbouring window coefficients, and the sums are rounded and saturated to 16 bits together.
void MpegWindowSse2(const float* history, const float* window, int16_t* pcm, int stride) {
    const __m128 scale = _mm_set1_ps(32768.0f);
    // Clamped before the conversion, which would turn an out-of-range sum into the wrong sign.
    const __m128 highest = _mm_set1_ps(32767.0f);
    const __m128 lowest = _mm_set1_ps(-32768.0f);
    for (int j = 0; j < 32; j += 8) {
        __m128 low = _mm_setzero_ps();
        __m128 high = _mm_setzero_ps();
        for (int t = 0; t < 16; ++t) {
            const float* h = history + 64 * t + (t & 1) * 32 + j;
            const float* w = window + 32 * t + j;
            low = _mm_add_ps(low, _mm_mul_ps(_mm_loadu_ps(h), _mm_loadu_ps(w)));
            high = _mm_add_ps(high, _mm_mul_ps(_mm_loadu_ps(h + 4), _mm_loadu_ps(w + 4)));
        }
        low = _mm_max_ps(_mm_min_ps(_mm_mul_ps(low, scale), highest), lowest);
        high = _mm_max_ps(_mm_min_ps(_mm_mul_ps(high, scale), highest), lowest);
        __m128i packed = _mm_packs_epi32(_mm_cvtps_epi32(low), _mm_cvtps_epi32(high));
        alignas(16) int16_t samples[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(samples), packed);
        for (int i = 0; i < 8; ++i) {
            pcm[(j + i) * stride] = samples[i];
        }
    }
}
#else
void MpegWindowSse2(const float* history, const float* window, int16_t* pcm, int stride) {
    MpegWindowScalar(history, window, pcm, stride);
}
#endif
