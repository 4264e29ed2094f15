// Mixing cost of the audio output: 60 s of eight looping channels, each at its own pitch, pan and
// volume, rendered in the sound card's periods. The real-time factor is seconds of sound mixed per
// second of one core (goal: at least 200); beside it, the same bytes copied with memcpy.
#include "bench/memcpy_ratio.h"
#include "platform/audio_device.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr int32_t Rate = 22048;
constexpr int32_t Seconds = 60;
constexpr size_t Period = 512;

void MixEightChannels(benchmark::State& state) {
    auto device = platform::CreateOfflineAudioDevice(Rate);
    for (int32_t i = 0; i < 8; ++i) {
        platform::AudioChannel* channel = device->CreateChannel({1, Rate}, 65536);
        std::vector<uint8_t> tone(65536);
        for (size_t s = 0; s < tone.size() / 2; ++s) {
            const auto sample =
                static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * (200 + 90 * i) * s / Rate));
            std::memcpy(tone.data() + 2 * s, &sample, 2);
        }
        channel->Write(0, tone);
        channel->SetFrequency(Rate - 1000 + 300 * i);
        channel->SetPan(-2500 + 700 * i);
        channel->SetVolume(-100 * i);
        channel->Play();
    }
    std::vector<int16_t> out(2 * Period);
    std::vector<int16_t> copy(out.size());
    const size_t periods = static_cast<size_t>(Rate) * Seconds / Period;
    double mixSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t p = 0; p < periods; ++p) {
            device->Render(out.data(), Period);
            benchmark::DoNotOptimize(out.data());
        }
        const auto mixed = std::chrono::steady_clock::now();
        for (size_t p = 0; p < periods; ++p) {
            std::memcpy(copy.data(), out.data(), out.size() * 2);
            benchmark::DoNotOptimize(copy.data());
        }
        const auto copied = std::chrono::steady_clock::now();
        mixSeconds += std::chrono::duration<double>(mixed - start).count();
        copySeconds += std::chrono::duration<double>(copied - mixed).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["realtime_factor"] = Seconds * iterations / mixSeconds;
    state.counters["goal_200_met"] = Seconds * iterations / mixSeconds >= 200 ? 1 : 0;
    const double frames = static_cast<double>(periods * Period) * iterations;
    ReportBesideMemcpy(state, "Mframes_per_s", frames, mixSeconds, frames, copySeconds);
}
BENCHMARK(MixEightChannels)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
