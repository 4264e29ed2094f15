/*
 * Synthesizes the demo's sound effects from sines, pulses and seeded noise, then packs each as a
 * record under its id. The generators return plain 16-bit samples, which are shaped by smoothing,
 * decay and edge fades before SoundRecord wraps them. Nothing depends on the clock or a global
 * random source, so a given seed yields the same noise on each run.
 */
#include "testkit/demo_sounds.h"

#include "testkit/byte_appends.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace testkit {

namespace {

constexpr double Rate = 22048.0;

// Fades the first and last few milliseconds so that no sound starts or stops with a click.
void Soften(std::vector<int16_t>& samples) {
    // At this rate 110 samples last about 5 ms. Sounds shorter than 220 samples use half their
    // length, so the two ramps never overlap.
    const size_t ramp = std::min<size_t>(samples.size() / 2, 110);
    for (size_t i = 0; i < ramp; ++i) {
        const double gain = static_cast<double>(i) / static_cast<double>(ramp);
        samples[i] = static_cast<int16_t>(samples[i] * gain);
        samples[samples.size() - 1 - i] = static_cast<int16_t>(samples[samples.size() - 1 - i] * gain);
    }
}

// A yap: a falling tone with a rough edge of noise, under a quick swell and decay.
std::vector<int16_t> Yap(uint32_t seed) {
    const int32_t count = static_cast<int32_t>(Rate * 0.14);
    const std::vector<int16_t> noise = NoiseSamples(0.25, count, seed);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    double phase = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double t = i / Rate;
        // The level climbs over the first 10 ms while the exponential already pulls it down, so
        // the yap starts from silence.
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-t * 18.0);
        // The phase is accumulated because the pitch changes with each sample, from 700 Hz down to
        // about 448 Hz at 0.14 s. Multiplying the current pitch by the elapsed time would bend the
        // slide.
        phase += 2 * std::numbers::pi * (700.0 - 1800.0 * t) / Rate;
        const double voiced = 0.6 * std::sin(phase) + 0.25 * std::sin(2 * phase);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(
            std::clamp((voiced * 32767.0 + noise[static_cast<size_t>(i)]) * envelope, -32767.0, 32767.0));
    }
    return samples;
}

// Noise smoothed to a rustle whose body lies lower the larger `smoothing` is, fading out.
std::vector<int16_t> Rustle(double seconds, double smoothing, uint32_t seed) {
    std::vector<int16_t> samples = NoiseSamples(0.5, static_cast<int32_t>(Rate * seconds), seed);
    double smooth = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Each step moves this fraction of the way to the new sample: with 0.3, a constant input
        // of 1000 gives 300, then 510. A small factor such as 0.01 barely follows fast changes,
        // leaving mostly the deep part of the noise.
        smooth += (samples[i] - smooth) * smoothing;
        const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(samples.size());
        samples[i] = static_cast<int16_t>(smooth * fade);
    }
    Soften(samples);
    return samples;
}

// A creak: a rough tone sliding from `from` to `to` hertz.
std::vector<int16_t> Creak(double seconds, double from, double to) {
    const int32_t count = static_cast<int32_t>(Rate * seconds);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    double phase = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double share = static_cast<double>(i) / count;
        phase += 2 * std::numbers::pi * (from + (to - from) * share) / Rate;
        // A lopsided pulse instead of a sine gives the rasp. It switches between 6000 and -2400 at
        // the start, and both shrink to about half by the end.
        const double rough = std::sin(phase) > 0.3 ? 0.5 : -0.2;
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(rough * 12000.0 * (1.0 - 0.5 * share));
    }
    Soften(samples);
    return samples;
}

} // namespace

std::vector<uint8_t> SoundRecord(const std::vector<int16_t>& samples) {
    // The header stays zeroed, and each sample adds two bytes: 400 samples make a record of 840
    // bytes.
    std::vector<uint8_t> record(40, 0);
    for (int16_t sample : samples) {
        AppendU16(record, static_cast<uint16_t>(sample));
    }
    return record;
}

std::vector<int16_t> ToneSamples(double hertz, double level, int32_t count) {
    // A negative count gives an empty sound; cast directly to size_t it would ask for a huge
    // buffer.
    std::vector<int16_t> samples(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(
            std::lround(level * 32767.0 * std::sin(2 * std::numbers::pi * hertz * i / Rate)));
    }
    return samples;
}

std::vector<int16_t> NoiseSamples(double level, int32_t count, uint32_t seed) {
    std::vector<int16_t> samples(static_cast<size_t>(std::max(count, 0)));
    // The unsigned arithmetic wraps by definition, which this generator relies on. Samples are
    // taken from the upper 16 bits because the low bits of such a generator repeat in short
    // cycles.
    uint32_t state = seed * 2654435761U + 1;
    for (int16_t& sample : samples) {
        state = state * 1664525U + 1013904223U;
        sample = static_cast<int16_t>(level * static_cast<int16_t>(state >> 16));
    }
    return samples;
}

