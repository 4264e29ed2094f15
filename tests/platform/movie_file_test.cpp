/*
 * Writes small movies into temporary folders, opens them again and compares what is decoded with
 * what went in. A movie is stepped with DecodeNextFrame, after which CopyFrame draws the current
 * frame into a 16-bit bitmap and TakeAudio hands over the sound decoded so far. Coding is lossy,
 * so colours and tones are compared within tolerances. Other tests check that unsuitable files are
 * refused and that a damaged one costs only a bounded amount of reading.
 */
#include "platform/files.h"
#include "platform/movie_file.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string_view>

namespace {

using platform::PixelLayout;

// 1 GiB is more than any file made here, the 256 MiB damaged one included, so the size limit
// refuses nothing unless a test sets a smaller one.
constexpr uint64_t AnyMovieSize = 1ULL << 30;

// Written as 0xRRGGBB. The three pure colours expose swapped channels, which white alone would
// not.
constexpr uint32_t Colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

std::vector<platform::RgbFrame> SolidFrames(int32_t width, int32_t height) {
    std::vector<platform::RgbFrame> frames;
    // One frame per colour, with all its pixels alike, so a single pixel can stand for the whole
    // frame.
    for (uint32_t colour : Colours) {
        frames.emplace_back(static_cast<size_t>(width) * height, colour);
    }
    return frames;
}

// Each of red, green and blue within a tolerance after lossy coding.
void ExpectNear555(uint16_t pixel, uint32_t rgb) {
    // The 555 pixel has five bits per channel, at 10, 5 and 0. Shifting the 24-bit colour by 19,
    // 11 and 3 gives the upper five bits of each of its channels: 0xFF0000 becomes red 31, green
    // 0, blue 0.
    const int red = (pixel >> 10) & 31, green = (pixel >> 5) & 31, blue = pixel & 31;
    EXPECT_NEAR(red, static_cast<int>(rgb >> 19) & 31, 2) << std::hex << pixel << " " << rgb;
    EXPECT_NEAR(green, static_cast<int>(rgb >> 11) & 31, 2) << std::hex << pixel << " " << rgb;
    EXPECT_NEAR(blue, static_cast<int>(rgb >> 3) & 31, 2) << std::hex << pixel << " " << rgb;
}

TEST(MovieFile, AWrittenClipPlaysBackItsFramesAndColours) {
    testkit::TempInstall folder;
    const std::string path = folder.FileText("clip.bik");
    ASSERT_TRUE(platform::WriteMovieFile(path, 32, 24, 15, SolidFrames(32, 24)));
    auto movie = platform::OpenMovieFile(path, AnyMovieSize);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->Width(), 32);
    EXPECT_EQ(movie->Height(), 24);
    EXPECT_EQ(movie->FrameCount(), 4);
    EXPECT_DOUBLE_EQ(movie->FramesPerSecond(), 15.0);
    // The index is -1 until the first frame is decoded, and then counts from 0.
    EXPECT_EQ(movie->FrameIndex(), -1);
    // The fill value marks untouched pixels for the checks after the loop.
    std::vector<uint16_t> screen(80 * 60, 0x1234);
    const platform::Bitmap16View view{screen.data(), 80, 60, 80, PixelLayout::Rgb555};
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(movie->DecodeNextFrame());
        EXPECT_EQ(movie->FrameIndex(), i);
        movie->CopyFrame(view, 10, 5, true);
        ExpectNear555(screen[5 * 80 + 10], Colours[i]);
        // The last pixel of the doubled frame: 32 x 24 becomes 64 x 48, so from (10, 5) it lies at
        // column 73, row 52.
        ExpectNear555(screen[(5 + 47) * 80 + 10 + 63], Colours[i]);
    }
    EXPECT_FALSE(movie->DecodeNextFrame());
    // Doubled, the 32 x 24 frame covers 64 x 48 from (10, 5); nothing outside changed.
    EXPECT_EQ(screen[4 * 80 + 10], 0x1234);
    EXPECT_EQ(screen[5 * 80 + 9], 0x1234);
    EXPECT_EQ(screen[53 * 80 + 10], 0x1234);
    EXPECT_EQ(screen[5 * 80 + 74], 0x1234);
}

