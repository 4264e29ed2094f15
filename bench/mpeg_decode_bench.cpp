#include "audio/mpeg_audio_decoder.h"
#include "audio/mpeg_synthesis.h"
#include "testkit/mpeg_audio_fixtures.h"
#include "testkit/mpeg_mutations.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

// The MPEG audio decoder beside the reference decoder on the same files from memory, each timed
// in CPU seconds in the same iteration. Counters: seconds of audio decoded per CPU second by each,
// and their ratio (1.0 = as fast as the reference).
namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct BenchFile {
    std::vector<uint8_t> bytes;
    int sampleRate;
    int channels;
};

std::vector<uint8_t> WithIntensityStereo(std::vector<uint8_t> file) {
    UseIntensityStereo(file, true);
    return file;
}

// 60 seconds of each kind of stream the music player meets, and two in intensity stereo.
const BenchFile& File(int kind) {
    static const BenchFile files[] = {
        {EncodeLayer3(SynthesisedSignal(44100, 2, 60.0), 2, {44100, 128, FixtureMode::JointStereo}), 44100,
         2},
        {EncodeLayer3(SynthesisedSignal(44100, 2, 60.0), 2, {44100, 320, FixtureMode::Stereo}), 44100, 2},
        {EncodeLayer3(SynthesisedSignal(22050, 2, 60.0), 2, {22050, 64, FixtureMode::JointStereo}), 22050, 2},
        {EncodeLayer2(SynthesisedSignal(44100, 2, 60.0), 2, {44100, 192, FixtureMode::Stereo}), 44100, 2},
        {WithIntensityStereo(EncodeLayer3(SynthesisedSignal(44100, 2, 60.0), 2,
                                          {44100, 128, FixtureMode::JointStereo, false, false, 14000})),
         44100, 2},
        {WithIntensityStereo(
             EncodeLayer3(SynthesisedSignal(22050, 2, 60.0), 2, {22050, 64, FixtureMode::JointStereo})),
         22050, 2},
    };
    return files[kind];
}

size_t DecodeOurs(const BenchFile& file) {
    MpegAudioDecoder decoder;
    decoder.Open(file.bytes.data(), file.bytes.size());
    static std::vector<uint8_t> buffer(65536);
    size_t bytes = 0;
    while (size_t got = decoder.Read(buffer.data(), buffer.size())) {
        bytes += got;
    }
    benchmark::DoNotOptimize(buffer.data());
    return bytes / 2;
}

void DecodeBesideReference(benchmark::State& state, MpegSynthesisPath path) {
    const BenchFile& file = File(static_cast<int>(state.range(0)));
    MpegSynthesisPath active = ActiveMpegSynthesisPath();
    SetMpegSynthesisPath(path);
    double oursSeconds = 0.0;
    double referenceSeconds = 0.0;
    double oursAudio = 0.0;
    double referenceAudio = 0.0;
    double perSecond = static_cast<double>(file.sampleRate * file.channels);
    for (auto _ : state) {
        double start = CpuSeconds();
        size_t ours = DecodeOurs(file);
        double middle = CpuSeconds();
        size_t reference = ReferenceDecodeDiscarding(file.bytes);
        double end = CpuSeconds();
        oursSeconds += middle - start;
        referenceSeconds += end - middle;
        oursAudio += static_cast<double>(ours) / perSecond;
        referenceAudio += static_cast<double>(reference) / perSecond;
        state.SetIterationTime(middle - start);
    }
    SetMpegSynthesisPath(active);
    double oursRate = oursAudio / oursSeconds;
    double referenceRate = referenceAudio / referenceSeconds;
    state.counters["audio_s_per_cpu_s"] = oursRate;
    state.counters["reference_audio_s_per_cpu_s"] = referenceRate;
    state.counters["ratio_to_reference"] = oursRate / referenceRate;
}

void BM_MpegDecodeSse2(benchmark::State& state) {
    DecodeBesideReference(state, MpegSynthesisPath::Sse2);
}

void BM_MpegDecodeScalar(benchmark::State& state) {
    DecodeBesideReference(state, MpegSynthesisPath::Scalar);
}

// 0: layer III 128 kbit/s 44.1 kHz; 1: layer III 320 kbit/s; 2: MPEG-2 layer III 64 kbit/s
// 22.05 kHz; 3: layer II 192 kbit/s 44.1 kHz; 4 and 5: 0 and 2 changed to intensity with mid/side
// stereo (the MPEG-2 right channel holding only its intensity positions).
BENCHMARK(BM_MpegDecodeSse2)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MpegDecodeScalar)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