void AddDemoSounds(IndexWriter& sounds) {
    std::vector<int16_t> click;
    // A square wave with a period of 20 samples, about 1100 Hz, lasting 20 periods or some 18 ms.
    for (int i = 0; i < 400; ++i) {
        click.push_back(static_cast<int16_t>((i % 20) < 10 ? 4000 : -4000));
    }
    sounds.Add(DemoClickSound, SoundRecord(click));

    // Wind: noise smoothed twice, its level swelling slowly; the ends meet so the loop is seamless.
    const int32_t windLength = static_cast<int32_t>(Rate * 3);
    std::vector<int16_t> wind = NoiseSamples(0.5, windLength, 7);
    double low = 0, lower = 0;
    for (int32_t i = 0; i < windLength; ++i) {
        low += (wind[static_cast<size_t>(i)] - low) * 0.05;
        lower += (low - lower) * 0.05;
        // The swell runs through exactly one sine cycle, so it begins and ends at 0.6, moving
        // between 0.2 and 1.0 on the way. The factor 3 below restores some of the level that the
        // double smoothing takes away.
        const double swell = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * i / windLength);
        wind[static_cast<size_t>(i)] = static_cast<int16_t>(lower * 3.0 * swell);
    }
    Soften(wind);
    sounds.Add(DemoAmbientSound, SoundRecord(wind));

    std::vector<int16_t> buzz = ToneSamples(200, 0.4, static_cast<int32_t>(Rate * 0.15));
    Soften(buzz);
    sounds.Add(DemoRefusalSound, SoundRecord(buzz));

    std::vector<int16_t> rustle = NoiseSamples(0.2, static_cast<int32_t>(Rate * 0.12), 3);
    Soften(rustle);
    sounds.Add(DemoPageSound, SoundRecord(rustle));

    std::vector<int16_t> bark = Yap(11);
    // Appends 1763 silent samples, about 80 ms, as the pause between the yaps. The second yap has
    // its own seed, so its noise differs from the first.
    bark.resize(bark.size() + static_cast<size_t>(Rate * 0.08), 0);
    const std::vector<int16_t> second = Yap(12);
    bark.insert(bark.end(), second.begin(), second.end());
    sounds.Add(DemoBarkSound, SoundRecord(bark));

    std::vector<int16_t> tone = ToneSamples(689, 0.5, static_cast<int32_t>(Rate));
    Soften(tone);
    sounds.Add(DemoToneSound, SoundRecord(tone));

    sounds.Add(DemoPackOpenSound, SoundRecord(Rustle(0.25, 0.3, 21)));
    sounds.Add(DemoPackCloseSound, SoundRecord(Rustle(0.15, 0.1, 22)));
    sounds.Add(DemoChestOpenSound, SoundRecord(Creak(0.35, 180, 420)));
    std::vector<int16_t> thud = ToneSamples(70, 0.7, static_cast<int32_t>(Rate * 0.2));
    for (size_t i = 0; i < thud.size(); ++i) {
        // The decay constant is 40 ms expressed in samples; by the end of the 0.2 s the level is
        // under one percent.
        thud[i] = static_cast<int16_t>(thud[i] * std::exp(-static_cast<double>(i) / (Rate * 0.04)));
    }
    Soften(thud);
    sounds.Add(DemoChestCloseSound, SoundRecord(thud));

    // The loud 50 ms crack is joined to the rumble before softening, so its end is not faded; only
    // the outer ends of the whole sound are. The rumble was already softened by Rustle.
    std::vector<int16_t> strike = NoiseSamples(0.8, static_cast<int32_t>(Rate * 0.05), 41);
    const std::vector<int16_t> rumble = Rustle(0.8, 0.02, 42);
    strike.insert(strike.end(), rumble.begin(), rumble.end());
    Soften(strike);
    sounds.Add(DemoLightningSound, SoundRecord(strike));
    sounds.Add(DemoThunderSound, SoundRecord(Rustle(1.5, 0.01, 40)));

    // The id doubles as the noise seed, so each footstep sounds slightly different. Light
    // smoothing dulls the noise, and a 15 ms decay makes it a short tap.
    for (int32_t id = DemoFirstFootstep; id <= DemoLastFootstep; ++id) {
        std::vector<int16_t> step =
            NoiseSamples(0.3, static_cast<int32_t>(Rate * 0.05), static_cast<uint32_t>(id));
        double smooth = 0;
        for (size_t i = 0; i < step.size(); ++i) {
            smooth += (step[i] - smooth) * 0.2;
            step[i] = static_cast<int16_t>(smooth * std::exp(-static_cast<double>(i) / (Rate * 0.015)));
        }
        sounds.Add(id, SoundRecord(step));
    }
}

} // namespace testkit
