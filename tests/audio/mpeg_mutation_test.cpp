// Encoders seldom write mixed blocks, every block type or every stereo mode: valid files are changed
// to use them, and the decoder is compared with the reference decoder on the result.
#include "audio/mpeg_audio_decoder.h"
#include "testkit/mpeg_audio_fixtures.h"
#include "testkit/mpeg_mutations.h"
#include "tests/audio/mpeg_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Rewrites bits in the side information of encoded layer III files, then decodes each result with
// our decoder and the reference and bounds the difference. A Mutation pairs a name with a function
// that edits a file in place; most of them walk the granules through EveryGranule, which passes on
// bit offsets. The window switching flag lies 33 bits into a granule in MPEG-1 and 38 in MPEG-2,
// whose scale factor length field has 9 bits, not 4. Edits keep the file's size, so frame
// positions do not move.
size_t WindowSwitchingOffset(const MpegFrameHeader& header) {
    return header.version == 1 ? 33 : 38;
}

// Calls change with the first bit of the granule's side information and the bit of its window
// switching flag. MPEG-1 frames hold two granules, MPEG-2 frames one. Two channels are assumed, so
// the file must be stereo.
void EveryGranule(std::vector<uint8_t>& file, const std::function<void(size_t, size_t)>& change) {
    ForEachFrame(file, [&](size_t frameBit, const MpegFrameHeader& header) {
        for (int granule = 0; granule < (header.version == 1 ? 2 : 1); ++granule) {
            for (int channel = 0; channel < 2; ++channel) {
                size_t bit = GranuleBit(frameBit, header, granule, channel);
                change(bit, bit + WindowSwitchingOffset(header));
            }
        }
    });
}

struct Mutation {
    std::string name;
    std::function<void(std::vector<uint8_t>&)> apply;
    bool mpeg2Only = false;
};

// MPEG-2 scale factor lengths 0 (no scale factors) become 500, the same lengths with pre-emphasis.
void PreEmphasiseEmptyScaleFactors(std::vector<uint8_t>& file) {
    // This offset and the 9-bit width fit MPEG-2 only. In MPEG-1 the write would spill into the
    // window switching fields, which is why the mutation is marked mpeg2Only.
    constexpr size_t ScalefacCompressBit = 29;
    EveryGranule(file, [&](size_t granule, size_t) {
        if (GetBits(file, granule + ScalefacCompressBit, 9) == 0) {
            SetBits(file, granule + ScalefacCompressBit, 9, 500);
        }
    });
}

std::vector<Mutation> Mutations() {
    return {
        {"mid/side stereo alone", [](std::vector<uint8_t>& file) { SetModeExtension(file, 2); }},
        {"intensity stereo alone", [](std::vector<uint8_t>& file) { UseIntensityStereo(file, false); }},
        {"intensity with mid/side stereo",
         [](std::vector<uint8_t>& file) { UseIntensityStereo(file, true); }},
        {"pre-emphasis by the scale factor lengths", PreEmphasiseEmptyScaleFactors, true},
        {"mixed blocks",
         [](std::vector<uint8_t>& file) {
             EveryGranule(file, [&](size_t, size_t switching) {
                 // After the flag come two bits of block type and one mixed block bit. They have
                 // this meaning only when the flag is set, so it is tested first; type 2 is short.
                 if (GetBits(file, switching, 1) && GetBits(file, switching + 1, 2) == 2) {
                     SetBits(file, switching + 3, 1, 1);
                 }
             });
         }},
        {"start and stop blocks for short ones",
         [](std::vector<uint8_t>& file) {
             int turn = 0;
             EveryGranule(file, [&](size_t, size_t switching) {
                 if (GetBits(file, switching, 1) && GetBits(file, switching + 1, 2) == 2) {
                     // Alternates stop (3) and start (1), beginning with 3. Type 0 is never
                     // written, as it is forbidden while the flag is set.
                     SetBits(file, switching + 1, 2, (turn++ & 1) ? 1 : 3);
                 }
             });
         }},
        {"short blocks for start and stop ones",
         [](std::vector<uint8_t>& file) {
             EveryGranule(file, [&](size_t, size_t switching) {
                 if (GetBits(file, switching, 1) && GetBits(file, switching + 1, 2) != 2) {
                     // Writes type and mixed bit together: (2 << 1) | 1 is binary 101, a short
                     // block that is also mixed.
                     SetBits(file, switching + 1, 3, (2u << 1) | 1u);
                 }
             });
         }},
    };
}

TEST(MpegMutation, ChangedFilesStillMatchTheReferenceDecoder) {
    struct Source {
        std::string name;
        std::vector<uint8_t> file;
    };
    const Source sources[] = {
        // Nothing above 14 kHz: the reference decoder gives the top short-block band intensity
        // stereo even when the right channel has lines there, which the standard forbids.
        {"MPEG-1", EncodeLayer3(SynthesisedSignal(44100, 2, 2.0), 2,
                                {44100, 128, FixtureMode::JointStereo, false, false, 14000})},
        {"MPEG-2", EncodeLayer3(SynthesisedSignal(22050, 2, 2.0), 2, {22050, 64, FixtureMode::JointStereo})},
    };
    for (const Source& source : sources) {
        for (const Mutation& mutation : Mutations()) {
            if (mutation.mpeg2Only && source.name != "MPEG-2") {
                continue;
            }
            std::string name = source.name + " " + mutation.name;
            SCOPED_TRACE(name);
            // Each mutation gets a fresh copy, so changes do not add up.
            std::vector<uint8_t> file(source.file);
            mutation.apply(file);
            // Fails when the source had nothing to change, for example no short blocks; the
            // comparison would then prove nothing.
            ASSERT_NE(file, source.file);
            MpegAudioDecoder decoder;
            ASSERT_EQ(decoder.Open(file.data(), file.size()), 0);
            std::vector<int16_t> ours = DecodeAll(decoder, 4608);
            std::vector<int16_t> reference = ReferenceDecode(file);
            // Our output lacks the first 1105 samples per channel that the reference keeps.
            PcmDifference difference = CompareWithReference(ours, reference, 2, 1105);
            std::printf("%-46s rms %.3f LSB  max %d LSB\n", name.c_str(), difference.rms, difference.max);
            // Guards against a good result drawn from only a short overlap.
            EXPECT_GT(difference.compared, reference.size() / 2);
            EXPECT_LE(difference.rms, 1.0);
            EXPECT_LE(difference.max, 8);
        }
    }
}

} // namespace
