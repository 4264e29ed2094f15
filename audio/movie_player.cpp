/*
 * Holds the one open movie in a context object that all functions here share. InitMovieSound has
 * to run before OpenMovie; after that, each DecodeMovieFrame call decodes a picture if one is due,
 * passes the decoded sound to MovieSound and tells whether the movie is over. MovieFrame gives a
 * view of the latest picture, and CloseMovie must run before another movie can open.
 */
#include "audio/movie_player.h"

#include "audio/movie_sound.h"
#include "audio/sound_device.h"
#include "core/hook_tables.h"
#include "platform/clock.h"
#include "platform/movie_file.h"

#include <memory>
#include <new>
#include <vector>

namespace {

struct MovieState {
    bool soundSystemSet = false;
    std::unique_ptr<platform::MovieFile> movie;
    // Null when there is no output device or the movie has no sound; the pictures play all the
    // same.
    std::unique_ptr<MovieSound> sound;
    std::vector<uint16_t> frame;
    int32_t frameWidth = 0, frameHeight = 0;
    PixelLayout layout = PixelLayout::Rgb555;
    bool doubled = false;
    // Set when a frame is to be decoded without asking the clock, as for the first one after
    // opening.
    bool frameReady = false;
    bool finished = false;
    uint32_t startTick = 0;
    int32_t shownFrames = 0;
    uint32_t (*tick)() = nullptr;
};

MovieState& Movie() {
    return ContextObject<MovieState>();
}

uint32_t Now() {
    return Movie().tick != nullptr ? Movie().tick() : platform::MonotonicTickMs();
}

// The next frame is due once the movie's own clock has reached it.
bool NextFrameDue(const MovieState& state) {
    const double fps = state.movie->FramesPerSecond();
    // Reckoned from the start, so rounding does not add up: at 15 frames per second, with 3 shown,
    // the next is due at 200 ms. A rate of zero or less counts as 15.
    const auto due = static_cast<uint32_t>(state.shownFrames * 1000.0 / (fps > 0 ? fps : 15.0));
    // The unsigned difference stays right when the tick counter wraps round.
    return Now() - state.startTick >= due;
}

} // namespace

void InitMovieSound() {
    Movie().soundSystemSet = true;
}

void SetMovieClock(uint32_t (*tick)()) {
    Movie().tick = tick;
}

int32_t OpenMovie(const char* path, int32_t width, int32_t height, bool doubled, PixelLayout layout,
                  platform::FileRefusal* refusal) {
    MovieState& state = Movie();
    if (!state.soundSystemSet || state.movie != nullptr) {
        return -1;
    }
    auto movie = platform::OpenMovieFile(path, MaxMovieFileBytes, refusal);
    if (movie == nullptr) {
        return -2;
    }
    const int32_t scale = doubled ? 2 : 1;
    // The buffer is made before the state takes over the movie, so a failure here leaves no movie
    // open. A 320 by 240 movie, doubled, needs 640 * 480 = 307200 pixels.
    try {
        state.frame.assign(static_cast<size_t>(width) * scale * height * scale, 0);
    } catch (const std::bad_alloc&) {
        return -3;
    }
    state.movie = std::move(movie);
    if (platform::AudioDevice* device = TheDirectSound();
        device != nullptr && state.movie->AudioChannels() > 0) {
        state.sound =
            std::make_unique<MovieSound>(*device, state.movie->AudioChannels(), state.movie->AudioRate());
    }
    state.frameWidth = width * scale;
    state.frameHeight = height * scale;
    state.layout = layout;
    state.doubled = doubled;
    state.frameReady = true;
    state.finished = false;
    state.shownFrames = 0;
    state.startTick = Now();
    return 0;
}

int32_t DecodeMovieFrame() {
    MovieState& state = Movie();
    if (state.movie == nullptr) {
        return MovieNotOpen;
    }
    if (state.finished) {
        return MovieFinished;
    }
    // At most one frame is decoded per call. A late caller catches up over the next calls, since
    // the due time depends on the frames shown so far.
    if (!state.frameReady && NextFrameDue(state)) {
        state.frameReady = true;
    }
    if (state.frameReady) {
        state.frameReady = false;
        if (!state.movie->DecodeNextFrame()) {
            // A movie that ends early or breaks is over; it never holds the screen.
            state.finished = true;
            return MovieFinished;
        }
        ++state.shownFrames;
        const Bitmap16View target{state.frame.data(), state.frameWidth, state.frameHeight, state.frameWidth,
                                  state.layout};
        state.movie->CopyFrame(target, 0, 0, state.doubled);
    }
    // Fed at every call, even without a new picture, so that the sound ring is refilled and its
    // played part silenced between frames.
    if (state.sound != nullptr) {
        state.sound->Feed(state.movie->TakeAudio());
    }
    const int32_t count = state.movie->FrameCount();
    // With 100 frames, the movie ends at index 99, in the same call that decoded it. When the
    // count is not positive, only a failed decode ends the movie.
    if (count > 0 && state.movie->FrameIndex() >= count - 1) {
        state.finished = true;
        return MovieFinished;
    }
    return MovieFrameShown;
}

ConstBitmap16View MovieFrame() {
    const MovieState& state = Movie();
    if (state.movie == nullptr || state.shownFrames == 0) {
        return {};
    }
    // The view points into the state's own buffer: the next decoded frame changes its pixels, and
    // CloseMovie ends its validity.
    return {state.frame.data(), state.frameWidth, state.frameHeight, state.frameWidth, state.layout};
}

int32_t GetMovieFrameNumber() {
    const MovieState& state = Movie();
    return state.movie != nullptr ? state.movie->FrameIndex() : 0;
}

// The clock and the InitMovieSound mark are kept, so another movie can be opened right away.
void CloseMovie() {
    MovieState& state = Movie();
    state.sound.reset();
    state.movie.reset();
    state.frame = {};
    state.shownFrames = 0;
    state.finished = false;
}

bool IsMoviePlaying() {
    return Movie().movie != nullptr;
}
