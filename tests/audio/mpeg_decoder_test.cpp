// The decoder's interface: headers and frame lengths, the delay, reading in chunks, rewinding,
// and the end of damaged or truncated data.
#include "audio/mpeg_audio_decoder.h"
#include "audio/mpeg_header.h"
#include "testkit/mpeg_audio_fixtures.h"
#include "tests/audio/mpeg_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Checks the MPEG audio decoder from its header parser up to whole streams. Header tests feed
// 32-bit words to ParseMpegFrameHeader and compare the parsed fields and lengths. Stream tests
// encode short files in memory, open them in a MpegAudioDecoder, drain it through DecodeAll, and
// compare the PCM with the reference decoder or with another run of our own. The file's bytes are
// passed as a pointer and size, so each test keeps its vector alive while the decoder reads.
// Lengths are in bytes for Read, but in interleaved 16-bit values once the PCM is in a vector.
TEST(MpegHeader, AcceptsOnlyTheHeadersItDecodes) {
    struct Case {
        uint32_t word;
        bool valid;
    };
    const Case cases[] = {
        {0xFFFB9064, true},  // MPEG-1 layer III 128 kbit/s 44.1 kHz joint stereo
        {0xFFFD8004, true},  // MPEG-1 layer II
        {0xFFFFC000, true},  // MPEG-1 layer I
        {0xFFF38064, true},  // MPEG-2 layer III 22.05 kHz
        {0xFFEB9064, false}, // twelfth sync bit clear: MPEG-2.5
        {0xFF7B9064, false}, // broken sync
        {0xFFF99064, false}, // layer bits 00
        {0xFFFB0064, false}, // bit rate index 0: free format
        {0xFFFBF064, false}, // bit rate index 15
        {0xFFFB9C64, false}, // sampling-frequency index 3
        {0x00000000, false},
    };
    for (const Case& c : cases) {
        MpegFrameHeader header;
        EXPECT_EQ(ParseMpegFrameHeader(c.word, header), c.valid) << std::hex << c.word;
    }
    MpegFrameHeader header;
    ASSERT_TRUE(ParseMpegFrameHeader(0xFFFB9064, header));
    EXPECT_EQ(header.version, 1);
    EXPECT_EQ(header.layer, 3);
    EXPECT_EQ(header.bitrateKbps, 128);
    EXPECT_EQ(header.sampleRate, 44100);
    EXPECT_EQ(header.mode, MpegModeJointStereo);
    EXPECT_EQ(header.channels, 2);
    // The protection bit of 0xFFFB is set, which means no CRC follows; the parsed field is
    // therefore the inverse of the bit.
    EXPECT_FALSE(header.protection);
}

TEST(MpegHeader, KnownFrameLengths) {
    struct Case {
        uint32_t word;
        int length;
        int samples;
    };
    const Case cases[] = {
        {0xFFFB9064, 413, 1152},  // layer III 128 kbit/s 44.1 kHz
        {0xFFFB9264, 414, 1152},  // padded
        {0xFFFBE044, 1040, 1152}, // layer III 320 kbit/s 44.1 kHz
        {0xFFFB9464, 380, 1152},  // layer III 128 kbit/s 48 kHz
        {0xFFFDA004, 622, 1152},  // layer II 192 kbit/s 44.1 kHz
        {0xFFFFE004, 480, 384},   // layer I 448 kbit/s 44.1 kHz: 121 slots of 4 bytes
        {0xFFFFE204, 484, 384},   // padded by one slot
        {0xFFF38064, 204, 576},   // MPEG-2 layer III 64 kbit/s 22.05 kHz: half the MPEG-1 length
        {0xFFF58004, 413, 1152},  // MPEG-2 layer II 64 kbit/s 22.05 kHz
        {0xFFF7E004, 552, 384},   // MPEG-2 layer I 256 kbit/s 22.05 kHz
    };
    for (const Case& c : cases) {
        MpegFrameHeader header;
        ASSERT_TRUE(ParseMpegFrameHeader(c.word, header)) << std::hex << c.word;
        EXPECT_EQ(header.frameLength, c.length) << std::hex << c.word;
        EXPECT_EQ(header.samplesPerFrame, c.samples) << std::hex << c.word;
    }
}