TEST(MovieFile, CopiesClipAtEveryEdgeAndFollowTheLayout) {
    testkit::TempInstall folder;
    const std::string path = folder.FileText("clip.bik");
    // A white frame leaves no covered pixel at zero, so counting the non-zero pixels of a cleared
    // screen gives the area written.
    ASSERT_TRUE(platform::WriteMovieFile(path, 16, 16, 15, {platform::RgbFrame(256, 0xFFFFFF)}));
    auto movie = platform::OpenMovieFile(path, AnyMovieSize);
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(movie->DecodeNextFrame());
    struct Case {
        int32_t x, y;
        int32_t covered; // pixels of the 20 x 20 destination written
    };
    // Doubled, the frame is 32 x 32. From x = -30 it reaches column 1 and covers 2 columns of 20
    // rows; from (18, 18) only a 2 x 2 corner fits. From x = 20 it starts beyond the right edge,
    // and from y = -40 it ends at row -9.
    for (const Case c :
         {Case{-10, -10, 400}, Case{-30, 0, 2 * 20}, Case{18, 18, 4}, Case{20, 0, 0}, Case{0, -40, 0}}) {
        std::vector<uint16_t> screen(400, 0);
        movie->CopyFrame({screen.data(), 20, 20, 20, PixelLayout::Rgb565}, c.x, c.y, true);
        int32_t written = 0;
        for (uint16_t pixel : screen) {
            written += pixel != 0 ? 1 : 0;
            if (pixel != 0) {
                EXPECT_GE(pixel >> 11, 29) << "565 red field";
                // Green has six bits in the 565 layout, so white is near 63 there and near 31 in
                // red. Pixels packed as 555 would fail the red check.
                EXPECT_GE((pixel >> 5) & 63, 59) << "565 green field";
            }
        }
        EXPECT_EQ(written, c.covered) << c.x << "," << c.y;
    }
}

TEST(MovieFile, FramesThatChangeSizeAreEachReadAtTheirOwnSize) {
    testkit::TempInstall folder;
    const std::string path = folder.FileText("sizes.bik");
    // The first size is the one the movie opens with; the next two must be scaled up to it and the
    // last one down.
    const struct {
        int32_t width, height;
        uint32_t colour;
    } sizes[] = {{32, 24, 0xFF0000}, {16, 12, 0x00FF00}, {8, 6, 0x0000FF}, {48, 36, 0xFFFFFF}};
    std::vector<platform::MovieSection> sections;
    for (const auto& size : sizes) {
        sections.push_back(
            {size.width, size.height,
             std::vector<platform::RgbFrame>(2, platform::RgbFrame(size.width * size.height, size.colour))});
    }
    ASSERT_TRUE(platform::WriteMovieSections(path, 15, sections));
    auto movie = platform::OpenMovieFile(path, AnyMovieSize);
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->Width(), 32);
    for (const auto& size : sizes) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            SCOPED_TRACE(size.width);
            ASSERT_TRUE(movie->DecodeNextFrame());
            // Every frame fills the size the movie opened with, whatever its own.
            std::vector<uint16_t> screen(32 * 24, 0);
            movie->CopyFrame({screen.data(), 32, 24, 32, PixelLayout::Rgb555}, 0, 0, false);
            ExpectNear555(screen.front(), size.colour);
            // The far corner matters: a 16 x 12 frame copied at its own size would leave this
            // pixel at zero.
            ExpectNear555(screen.back(), size.colour);
        }
    }
    EXPECT_FALSE(movie->DecodeNextFrame());
}

