// The decoder's output against the reference decoder's on files from the system's encoders and
// our own layer I writer.
#include "audio/mpeg_audio_decoder.h"
#include "testkit/mpeg_audio_fixtures.h"
#include "tests/audio/mpeg_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// One encoded stream held whole in memory. The name labels failures and the printed table row.
struct ReferenceCase {
    std::string name;
    std::vector<uint8_t> file;
};

// Signals are synthesised once per rate and channel count and shared between cases. The rate and
// channel count given to an encoder have to match those of its signal, as nothing here resamples.
std::vector<ReferenceCase> ReferenceCases() {
    std::vector<ReferenceCase> cases;
    auto stereo44 = SynthesisedSignal(44100, 2, 3.0);
    auto mono44 = SynthesisedSignal(44100, 1, 3.0);
    auto stereo22 = SynthesisedSignal(22050, 2, 3.0);
    auto stereo48 = SynthesisedSignal(48000, 2, 2.0);
    auto stereo32 = SynthesisedSignal(32000, 2, 2.0);
    auto mono16 = SynthesisedSignal(16000, 1, 3.0);
    auto stereo24 = SynthesisedSignal(24000, 2, 2.0);
    cases.push_back(
        {"layer3 44.1k joint 128", EncodeLayer3(stereo44, 2, {44100, 128, FixtureMode::JointStereo})});
    cases.push_back(
        {"layer3 44.1k stereo 320", EncodeLayer3(stereo44, 2, {44100, 320, FixtureMode::Stereo})});
    cases.push_back({"layer3 44.1k mono 64", EncodeLayer3(mono44, 1, {44100, 64, FixtureMode::Mono})});
    // The one case with bit rate 0, paired with a last flag that no other case sets.
    cases.push_back({"layer3 44.1k vbr crc",
                     EncodeLayer3(stereo44, 2, {44100, 0, FixtureMode::JointStereo, true, true})});
    cases.push_back(
        {"layer3 48k joint 96", EncodeLayer3(stereo48, 2, {48000, 96, FixtureMode::JointStereo})});
    cases.push_back({"layer3 32k dual 64", EncodeLayer3(stereo32, 2, {32000, 64, FixtureMode::DualChannel})});
    cases.push_back(
        {"layer3 22.05k joint 64", EncodeLayer3(stereo22, 2, {22050, 64, FixtureMode::JointStereo})});
    cases.push_back({"layer3 24k stereo 48", EncodeLayer3(stereo24, 2, {24000, 48, FixtureMode::Stereo})});
    cases.push_back({"layer3 16k mono 24", EncodeLayer3(mono16, 1, {16000, 24, FixtureMode::Mono})});
    cases.push_back(
        {"layer2 44.1k stereo 192", EncodeLayer2(stereo44, 2, {44100, 192, FixtureMode::Stereo})});
    cases.push_back({"layer2 48k joint 128 crc",
                     EncodeLayer2(stereo48, 2, {48000, 128, FixtureMode::JointStereo, true})});
    cases.push_back({"layer2 32k mono 48",
                     EncodeLayer2(SynthesisedSignal(32000, 1, 2.0), 1, {32000, 48, FixtureMode::Mono})});
    cases.push_back({"layer2 44.1k mono 56", EncodeLayer2(mono44, 1, {44100, 56, FixtureMode::Mono})});
    cases.push_back({"layer2 22.05k stereo 64", EncodeLayer2(stereo22, 2, {22050, 64, FixtureMode::Stereo})});
    cases.push_back({"layer1 44.1k stereo", WriteLayer1({1, 0, 12, FixtureMode::Stereo, 0, false, 40})});
    cases.push_back({"layer1 48k joint crc", WriteLayer1({1, 1, 8, FixtureMode::JointStereo, 1, true, 40})});
    cases.push_back({"layer1 32k mono", WriteLayer1({1, 2, 4, FixtureMode::Mono, 0, false, 40})});
    cases.push_back({"layer1 22.05k stereo", WriteLayer1({2, 0, 10, FixtureMode::Stereo, 0, false, 40})});
    return cases;
}

TEST(MpegReference, EveryFixtureMatchesTheReferenceDecoder) {
    for (const ReferenceCase& c : ReferenceCases()) {
        SCOPED_TRACE(c.name);
        MpegAudioDecoder decoder;
        // A stream that won't open ends the whole test here, so the cases after it are not
        // compared.
        ASSERT_EQ(decoder.Open(c.file.data(), c.file.size()), 0);
        // 4608 bytes hold 1152 stereo frames of 16-bit samples, or 2304 mono ones.
        std::vector<int16_t> ours = DecodeAll(decoder, 4608);
        std::vector<int16_t> reference = ReferenceDecode(c.file);
        PcmDifference difference = CompareWithReference(ours, reference, decoder.Channels(),
                                                        MpegDelaySamples(decoder.FirstHeader().layer));
        std::printf("%-28s samples %8zu  rms %.3f LSB  max %d LSB\n", c.name.c_str(), difference.compared,
                    difference.rms, difference.max);
        // Without this check, output that is empty or far too short would pass: with nothing
        // compared, rms and max are both 0 and meet the limits below.
        EXPECT_GT(difference.compared, reference.size() / 2);
        // The two limits catch different errors: rms a small error spread over the stream, max a
        // single bad sample that the average would hide.
        EXPECT_LE(difference.rms, 1.0);
        EXPECT_LE(difference.max, 8);
    }
}

} // namespace
