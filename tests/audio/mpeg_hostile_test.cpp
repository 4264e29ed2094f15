// Frames that break the standard's rules are refused one by one; the stream goes on around them.
#include "audio/mpeg_audio_decoder.h"
#include "audio/mpeg_header.h"
#include "testkit/mpeg_audio_fixtures.h"
#include "tests/audio/mpeg_test_support.h"

#include <gtest/gtest.h>

namespace {

std::vector<size_t> FrameStarts(const std::vector<uint8_t>& file) {
    std::vector<size_t> starts;
    size_t at = 0;
    MpegFrameHeader header;
    while (at + 4 <= file.size() && ParseMpegFrameHeader(GetBits(file, at * 8, 32), header)) {
        starts.push_back(at);
        at += static_cast<size_t>(header.frameLength) + 4;
    }
    return starts;
}

std::vector<int16_t> Decode(const std::vector<uint8_t>& file) {
    MpegAudioDecoder decoder;
    EXPECT_EQ(decoder.Open(file.data(), file.size()), 0);
    return DecodeAll(decoder, 4608);
}

// The patched stream decodes to as many samples as the original, and differs from it only
// around the refused frame: the frame itself and the filters' memory of it in the next two.
void ExpectOnlyFrameChanged(const std::vector<uint8_t>& original, const std::vector<uint8_t>& patched,
                            int frame) {
    MpegAudioDecoder decoder;
    ASSERT_EQ(decoder.Open(original.data(), original.size()), 0);
    int channels = decoder.Channels();
    int perFrame = decoder.FirstHeader().samplesPerFrame;
    int delay = MpegDelaySamples(decoder.FirstHeader().layer);
    std::vector<int16_t> before = DecodeAll(decoder, 4608);
    std::vector<int16_t> after = Decode(patched);
    ASSERT_EQ(after.size(), before.size());
    long from = std::max(0L, static_cast<long>(frame * perFrame - delay) * channels);
    long to = std::min(static_cast<long>(before.size()),
                       static_cast<long>(((frame + 3) * perFrame - delay) * channels));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + from, after.begin()));
    EXPECT_TRUE(std::equal(before.begin() + to, before.end(), after.begin() + to));
    EXPECT_FALSE(std::equal(before.begin() + from, before.begin() + to, after.begin() + from));
}

std::vector<uint8_t> Layer3File() {
    return EncodeLayer3(SynthesisedSignal(44100, 2, 1.5), 2, {44100, 128, FixtureMode::JointStereo});
}

// Bit offsets in an MPEG-1 two-channel layer III side information without CRC.
constexpr size_t SideInfoStart = 32;
constexpr size_t FirstGranule = SideInfoStart + 20;
constexpr size_t BigValues = FirstGranule + 12;
constexpr size_t WindowSwitching = FirstGranule + 33;
constexpr size_t TableSelect = FirstGranule + 34;
constexpr size_t Region0Count = FirstGranule + 49;

// A frame from the tenth on whose first granule's first channel has long blocks and big values.
int LongBlockFrame(const std::vector<uint8_t>& file, const std::vector<size_t>& starts) {
    for (size_t f = 10; f < starts.size(); ++f) {
        size_t base = starts[f] * 8;
        if (GetBits(file, base + WindowSwitching, 1) == 0 && GetBits(file, base + BigValues, 9) > 10) {
            return static_cast<int>(f);
        }
    }
    return -1;
}

TEST(MpegHostile, Layer3SideInformationThatBreaksTheRulesSilencesItsFrame) {
    std::vector<uint8_t> file = Layer3File();
    std::vector<size_t> starts = FrameStarts(file);
    int frame = LongBlockFrame(file, starts);
    ASSERT_GE(frame, 0);
    size_t base = starts[static_cast<size_t>(frame)] * 8;
    struct Patch {
        const char* name;
        size_t bit;
        int count;
        uint32_t value;
    };
    const Patch patches[] = {
        {"big_values above 288", base + BigValues, 9, 300},
        {"table 4", base + TableSelect, 5, 4},
        {"table 14", base + TableSelect, 5, 14},
        {"region bounds past the band table", base + Region0Count, 7, (15u << 3) | 7u},
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.name);
        std::vector<uint8_t> patched(file);
        SetBits(patched, patch.bit, patch.count, patch.value);
        ExpectOnlyFrameChanged(file, patched, frame);
    }
}

TEST(MpegHostile, MainDataBeforeTheReservoirSilencesTheFrame) {
    std::vector<uint8_t> file = Layer3File();
    std::vector<uint8_t> patched(file);
    // The first frame has nothing before it to reach back to.
    SetBits(patched, SideInfoStart, 9, 300);
    ExpectOnlyFrameChanged(file, patched, 0);
}

TEST(MpegHostile, AllBigValuesLeaveNoRoomForQuadruples) {
    std::vector<uint8_t> file = Layer3File();
    std::vector<size_t> starts = FrameStarts(file);
    int frame = LongBlockFrame(file, starts);
    ASSERT_GE(frame, 0);
    std::vector<uint8_t> patched(file);
    SetBits(patched, starts[static_cast<size_t>(frame)] * 8 + BigValues, 9, 288);
    std::vector<int16_t> pcm = Decode(patched);
    EXPECT_EQ(pcm.size(), Decode(file).size());
}

TEST(MpegHostile, ForbiddenLayer1AllocationSilencesItsFrame) {
    std::vector<uint8_t> file = WriteLayer1({1, 0, 12, FixtureMode::Stereo, 0, false, 30});
    std::vector<size_t> starts = FrameStarts(file);
    std::vector<uint8_t> patched(file);
    SetBits(patched, starts[8] * 8 + 32, 4, 15);
    ExpectOnlyFrameChanged(file, patched, 8);
}

TEST(MpegHostile, ForbiddenLayer2BitRateAndModeIsSilent) {
    // 56 kbit/s is for single channel only; marked stereo, every frame is refused.
    std::vector<uint8_t> file =
        EncodeLayer2(SynthesisedSignal(44100, 1, 1.0), 1, {44100, 56, FixtureMode::Mono});
    std::vector<uint8_t> patched(file);
    for (size_t start : FrameStarts(file)) {
        SetBits(patched, start * 8 + 24, 2, 0);
    }
    std::vector<int16_t> pcm = Decode(patched);
    EXPECT_EQ(pcm.size(), Decode(file).size() * 2);
    EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](int16_t s) { return s == 0; }));
}

} // namespace