TEST(MovieFile, WhatIsNoRegularFileWithinTheLimitIsRefusedUnopened) {
    testkit::TempInstall folder;
    ASSERT_TRUE(
        platform::WriteMovieFile(folder.FileText("clip.bik"), 16, 16, 15, {platform::RgbFrame(256, 0)}));
    ASSERT_TRUE(platform::MakeNamedPipe(folder.FileText("pipe.bik")));
    std::filesystem::create_directory(folder.File("folder.bik"));
    // The limit is inclusive: a file of exactly that many bytes opens, and a limit one byte
    // smaller refuses it.
    const uint64_t clipSize = std::filesystem::file_size(folder.File("clip.bik"));
    const struct {
        const char* name;
        uint64_t limit;
        platform::FileRefusal refusal;
    } cases[] = {
        {"clip.bik", clipSize, platform::FileRefusal::None},
        {"clip.bik", clipSize - 1, platform::FileRefusal::TooLarge},
        // Opening a pipe nobody writes to would wait for a writer for ever.
        {"pipe.bik", AnyMovieSize, platform::FileRefusal::NotRegularFile},
        {"folder.bik", AnyMovieSize, platform::FileRefusal::NotRegularFile},
        {"missing.bik", AnyMovieSize, platform::FileRefusal::Missing},
    };
    for (const auto& c : cases) {
        // Starts at a value that no case expects, so the check also fails if OpenMovieFile leaves
        // it unwritten, even on success.
        platform::FileRefusal refusal = platform::FileRefusal::Unreadable;
        const auto movie = platform::OpenMovieFile(folder.FileText(c.name), c.limit, &refusal);
        EXPECT_EQ(refusal, c.refusal) << c.name << " " << c.limit;
        EXPECT_EQ(movie != nullptr, c.refusal == platform::FileRefusal::None) << c.name << " " << c.limit;
    }
}

TEST(MovieFile, AHeaderFollowedByJunkCostsABoundedReadPerStep) {
    testkit::TempInstall folder;
    const std::string path = folder.FileText("damaged.bik");
    ASSERT_TRUE(platform::WriteMovieFile(path, 32, 24, 15, SolidFrames(32, 24)));
    // The header up to the packets' list stays; zeros take the packets' place and run on far past
    // what any step may read.
    std::vector<uint8_t> bytes = testkit::ReadBytes(path);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t packets = text.find("movi");
    ASSERT_NE(packets, std::string_view::npos);
    // Keeps everything up to and including the four letters of the mark and cuts off the packets
    // behind it.
    bytes.resize(packets + 4);
    testkit::WriteBytes(path, bytes);
    constexpr uint64_t JunkBytes = 256ULL * 1024 * 1024;
    // Growing a file this way fills it with zeros, so the junk does not have to be written out.
    std::filesystem::resize_file(path, JunkBytes);

    auto movie = platform::OpenMovieFile(path, AnyMovieSize);
    ASSERT_NE(movie, nullptr) << "the header alone opens the movie";
    // Allowance for buffered reading, which may fetch more than the step itself needs; it is added
    // to both limits.
    constexpr uint64_t ReadAhead = 64 * 1024;
    EXPECT_LE(movie->BytesRead(), platform::MaxMovieOpenBytes + ReadAhead);
    int32_t steps = 0;
    bool more = true;
    // The cap of 8 steps keeps a reader that never gives up from working through the whole file;
    // it would leave the loop with more still true and fail below.
    while (more && steps < 8) {
        const uint64_t before = movie->BytesRead();
        more = movie->DecodeNextFrame();
        EXPECT_LE(movie->BytesRead() - before, platform::MaxMovieBytesPerFrame + ReadAhead) << steps;
        ++steps;
    }
    EXPECT_FALSE(more) << "a movie of junk is over";
    // Bounds the total as well as the single steps: less than 64 MiB of the 256 may have been
    // read.
    EXPECT_LT(movie->BytesRead(), JunkBytes / 4);
}

TEST(MovieFile, WhatIsNoMovieDoesNotOpen) {
    testkit::TempInstall folder;
    testkit::WriteText(folder.File("text.bik"), "not a movie at all");
    // The refusal argument can be left out, and a null result is then the only sign of failure.
    EXPECT_EQ(platform::OpenMovieFile(folder.FileText("missing.bik"), AnyMovieSize), nullptr);
    EXPECT_EQ(platform::OpenMovieFile(folder.FileText("text.bik"), AnyMovieSize), nullptr);
    EXPECT_FALSE(platform::WriteMovieFile(folder.FileText("odd.bik"), 15, 16, 15, {}));
}