// Over every version, layer, bit rate, sampling frequency and padding: a frame carries its
// samples' share of the bit rate, cut to whole slots, and padding adds exactly one slot.
TEST(MpegHeader, EveryFrameLengthFollowsItsBitRate) {
    int checked = 0;
    for (uint32_t version = 0; version < 2; ++version) {
        for (uint32_t layerBits = 1; layerBits < 4; ++layerBits) {
            for (uint32_t bitrate = 1; bitrate < 15; ++bitrate) {
                for (uint32_t rate = 0; rate < 3; ++rate) {
                    // Builds the word field by field: eleven sync bits, the twelfth at bit 20,
                    // version at 19, layer at 17, no CRC at 16. The mode bits stay 0 (stereo), so
                    // the parser has to accept layer II pairs such as 56 kbit/s stereo, which are
                    // refused only when the frame is decoded.
                    uint32_t word = 0xFFE00000u | ((version ? 1u : 0u) << 19) | (layerBits << 17) |
                                    (1u << 16) | (bitrate << 12) | (rate << 10) | (1u << 20);
                    MpegFrameHeader plain;
                    MpegFrameHeader padded;
                    ASSERT_TRUE(ParseMpegFrameHeader(word, plain));
                    ASSERT_TRUE(ParseMpegFrameHeader(word | (1u << 9), padded));
                    int slot = plain.layer == 1 ? 4 : 1;
                    double exact =
                        plain.samplesPerFrame / 8.0 * plain.bitrateKbps * 1000.0 / plain.sampleRate;
                    // Adding the header back gives the whole frame, the quantity the bit rate
                    // determines.
                    int bytes = plain.frameLength + 4;
                    // Together the two bounds pin the length to the exact share rounded down to a
                    // slot. The small tolerance is for shares that are whole numbers, such as 384
                    // bytes at 128 kbit/s and 48 kHz, where floating-point rounding must not fail
                    // a correct length.
                    EXPECT_LE(bytes, exact + 1e-9) << std::hex << word;
                    EXPECT_GT(bytes + slot, exact) << std::hex << word;
                    EXPECT_EQ(bytes % slot, 0) << std::hex << word;
                    EXPECT_EQ(padded.frameLength, plain.frameLength + slot) << std::hex << word;
                    ++checked;
                }
            }
        }
    }
    // Proves that the loops reached all 252 combinations, since an empty loop would otherwise
    // pass.
    EXPECT_EQ(checked, 2 * 3 * 14 * 3);
}

// The stream most tests here share. Those that cut or splice it index frames 10 and 20, so a
// shorter signal would break them.
std::vector<uint8_t> Layer3File() {
    return EncodeLayer3(SynthesisedSignal(44100, 2, 1.5), 2, {44100, 128, FixtureMode::JointStereo});
}

struct LayerFile {
    const char* name;
    std::vector<uint8_t> file;
};

std::vector<LayerFile> OneFilePerLayer() {
    return {
        {"layer I", WriteLayer1({1, 0, 12, FixtureMode::Stereo, 0, false, 30})},
        {"layer II", EncodeLayer2(SynthesisedSignal(44100, 2, 1.0), 2, {44100, 192, FixtureMode::Stereo})},
        {"layer III", Layer3File()},
        {"MPEG-2 layer III",
         EncodeLayer3(SynthesisedSignal(22050, 2, 1.5), 2, {22050, 64, FixtureMode::JointStereo})},
    };
}

TEST(MpegDecoder, TheFirstReadOfALayer3StreamStartsAfterTheDelay) {
    std::vector<uint8_t> file = Layer3File();
    MpegAudioDecoder decoder;
    ASSERT_EQ(decoder.Open(file.data(), file.size()), 0);
    EXPECT_EQ(decoder.SampleRate(), 44100);
    std::vector<uint8_t> first(4608);
    // 4608 bytes are 1152 stereo samples of 16 bits. Dropping 1105 samples leaves only 47 of the
    // first frame, so one Read has to continue into the next frame to fill the buffer.
    ASSERT_EQ(decoder.Read(first.data(), first.size()), 4608u);
    // The reference keeps the delay: our first sample is its sample 1105 (4420 bytes in).
    std::vector<int16_t> reference = ReferenceDecode(file);
    const int16_t* ours = reinterpret_cast<const int16_t*>(first.data());
    int largest = 0;
    for (size_t i = 0; i < 2304; ++i) {
        largest = std::max(largest, std::abs(ours[i] - reference[i + 2 * 1105]));
    }
    // One step of difference is allowed because the two decoders may round the same value
    // differently.
    EXPECT_LE(largest, 1);
}

