/*
 * Turns one time slot of 32 subband samples into 32 PCM samples in two stages. Run puts the
 * samples through a 32-point cosine transform, unfolds the result into 64 values at the front of
 * the history, then sums 16 windowed taps per output sample. Slots must arrive in order, since
 * each output also draws on the 15 slots before it. The choice between scalar and SSE2 windowing
 * is one process-wide setting, read again on each Run.
 */
#include "audio/mpeg_synthesis.h"

#include "audio/mpeg_synthesis_paths.h"
#include "audio/mpeg_synthesis_window.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

MpegSynthesisPath DetectPath() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) {
        return MpegSynthesisPath::Sse2;
    }
#endif
    return MpegSynthesisPath::Scalar;
}

std::atomic<MpegSynthesisPath>& PathSetting() {
    // Detection runs once, on first use. Relaxed access is enough because no other data is
    // published through this value.
    static std::atomic<MpegSynthesisPath> path{DetectPath()};
    return path;
}

// 1 / (2 cos((2k + 1) pi / 2n)) for the butterflies of size n.
template <int N> struct DctFactors {
    float values[N / 2];

    DctFactors() {
        for (int k = 0; k < N / 2; ++k) {
            // The angle stays below pi / 2, so the divisor is never zero. For N = 2 the single
            // factor is 0.5 / cos(pi / 4), about 0.7071.
            values[k] = static_cast<float>(0.5 / std::cos((2 * k + 1) * std::numbers::pi / (2 * N)));
        }
    }
};

template <int N> const float* FactorsFor() {
    static const DctFactors<N> factors;
    return factors.values;
}

// out[m] = sum over k of in[k] cos(m (2k + 1) pi / 2N): the even outputs are the half-size
// transform of the folded sums, the odd ones pairwise sums of the half-size transform of the
// weighted differences. Each size is its own function so that the compiler unrolls the whole tree.
template <int N>
[[gnu::always_inline]] inline void Dct(const float* in, float* out, const float* const* factors) {
    if constexpr (N == 1) {
        out[0] = in[0];
    } else {
        constexpr int Half = N / 2;
        const float* f = factors[0];
        float sums[Half];
        float differences[Half];
        for (int k = 0; k < Half; ++k) {
            sums[k] = in[k] + in[N - 1 - k];
            differences[k] = (in[k] - in[N - 1 - k]) * f[k];
        }
        float even[Half];
        float odd[Half];
        Dct<Half>(sums, even, factors + 1);
        Dct<Half>(differences, odd, factors + 1);
        // The last odd output has no right-hand neighbour, because the term at index Half would be
        // zero, so it is written after the loop. For N = 2, inputs a and b give a + b and 0.7071
        // (a - b).
        for (int m = 0; m < Half - 1; ++m) {
            out[2 * m] = even[m];
            out[2 * m + 1] = odd[m] + odd[m + 1];
        }
        out[N - 2] = even[Half - 1];
        out[N - 1] = odd[Half - 1];
    }
}

void Dct32(const float* in, float* out) {
    // Ordered from the largest size down: each recursion level reads entry 0 and hands the rest of
    // the list to the half size.
    static const float* const factors[5] = {FactorsFor<32>(), FactorsFor<16>(), FactorsFor<8>(),
                                            FactorsFor<4>(), FactorsFor<2>()};
    Dct<32>(in, out, factors);
}

} // namespace

MpegSynthesisPath ActiveMpegSynthesisPath() {
    return PathSetting().load(std::memory_order_relaxed);
}

void SetMpegSynthesisPath(MpegSynthesisPath path) {
    PathSetting().store(path, std::memory_order_relaxed);
}

void MpegWindowScalar(const float* history, const float* window, int16_t* pcm, int stride) {
    for (int j = 0; j < 32; ++j) {
        float sum = 0.0f;
        for (int t = 0; t < 16; ++t) {
            // Even taps read the first 32 values of their 64-value block and odd taps the last 32,
            // so t = 1 starts at 96 and the highest index read is 1023.
            sum += history[64 * t + (t & 1) * 32 + j] * window[32 * t + j];
        }
        float scaled = std::nearbyint(sum * 32768.0f);
        // Clamped while still a float, since casting an out-of-range value to int16_t is
        // undefined; a sum of 1.0 scales to 32768 and is stored as 32767.
        pcm[j * stride] = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    }
}

void MpegSynthesis::Reset() {
    std::fill(std::begin(history_), std::end(history_), 0.0f);
    offset_ = 0;
}

void MpegSynthesis::Run(const float* subbands, int16_t* pcm, int stride) {
    float transformed[32];
    Dct32(subbands, transformed);
    // Steps backwards so that the newest block comes first and older ones follow; from 0 the
    // offset wraps to 960.
    offset_ = (offset_ - 64) & 1023;
    float* v = history_ + offset_;
    // The 64 matrixed values follow from the 32-point transform by the cosine's symmetries.
    for (int i = 0; i < 16; ++i) {
        v[i] = transformed[16 + i];
    }
    v[16] = 0.0f;
    for (int i = 17; i < 48; ++i) {
        v[i] = -transformed[48 - i];
    }
    for (int i = 48; i < 64; ++i) {
        v[i] = -transformed[i - 48];
    }
    // The mirror lets a window starting at offset 960 read on to index 1983 without wrapping.
    std::copy(v, v + 64, history_ + offset_ + 1024);
    if (ActiveMpegSynthesisPath() == MpegSynthesisPath::Sse2) {
        MpegWindowSse2(v, MpegSynthesisWindow(), pcm, stride);
    } else {
        MpegWindowScalar(v, MpegSynthesisWindow(), pcm, stride);
    }
}