// Interleaved tones, one frequency per channel.
std::vector<int16_t> Tones(const std::vector<double>& hertz, int32_t rate, double seconds) {
    std::vector<int16_t> samples;
    const auto count = static_cast<size_t>(rate * seconds);
    // One value per channel is added for each moment in time, which gives the interleaved order:
    // one second of two channels at 44100 makes 88200 values. The amplitude of 8000 stays well
    // inside the 16-bit range.
    for (size_t i = 0; i < count; ++i) {
        for (const double h : hertz) {
            samples.push_back(static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * h * i / rate)));
        }
    }
    return samples;
}

// The frequency of a tone in one channel of interleaved samples, from its rising zero crossings.
double ToneFrequency(const std::vector<int16_t>& samples, int32_t channels, int32_t channel, int32_t rate) {
    int crossings = 0;
    const size_t frames = samples.size() / channels;
    // A tone passes from negative to non-negative once per cycle, so crossings divided by the
    // duration give its frequency: 1000 crossings in 22050 frames at rate 22050 are 1000 Hz. The
    // loop starts at 1 because it looks back one frame. With no samples the result is 0/0, not a
    // number, and the caller's EXPECT_NEAR fails.
    for (size_t i = 1; i < frames; ++i) {
        crossings += samples[(i - 1) * channels + channel] < 0 && samples[i * channels + channel] >= 0;
    }
    return crossings * static_cast<double>(rate) / static_cast<double>(frames);
}

TEST(MovieFile, TheSoundTrackIsDecodedAlongTheFrames) {
    const struct {
        int32_t rate;
        std::vector<double> hertz;
    } tracks[] = {{22050, {1000}}, {44100, {500, 1500}}};
    for (const auto& track : tracks) {
        const auto channels = static_cast<int32_t>(track.hertz.size());
        testkit::TempInstall folder;
        const std::string path = folder.FileText("sound.bik");
        // 15 frames at 15 per second last one second, the same as the tones.
        std::vector<platform::RgbFrame> frames(15, platform::RgbFrame(32 * 24, 0x808080));
        const platform::MovieSoundTrack sound{channels, track.rate, Tones(track.hertz, track.rate, 1.0)};
        ASSERT_TRUE(platform::WriteMovieFile(path, 32, 24, 15, frames, sound));
        auto movie = platform::OpenMovieFile(path, AnyMovieSize);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->AudioChannels(), channels);
        EXPECT_EQ(movie->AudioRate(), track.rate);
        std::vector<int16_t> heard;
        bool more = true;
        while (more) {
            more = movie->DecodeNextFrame();
            // Taken after the failing decode too, so that sound which comes out only at the end of
            // the movie is not lost.
            const std::vector<int16_t> part = movie->TakeAudio();
            heard.insert(heard.end(), part.begin(), part.end());
        }
        // A fifth of the samples may be missing: of the 22050 in the mono track more than 17640
        // must come back.
        EXPECT_GT(heard.size(), sound.samples.size() * 8 / 10);
        EXPECT_TRUE(movie->TakeAudio().empty()) << "taken once";
        for (int32_t channel = 0; channel < channels; ++channel) {
            const double hertz = track.hertz[static_cast<size_t>(channel)];
            // Five percent allows 475 to 525 for the 500 Hz tone, far from the other channel's
            // 1500.
            EXPECT_NEAR(ToneFrequency(heard, channels, channel, track.rate), hertz, hertz * 0.05);
        }
    }

    testkit::TempInstall folder;
    ASSERT_TRUE(platform::WriteMovieFile(folder.FileText("quiet.bik"), 32, 24, 15, SolidFrames(32, 24)));
    auto quiet = platform::OpenMovieFile(folder.FileText("quiet.bik"), AnyMovieSize);
    ASSERT_NE(quiet, nullptr);
    // A movie without a sound track reports 0 channels, and taking its sound gives an empty list.
    EXPECT_EQ(quiet->AudioChannels(), 0);
    ASSERT_TRUE(quiet->DecodeNextFrame());
    EXPECT_TRUE(quiet->TakeAudio().empty());
}

} // namespace