// Only the first pass after Open leaves out the delay. The pass after Rewind returns it too, so it
// is longer by exactly the delay and as long as the reference output.
TEST(MpegDecoder, TheDelayIsDroppedOnceAndRewindStartsAtTheFirstSample) {
    for (const LayerFile& layer : OneFilePerLayer()) {
        SCOPED_TRACE(layer.name);
        MpegAudioDecoder decoder;
        ASSERT_EQ(decoder.Open(layer.file.data(), layer.file.size()), 0);
        std::vector<int16_t> first = DecodeAll(decoder, 4608);
        decoder.Rewind();
        std::vector<int16_t> again = DecodeAll(decoder, 4608);
        std::vector<int16_t> reference = ReferenceDecode(layer.file);
        int channels = decoder.Channels();
        // The delay is counted per channel, while the vectors hold interleaved values, hence the
        // multiplication. Layer III stereo gives 1105 * 2 = 2210.
        size_t delay = static_cast<size_t>(MpegDelaySamples(decoder.FirstHeader().layer) * channels);
        EXPECT_EQ(again.size(), first.size() + delay);
        EXPECT_EQ(again.size(), reference.size());
        // After a rewind the history of the stream's end is still in the filters; two frames on,
        // the output is the reference's from its first sample.
        size_t settled = static_cast<size_t>(2 * decoder.FirstHeader().samplesPerFrame * channels);
        std::vector<int16_t> tail(again.begin() + static_cast<long>(settled), again.end());
        std::vector<int16_t> referenceTail(reference.begin() + static_cast<long>(settled), reference.end());
        // Both tails were cut at the same index, so they are already aligned and the offset is 0.
        PcmDifference difference = CompareWithReference(tail, referenceTail, channels, 0);
        EXPECT_LE(difference.max, 1);
    }
}

TEST(MpegDecoder, ReadingInAnyChunkSizeGivesTheSamePcm) {
    for (const LayerFile& layer : OneFilePerLayer()) {
        SCOPED_TRACE(layer.name);
        std::vector<int16_t> whole;
        // 100000 bytes span many frames and 4608 is one layer III stereo frame at 44.1 kHz. The
        // odd sizes 7 and 1 split 16-bit samples between calls, so the decoder must keep its
        // position to the byte.
        for (size_t chunk : {100000u, 4608u, 7u, 1u}) {
            MpegAudioDecoder decoder;
            ASSERT_EQ(decoder.Open(layer.file.data(), layer.file.size()), 0);
            std::vector<int16_t> pcm = DecodeAll(decoder, chunk);
            if (whole.empty()) {
                whole = pcm;
                // The first run is the yardstick for the others; if it were empty, decoding
                // nothing at every size would pass.
                ASSERT_FALSE(whole.empty());
            } else {
                EXPECT_EQ(pcm, whole) << "chunk " << chunk;
            }
        }
    }
}

TEST(MpegDecoder, OpenRefusesWhatIsNotAFrameHeaderAndStaysClosed) {
    std::vector<uint8_t> file = Layer3File();
    MpegAudioDecoder decoder;
    // Starts from an open decoder, so that the refusals below also show that a failed Open drops
    // the earlier stream.
    ASSERT_EQ(decoder.Open(file.data(), file.size()), 0);
    std::vector<uint8_t> tagged(file);
    // Four bytes in front push the first header away from offset 0; Open does not search for it.
    tagged.insert(tagged.begin(), {'I', 'D', '3', 0});
    std::vector<uint8_t> freeFormat(file);
    // Clears the upper half of the third byte, making the bit rate index 0.
    freeFormat[2] &= 0x0F;
    // The last two inputs are shorter than a 4-byte header, and the empty vector's data pointer
    // may be null.
    const std::vector<uint8_t> refused[] = {tagged, freeFormat, {0xFF, 0xFB}, {}};
    for (const std::vector<uint8_t>& data : refused) {
        EXPECT_EQ(decoder.Open(data.data(), data.size()), -1);
        EXPECT_FALSE(decoder.IsOpen());
        uint8_t buffer[64];
        EXPECT_EQ(decoder.Read(buffer, sizeof(buffer)), 0u);
    }
}

// Frame boundaries of a file, in bytes.
std::vector<size_t> FrameStarts(const std::vector<uint8_t>& file) {
    std::vector<size_t> starts;
    size_t at = 0;
    MpegFrameHeader header;
    // Stops at the first position without a valid header or with fewer than 4 bytes left. Each
    // byte is widened to unsigned before the shift, as shifting a promoted int by 24 could run
    // into its sign bit.
    while (at + 4 <= file.size() &&
           ParseMpegFrameHeader((uint32_t{file[at]} << 24) | (uint32_t{file[at + 1]} << 16) |
                                    (uint32_t{file[at + 2]} << 8) | file[at + 3],
                                header)) {
        starts.push_back(at);
        // frameLength excludes the header, so a length of 413 moves on by 417 bytes.
        at += static_cast<size_t>(header.frameLength) + 4;
    }
    return starts;
}

