#pragma once

#include "platform/bitmap16_view.h"
#include "platform/outside_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One movie file decoded frame by frame into 16-bit pixels. Used on one thread.
class MovieFile {
  public:
    virtual ~MovieFile() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Frames the file says it holds; 0 when it does not say.
    virtual int32_t FrameCount() const = 0;
    virtual double FramesPerSecond() const = 0;
    // Decodes the next frame; false at the end of the movie or on a broken frame.
    virtual bool DecodeNextFrame() = 0;
    // Index of the frame last decoded, from 0; -1 before the first.
    virtual int32_t FrameIndex() const = 0;
    // Copies the frame last decoded into the destination at (x, y), each pixel made two by two when
    // doubled, clipped to the destination, in the destination's pixel layout.
    virtual void CopyFrame(const Bitmap16View& destination, int32_t x, int32_t y, bool doubled) const = 0;

    // The movie's sound, decoded as a side effect of decoding its frames: interleaved signed 16-bit
    // samples of AudioChannels() channels (1 or 2; 0 when the movie has no sound the decoders know)
    // at AudioRate() samples per second.
    virtual int32_t AudioChannels() const = 0;
    virtual int32_t AudioRate() const = 0;
    // Hands over the samples decoded since the last call.
    virtual std::vector<int16_t> TakeAudio() = 0;

    // Bytes taken from the file so far, opening included.
    virtual uint64_t BytesRead() const = 0;
};

// A damaged movie (a valid header before a stretch of junk) would otherwise have the demuxer search
// the whole file for its next packet in one call. Opening reads at most MaxMovieOpenBytes, and each
// frame at most MaxMovieBytesPerFrame and MaxMoviePacketsPerFrame packets (its sound's among them);
// a movie that needs more is over.
constexpr uint64_t MaxMovieOpenBytes = 16ULL * 1024 * 1024;
constexpr uint64_t MaxMovieBytesPerFrame = 4ULL * 1024 * 1024;
constexpr int32_t MaxMoviePacketsPerFrame = 1024;

// Opens a movie through libavformat and libavcodec; null when the file is refused (missing, not a
// regular file, larger than sizeLimit), is not a movie, or holds no video the decoders know. The
// refusal, when asked, tells why (None when the file was a movie nobody could play).
std::unique_ptr<MovieFile> OpenMovieFile(const std::string& path, uint64_t sizeLimit,
                                         FileRefusal* refusal = nullptr);

// A frame of 0xRRGGBB pixels, row after row.
using RgbFrame = std::vector<uint32_t>;
// A movie's sound track: interleaved signed 16-bit samples.
struct MovieSoundTrack {
    int32_t channels = 1;
    int32_t rate = 22050;
    std::vector<int16_t> samples;
};
// Encodes frames, and the sound track when it holds samples, into a movie file; false when it cannot
// be written. Only for writing test and demo movies; width and height must be even.
bool WriteMovieFile(const std::string& path, int32_t width, int32_t height, int32_t framesPerSecond,
                    const std::vector<RgbFrame>& frames, const MovieSoundTrack& sound = {});
// Frames of one size.
struct MovieSection {
    int32_t width = 0, height = 0;
    std::vector<RgbFrame> frames;
};
// Writes sections one after another into one picture stream whose header gives the first section's
// size; each later section is coded afresh at its own size, as a stream that changes size midway is.
bool WriteMovieSections(const std::string& path, int32_t framesPerSecond,
                        const std::vector<MovieSection>& sections, const MovieSoundTrack& sound = {});

} // namespace platform
