/*
 * Builds each demo movie in memory, its frames first and then a sound track of the same length,
 * and hands both to the platform's movie writer. The first movie that fails ends the work, and
 * those written before it stay.
 */
#include "testkit/demo_movies.h"

#include "platform/movie_file.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A bell-like note for each movie, a fifth apart, dying away over the clip.
platform::MovieSoundTrack Chime(size_t movieIndex, int32_t frames) {
    platform::MovieSoundTrack sound;
    sound.channels = 1;
    sound.rate = DemoMovieSoundRate;
    // Multiplying before dividing keeps the count exact: 22050 / 15 is 1470 samples for each
    // frame.
    const size_t count = static_cast<size_t>(frames) * DemoMovieSoundRate / DemoMovieFramesPerSecond;
    // Gives 440, 660 and 990 Hz for the three movies.
    const double hertz = 440.0 * std::pow(1.5, static_cast<double>(movieIndex));
    for (size_t i = 0; i < count; ++i) {
        const double seconds = static_cast<double>(i) / DemoMovieSoundRate;
        // The peak of 9000 fits a 16-bit sample, and after one second the level is down to about
        // 1218.
        const double level = 9000.0 * std::exp(-2.0 * seconds);
        sound.samples.push_back(
            static_cast<int16_t>(level * std::sin(2 * std::numbers::pi * hertz * seconds)));
    }
    return sound;
}

} // namespace

bool WriteDemoMovies(const std::filesystem::path& install, int32_t frames) {
    std::filesystem::create_directories(install / "music");
    for (size_t index = 0; index < std::size(DemoMovies); ++index) {
        const DemoMovie& movie = DemoMovies[index];
        std::vector<platform::RgbFrame> pictures;
        for (int32_t frame = 0; frame < frames; ++frame) {
            platform::RgbFrame picture(static_cast<size_t>(movie.width) * movie.height, movie.colour);
            // A bar a sixteenth of the width wide, in the middle third of the height.
            const int32_t barLeft = frame * movie.width / std::max(frames, 1);
            for (int32_t y = movie.height / 3; y < 2 * movie.height / 3; ++y) {
                // The bar is cut off at the right side: at frame 29 of 30 in a 320 wide movie it
                // starts at 309 and would end at 329, past the row.
                for (int32_t x = barLeft; x < std::min(movie.width, barLeft + movie.width / 16); ++x) {
                    picture[static_cast<size_t>(y) * movie.width + x] = 0xFFFFFF;
                }
            }
            pictures.push_back(std::move(picture));
        }
        if (!platform::WriteMovieFile((install / "music" / movie.name).string(), movie.width, movie.height,
                                      DemoMovieFramesPerSecond, pictures, Chime(index, frames))) {
            return false;
        }
    }
    return true;
}