TEST(MpegDecoder, TruncatedAndDamagedDataEndTheOutputAtTheLastWholeFrame) {
    std::vector<uint8_t> file = Layer3File();
    std::vector<size_t> starts = FrameStarts(file);
    ASSERT_GT(starts.size(), 20u);
    MpegAudioDecoder decoder;
    ASSERT_EQ(decoder.Open(file.data(), file.size()), 0);
    std::vector<int16_t> whole = DecodeAll(decoder, 4608);
    size_t frameSamples = 1152 * 2;
    size_t delay = 1105 * 2;
    // Cut inside frame 20: frames 0..19 decode.
    std::vector<uint8_t> truncated(file.begin(), file.begin() + static_cast<long>(starts[20] + 100));
    // A broken header at frame 20 ends the stream there as well.
    std::vector<uint8_t> damaged(file);
    // Only the first sync byte of frame 20 is spoilt. The frames after it are intact, yet they
    // must not be decoded: the decoder does not resynchronise.
    damaged[starts[20]] = 0x12;
    for (const std::vector<uint8_t>* data : {&truncated, &damaged}) {
        ASSERT_EQ(decoder.Open(data->data(), data->size()), 0);
        std::vector<int16_t> pcm = DecodeAll(decoder, 1000);
        // 20 * 2304 - 2210 = 43870 values, the delay being dropped again after each Open.
        ASSERT_EQ(pcm.size(), 20 * frameSamples - delay);
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), whole.begin()));
        uint8_t more[16];
        EXPECT_EQ(decoder.Read(more, sizeof(more)), 0u);
    }
}

TEST(MpegDecoder, AFrameOfAnotherStreamIsSkipped) {
    std::vector<uint8_t> file = Layer3File();
    std::vector<uint8_t> mono =
        EncodeLayer3(SynthesisedSignal(44100, 1, 0.5), 1, {44100, 64, FixtureMode::Mono});
    std::vector<uint8_t> other22 =
        EncodeLayer3(SynthesisedSignal(22050, 2, 0.5), 2, {22050, 64, FixtureMode::JointStereo});
    std::vector<size_t> starts = FrameStarts(file);
    std::vector<size_t> monoStarts = FrameStarts(mono);
    std::vector<size_t> otherStarts = FrameStarts(other22);
    // One mono frame and one 22.05 kHz frame, headers included, go between frames 9 and 10. Layer
    // III frames may take main data from earlier frames, so the skipped bytes must not enter that
    // reservoir or frame 10 onwards would change.
    std::vector<uint8_t> mixed(file.begin(), file.begin() + static_cast<long>(starts[10]));
    mixed.insert(mixed.end(), mono.begin() + static_cast<long>(monoStarts[3]),
                 mono.begin() + static_cast<long>(monoStarts[4]));
    mixed.insert(mixed.end(), other22.begin() + static_cast<long>(otherStarts[3]),
                 other22.begin() + static_cast<long>(otherStarts[4]));
    mixed.insert(mixed.end(), file.begin() + static_cast<long>(starts[10]), file.end());
    MpegAudioDecoder decoder;
    ASSERT_EQ(decoder.Open(file.data(), file.size()), 0);
    std::vector<int16_t> whole = DecodeAll(decoder, 4608);
    ASSERT_EQ(decoder.Open(mixed.data(), mixed.size()), 0);
    // Exact equality also requires the second Open to clear what the first stream left in the
    // filters.
    EXPECT_EQ(DecodeAll(decoder, 4608), whole);
}

TEST(MpegDecoder, TheSse2SynthesisMatchesTheScalarOne) {
    // The path is set through a free function and not per decoder, so the current choice is kept
    // to be put back after the loop.
    MpegSynthesisPath active = ActiveMpegSynthesisPath();
    for (const LayerFile& layer : OneFilePerLayer()) {
        SCOPED_TRACE(layer.name);
        std::vector<int16_t> results[2];
        const MpegSynthesisPath paths[2] = {MpegSynthesisPath::Scalar, MpegSynthesisPath::Sse2};
        for (int p = 0; p < 2; ++p) {
            // Chosen before the decoder exists, so its whole run uses one path.
            SetMpegSynthesisPath(paths[p]);
            MpegAudioDecoder decoder;
            ASSERT_EQ(decoder.Open(layer.file.data(), layer.file.size()), 0);
            results[p] = DecodeAll(decoder, 4608);
        }
        // No tolerance here: both paths must round and clip alike, down to the last bit.
        EXPECT_EQ(results[0], results[1]);
    }
    SetMpegSynthesisPath(active);
}

} // namespace
